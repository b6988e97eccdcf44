; Slot 3, the map screen's frame: the held arrows move the map, one key a frame zooms,
; re-centres, opens the options panel, the viewer or the destination's bodies; then the
; view of nine cells and the pick of the destination (docs/placemap.md).

MapStepNormal           equ     2048    ; 1/32 cell a frame
MapStepFast             equ     $e000   ; 7/8 cell, right shift held
MapZoomStep             equ     4000
MapDistanceLeast        equ     20000   ; the camera stays above the map plane
MapDistanceMost         equ     400000
MapPickReach            equ     32      ; a quarter cell in 1/128 cell, dx + dy
MapMarkerRangeMost      equ     3200    ; a jump range from which the circle is the largest
ScanRightShift          equ     $36
ScanLeft                equ     $4b
ScanRight               equ     $4d
ScanUp                  equ     $48
ScanDown                equ     $50
KeyCentre               equ     'c'
; The display options (mapOptions).
MapOptionCursor         equ     0       ; the centre cursor
MapOptionRange          equ     3       ; the jump range's circle round the player
MapOptionStalks         equ     5       ; the places' stalks down to the map plane
MapOptionNames          equ     6       ; the places' names
MapOptionDrawn          equ     15      ; records are drawn while they are built
; The view's vectors, after the work record on the stack.
mfV0                    equ     0
mfVx                    equ     12
mfVy                    equ     24
MapFrameVectors         equ     36
MapNeighbours           equ     8

Module2Frame:
        tst.b   MapScreenMode(a6)
        bpl     Module2SubScreenFrame
MapScreenFrame:
        move.l  #MapStepNormal,d2
        tst.b   keyStateTable+ScanRightShift(a6)
        beq   .step
        move.l  #MapStepFast,d2
.step:  move.b  mapRefreshFlag(a6),d3
        tst.b   keyStateTable+ScanLeft(a6)
        beq   .right
        sub.l   d2,mapX(a6)
        moveq   #1,d3
.right: tst.b   keyStateTable+ScanRight(a6)
        beq   .up
        add.l   d2,mapX(a6)
        moveq   #1,d3
.up:    tst.b   keyStateTable+ScanUp(a6)
        beq   .down
        add.l   d2,mapY(a6)
        moveq   #1,d3
.down:  tst.b   keyStateTable+ScanDown(a6)
        beq   .moved
        sub.l   d2,mapY(a6)
        moveq   #1,d3
.moved: move.b  d3,mapRefreshFlag(a6)
        jsr     svcReadKeyFromQueue(a5)
        bne   .key
; No key: a held click on F7 or F8 moves the camera on every frame.
        jsr     svcReadClickEvent(a5)
        bsr   MapDistanceKey
        bra     MapScreenView
.key:   tst.b   mapOptionsPanelOpen(a6)
        beq   .closed
        lea     MapOptionKeys,a0
.option:
        move.w  (a0)+,d1
        beq   .toggled
        cmp.b   d1,d0
        bne   .option
        lsr.w   #8,d1
        bchg    d1,mapOptions+1(a6)
.toggled:
        bsr     RedrawMapPanelRight
        jsr     svcClearClickEvent(a5)
        bra     MapScreenView
.closed:
        cmp.b   #KeyF10,d0
        beq     RunPlaceMapView
        cmp.b   #KeyCentre,d0
        beq   .centre
        cmp.b   #KeyF6,d0
        bne   .zoom
        tst.b   destinationSelected(a6)
        bne     OpenDestinationBodyView
.zoom:  bsr   MapDistanceKey
        beq     MapScreenView
        cmp.b   #KeyF9,d0
        beq   .options
        jsr     svcUngetKey(a5)
        bra     MapScreenView
.centre:
        movem.l playerMapPosition(a6),d0-d2
        movem.l d0-d2,destinationPosition(a6)
        move.l  d0,mapX(a6)
        move.l  d1,mapY(a6)
        moveq   #0,d0
        moveq   #0,d1
        jsr     svcSetMouseMotion(a5)
        move.l  #MapViewStartDistance,mapViewDistance(a6)
        st      mapRefreshFlag(a6)
