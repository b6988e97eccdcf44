; The destination's body view (F6 on the map screen): a diagram of the bodies the destination
; has and, beside it, one page at a time: the list's summary, a body's facts (its icon
; clicked), the goods of the area, the area's description; F10 the orbit view of the
; destination, F6 the map again (docs/placemap.md).

mapBodyList             equ     17348   ; the destination's BodyRecords, made as the view opens
BodyKeyFirst            equ     $80     ; record j's icon gives $80 + j
BodyKeyLast             equ     $bc
BodyTextColour          equ     11
FirstStarClass          equ     36      ; the brown dwarfs and stars, named by their own texts
ItemColumns             equ     5
BodyIconClasses         equ     36      ; BodyIconArea's words: classes 0 to 70
BodyIconDefault         equ     10      ; an unknown class drawn as a rocky world
TextBufferMost          equ     512     ; the text buffer, its 0 included
ItemColumnTop           equ     69
ItemLineStep            equ     9
ItemColumnLines         equ     11      ; down to the view's bottom
ItemNameTokens          equ     $8e00   ; module 7's names of the item kinds
AreaTextTypeA           equ     $84c9   ; module 2's texts 201 + type
AreaTextTypeB           equ     $84ba   ; 186 + type
AreaTextRegion          equ     $84b7   ; 183 + region
AreaTextLevel           equ     $84d8   ; 216 + level

; From the map screen, a destination picked: the view's palette, its mode picture, the
; destination's body list made (an empty list where the area shows no bodies) and its page.
OpenDestinationBodyView:
        lea     BodyViewPalette,a0
        jsr     svcSetPalettePair(a5)
        move.b  #1,MapScreenMode(a6)
        clr.b   MapOverlayMode(a6)
        lea     MapSubScreenModeIcon,a0
        bsr     DrawMapModeIconA0
        clr.l   mapBodyList(a6)
        tst.b   destinationAreaByte(a6)
        bne   .list
        jsr     svcClearViewArea(a5)
        movem.w NoBodyListLine,d0/d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        jmp     svcFlipScreensHidingPointer(a5)
.list:  movem.l destinationSeed(a6),d0-d1
        moveq   #0,d2
        moveq   #7,d3
        and.b   destinationWord(a6),d3
        movem.l gameClock(a6),d4-d5
        move.l  destinationPlaceId(a6),d6
        moveq   #0,d7
        move.b  destinationAreaByte(a6),d7
        lea     destinationName(a6),a2
        lea     mapBodyList(a6),a0
        CallModule 0                    ; GenerateBodies, the list only
        bra     ShowBodyListPage

