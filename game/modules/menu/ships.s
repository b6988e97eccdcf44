; The ships for sale (page 10), one ship's page with its turning model (page 12), and the
; purchase: the old ship traded in, the new one fitted out in its place.

; The page's zones, then the list.
OpenShipOffersPage:
        jsr     svcSetDefaultClickZones(a5)
        lea     ListPageClickZones,a0
        jsr     svcAddClickZones(a5)

; The port's ships, each with its price and the price after the trade-in of the player's
; ship (worked out again at every refresh).
RefreshShipOffersPage:
        bsr     ResetMenu
        move.w  #txtSubMenuTitle,menuTitleText(a6)
        moveq   #32-8,d1                ; the seed rotated left 8
        moveq   #ShipPagePictureFlags,d2
        bsr     SetPortPicture
        move.w  #PictureDelay,menuPictureCountdown(a6)
        move.w  #txtShipOffersWindow,d0
        bsr     OpenMenuPage
        bsr     FindMenuPortRecord
        move.w  prShipCount(a1),d7
        bgt     .listed
        move.w  #txtNoShipOffers,d0
        bsr     OpenMenuPage
        bra     RedrawShipOffersPage
.listed:
        cmp.w   #MaxShipOffers,d7
        bls     .count
        moveq   #MaxShipOffers,d7
.count: bsr     CurrentShipValue
        lea     prShipList(a1),a2
        subq.w  #1,d7
.offer: moveq   #0,d0
        move.w  (a2)+,d0                ; the model
        move.w  (a2)+,d4                ; the seed index
        swap    d4
        move.w  d0,d4
        bsr     ModelStatsToA1
        moveq   #0,d1
        move.w  msHullValue(a1),d1
        mulu    #1000,d1
        move.l  d1,d2
        sub.l   d6,d2
        move.w  msCapacity(a1),d3
        ext.l   d3
        movea.w msTargetLine(a1),a0
        moveq   #0,d5
        move.w  #ShipOfferCode,d0
        bsr     AddMenuItem
        dbf     d7,.offer

; The list drawn again (its scroll target).
RedrawShipOffersPage:
        move.w  #txtShipOffersHeading,d0
        moveq   #PageShipOffers,d1
        bra     RedrawMenu

; d6.l = the trade-in taken off every price, in tens: 950 x (the fitted drive's value + the
; hull's - the standard drive's). A value below 0 (a standard drive worth more than the
; hull lost) counts 0. Keeps every other register.
CurrentShipValue:
        movem.l d0/a0-a1,-(a7)
        movea.l playerObject(a6),a0
        bsr     ShipStatsToA1
        moveq   #0,d0
        move.b  driveClass(a0),d0
        bsr     DriveValue
        move.w  d0,d6
        add.w   msHullValue(a1),d6
        moveq   #0,d0
        move.b  msDrive+1(a1),d0
        bsr     DriveValue
        sub.w   d0,d6
        bpl     .value
        moveq   #0,d6
.value: mulu    #TradeInShare,d6
        movem.l (a7)+,d0/a0-a1
        rts

; d0.l = a drive class: d0.w = its value in thousands (DriveValueTable).
DriveValue:
        move.l  a1,-(a7)
        lea     DriveValueTable,a1
        bsr     DriveTableWord
        movea.l (a7)+,a1
        rts

; d0.l = a drive class, a1 = a table of a word a class 0 to 14: d0.w = the class's word,
; 0 for a class above 14.
DriveTableWord:
        cmp.l   #MaxDriveClass,d0
        bhi     .none
        add.w   d0,d0
        move.w  0(a1,d0.w),d0
        rts
.none:  moveq   #0,d0
        rts

; A ship row picked: the first button buys, the second shows the ship.
SelectShipOffer:
        btst    #SecondColumnBit,d7
        beq     BuyShip

