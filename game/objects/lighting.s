; The scene's light: the nearest light source up the viewer's parent chain, the direction
; from it to the viewer in the viewer's axes, and its shade colours for the renderer.

MaxLightParents         equ     115     ; a chain longer than the table can hold is a loop

; The rule of the reductions of 64-bit vectors: d3:d0, d4:d1, d5:d2 brought to words in d0,
; d1, d2 (and d3, d4, d5), the vector about words x 2^d7.w. While the largest magnitude is
; below 2^31 the words lie in -8192..8191, above it in -16384..16383. Changes d6.
NormaliseVector64 macro
        bsr     ReduceVector64
        move.l  d3,d0
        move.l  d4,d1
        move.l  d5,d2
        endm

; The light in the axes of the matrix at a0 (the columns of the viewer's orientation, a
; column's Q15 product with lightVectorWorld) into the three words at \1(a6). Changes d0-d6
; and a0.
LightInAxes macro
        movem.w lightVectorWorld(a6),d3-d5
        bsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        movem.w d0-d2,\1(a6)
        endm

; a3 = the viewer, a4 = the table to draw. Makes the table current, finds the light (again
; once lightCountdown runs below 0), and sets the light's direction in the viewer's axes
; (lightVectorLocal; lightVectorView too, with its composed matrix, for a viewer in its
; parent's axes). Out: d0.w = the frame's phase word (gameClock's day fraction >> 10), N
; and Z from it. Changes d1-d7, a0-a2; keeps a3-a6.
SetUpSceneLighting:
        move.l  a4,objectAreaBase(a6)
        move.l  gameClock(a6),d0
        lsr.l   #8,d0
        lsr.l   #2,d0
        move.w  d0,-(a7)
        movea.l a3,a0
        bsr     GetObjectWorldPosition  ; the viewer's chain cached for this frame
        subq.w  #1,lightCountdown(a6)
        bpl     .kept
        bsr     ChooseLightSource
        clr.w   lightCountdown(a6)
.kept:  movea.l a3,a0
        LightInAxes lightVectorLocal
        tst.b   inParentFrame(a3)
        beq     .done
        movea.l a3,a0
        bsr     ComputeObjectViewMatrix
        lea     viewMatrixCache(a3),a0
        LightInAxes lightVectorView
.done:  move.w  (a7)+,d0
        rts

; a3 = the viewer, a4 = its table. The light source is the nearest ancestor of the viewer
; marked as one (not the viewer itself), else the object in slot 114; one of model 32 gives
; way to the object one slot below it. Sets lightVectorWorld, the unit vector from it to the
; viewer (from the world-position caches as they stand), and lightRecord, its record of
; LightRecordTable. Out: a1 = the light source. Changes d0-d7, a0, a2.
ChooseLightSource:
        movea.l a3,a1
        move.w  #MaxLightParents,d7
.up:    moveq   #0,d0
        move.b  parentSlot(a1),d0
        beq     .none
        subq.w  #1,d7
        bmi     .none
        bsr     ObjectAddressToA1Word
        btst    #LightSourceBit,objectFlags(a1)
        beq     .up
        bra     .found
.none:  moveq   #LastObjectSlot,d0
        bsr     ObjectAddressToA1Word
.found: cmp.w   #ModelLightStandIn,modelNumber(a1)
        bne     .direction
        move.b  ownSlot(a1),d0
        subq.b  #1,d0
        bsr     ObjectAddressToA1
.direction:
        movea.l a3,a0
        bsr     GetObjectWorldPosition
        Position64 sub,worldPositionCache,a1
        NormaliseVector64
        bsr     NormaliseVector16
        movem.w d3-d5,lightVectorWorld(a6)
        moveq   #7,d0
        and.b   objectFlags(a1),d0
        lsl.w   #4,d0
        lea     LightRecordTable,a0
        movem.l 0(a0,d0.w),d0-d3
        movem.l d0-d3,lightRecord(a6)
        rts
