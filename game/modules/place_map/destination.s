; The destination: the sub-place picked on the map (or the start place), with all that the
; other modules read of it, and its panel (docs/placemap.md).

; destinationPosition set; d5.w = the sub-place, d6.w = its SubPlaceWord. Fills the
; destination's fields. Changes d0-d7, a0-a3.
SelectMapDestination:
        move.w  d6,destinationWord(a6)
        move.w  destinationPosition(a6),d3
        move.w  destinationPosition+4(a6),d4
        movem.l d3-d6,-(a7)
        lea     destinationName(a6),a0
        moveq   #0,d0
        bsr     Module2GetText
; The kind text: its stars' part, then its class's.
        lea     destinationKindText(a6),a0
        move.w  14(a7),d0
        lsr.w   #8,d0
        and.w   #7,d0
        beq   .class
        add.w   d0,d0
        add.w   #2*(txtKindStarsFirst-txtSubPlaceName-1),d0
        bsr     Module2GetText
        subq.l  #1,a0
.class: moveq   #SubPlaceClassMask,d0
        and.w   14(a7),d0
        add.w   #2*(txtPlaceClass0-txtSubPlaceName),d0
        bsr     Module2GetText
        movem.l destinationPosition(a6),d0-d2
        movem.l playerMapPosition(a6),d3-d5
        bsr     MapDistance
        move.l  d0,destinationDistance(a6)
        movem.l destinationPosition(a6),d0-d2
        swap    d1
        add.l   d1,d0
        sub.l   d2,d0
        move.l  d0,destinationSeed(a6)
        movem.l (a7)+,d3-d6
        moveq   #0,d1
        move.w  d4,d1
        moveq   #PlaceIdYShift,d0
        lsl.l   d0,d1
        moveq   #0,d0
        move.w  d3,d0
        lsl.l   #PlaceIdXShift,d0
        or.l    d0,d1
        moveq   #0,d0
        move.w  d5,d0
        add.l   d0,d1
        move.l  d1,destinationPlaceId(a6)
        moveq   #0,d0
        CallModule 6                    ; LookupAreaRecord
        move.b  d0,destinationAreaByte(a6)
        move.w  d1,destinationAreaTokens(a6)
        move.w  d2,destinationAreaTokens+2(a6)
        move.w  destinationWord(a6),d6
        tst.b   d6
        bpl   .seed
        clr.l   destinationSeed(a6)     ; the place's predefined body list
.seed:  move.w  d6,d0
        bsr     SystemMassSeed
        move.l  d0,destinationSeed+4(a6)
; The jump module's fuel verdict.
        moveq   #0,d4
        move.l  destinationDistance(a6),d1
        beq   .verdict
        movea.l playerObject(a6),a0
        moveq   #1,d0
        CallModule 16
        tst.w   d4
        bpl   .range
        moveq   #-1,d4
        bra   .verdict
.range: tst.w   d0
        bpl   .verdict
        bset    #15,d4
.verdict:
        move.w  d4,destinationJumpWord(a6)
        rts

; d0.w = a SubPlaceWord. Out: d0 = the second seed long: between the pair of BodySeedTable
; its class names, by the word's fraction. Changes d1, d2, a1.
SystemMassSeed:
        move.w  d0,d2
        add.b   d0,d0
        ext.w   d0
        lea     BodySeedTable,a1
        move.l  0(a1,d0.w),d1           ; lo
        move.l  4(a1,d0.w),d0
        sub.l   d1,d0
        swap    d0                      ; the high word of hi - lo
        lsr.w   #8,d2
        and.w   #SubPlaceFractionMask,d2
        lsl.w   #8,d2
        mulu    d2,d0
        add.l   d1,d0
        rts

; d0-d2 and d3-d5: two map positions. Out: d0 = their distance, 802 a cell along an axis.
; Changes d1-d4.
MapDistance:
        sub.l   d3,d0
        sub.l   d4,d1
        sub.l   d5,d2
        asr.l   #8,d0
        asr.l   #8,d1
        asr.l   #8,d2
        moveq   #14,d3
.fit:   move.w  d0,d4
        ext.l   d4
        cmp.l   d0,d4
        bne   .halve
        move.w  d1,d4
        ext.l   d4
        cmp.l   d1,d4
        bne   .halve
        move.w  d2,d4
        ext.l   d4
        cmp.l   d2,d4
        beq   .length
.halve: asr.l   #1,d0
        asr.l   #1,d1
        asr.l   #1,d2
        subq.w  #1,d3
        bra   .fit
.length:
        jsr     svcVectorLength3(a5)
        mulu    #51380,d0
        lsr.l   d3,d0
        rts

; The destination on the console panel: its name, kind, distance and area.
DrawDestinationPanel:
        bsr     OpenDestinationPanel
        lea     destinationName(a6),a0
        moveq   #4,d0
        moveq   #89,d1
        move.w  #170,d2
        jsr     svcDrawStringBothBuffers(a5)
        lea     destinationKindText(a6),a0
        moveq   #2,d0
        moveq   #80,d1
        move.w  #180,d2
        jsr     svcDrawStringBothBuffers(a5)
        lea     textDrawBuffer(a6),a0
        move.w  #2*(txtDistanceLine-txtSubPlaceName),d0
        move.l  destinationDistance(a6),d1
        bsr     Module2GetText
        lea     textDrawBuffer(a6),a0
        moveq   #5,d0
        move.w  #151,d1
        move.w  #170,d2
        jsr     svcDrawStringBothBuffers(a5)
        lea     textDrawBuffer(a6),a0
        move.w  destinationAreaTokens(a6),d0
        jsr     svcGetTextById(a5)
        lea     textDrawBuffer(a6),a0
        moveq   #2,d0
        moveq   #67,d1
        move.w  #190,d2
        jsr     svcDrawStringBothBuffers(a5)

; The mode picture at (240, 186) on both screens: the map screen's, or a0's.
DrawMapModeIcon:
        lea     MapScreenModeIcon,a0
DrawMapModeIconA0:
        move.w  #240,d0
        move.w  #186,d1
        jmp     svcBlitBitmapBothBuffers(a5)