; a1 = a ship's row: page 12, that ship alone as its row, its registration, figures and
; model. Registers are not kept.
ShowShipModelPage:
        movem.l (a1),d0-d4/a2
        move.w  #ShipOfferCode,d0
        movem.l d0-d4/a2,-(a7)
        bsr     ResetMenu
        movea.l a2,a0
        swap    d0
        move.w  d0,d5
        swap    d0
        bsr     AddMenuItem
        moveq   #0,d1
        move.w  16(a7),d1               ; value4's high word, the seed index
        mulu    #SeedStep,d1
        move.l  d1,shipPageNameSeed(a6)
        moveq   #RegistrationKind,d0
        lea     shipPageName(a6),a0
        CallModule 9
        move.w  #txtShipOffersHeading,d0
        moveq   #PageShipModel,d1
        bsr     RedrawMenu
        jsr     svcFlipScreensHidingPointer(a5)
        move.w  18(a7),d0               ; the model
        bsr     ModelStatsToA1
        move.w  msHullRating(a1),d1
        ext.l   d1
        move.w  msCapacity(a1),d2
        ext.l   d2
        moveq   #15,d3
        and.w   msStatByte(a1),d3
        movea.w msMountCount(a1),a2
        movea.w msCrew(a1),a3
        move.w  msCrew(a1),shipPageStatWord(a6)
        move.l  a1,-(a7)
        lea     ShipPageTextRecords,a0
        bsr     DrawPlacedText
        moveq   #JumpRangesOf,d0
        move.w  22(a7),d1               ; the model
        CallModule 16                   ; ListJumpRanges: d1-d7
        movem.l d1-d7,-(a7)
        move.w  2(a7),d1                ; r1 to r3, the longs' low words
        move.w  6(a7),d2
        move.w  10(a7),d3
        ext.l   d1
        ext.l   d2
        ext.l   d3
        lea     ShipPageTextRecords+2*PlacementSize,a0
        bsr     DrawPlacedText
        move.w  14(a7),d1
        move.w  18(a7),d2
        move.w  22(a7),d3
        ext.l   d1
        ext.l   d2
        ext.l   d3
        lea     ShipPageTextRecords+3*PlacementSize,a0
        bsr     DrawPlacedText
        movea.l 28(a7),a1               ; the stats
        move.w  msUpperZLimit(a1),d1
        ext.l   d1
        bsr     PerFiftyFour
        move.w  msSideLimit(a1),d2
        neg.w   d2
        ext.l   d2
        exg     d1,d2
        bsr     PerFiftyFour
        exg     d1,d2
        moveq   #0,d3
        move.w  26(a7),d3               ; r7
        ext.l   d3
        moveq   #0,d0
        move.b  msDrive+1(a1),d0
        lea     ShipPageDriveTable,a1
        bsr     DriveTableWord
        movea.w d0,a2
        lea     shipPageName(a6),a3
        lea     ShipPageTextRecords+PlacementSize,a0
        bsr     DrawPlacedText
        lea     7*4+4(a7),a7
        jsr     svcFlipScreensHidingPointer(a5)
        jsr     svcCopyFrontToBackScreen(a5)
        movem.l (a7)+,d0-d4/a2
        move.w  d4,d0

; d0.w = a model: page 12's display of it, from the next frame on: the scale bar by its
; size word, its place in the view, the model's colours and light. The page around the
; picture stays on the screen (the view is not blanked).
SetUpObjectFromTypeRecord:
        move.w  d0,panelModelNumber(a6)
        move.w  #PageShipModel,menuPageId(a6)
        bsr     ModelStatsToA1
        move.w  msDrive(a1),shipPageDriveWord(a6)
        move.w  msPageScale(a1),d1
        moveq   #0,d0
        tst.w   d1
        beq     .bar                    ; no size: no bar
        move.l  #ScaleBarSpan,d0
        divu    d1,d0
        cmp.w   #ScaleBarLongest,d0
        bls     .bar
        moveq   #ScaleBarLongest,d0     ; the unclipped line stays in the picture area
