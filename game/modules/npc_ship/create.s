; The making of a ship: its type by the port module's regional tables, a slot from the
; template, its name, and its fitting from the capacity its model offers, spent in a fixed
; order on a drive, fuel, a weapon, a shield, devices, mounts and more fuel; a random
; quality word decides how lavish it is. Then the helpers the spawners place ships with.

QualityDriveBetter      equ     $c000   ; from this quality the better of two drives
QualityDriveExtra       equ     $f000   ; from this a unit of the budget more for it, and bit 8
QualityBlastDevice      equ     $fc00   ; from this the blast device (bit 10)
QualityHighDefence      equ     $c000   ; a draw below Q from this: the military countermeasures
QualityLowDefence       equ     $4000   ; from this the countermeasure unit
ScannerDraw             equ     2048    ; a draw below Q from this: the scanner (bit 2)
ShieldBudgetCap         equ     300
ExtraFuelCap            equ     175     ; a tank of at most 80 and this fill the fuel byte
ExtraDriveBit           equ     8       ; of stateBits: the better drive's extra unit
MilitaryDefenceBit      equ     7
DefenceUnitBit          equ     3
ScannerSystemBit              equ     2
BlastBit                equ     10
HeatShieldBit           equ     14

; d0.w = the kind. A ship of a type the port module draws for the kind, made from
; NpcShipTemplate and fitted out. Out: a1 = it, d0 = -1 and Z clear; or Z set and d0 = 0
; with no slot (nothing made). Changes d1, d2, d4, d5, a0, a2, a3; keeps d3, d6, d7.
CreateNpcShip:
        move.w  d0,-(a7)
        moveq   #PortPickType,d1
        CallModule 7                    ; PickRegionalType: d1.w = the type
        move.w  (a7)+,d0
        lea     NpcShipTemplate,a0

; The second entry: d0.w = the kind, d1.w = the type (a model number), a0 = the source
; record (the template, or a ship whose record the new one starts from). Out as above.
CreateNpcShipOfType:
        movem.l d3/d6-d7,-(a7)
        move.w  d0,d3                   ; the kind
        moveq   #StatusShip,d0
        jsr     svcAllocateObjectHighSlot(a5)
        beq     .none
        move.b  #NpcModule,controllerModule(a1)
        move.b  d3,kindByte(a1)
        lea     NpcNameKindTable,a2
        move.b  0(a2,d3.w),d0
        bsr     SetNpcShipName
        move.w  modelNumber(a1),d0
        jsr     svcGetModelAddress(a5)
        adda.w  mhStatsOffset(a3),a3    ; the ModelStatsRecord
        jsr     svcNextRandom(a5)
        move.w  d0,d7                   ; Q, the quality
        cmp.w   #KindLaunched,d3
        bne     .best
        clr.l   NameSeed(a1)            ; the name made stays
        move.w  areaDevelopment(a6),d7
        lsl.w   #8,d7
.best:  cmp.w   #KindContract,d3
        bne     .budget
        moveq   #-1,d7
.budget:
        move.w  cargoCapacity(a1),d6    ; B, the budget
        moveq   #0,d5                   ; S, the devices
        ; The drive: a fitted one stays; of two classes the standard below QualityDriveBetter,
        ; else the better one, with an extra unit and bit 8 from QualityDriveExtra (not for
        ; traders) and always for pursuers.
        move.w  msDrive(a3),d0
        bmi     .fuel
        cmp.w   #KindPursuer,d3
        beq     .extra
        cmp.w   #QualityDriveBetter,d7
        bcs     .class
        cmp.w   #QualityDriveExtra,d7
        bcs     .better
.extra: cmp.w   #KindTrader,d3
        beq     .better
        subq.w  #1,d6
        bset    #ExtraDriveBit,d5
.better:
        lsr.w   #8,d0
.class: move.b  d0,driveClass(a1)
        ext.w   d0
        add.w   d0,d0
        lea     DriveSpaceTable,a2
        sub.w   0(a2,d0.w),d6
        ; The reserve and the tank by the class, fitted or chosen; the tank at most B.
.fuel:  moveq   #0,d0
        move.b  driveClass(a1),d0
        lea     DriveReserveTable,a2
        moveq   #0,d1
        move.b  0(a2,d0.w),d1
        ror.l   #8,d1
        move.l  d1,fuelLevel(a1)
        lea     DriveTankTable,a2
        moveq   #0,d1
        move.b  0(a2,d0.w),d1
        cmp.w   d6,d1
        bls     .tank
        move.w  d6,d1
