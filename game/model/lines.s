; Lines between two model vertices, one LineNode each. A line with an end off the view is
; clipped there, to the near plane first when that end lies behind it, then to the view; one
; wholly beyond an edge of the view, or missing it once clipped, or with both ends behind the
; near plane, makes nothing. The wide lines of the interpreter end here too.

; a0 with a1, and their points d0/d1 with d2/d3, exchanged.
ExchangeEnds macro
        exg     a0,a1
        exg     d0,d2
        exg     d1,d3
        endm

; The line opcode: its word of two vertex numbers (A the low byte, B the high) into d7.
LineOpcode:
        move.w  (a5)+,d7
; d6.w = the opcode word (the colour field as a face's, shaded by shadeColours 3), d7.w =
; the vertex word. Changes d0-d7, a0-a2.
DrawLineOp:
        PrimitiveColour d6,mrfShadeColours+6(a6)
        move.b  d7,d0
        ext.w   d0
        FetchVertex
        movea.l a0,a1                   ; A
        move.w  d7,d0
        asr.w   #8,d0
        FetchVertex                     ; B
; a0, a1 = two records projected for this placement, d6.w = the finished colour word, the
; caller's return at (a7) with nothing above it. The node holds a0's end first and is keyed by
; a0, unless a0's end was the one in front of two off the view with a1's behind.
DrawLineOpEmit:
        movem.w (a0),d0-d1
        movem.w (a1),d2-d3
        cmp.w   #ScreenWidth,d0
        bhs.s   .aOff
        cmp.w   #ViewLines,d1
        bhs.s   .aOff
        cmp.w   #ScreenWidth,d2
        bhs.s   .otherOff
        cmp.w   #ViewLines,d3
        blo.s   .emit
.otherOff:
        ExchangeEnds
        bsr     TestSegmentNearZ
        ExchangeEnds
        bra.s   .emit
.aOff:  cmp.w   #ScreenWidth,d2
        bhs.s   .bothOff
        cmp.w   #ViewLines,d3
        bhs.s   .bothOff
        bsr     TestSegmentNearZ
.emit:  PlaceEntry
        move.w  #LineNode,(a1)+
        movem.w d0-d3,(a1)
        SlotAndClose 8,d4
        rts
        ; Both ends off: dropped when beyond one edge in x or in y, or both behind the plane;
        ; otherwise the end behind (if any) is clipped first, then the other towards it.
.bothOff:
        move.w  d6,-(a7)
        moveq   #0,d7
        move.w  d0,d6
        bsr     ComputeOutcodeX
        move.w  d2,d6
        bsr     ComputeOutcodeX
        move.w  LineRejectTable(pc,d7.w),d7
        bne.s   .rejected
        move.w  d1,d6
        bsr     ComputeOutcodeY
        move.w  d3,d6
        bsr     ComputeOutcodeY
        move.w  (a7)+,d6
        move.w  LineRejectTable(pc,d7.w),d7
        bne.s   LineRejectExit
        cmp.l   #NearPlane,viewZ(a1)
        blt.s   .behind
        bsr     TestSegmentNearZ
        ExchangeEnds
        bsr     TestSegmentNearZ
        ExchangeEnds
        bra     .emit
.behind:
        ExchangeEnds
        bsr     TestSegmentNearZ
        ExchangeEnds
        bsr     TestSegmentNearZ
        ExchangeEnds
        bra     .emit
.rejected:
        addq.l  #2,a7
; The reject exit, also an opcode that does nothing, and the table after its rts.
LineRejectExit:
LineRejectTable:
        rts
        RejectWords

; The end of a0 (point d0/d1) brought onto the view along the line to a1's (d2/d3): first to
; the near plane when a0 lies behind it. When the line is lost (both ends behind, or the
; clipped end still off the view) it returns to its caller's caller instead, with nothing
; drawn. Keeps d2, d3, a0, a1; changes d0, d1, d4, d5.
TestSegmentNearZ:
        cmp.l   #NearPlane,viewZ(a0)
        bge.s   .clip
        cmp.l   #NearPlane,viewZ(a1)
        blt.s   .lost
        movem.l d2-d3,-(a7)
        movem.l viewX(a0),d0-d2
        movem.l viewX(a1),d3-d5
        bsr     ClipSegmentToNearPlane
        movem.l (a7)+,d2-d3
.clip:  bsr     ClipLineToView
        cmp.w   #ScreenWidth,d0
        bhs.s   .lost
        cmp.w   #ViewLines,d1
        bhs.s   .lost
        rts
.lost:  addq.l  #4,a7
        rts