.bar:   move.w  d0,scaleBarLength(a6)
        move.w  d1,d0
        muls    #ModelViewX,d0
        move.l  d0,panelModelViewPosition(a6)
        move.w  d1,d0
        muls    #ModelViewY,d0
        move.l  d0,panelModelViewPosition+4(a6)
        muls    #ModelViewZ,d1
        move.l  d1,panelModelViewPosition+8(a6)
        jsr     svcSetDefaultPalettes(a5)
        move.w  #ModelPaletteLimit,extPaletteLimit(a6)
        movem.l ModelColours,d0-d1
        movem.l d0-d1,pendingPalettes+2*ModelColourFirst(a6)
        movem.l d0-d1,pendingPalettes+32+2*ModelColourFirst(a6)
        move.w  ModelColours+4,colour14Value(a6)
        bclr    #0,viewFlags(a6)
        move.l  ModelLightDirection,lightVectorLocal(a6)
        move.w  ModelLightDirection+4,lightVectorLocal+4(a6)
        movem.l ModelLightRecord,d0-d3
        movem.l d0-d3,lightRecord(a6)
        rts

; d1.l = a figure: divided by 54 when the quotient fits a word (sign-extended), else kept.
PerFiftyFour:
        move.l  d1,d0
        divu    #54,d0
        bvs     .kept
        move.w  d0,d1
        ext.l   d1
.kept:  rts

; a0 = a TextPlacement: its text drawn with d1-d3, a2, a3 as they are.
DrawPlacedText:
        movem.w (a0),d0/d4-d7
        jmp     svcDrawFormattedTextShadowed(a5)

; One frame of page 12: the model turned by the frame's real time, the picture area
; blanked, the scale bar, and the model drawn from a record built on the stack from
; PanelModelTemplate. Keeps a3-a6.
DrawPanelModelFrame:
        move.l  frameRealTicks(a6),d0
        move.l  d0,d1
        lsr.l   #3,d0
        lsr.l   #4,d1
        add.w   d0,panelModelAngles(a6)
        add.w   d1,panelModelAngles+2(a6)
        jsr     svcWaitCountdownZero(a5)
        bsr     CallPanelService252
        bsr     DrawModelScaleBar
        movem.l a3-a6,-(a7)
        bclr    #0,viewFlags(a6)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a1
        lea     PanelModelTemplate,a0
        moveq   #0,d1
        jsr     svcInitObjectFromTemplate(a5)
        movem.l panelModelViewPosition(a6),d0-d2
        movem.l d0-d2,worldPositionCache(a1)
        move.l  shipPageNameSeed(a6),NameSeed(a1)
        moveq   #-1,d0
        move.l  d0,stateBits(a1)
        move.l  #ShownWeapons,mountEffectBytes(a1)
        move.l  #ShownMountItems,weaponMounts(a1)
        move.w  panelModelNumber(a6),modelNumber(a1)
        lea     shipPageName(a6),a0
        lea     objectName(a1),a2
        moveq   #NameBytes/4-1,d0
.name:  move.l  (a0)+,(a2)+
        dbf     d0,.name
        move.l  gameClock(a6),d0
        moveq   #10,d1
        lsr.l   d1,d0
        move.w  d0,modelParamWords(a1)
        movem.w panelModelAngles(a6),d0-d1
        jsr     svcAnglesToMatrixA(a5)
        movea.l a1,a6
        jsr     svcRenderModelAtViewPosition(a5)
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,a3-a6
        rts

; The scale bar: two marks scaleBarLength apart and the line between them.
DrawModelScaleBar:
        movem.w ScaleBarMark,d0-d3/a0
        jsr     svcDrawUnclippedLine(a5)
        movem.w ScaleBarMark,d0-d3/a0
        add.w   scaleBarLength(a6),d0
        add.w   scaleBarLength(a6),d2
        jsr     svcDrawUnclippedLine(a5)
        movem.w ScaleBarLine,d0-d3/a0
        add.w   scaleBarLength(a6),d2
        jmp     svcDrawUnclippedLine(a5)

