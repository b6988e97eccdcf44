; The equipment page (page 8): the records of EquipmentTable the place offers, at prices by
; its development; a row's first button buys one, its second sells one. Seven kinds change
; seven things of the ship; a weapon asks for its position first on a page of its own.
;
; The handlers run with a0 = the player's ship, a2 = the item's name, a3 = its record, d1 =
; the price, d2 = the refund, d4 = the record's fitParameter, d5 = its mass.

; The page built: the factor, the rows of the records the place offers, in table order.
OpenEquipmentPage:
        moveq   #32-7,d1                ; the seed rotated left 7
        moveq   #ShipPagePictureFlags,d2
        bsr     SetPortPicture
        move.w  #PictureDelay,menuPictureCountdown(a6)
        jsr     svcSetDefaultClickZones(a5)
        lea     ListPageClickZones,a0
        jsr     svcAddClickZones(a5)
        move.w  #txtEquipmentWindow,d0
        bsr     OpenMenuPage
        bsr     ResetMenu
        lea     EquipmentFactorTable,a0
        bsr     FeeByDevelopment
        move.w  d3,equipmentPriceFactor(a6)
        lea     EquipmentTable,a2
        moveq   #0,d6
.record:
        move.b  eqOfferLevel(a2),d0
        cmp.b   areaDevelopment+1(a6),d0
        bhi     .skip
        moveq   #0,d1
        move.w  eqBuyPrice(a2),d1
        mulu    equipmentPriceFactor(a6),d1
        moveq   #0,d2
        move.w  eqSellPrice(a2),d2
        mulu    equipmentPriceFactor(a6),d2
        move.w  eqMass(a2),d3
        ext.l   d3
        moveq   #0,d4
        moveq   #0,d5
        movea.w #FirstEquipmentName,a0
        adda.w  d6,a0
        move.w  #EquipmentRowCode,d0
        bsr     AddMenuItem
.skip:  lea     EquipmentRecordSize(a2),a2
        addq.w  #1,d6
        cmp.w   #EquipmentRecords,d6
        blt     .record

; The page drawn again from its rows.
RedrawEquipmentPage:
        move.w  #txtEquipmentHeading,d0
        moveq   #PageEquipment,d1
        bra     RedrawMenu

; An equipment row picked: d1, d2 = the prices in tens, a2 = the item's name, d7 = the click
; (bit 4 sells). A purchase needs the money, then the hold space (signed words); the ship
; counts as changed whatever follows.
SelectEquipmentItem:
        Times10 d1,d0
        Times10 d2,d0
        move.w  a2,d6
        sub.w   #FirstEquipmentName,d6
        cmp.w   #EquipmentRecords,d6
        bcc     RedrawEquipmentPage     ; not a record's row
        mulu    #EquipmentRecordSize,d6
        lea     EquipmentTable,a3
        adda.l  d6,a3
        move.w  eqMass(a3),d5
        moveq   #0,d4
        move.b  eqFitParameter(a3),d4
        moveq   #0,d6
        move.b  eqKindOffset(a3),d6
        st      menuShipChanged(a6)
        movea.l playerObject(a6),a0
        lea     EquipmentSellTable,a1
        btst    #SecondColumnBit,d7
        bne     .kind
        move.w  #txtEquipmentNoMoney,d0
        cmp.l   MoneyBalance(a6),d1
        bhi     ShowEquipmentResult
        move.w  #txtNoHoldSpace,d0
        move.w  HoldCapacity(a6),d3
        sub.w   HoldUsed(a6),d3
        cmp.w   d5,d3
        blt     ShowEquipmentResult
        lea     EquipmentBuyTable,a1
.kind:  adda.w  0(a1,d6.w),a1
        jmp     (a1)

; A kind's handler for each kindOffset (0, 2, ... 12), relative to the table.
EquipmentBuyTable:
        dc.w    BuyFlagEquipment-EquipmentBuyTable
        dc.w    BuyExtraUnit-EquipmentBuyTable
        dc.w    BuyPositionEquipment-EquipmentBuyTable
        dc.w    BuyDrive-EquipmentBuyTable
        dc.w    BuyShieldStep-EquipmentBuyTable
        dc.w    BuySlotEquipment-EquipmentBuyTable
        dc.w    BuyDeployableUnit-EquipmentBuyTable
EquipmentSellTable:
        dc.w    SellFlagEquipment-EquipmentSellTable
        dc.w    SellExtraUnit-EquipmentSellTable
        dc.w    SellPositionEquipment-EquipmentSellTable
        dc.w    SellDrive-EquipmentSellTable
        dc.w    SellShieldStep-EquipmentSellTable
        dc.w    SellSlotEquipment-EquipmentSellTable
        dc.w    SellDeployableUnit-EquipmentSellTable

