; The repair yard (page 16): the three services, the hull a point a choice, a steering limit
; lost to zero (with a drive fitted) and each broken system. Every row charges its price and
; builds the page again, so a row goes once there is nothing left for it to do.

; The page's zones and window, then the rows.
OpenRepairYard:
        jsr     svcSetDefaultClickZones(a5)
        lea     DetailPageClickZones,a0
        jsr     svcAddClickZones(a5)
        move.w  #txtRepairWindow,d0
        bsr     OpenMenuPage

; The rows from the ship as it stands (the context of each the player's ship).
BuildRepairYardPage:
        bsr     ResetMenu
        move.w  #txtSubMenuTitle,menuTitleText(a6)
        moveq   #2,d1                   ; the seed rotated right 2
        moveq   #ShipPagePictureFlags,d2
        bsr     SetPortPicture
        move.w  #PictureDelay,menuPictureCountdown(a6)
        movea.l playerObject(a6),a0
        bsr     ShipStatsToA1
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d4
        moveq   #0,d5
        moveq   #0,d3
        move.w  msHullValue(a1),d3
        mulu    #FullServiceFactor,d3
        move.w  #txtServiceShipItem,d0
        bsr     AddMenuItem
        move.l  driveServiceDay(a6),d2
        moveq   #0,d3
        move.w  msHullValue(a1),d3
        mulu    #PartServiceFactor,d3
        move.w  #txtServiceDriveItem,d0
        bsr     AddMenuItem
        move.l  equipmentServiceDay(a6),d2
        move.w  #txtServiceEquipmentItem,d0
        bsr     AddMenuItem
        move.w  msHullRating(a1),d1
        lsl.w   #2,d1
        sub.w   hullStrength(a0),d1
        ble     .limits                 ; the hull at its most
        and.l   #$ffff,d1
        mulu    #HullDamageFactor,d1
        moveq   #HullPointPrice,d3
        move.w  #txtRepairHullItem,d0
        bsr     AddMenuItem
.limits:
        tst.b   driveClass(a0)
        beq     .systems
        lea     modelStatWords(a0),a3
        moveq   #0,d6
.limit: tst.w   0(a3,d6.w)
        bne     .next
        moveq   #0,d1
        move.w  d6,d1
        lsr.w   #1,d1
        moveq   #LimitWords-1,d2
        sub.w   d1,d2
        add.l   #txtLimitTurnPort,d1
        moveq   #LimitPrice,d3
        move.w  #txtRestoreLimitItem,d0
        bsr     AddMenuItem
.next:  addq.w  #2,d6
        cmp.w   #2*LimitWords,d6
        blt     .limit
.systems:
        moveq   #RepairedSystems-1,d6
        lea     EquipmentRepairTable+4*RepairedSystems,a2
.system:
        subq.l  #4,a2
        move.l  damagedSystemBits(a0),d0
        btst    d6,d0
        beq     .whole
        moveq   #0,d1
        move.w  d6,d1
        move.w  (a2),d2
        ext.l   d2
        move.w  2(a2),d3
        ext.l   d3
        move.w  #txtRepairSystemItem,d0
        bsr     AddMenuItem
.whole: dbf     d6,.system

; The page drawn again from its rows.
ShowRepairYardPage:
        move.w  #txtRepairHeading,d0
        moveq   #PageRepairYard,d1
        bra     RedrawMenu

; d3.w = a row's price in tens: the price into d3, taken from MoneyBalance; C set when the
; money was short (the caller gives it back).
ChargeRowPrice:
        and.l   #$ffff,d3
        Times10 d3,d0
        sub.l   d3,MoneyBalance(a6)
        rts

; d3 = an amount already taken from MoneyBalance: given back, and the window that the money
; is short (d2, d3 the amount).
RefundPrice:
        add.l   d3,MoneyBalance(a6)
        move.l  d3,d2
        move.w  #txtMoneyShort,d0
        bra     OpenMenuPage

; The three services: the counters back to new and their days today.
ServiceShip:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        bsr     ServiceTheDrive
        bsr     ServiceTheSystems
        move.w  #txtShipServiced,d0
        bra     ServiceWindow
ServiceDrive:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        bsr     ServiceTheDrive
        bra     ServiceDone
ServiceEquipment:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        bsr     ServiceTheSystems
ServiceDone:
        move.w  #txtServiceDone,d0
ServiceWindow:
        bsr     OpenMenuPage
        bra     BuildRepairYardPage
ServiceTheDrive:
        move.w  #ServiceLevelNew,driveServiceLevel(a6)
        move.l  gameClockDay(a6),driveServiceDay(a6)
        rts
ServiceTheSystems:
        move.w  #ServiceLevelNew,systemServiceLevel(a6)
        move.l  gameClockDay(a6),equipmentServiceDay(a6)
        rts

; A hull point.
RepairHullPoint:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        movea.l playerObject(a6),a0
        addq.w  #1,hullStrength(a0)
        bra     BuildRepairYardPage

; d1 = a limit's text (its index from the first): the word as a new ship of the model has it,
; into the ship and the player's copy.
RestoreLimitWord:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        sub.w   #txtLimitTurnPort,d1
        cmp.w   #LimitWords-1,d1
        bhi     BuildRepairYardPage
        movea.l playerObject(a6),a0
        bsr     ShipStatsToA1
        move.w  msUpperZLimit(a1),d0
        cmp.w   #4,d1
        beq     .store
        move.w  msSideLimit(a1),d0
        cmp.w   #4,d1
        bhi     .store
        btst    #0,d1
        bne     .store
        neg.w   d0
.store: add.w   d1,d1
        lea     modelStatWords(a0),a1
        move.w  d0,0(a1,d1.w)
        lea     ShipStatWords(a6),a1
        move.w  d0,0(a1,d1.w)
        bra     BuildRepairYardPage

; d1 = a broken system's bit: working again.
RepairEquipmentBit:
        bsr     ChargeRowPrice
        bcs     RefundPrice
        movea.l playerObject(a6),a0
        move.l  stateBits(a0),d0
        bset    d1,d0
        move.l  d0,stateBits(a0)
        move.l  damagedSystemBits(a0),d0
        bclr    d1,d0
        move.l  d0,damagedSystemBits(a0)
        move.w  #txtSystemRepaired,d0
        bsr     OpenMenuPage
        bra     BuildRepairYardPage