; A ship row's first button: d2 = the price after the trade-in in tens (negative: the player
; is paid), a1 = the row. Refused while passengers or cargo of contracts take berths, or when
; the money is short. The old ship goes into the port's list in the bought one's place; the
; new one starts serviced, bare and empty, with a unit of fuel.
BuyShip:
        move.w  #txtBerthsInUse,d0
        tst.w   ExtraCapacityUsed(a6)
        bne     OpenMenuPage
        move.l  d2,d3
        Times10 d3,d0
        tst.l   d3
        bmi     .paid
        sub.l   d3,MoneyBalance(a6)
        bcs     RefundPrice
        bra     .shown
.paid:  sub.l   d3,MoneyBalance(a6)
.shown: bsr     ShowShipModelPage
        st      menuShipChanged(a6)
        movea.l playerObject(a6),a0
        movea.l menuPortRecord(a6),a1
        move.w  prShipCount(a1),d7
        cmp.w   #MaxShipOffers,d7
        bls     .count
        moveq   #MaxShipOffers,d7
.count: lea     prShipList(a1),a1
        move.w  menuItemList+miValue4(a6),d6    ; the bought ship's seed index
        bra     .next
.find:  cmp.w   2(a1),d6
        beq     .found
        addq.l  #4,a1
.next:  dbf     d7,.find
        bra     .service
.found: move.w  modelNumber(a0),(a1)
        move.l  NameSeed(a0),d0
        divu    #SeedStep,d0
        move.w  d0,2(a1)
.service:
        move.w  #ServiceLevelNew,systemServiceLevel(a6)
        move.w  #ServiceLevelNew,driveServiceLevel(a6)
        move.l  gameClockDay(a6),equipmentServiceDay(a6)
        move.l  gameClockDay(a6),driveServiceDay(a6)
        clr.l   stateBits(a0)
        clr.l   damagedSystemBits(a0)
        clr.l   mountEffectBytes(a0)
        clr.l   weaponMounts(a0)
        clr.l   weaponMounts+4(a0)
        clr.l   shieldLevel(a0)         ; and shieldCapacity
        move.w  shipPageStatWord(a6),d0
        subq.w  #1,d0
        bpl     .crew
        moveq   #0,d0
.crew:  cmp.w   #MaxPaymentsShown,d0
        ble     .limit
        moveq   #MaxPaymentsShown,d0
.limit: move.w  d0,PaymentsDue(a6)
        move.l  #FuelUnit,fuelLevel(a0)
        move.l  shipPageNameSeed(a6),NameSeed(a0)
        movea.l a0,a1
        move.w  panelModelNumber(a6),d1
        jsr     svcInitObjectFromTemplate(a5)
        lea     shipPageName(a6),a2
        lea     objectName(a0),a1
        moveq   #NameBytes/4-1,d0
.name:  move.l  (a2)+,(a1)+
        dbf     d0,.name
        CallModule 3                    ; ShipControlMain: the hold by the new ship, emptied
        moveq   #DeployRemoveAll,d0
        CallModule 17
        movea.l playerObject(a6),a0
        movem.l modelStatWords(a0),d0-d2
        movem.l d0-d2,ShipStatWords(a6)
        move.w  shipPageDriveWord(a6),d0
        bmi     .pad                    ; a built-in drive: InitObjectFromTemplate fitted it
        move.b  d0,driveClass(a0)
        and.l   #$ff,d0
        lea     DriveSpaceTable,a1
        bsr     DriveTableWord
        sub.w   d0,HoldCapacity(a6)
.pad:   movea.l ReferenceObject(a6),a1
        btst    #PortSetDownBit,objectFlags(a1)
        beq     .done
        movea.l a0,a1
        move.w  2(a0),d0
        ext.l   d0
        neg.l   d0
        move.w  8(a0),d1
        ext.l   d1
        neg.l   d1
        move.w  14(a0),d2
        ext.l   d2
        neg.l   d2
        jsr     svcAddOffsetToObjectPosition(a5)
        movea.l playerObject(a6),a0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
.done:  move.w  #txtShipBought,d0
        bsr     OpenMenuPage
        bra     ResetMenu