; A system of stateBits (bit d4): not twice; the fuel scoop only where the model takes one,
; the cargo scoop only over a fuel scoop.
BuyFlagEquipment:
        bsr     ShipStatsToA1
        move.l  stateBits(a0),d3
        move.w  #txtAlreadyFitted,d0
        btst    d4,d3
        bne     ShowEquipmentResult
        cmp.b   #FuelScoopBit,d4
        bne     .cargo
        move.w  #txtNoScoopFits,d0
        btst    #ScoopModelBit,msStatByte(a1)
        beq     ShowEquipmentResult
.cargo: cmp.b   #CargoScoopBit,d4
        bne     .fit
        move.w  #txtNeedsFuelScoop,d0
        btst    #FuelScoopBit,d3
        beq     ShowEquipmentResult
.fit:   bset    d4,d3
        move.l  d3,stateBits(a0)
        bra     PayForEquipment
SellFlagEquipment:
        move.l  stateBits(a0),d3
        bclr    d4,d3
        beq     NothingToSell
        move.l  d3,stateBits(a0)
        bra     RefundEquipment

; A counted unit (a passenger berth): up to the word's top.
BuyExtraUnit:
        move.w  #txtFittingAtLimit,d0
        cmp.w   #$ffff,ExtraCapacity(a6)
        beq     ShowEquipmentResult
        addq.w  #1,ExtraCapacity(a6)
        bra     PayForEquipment
SellExtraUnit:
        move.w  ExtraCapacity(a6),d3
        beq     NothingToSell
        move.w  #txtUnitsInUse,d0
        cmp.w   ExtraCapacityUsed(a6),d3
        beq     ShowEquipmentResult
        subq.w  #1,ExtraCapacity(a6)
        bra     RefundEquipment

; The drive: one at a time; a built-in one is not sold, and the fuel goes with a drive sold.
BuyDrive:
        move.w  #txtDriveFitted,d0
        tst.b   driveClass(a0)
        bne     ShowEquipmentResult
        move.b  d4,driveClass(a0)
        bra     PayForEquipment
SellDrive:
        cmp.b   driveClass(a0),d4
        bne     NothingToSell
        bsr     ShipStatsToA1
        move.w  #txtDriveBuiltIn,d0
        tst.w   msDrive(a1)
        bmi     ShowEquipmentResult
        clr.b   driveClass(a0)
        clr.l   fuelLevel(a0)
        bra     RefundEquipment

; A shield step of 64, up to the word's top.
BuyShieldStep:
        move.w  #txtFittingAtLimit,d0
        move.w  shieldCapacity(a0),d3
        add.w   #ShieldStep,d3
        bcs     ShowEquipmentResult
        move.w  d3,shieldCapacity(a0)
        bra     PayForEquipment
SellShieldStep:
        cmp.w   #ShieldStep,shieldCapacity(a0)
        bcs     NothingToSell
        sub.w   #ShieldStep,shieldCapacity(a0)
        bra     RefundEquipment

; A launched item into the free mount of the highest index below the model's mount count;
; sold from the highest mount that holds it.
BuySlotEquipment:
        bsr     ShipStatsToA1
        move.w  msMountCount(a1),d3
        cmp.w   #MountSlots,d3
        bls     .count
        moveq   #MountSlots,d3
.count: lea     weaponMounts(a0),a1
        move.w  #txtNoFreeMount,d0
.find:  subq.w  #1,d3
        bmi     ShowEquipmentResult
        tst.b   0(a1,d3.w)
        bne     .find
        move.b  d4,0(a1,d3.w)
        bra     PayForEquipment
SellSlotEquipment:
        lea     weaponMounts(a0),a1
        moveq   #MountSlots-1,d3
.find:  cmp.b   0(a1,d3.w),d4
        beq     .found
        dbf     d3,.find
        bra     NothingToSell
.found: clr.b   0(a1,d3.w)
        bra     RefundEquipment

; A deployable unit, through module 17 (function 2 adds an undeployed one, 3 removes one: d0
; negative when it did). No more than ten units.
BuyDeployableUnit:
        move.w  #txtTooManyUnits,d0
        cmp.w   #MaxDeployedUnits,DeployedUnitCount(a6)
        bcc     ShowEquipmentResult
        moveq   #DeployAddUnit,d0
        bsr     CallDeployedUnits
        bra     PayForEquipment