; Slot 3 while a sub-screen is shown: one key a frame (the viewer's frame takes it in mode 2).
Module2SubScreenFrame:
        jsr     svcReadKeyFromQueue(a5)
        cmp.b   #2,MapScreenMode(a6)
        beq     PlaceMapViewFrame
        tst.b   d0
        beq   .done
        cmp.b   #KeyF6,d0
        beq   .map
        cmp.b   #KeyF7,d0
        beq     ShowDestinationItemsPage
        cmp.b   #KeyF8,d0
        beq     ShowDestinationAreaPage
        cmp.b   #KeyF10,d0
        beq     OpenDestinationOrbitView
        cmp.b   #BodyKeyFirst,d0
        bcs   .other
        cmp.b   #BodyKeyLast,d0
        bls     ShowBodyInfoPage
        cmp.b   #KeyClick,d0
        beq     ShowBodyListPage
.other: jmp     svcUngetKey(a5)
; Back to the map screen, its own zones again in place of the diagram's.
.map:   st      MapScreenMode(a6)
        st      MapOverlayMode(a6)
        jsr     svcSetDefaultPalettes(a5)
        bsr     DrawMapModeIcon
        bsr     RedrawMapPanelRight
        bsr     SetMapScreenZones
        bra     MapScreenFrame
.done:  rts

; The panel's zones and the map screen's own.
SetMapScreenZones:
        jsr     svcSetDefaultClickZones(a5)
        lea     MapScreenZones,a0
        jmp     svcAddClickZones(a5)

; The summary: how many bodies, and the area's long description.
ShowBodyListPage:
        bsr     DrawBodyDiagram
        move.b  classifiedBodyCount(a6),d1
        ext.w   d1
        ext.l   d1
        movem.w BodyCountLine,d0/d4-d6
        bsr     DrawPlaceMapText
        move.w  destinationAreaTokens+2(a6),d0
        movem.w BodyListAreaLine,d4-d6
        move.l  #300,d7
        jsr     svcDrawFormattedTextShadowed(a5)
        jmp     svcFlipScreensHidingPointer(a5)

; The goods the area lists, in five columns by their flags: unlawful; much wanted, wanted,
; plentiful and sold (the price factor and whether the swing is turned). A column stops at
; the view's bottom.
ShowDestinationItemsPage:
        bsr     DrawBodyDiagram
        movem.w ItemsHeadingLine,d0/d4-d6
        bsr     DrawPlaceMapText
        moveq   #1,d0
        move.l  destinationPlaceId(a6),d1
        CallModule 6                    ; LookupAreaRecord: the item flags at a0
        movea.l a0,a1
        moveq   #ItemColumns-1,d0
.top:   move.w  #ItemColumnTop,-(a7)
        dbra    d0,.top
        moveq   #0,d3
.item:  move.b  (a1)+,d0
        moveq   #4,d1
        tst.b   d0
        bmi   .column
        moveq   #7,d2
        and.b   d0,d2
        cmp.b   #3,d2
        bcs   .next
        moveq   #0,d1
        cmp.b   #5,d2
        bcc   .turned
        moveq   #1,d1
.turned:
        btst    #3,d0
        beq   .column
        addq.w  #2,d1
.column:
        add.w   d1,d1
        move.w  0(a7,d1.w),d6
        cmp.w   #ItemColumnTop+ItemLineStep*(ItemColumnLines-1),d6
        bhi   .next
        add.w   #ItemLineStep,0(a7,d1.w)
        lea     ItemColumnX,a0
        move.w  0(a0,d1.w),d5
        move.w  #ItemNameTokens,d0
        add.w   d3,d0
        moveq   #BodyTextColour,d4
        moveq   #0,d7
        movem.l d3/a1,-(a7)
        jsr     svcDrawFormattedTextShadowed(a5)
        movem.l (a7)+,d3/a1
.next:  addq.w  #1,d3
        cmp.w   #ItemKinds,d3
        bcs   .item
        lea     2*ItemColumns(a7),a7
        jmp     svcFlipScreensHidingPointer(a5)

; The area: its type's two texts, its region and its level; its cell and sub-place.
ShowDestinationAreaPage:
        bsr     DrawBodyDiagram
        moveq   #1,d0
        move.l  destinationPlaceId(a6),d1
        CallModule 6                    ; LookupAreaRecord: d0 = the level
        move.w  d0,-(a7)
        moveq   #0,d0
        move.l  destinationPlaceId(a6),d1
        CallModule 6                    ; d7 = the type and region byte
        moveq   #63,d1
        and.w   d7,d1
        move.w  d1,d2
        add.w   #AreaTextTypeA,d1
        add.w   #AreaTextTypeB,d2
        moveq   #0,d3
        move.b  d7,d3
        lsr.b   #6,d3
        add.w   #AreaTextRegion,d3
        move.w  (a7)+,d0
        add.w   #AreaTextLevel,d0
        movea.w d0,a2
        movem.w AreaDescriptionLine,d0/d4-d6
        bsr     DrawPlaceMapText
        move.l  destinationPlaceId(a6),d0
        moveq   #PlaceIdSubMask,d3
        and.l   d0,d3
        move.l  d0,d1
        lsr.l   #PlaceIdXShift,d1
        and.w   #PlaceIdCellMask,d1
        sub.w   #MapCentreCellX,d1
        ext.l   d1
        moveq   #PlaceIdYShift,d2
        lsr.l   d2,d0
        move.w  d0,d2
        sub.w   #MapCentreCellY,d2
        ext.l   d2
        movem.w AreaCoordinatesLine,d0/d4-d6
        bsr     DrawPlaceMapText
        jmp     svcFlipScreensHidingPointer(a5)

; F10: the orbit view of the destination (module 5 takes the screen), where it has bodies.
OpenDestinationOrbitView:
        moveq   #0,d7
        move.b  destinationAreaByte(a6),d7
        beq   .none
        movea.l ModuleTable+8*5(a6),a3
        jmp     SlotService(a3)
.none:  rts

; d0.b = the key of record j's icon: its facts. A key past the list's end does nothing.
ShowBodyInfoPage:
        moveq   #0,d1
        move.b  d0,d1
        sub.w   #BodyKeyFirst,d1
        lea     mapBodyList(a6),a3
.find:  tst.l   (a3)
        beq   .none
        subq.w  #1,d1
        bmi   .found
        lea     BodyRecordSize(a3),a3
        bra   .find
.none:  rts
.found: move.l  a3,-(a7)
        bsr     DrawBodyDiagram
        movea.l (a7),a3
        move.w  brBodyClass(a3),d0
        beq   .orbit
        cmp.w   #FirstPortClass,d0
        bcc   .orbit
        bsr   BodyMassLine
        movea.l (a7),a3
        bsr   BodyCompanionLine
.orbit: movea.l (a7),a3
        bsr   BodyPeriodLine
        movea.l (a7),a3
        bsr   BodyOrbitLine
        movea.l (a7)+,a3
        bsr   BodyNameLine
        jmp     svcFlipScreensHidingPointer(a5)

; The mass (in hundredths of the home world's) and the temperature.
BodyMassLine:
        moveq   #-1,d2
        move.w  brMassExponent(a3),d0
        cmp.w   #95,d0
        bgt   .mass
        moveq   #95,d1
        sub.w   d0,d1
        moveq   #0,d2
        move.w  brMassMantissa(a3),d2
        add.w   d2,d2
        swap    d2
        lsr.l   d1,d2
.mass:  move.l  d2,d0
        mulu    #43866,d0
        clr.w   d0
        swap    d0
        swap    d2
        mulu    #43866,d2
        add.l   d0,d2
        lsr.l   #2,d2
        move.w  brTemperature(a3),d1
        sub.w   #273,d1
        ext.l   d1
        movem.w BodyMassLineWords,d0/d4-d6
        bra     DrawPlaceMapText

; The surface ports that follow the body in the list, joined by commas (within the text
; buffer), or the text that it has none.
BodyCompanionLine:
        move.l  a4,-(a7)
        lea     textDrawBuffer(a6),a0
        move.w  #2*(txtBodyNoPorts-txtSubPlaceName),d0
        bsr     Module2GetText
        lea     textDrawBuffer(a6),a0
        lea     TextBufferMost-1(a0),a2
        lea     mapBodyList+BodyListRecords*BodyRecordSize(a6),a1
        moveq   #0,d1
.port:  lea     BodyRecordSize(a3),a3
        cmpa.l  a1,a3
        bcc   .draw
        tst.l   (a3)
        beq   .draw
        cmp.w   #SurfacePortClass,brBodyClass(a3)
        bne   .draw
        tst.w   d1
        beq   .first
        cmpa.l  a2,a0
        bcc   .full
        move.b  #',',(a0)+
.first: addq.w  #1,d1
        lea     brBodyName(a3),a4
        moveq   #BodyNameSize-1,d0
.char:  move.b  (a4)+,d2
        beq   .named
        cmpa.l  a2,a0
        bcc   .full
        move.b  d2,(a0)+
        dbra    d0,.char
.named: clr.b   (a0)
        bra   .port
.full:  clr.b   (a0)
.draw:  movem.w BodyCompanionWords,d0-d2
        lea     textDrawBuffer(a6),a0
        jsr     svcDrawStringShadowed(a5)
        movea.l (a7)+,a4
        rts

; The period in hours, days or years by its exponent.
BodyPeriodLine:
        move.w  brOrbitPeriod(a3),d0
        beq   .none
        move.w  brOrbitPeriod+2(a3),d1
        lea     BodyUnitSets+12,a0
        cmp.w   #27,d1
        bgt   .set
        subq.l  #6,a0
        cmp.w   #19,d1
        bgt   .set
        subq.l  #6,a0
.set:   muls    (a0)+,d0
        add.l   d0,d0
        swap    d0
        add.w   d0,d0
        move.w  (a0)+,d3
        add.w   d1,d3
        moveq   #-1,d2
        cmp.w   #32,d3
        bgt   .value
        moveq   #32,d2
        sub.w   d3,d2
        swap    d0
        clr.w   d0
        lsr.l   d2,d0
        move.l  d0,d2
.value: move.w  (a0),d0
        ext.l   d1
        movem.w BodyPeriodWords,d4-d6
        bra     DrawPlaceMapText
.none:  rts

; The orbit's radius (a pair member's: the pair's span) and its tilt.
BodyOrbitLine:
        move.w  brOrbitRadius(a3),d1
        muls    #30106,d1
        add.l   d1,d1
        clr.w   d1
        move.w  brOrbitRadius+2(a3),d0
        cmp.w   #68,d0
        ble   .shift
        tst.l   d1
        smi     d1
        ext.w   d1
        ext.l   d1
        eor.l   #$7fffffff,d1
        bra   .radius
.shift: moveq   #68,d2
        sub.w   d0,d2
        asr.l   d2,d1
.radius:
        move.w  brExtraDraw(a3),d2
        ext.l   d2
        moveq   #0,d3
        move.w  brOrbitTilt(a3),d3
        mulu    #3600,d3
        clr.w   d3
        swap    d3
        move.w  #2*(txtBodyOrbit-txtSubPlaceName),d0
; A pair's member: one of the two records right after a parent of class 0.
        move.w  brParentEntry(a3),d4
        subq.w  #1,d4
        bmi   .draw
        move.l  a3,d5
        sub.l   a6,d5
        sub.l   #mapBodyList,d5
        lsr.l   #6,d5
        sub.w   d4,d5
        subq.w  #1,d5
        cmp.w   #1,d5
        bhi   .draw
        lsl.w   #6,d4
        lea     mapBodyList(a6),a0
        tst.w   brBodyClass(a0,d4.w)
        bne   .draw
        move.w  #2*(txtBodyPairSpan-txtSubPlaceName),d0
        add.l   d1,d1
.draw:  movem.w BodyOrbitWords,d4-d6
        bra     DrawPlaceMapText

; The name, the separator and the kind's name: at y 95 for a body, 125 for a centre or port.
BodyNameLine:
        move.w  brBodyClass(a3),d3
        move.w  #95,d2
        tst.w   d3
        beq   .low
        cmp.w   #FirstPortClass,d3
        bcs   .high
.low:   move.w  #125,d2
.high:  move.w  d3,-(a7)
        move.w  d2,-(a7)
        lea     brBodyName(a3),a0
        moveq   #BodyTextColour,d0
        moveq   #10,d1
        jsr     svcDrawStringShadowed(a5)
        move.w  (a7),d2
        lea     BodyNameSeparator,a0
        moveq   #BodyTextColour,d0
        jsr     svcDrawStringShadowed(a5)
        move.w  d1,d5
        move.w  (a7)+,d6
        move.w  (a7)+,d0
        and.w   #$7e,d0
        cmp.w   #SurfacePortClass,d0
        beq   .port
        cmp.w   #FirstStarClass,d0
        bcs   .kind
        cmp.w   #FirstPortClass,d0
        bcs   .star
.kind:  add.w   #2*(txtBodyKind0-txtSubPlaceName),d0
        bra   .draw
.star:  add.w   #2*(txtStarKind36-txtSubPlaceName)-FirstStarClass,d0
        bra   .draw
.port:  move.w  #2*(txtSurfacePortKind-txtSubPlaceName),d0
.draw:  moveq   #BodyTextColour,d4
        bra     DrawPlaceMapText

; The diagram of the list at mapBodyList over the cleared view, the panel's zones set again;
; every icon its zone, key $80 + its place in the list.
DrawBodyDiagram:
        jsr     svcSetDefaultClickZones(a5)
        jsr     svcClearViewArea(a5)
        lea     mapBodyList(a6),a3
        moveq   #25,d6
        moveq   #1,d7
        moveq   #0,d3
        moveq   #0,d4
        moveq   #-1,d5
        movea.w #BodyKeyFirst,a1
        clr.w   -(a7)
        bsr   DrawBodySubtree
        addq.l  #2,a7
        rts

; One level of the walk: its parent's index P at 4(a7). x, y in d6, d7, the last radius in
; d3, the line's step masks in d4, d5, the next key in a1, the record in a3.
DrawBodySubtree:
        bsr   BodyListEnded
        beq   .return
        move.w  brParentEntry(a3),d0
        cmp.w   4(a7),d0
        beq     DrawBodyIcon
        blt   .return
        movem.w d3-d7,-(a7)
        exg     d4,d5
        move.w  d0,-(a7)
        bsr   DrawBodySubtree
        addq.l  #2,a7
        movem.w (a7)+,d3-d7
        bra   DrawBodySubtree
.return:
        rts

; Z set at the list's end: a zero long, or past its 61 records.
BodyListEnded:
        lea     mapBodyList+BodyListRecords*BodyRecordSize(a6),a0
        cmpa.l  a0,a3
        bcc   .end
        tst.l   (a3)
        rts
.end:   moveq   #0,d0
        rts

; The body at a3, then the rest of the level (a pair's centre with its two members above and
; below it, and a body about a member on that member's line).
DrawBodyIcon:
        bsr   BodyIcon
        move.w  d3,d1
        add.w   d0,d1
        addq.w  #3,d1
        move.w  d1,d2
        and.w   d4,d2
        add.w   d2,d6
        and.w   d5,d1
        add.w   d1,d7
        move.w  d0,d3
        move.w  d7,d1
        add.w   d0,d1
        cmp.w   #ViewLines-1,d1
        bgt   .drawn
        move.w  d6,d1
        add.w   d0,d1
        cmp.w   #ScreenWidth-1,d1
        bgt   .drawn
        movem.l d3-d7/a0-a1/a3,-(a7)
        move.w  d0,d2
        addq.w  #1,d2
        move.w  d6,d0
        move.w  d7,d1
        move.w  a1,d3
        jsr     svcAddSquareClickZone(a5)
        movem.l (a7),d3-d7/a0-a1/a3
        tst.w   brBodyClass(a3)
        beq   .shown
        move.w  d6,d0
        sub.w   2(a0),d0
        move.w  d7,d1
        sub.w   4(a0),d1
        addq.l  #6,a0
        jsr     svcBlitBitmap(a5)
.shown: movem.l (a7)+,d3-d7/a0-a1/a3
.drawn: addq.w  #1,a1
        move.w  brBodyClass(a3),d0
        lea     BodyRecordSize(a3),a3
        tst.w   d0
        bne     DrawBodySubtree
; A pair: its members alone, above and below the centre.
        movem.w d3-d7,-(a7)
        moveq   #0,d4
        moveq   #0,d5
        sub.w   #29,d7
        bsr   .alone
        movem.w (a7),d3-d7
        moveq   #0,d4
        moveq   #0,d5
        add.w   #28,d7
        bsr   .alone
        movem.w (a7)+,d3-d7
        bsr   BodyListEnded
        beq   .return
        move.w  brParentEntry(a3),d0
        cmp.w   4(a7),d0
        beq     DrawBodyIcon
        blt   .return
        movem.w d3-d7,-(a7)
        move.l  a3,d1
        sub.l   a6,d1
        sub.l   #mapBodyList+BodyRecordSize,d1
        lsr.l   #6,d1                   ; t - 1
        cmp.w   d1,d0
        blt   .sideways
        moveq   #-1,d4
        moveq   #0,d5
        sub.w   #25,d6
        sub.w   #29,d7
        cmp.w   d1,d0
        beq   .member
        add.w   #29+28,d7
.member:
        bsr   .alone
        bra   .restore
.sideways:
        exg     d4,d5
        move.w  d0,-(a7)
        bsr     DrawBodySubtree
        addq.l  #2,a7
.restore:
        movem.w (a7)+,d3-d7
        bra     DrawBodySubtree
.return:
        rts
; The record at a3 alone (a level no parent index reaches).
.alone: bsr   BodyListEnded
        beq   .return
        move.w  #127,-(a7)
        bsr     DrawBodyIcon
        addq.l  #2,a7
        rts

; a3 = a record: a0 = its icon (radius, x and y offsets, bitmap), d0 = the radius.
BodyIcon:
        move.w  brBodyClass(a3),d0
        lsr.w   #1,d0
        cmp.w   #BodyIconClasses,d0
        bcs   .known
        moveq   #BodyIconDefault,d0
.known: add.w   d0,d0
        lea     BodyIconArea,a0
        adda.w  0(a0,d0.w),a0
        move.w  (a0),d0
        rts
