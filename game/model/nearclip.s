; A face with points off the view as a PolygonNode: its outline walked once, every stretch
; behind the near plane replaced by the points where the outline crosses it. Only the near
; plane is clipped; the polygon commands clip to the view.

; d0.w, d1.w = the screen point where the edge from the record \1 (behind the near plane) to
; the record \2 (in front) crosses it. Changes d0-d5.
PlaneCrossing macro
        movem.l viewX(\1),d0-d2
        movem.l viewX(\2),d3-d5
        bsr     ClipSegmentToNearPlane
        endm

; The EdgeToCommand of the point where the edge from the record \1 (behind) to \2 (in front)
; crosses the near plane, at a5.
NearCrossing macro
        move.w  #EdgeToCommand,(a5)+
        NearPoint \1,\2
        endm
NearPoint macro
        PlaneCrossing \1,\2
        move.w  d0,(a5)+
        move.w  d1,(a5)+
        endm

; The commands of the edge from the record \1 to \2 after the first: its end, its crossing
; of the near plane, both, or nothing when both lie behind it.
NearEdge macro
        cmp.l   #NearPlane,viewZ(\1)
        blt.s   .behind\@
        cmp.l   #NearPlane,viewZ(\2)
        blt.s   .leaves\@
        move.w  #EdgeToCommand,(a5)+
        move.l  screenX(\2),(a5)+
        bra.s   .done\@
.leaves\@:
        NearCrossing \2,\1
        bra.s   .done\@
.behind\@:
        cmp.l   #NearPlane,viewZ(\2)
        blt.s   .done\@
        NearCrossing \1,\2
        move.w  #EdgeToCommand,(a5)+
        move.l  screenX(\2),(a5)+
.done\@:
        endm

; The second entry: the colour word on the stack above the return.
EmitNearClippedPolygonPushed:
        move.w  (a7)+,d6
; a0-a3 = the face's records in outline order (a triangle's third twice), projected for this
; placement, d6.w = its colour word. The node is keyed by a0 as it comes. A face with no
; vertex in front of the near plane makes nothing. Keeps a4, a5; changes d0-d7, a0-a3.
EmitNearClippedPolygon:
        moveq   #NearPlane,d0
        cmp.l   viewZ(a0),d0
        ble.s   .front
        cmp.l   viewZ(a1),d0
        ble.s   .front
        cmp.l   viewZ(a2),d0
        ble.s   .front
        cmp.l   viewZ(a3),d0
        ble.s   .front
        rts
.front: movem.l a4-a5,-(a7)
        move.w  d6,-(a7)
        movea.l a0,a4
        movea.l a1,a5
        PlaceEntry
        exg     a1,a5                   ; a5 = the kind word, where the entry is written
        movea.l a4,a0
        move.w  #PolygonNode,(a5)+
        move.w  #EdgeCommand,(a5)+
.turn:  cmp.l   #NearPlane,viewZ(a0)
        bge.s   .first
        exg     a0,a1
        exg     a1,a2
        exg     a2,a3
        bra.s   .turn
.first: move.l  screenX(a0),(a5)+
        cmp.l   #NearPlane,viewZ(a1)
        blt.s   .crosses
        move.l  screenX(a1),(a5)+
        bra.s   .edges
.crosses:
        NearPoint a1,a0
.edges: NearEdge a1,a2
        NearEdge a2,a3
        NearEdge a3,a0
        move.w  #FillEndCommand,(a5)+
        move.w  (a7)+,d6
        PaletteSlot d6,d0,a0
        move.w  d6,(a5)+
        move.l  a5,drawNodeAllocPtr
        movem.l (a7)+,a4-a5
        rts