; The old destination dropped, so that the pick names the place by the player anew (its
; position alone would match and leave the old place's fields).
        tst.b   destinationSelected(a6)
        beq     MapScreenView
        bsr     ClearDestinationPanel
        clr.b   destinationSelected(a6)
        bra     MapScreenView
.options:
        bsr   DrawMapOptionsPanel
        move.b  #1,mapOptionsPanelOpen(a6)
        bra     MapScreenView

; d0.b = a key or click code: F7 brings the camera nearer, F8 takes it farther, within its
; bounds. Out: Z set when it was one of them. Keeps d0.
MapDistanceKey:
        move.l  #-MapZoomStep,d1
        cmp.b   #KeyF7,d0
        beq   .move
        move.l  #MapZoomStep,d1
        cmp.b   #KeyF8,d0
        bne   .done
.move:  add.l   mapViewDistance(a6),d1
        cmp.l   #MapDistanceLeast,d1
        bge   .far
        move.l  #MapDistanceLeast,d1
.far:   cmp.l   #MapDistanceMost,d1
        ble   .store
        move.l  #MapDistanceMost,d1
.store: move.l  d1,mapViewDistance(a6)
        moveq   #0,d1
.done:  rts

; The options panel over F7 to F10, each switch that is off marked.
DrawMapOptionsPanel:
        lea     MapOptionsPanelPicture,a0
        bsr     RedrawMapPanelRightA0
        lea     MapOptionMarks,a1
.mark:  move.w  (a1)+,d1
        bmi   .done
        move.w  (a1)+,d0
        movea.l (a1)+,a0
        btst    d1,mapOptions+1(a6)
        bne   .mark
        move.l  a1,-(a7)
        bsr     RedrawMapPanelRightAt
        movea.l (a7)+,a1
        bra   .mark
.done:  rts

; The view half: the camera turned by the pointer's motion, the nine cells about the map
; position, the pick, the player's and the destination's markers.
MapScreenView:
        move.l  a4,-(a7)
        lea     -(MapPlaceRecordSize+MapFrameVectors)(a7),a7
        movea.l a7,a3
        lea     MapPlaceRecordSize(a3),a4
        jsr     svcGetMouseMotion(a5)
        lsl.w   #7,d0
        lsl.w   #7,d1
        exg     d0,d1
        movea.l a3,a1
        jsr     svcAnglesToMatrixA(a5)
        bsr   MapViewMatrix
; V0, from the map position to the middle of its cell; Vx and Vy, a cell's steps.
        move.w  mapY+2(a6),d4
        sub.w   #$8000,d4
        asr.w   #1,d4
        neg.w   d4
        move.w  mapX+2(a6),d5
        sub.w   #$8000,d5
        asr.w   #1,d5
        neg.w   d5
        moveq   #0,d3
        movea.l a3,a0
        jsr     svcMatrixTransposeTimesVector(a5)
        moveq   #15,d6
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        movem.l d0-d2,mfV0(a4)
        moveq   #0,d3
        moveq   #0,d4
        move.w  #$4000,d5
        lea     mfVx(a4),a1
        bsr   MapCellStep
        moveq   #0,d3
        move.w  #$4000,d4
        moveq   #0,d5
        lea     mfVy(a4),a1
        bsr   MapCellStep
        move.w  mapOptions(a6),mprOptions(a3)
        btst    #MapOptionCursor,mapOptions+1(a6)
        beq   .cells
        movem.l mfV0(a4),d0-d2
        add.l   mapViewDistance(a6),d2
        movem.l d0-d2,mprViewPosition(a3)
        move.w  #8,mprModel(a3)
        movem.l a3-a6,-(a7)
        movea.l a3,a6
        jsr     svcRenderBuiltInModelAtViewPosition(a5)
        movem.l (a7)+,a3-a6
.cells: bset    #MapOptionDrawn-8,mapOptions(a6)
        movem.l mfV0(a4),d0-d2
        bsr     BuildMapPlaceRecord
        tst.b   mapRefreshFlag(a6)
        beq   .neighbours
        clr.b   mapRefreshFlag(a6)
        bsr   PickMapDestination
.neighbours:
        lea     MapNeighbourTable,a2
        moveq   #MapNeighbours-1,d7
.cell:  move.b  (a2)+,d0
        ext.w   d0
        add.w   d0,mapX(a6)
        move.b  (a2)+,d0
        ext.w   d0
        add.w   d0,mapY(a6)
        movem.l mfV0(a4),d0-d2
        move.b  (a2)+,d4
        lea     mfVx(a4),a0
        bsr   .add
        move.b  (a2)+,d4
        lea     mfVy(a4),a0
        bsr   .add
        movem.l d7/a2,-(a7)
        bsr     BuildMapPlaceRecord
        movem.l (a7)+,d7/a2
        dbra    d7,.cell
        subq.w  #1,mapX(a6)             ; back from (x+1, y-1)
        addq.w  #1,mapY(a6)
        bra   .markers
; d0-d2 += or -= the vector at a0 by the sign of d4.b.
.add:   tst.b   d4
        beq   .none
        bmi   .minus
        add.l   (a0)+,d0
        add.l   (a0)+,d1
        add.l   (a0)+,d2
        rts
.minus: sub.l   (a0)+,d0
        sub.l   (a0)+,d1
        sub.l   (a0)+,d2
.none:  rts
.markers:
        moveq   #-1,d7
        moveq   #0,d0
        move.w  JumpRange(a6),d0
        cmp.w   #MapMarkerRangeMost,d0
        bcc   .range
        mulu    #20,d0
        move.w  d0,d7
.range: move.w  d7,-(a7)
        movem.l playerMapPosition(a6),d3-d5
        moveq   #24,d0
        bsr     DrawMapMarker
        move.w  (a7)+,d7
        tst.b   destinationSelected(a6)
        beq   .done
        movem.l destinationPosition(a6),d3-d5
        moveq   #22,d0
        bsr     DrawMapMarker
.done:  lea     MapPlaceRecordSize+MapFrameVectors(a7),a7
        movea.l (a7)+,a4
        rts

; The matrix AnglesToMatrixA wrote at a3, rearranged for the map's axes (height, y, x).
MapViewMatrix:
        movem.w (a3),d0-d7/a0
        move.w  d7,(a3)+
        move.w  d1,(a3)+
        move.w  d4,(a3)+
        move.w  d6,(a3)+
        move.w  d0,(a3)+
        move.w  d3,(a3)+
        move.w  a0,(a3)+
        move.w  d2,(a3)+
        move.w  d5,(a3)+
        lea     -18(a3),a3
        rts

; d3-d5 = a step in the map's axes: its view vector at a1 (Q14).
MapCellStep:
        bsr   MapViewStep
        movem.l d0-d2,(a1)
        rts

; d3-d5 = a vector in the map's axes (height, y, x), a3 = the record with the view matrix.
; Out: d0-d2 = its view vector, Q14. Changes d6, a0.
MapViewStep:
        movea.l a3,a0
        jsr     svcMatrixTransposeTimesVector(a5)
        moveq   #14,d6
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        rts

; The centre cell's record at a3: the sub-place nearest the map position within a quarter
; cell becomes the destination (a new one shown on the panel); none, the destination dropped.
PickMapDestination:
        move.b  mapY+2(a6),d4
        sub.b   #128,d4
        asr.b   #1,d4
        move.b  mapX+2(a6),d5
        sub.b   #128,d5
        asr.b   #1,d5
        move.w  mprCount(a3),d3
        subq.w  #2,d3
        bmi   .none
        moveq   #MapPickReach,d2
        moveq   #-1,d6
        moveq   #0,d7
        lea     mprSubEntries+2(a3),a0
.place: move.b  (a0)+,d0
        sub.b   d4,d0
        bpl   .dy
        neg.b   d0
.dy:    move.b  (a0)+,d1
        sub.b   d5,d1
        bpl   .dx
        neg.b   d1
.dx:    add.b   d1,d0
        addq.l  #2,a0
        cmp.b   d2,d0
        bcc   .far
        move.b  d0,d2
        move.w  d7,d6
.far:   addq.w  #1,d7
        dbra    d3,.place
        tst.w   d6
        bmi   .none
        move.w  d6,d7
        lsl.w   #2,d6
        lea     mprSubEntries+1(a3),a1
        adda.w  d6,a1
        bsr     SubPlacePosition
        bset    #7,destinationSelected(a6)
        beq   .new
        cmp.l   destinationPosition(a6),d0
        bne   .new
        cmp.l   destinationPosition+4(a6),d1
        bne   .new
        cmp.l   destinationPosition+8(a6),d2
        beq   .same
.new:   movem.l d0-d2,destinationPosition(a6)
        move.w  d7,d5
        add.w   d7,d7
        move.w  mprWords(a3,d7.w),d6
        movem.l a3-a4,-(a7)
        bsr     SelectMapDestination
        bsr     DrawDestinationPanel
        movem.l (a7)+,a3-a4
.same:  rts
.none:  tst.b   destinationSelected(a6)
        beq   .same
        movem.l a3-a4,-(a7)
        bsr     ClearDestinationPanel
        movem.l (a7)+,a3-a4
        clr.b   destinationSelected(a6)
        rts