.tank:  sub.w   d1,d6
        move.b  d1,spareFuelUnits(a1)
        ; The weapon.
        move.w  d6,d4
        bsr     PickNpcWeaponClass
        move.b  d0,mountEffectBytes(a1)
        move.w  d4,d6
        ; The shield: 64 n, n = RandomBelow(RandomBelow(M)), M from B (at most 300; a
        ; trader's a quarter of it) over 4, scaled by Q; n costs 4 units each.
        move.w  d6,d0
        cmp.w   #ShieldBudgetCap,d0
        ble     .cap
        move.w  #ShieldBudgetCap,d0
.cap:   cmp.w   #KindTrader,d3
        bne     .quarter
        lsr.w   #2,d0
.quarter:
        lsr.w   #2,d0
        mulu    d7,d0
        swap    d0
        jsr     svcRandomBelow(a5)
        jsr     svcRandomBelow(a5)
        move.w  d0,d1
        lsl.w   #2,d1
        sub.w   d1,d6
        lsl.w   #6,d0
        move.w  d0,shieldCapacity(a1)
        ; The defence devices by a draw below Q, two units each.
        cmp.w   #2,d6
        bcs     .spent
        move.w  d7,d0
        jsr     svcRandomBelow(a5)
        cmp.w   #QualityHighDefence,d0
        bcs     .low
        bset    #MilitaryDefenceBit,d5
        subq.w  #2,d6
        bra     .spent
.low:   cmp.w   #QualityLowDefence,d0
        bcs     .spent
        bset    #DefenceUnitBit,d5
        subq.w  #2,d6
.spent: tst.w   d6
        beq     .store
        ; The mounts: the first m of RandomBelow(mounts + 1), each the quality's item, a
        ; unit each; a budget spent there ends the fitting but for bit 14.
        move.w  msMountCount(a3),d0
        addq.w  #1,d0
        jsr     svcRandomBelow(a5)
        tst.w   d0
        beq     .scanner
        move.w  d7,d1
        lsr.w   #8,d1
        lsr.w   #4,d1
        lea     MountWeaponTable,a2
        move.b  0(a2,d1.w),d1
        lea     weaponMounts(a1),a2
        adda.w  d0,a2
.mount: move.b  d1,-(a2)
        subq.w  #1,d6
        beq     .shielded
        subq.w  #1,d0
        bne     .mount
.scanner:
        move.w  d7,d0
        jsr     svcRandomBelow(a5)
        cmp.w   #ScannerDraw,d0
        bcs     .blast
        subq.w  #1,d6
        bset    #ScannerSystemBit,d5
.blast: cmp.w   #QualityBlastDevice,d7
        bcs     .shielded
        cmp.w   #4,d6
        bcs     .shielded
        cmp.w   #KindLaunched,d3
        beq     .shielded
        subq.w  #4,d6
        bset    #BlastBit,d5
        ; The heat shielding, and the kind's share of what is left as extra fuel.
.shielded:
        bset    #HeatShieldBit,d5
        move.w  d3,d0
        add.w   d0,d0
        lea     KindFuelShareTable,a2
        move.w  0(a2,d0.w),d0
        mulu    d6,d0
        swap    d0
        cmp.w   #ExtraFuelCap,d0
        bls     .extraFuel
        move.w  #ExtraFuelCap,d0
.extraFuel:
        sub.w   d0,d6
        add.b   d0,spareFuelUnits(a1)
.store: move.w  d6,cargoCapacity(a1)
        move.l  d5,stateBits(a1)
        movem.l (a7)+,d3/d6-d7
        moveq   #-1,d0
        rts
.none:  movem.l (a7)+,d3/d6-d7
        moveq   #0,d0
        rts

; a1 = a ship, d0.b = a name kind: a new nameSeed, and the name of that kind for it in
; objectName. Keeps every register.
SetNpcShipName:
        movem.l d0-d7/a0-a3,-(a7)
        move.w  d0,d2
        jsr     svcNextRandom(a5)
        move.l  d0,NameSeed(a1)
        move.l  d0,d1
        moveq   #0,d0
        move.b  d2,d0
        lea     objectName(a1),a0
        CallModule 9                    ; GenerateName
        movem.l (a7)+,d0-d7/a0-a3
        rts

; a1 = a ship, d4.w = the budget B. The weapon by the ladder: the share s x B / 256, s a
; draw of 0 to 50 plus the kind's bias, finds the first step whose upper bound (the next
; step's cost) it does not pass. Out: d0.b = the step's weapon byte, d4.w = B less the
; step's cost. Changes d1.
PickNpcWeaponClass:
        move.l  a2,-(a7)
        moveq   #WeaponDraws,d0
        jsr     svcRandomBelow(a5)
        moveq   #0,d1
        move.b  kindByte(a1),d1
        lea     KindWeaponBiasTable,a2
        add.b   0(a2,d1.w),d0
        moveq   #0,d1
        move.b  d0,d1
        mulu    d4,d1
        lsr.l   #8,d1                   ; the share
        lea     WeaponCostLadder+2,a2   ; step 1
.climb: cmp.w   2(a2),d1
        bls     .step
        addq.l  #2,a2
        bra     .climb
.step:  sub.w   (a2),d4
        move.l  a2,d0
        sub.l   #WeaponCostLadder,d0
        lsr.w   #1,d0                   ; the step
        lea     WeaponClassTable,a2
        move.b  0(a2,d0.w),d0
        movea.l (a7)+,a2
        rts

WeaponDraws             equ     51

; a1 = a ship, d6.w = a distance mantissa, d7.w = its exponent: a random orientation (the
; angles of a random pair: the first long's low word, the second's high word) and a place
; along the ship's facing at that distance (mantissa x 2^(exponent - 15)) from its parent,
; with no turn or thrust pending. Changes d0-d5, d7.
RandomiseNpcShipOrientation:
        jsr     svcNextRandom(a5)
        movem.l d0-d1,-(a7)
        swap    d1                      ; the placement's B is d1's high word
        jsr     svcAnglesToMatrixA(a5)
        movem.l (a7)+,d0-d1
        jsr     svcPlaceObjectByAngles(a5)
        clr.w   pendingYaw(a1)          ; the placement's step, left there
        clr.l   localSteerVector(a1)
        rts

; A random port of the place. Out: a0 = its object, a2 = its PortRecord, d0 = -1 and Z
; clear; Z set when the place has none. Changes a4 (the main table).
PickRandomListedObject:
        move.w  portRecordCount(a6),d0
        beq     .none
        jsr     svcRandomBelow(a5)
        mulu    #PortRecordBytes,d0
        lea     portRecordList(a6),a2
        adda.w  d0,a2
        moveq   #0,d0
        move.b  prPortId(a2),d0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        moveq   #-1,d0
.none:  rts

; A random one of the ports whose PortRecord flags have bit 4 (flaggedPortCount of them).
; Out: a2 = its record, d0 = -1 and Z clear; Z set when there is none, or when the walk
; finds fewer flagged records than the count says (it never passes the last record).
; Changes d1.
PickRandomFlaggedPort:
        move.w  flaggedPortCount(a6),d0
        beq     .none
        jsr     svcRandomBelow(a5)
        lea     portRecordList(a6),a2
        move.w  portRecordCount(a6),d1
        cmp.w   #MaxPorts,d1
        bls     .walk
        moveq   #MaxPorts,d1
        bra     .walk
.next:  btst    #NoticeOrbitingBit,prNoticeFlags(a2)
        beq     .pass
        subq.w  #1,d0
        bmi     .found
.pass:  lea     PortRecordBytes(a2),a2
.walk:  dbf     d1,.next
.none:  moveq   #0,d0
        rts
.found: moveq   #-1,d0
        rts

; a0 = a ship: the place it jumps from (or to) by four tries, two of the places beside the
; current one, then two of the current place itself. Out: d1 = -1 and Z clear with
; jumpPlaceId, jumpRange and jumpDuration set and the fuel taken; d1 = 0 and Z set when
; every try failed. Changes d0-d5, a2; keeps a0.
PickArrivalOrigin:
        moveq   #3,d2
.try:   move.w  d2,-(a7)
        lsr.w   #1,d2                   ; modes 1, 1, 0, 0
        bsr     TryArrivalOrigin
        move.w  (a7)+,d2
        tst.l   d0
        bne     .found
        dbf     d2,.try
        moveq   #0,d1
        rts
.found: moveq   #-1,d1
        rts

MinReachableArea        equ     4       ; a place whose area value is lower is never chosen

; a0 = a ship, d2.w = the mode (1: a place beside the current one, 0: the current one). A
; place of module 2's, in an area above 3, that the ship's drive and fuel reach (the fuel is
; then taken): jumpPlaceId, jumpRange, jumpDuration. Out: d0 = -1, or 0 when the try fails
; (jumpPlaceId keeps the last place a try found). Keeps a0, a1.
TryArrivalOrigin:
        movem.l a0-a1,-(a7)
        moveq   #1,d0
        move.l  CurrentPlaceId(a6),d1
        CallModule 2                    ; a place
        beq     .fail
        movea.l (a7),a0
        move.l  d0,jumpPlaceId(a0)
        move.l  d0,d1
        moveq   #1,d0
        move.l  d1,-(a7)
        CallModule 6                    ; LookupAreaRecord, mode 1
        move.l  (a7)+,d1
        cmp.b   #MinReachableArea,d0
        blt     .fail
        moveq   #2,d0
        CallModule 2                    ; the distance
        move.w  d0,d1
        moveq   #2,d0
        movea.l (a7),a0
        CallModule 16                   ; ComputeJumpFuel
        tst.w   d0
        bmi     .fail
        movem.l (a7)+,a0-a1
        move.w  d2,jumpRange(a0)
        move.l  d1,jumpDuration(a0)
        moveq   #-1,d0
        rts
.fail:  movem.l (a7)+,a0-a1
        moveq   #0,d0
        rts