SellDeployableUnit:
        moveq   #DeployRemoveUnit,d0
        bsr     CallDeployedUnits
        tst.l   d0
        bpl     NothingToSell
        bra     RefundEquipment

; d0.w = a function of module 17: called with the handler's registers kept.
CallDeployedUnits:
        movem.l d1-d5/a0/a2,-(a7)
        CallModule 17
        movem.l (a7)+,d1-d5/a0/a2
        rts

; A weapon: at the ship's one position, or at the one the position page picks.
BuyPositionEquipment:
        moveq   #0,d0
        bra     ChooseEquipmentPosition
SellPositionEquipment:
        moveq   #-1,d0

; d0 = 0 to buy, -1 to sell, a0 = the ship, a1 = its positions: with two or more, the
; position page; the registers wait in the save area until a position is picked.
ChooseEquipmentPosition:
        lea     mountEffectBytes(a0),a1
        moveq   #0,d6
        move.b  modelStatByte(a0),d6
        bne     .some
        move.w  #txtNoPositions,d0
        bra     ShowEquipmentResult
.some:  moveq   #0,d7
        cmp.b   #1,d6
        beq     EquipAtPosition
        movem.l d0-d6/a0-a3,viewWorldArea(a6)
        bsr     ResetMenu
        move.w  #txtPositionFront,d0
        bsr     AddMenuItem
        move.w  #txtPositionRear,d0
        bsr     AddMenuItem
        movem.l viewWorldArea(a6),d0-d6/a0-a3
        cmp.b   #2,d6
        beq     .page
        move.w  #txtPositionDorsal,d0
        bsr     AddMenuItem
        cmp.b   #3,d6
        beq     .page
        move.w  #txtPositionMast,d0
        bsr     AddMenuItem
.page:  move.w  #txtChoosePosition,d0
        bsr     OpenMenuPage
        bsr     ShowDockedMainPage
        jsr     svcSetDefaultClickZones(a5)
        lea     DockedMenuClickZones,a0
        jmp     svcAddClickZones(a5)

; The position page's rows: the position, then the equipment page again and the purchase or
; sale that waited.
PickEquipmentPosition0:
        moveq   #0,d7
        bra     PickEquipmentPosition
PickEquipmentPosition1:
        moveq   #1,d7
        bra     PickEquipmentPosition
PickEquipmentPosition2:
        moveq   #2,d7
        bra     PickEquipmentPosition
PickEquipmentPosition3:
        moveq   #3,d7
PickEquipmentPosition:
        move.w  d7,-(a7)
        bsr     OpenEquipmentPage
        move.w  (a7)+,d7
        movem.l viewWorldArea(a6),d0-d6/a0-a3

; d7.w = a position, d0 = 0 to buy (into a free one), -1 to sell (what it holds).
EquipAtPosition:
        tst.l   d0
        bne     .sell
        tst.b   0(a1,d7.w)
        bne     .taken
        move.b  d4,0(a1,d7.w)
        bra     PayForEquipment
.taken: move.w  #txtPositionTaken,d0
        move.l  #ShipPositionText,d1
        add.w   d7,d1
        bra     ShowEquipmentResult
.sell:  cmp.b   0(a1,d7.w),d4
        bne     NothingToSell
        clr.b   0(a1,d7.w)
        bra     RefundEquipment

; The item paid for and its space taken; or sold back and its space given back.
PayForEquipment:
        sub.w   d5,HoldCapacity(a6)
        sub.l   d1,MoneyBalance(a6)
        move.w  #txtEquipmentBought,d0
        bra     ShowEquipmentResult
RefundEquipment:
        add.w   d5,HoldCapacity(a6)
        add.l   d2,MoneyBalance(a6)
        move.w  #txtEquipmentSold,d0
        bra     ShowEquipmentResult
NothingToSell:
        move.w  #txtNothingToSell,d0

; d0.w = the result's text (its values the handler's registers): its window, and the page.
ShowEquipmentResult:
        bsr     OpenMenuPage
        bra     RedrawEquipmentPage

; a0 = an object: a1 = its model's ModelStatsRecord. Changes d0.
ShipStatsToA1:
        move.w  modelNumber(a0),d0
; d0.w = a model: a1 = its ModelStatsRecord. Changes d0.
ModelStatsToA1:
        move.l  a3,-(a7)
        jsr     svcGetModelAddress(a5)
        movea.l a3,a1
        adda.w  mhStatsOffset(a3),a1
        movea.l (a7)+,a3
        rts
