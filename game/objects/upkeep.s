; A ship's running state with the passing of game time: the shield recharging, the hull
; repairing itself, the timers, the fuel that thrust burns and the refills, and the wear of
; the player's ship that makes systems and drives fail.

ServicePeriod           equ     108000  ; seconds of game time between two wear steps
FuelKind                equ     19      ; the fuel of drives below class 10
MilitaryFuelKind        equ     20      ; of the others
SpentFuelKind           equ     29      ; what a unit of military fuel leaves
MilitaryDriveClass      equ     10
FastShieldBit           equ     12      ; of stateBits
HullRepairBit           equ     15
FastCoolingBit          equ     16
HoldRefuelBit           equ     17
OutOfFuelShownBit       equ     0       ; of shipAlertBits

; d0.w += the magnitude of the word at \1(a0) (16-bit). Changes d2.
AddMagnitude macro
        move.w  \1(a0),d2
        bpl     .pos\@
        neg.w   d2
.pos\@: add.w   d2,d0
        endm

; a0 = a ship, d1.w = the seconds t elapsed. The shield recharges towards its capacity (a
; 32nd of it a second, a 64th without the fast recharge), the hull repairs itself with
; stateBits bit 15, the hit and effect timers and decayLevel run down, and the fuel that the
; thrust of localSteerVector burns goes to BurnObjectFuel. A model without a stats record
; (no hull rating) neither repairs nor burns. Changes d0, d2-d5, d7, a3; keeps a1.
StepShipSystems:
        move.l  stateBits(a0),d7
        move.w  shieldLevel(a0),d2
        move.w  shieldCapacity(a0),d3
        cmp.w   d3,d2
        beq     .hull
        move.w  d3,d0
        mulu    d1,d0
        lsr.w   #5,d0
        btst    #FastShieldBit,d7
        bne     .charge
        lsr.w   #1,d0
.charge:
        add.w   d0,d2
        cmp.w   d3,d2
        bls     .shield
        move.w  d3,d2
.shield:
        move.w  d2,shieldLevel(a0)
.hull:  move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        move.w  mhStatsOffset(a3),d5
        beq     .timers                 ; no hull rating: nothing to repair or burn by
        adda.w  d5,a3
        btst    #HullRepairBit,d7
        beq     .timers
        move.w  msHullRating(a3),d2
        lsl.w   #2,d2
        move.w  hullStrength(a0),d3
        cmp.w   d2,d3
        beq     .timers
        add.w   d1,d3
        cmp.w   d2,d3
        bls     .repaired
        move.w  d2,d3
.repaired:
        move.w  d3,hullStrength(a0)
.timers:
        tst.b   hitTimer(a0)
        beq     .effect
        sub.b   d1,hitTimer(a0)
        bcc     .effect
        clr.b   hitTimer(a0)
.effect:
        tst.b   effectTimer(a0)
        beq     .decay
        sub.b   d1,effectTimer(a0)
        bhi     .decay
        clr.b   effectTimer(a0)
        and.b   #~(1<<TimedEffectBitA|1<<TimedEffectBitB),effectFlags(a0)
.decay: tst.w   decayLevel(a0)
        beq     .fuel
        move.w  d1,d0
        moveq   #10,d2
        btst    #FastCoolingBit,d7
        beq     .cool
        moveq   #12,d2
.cool:  lsl.w   d2,d0
        sub.w   d0,decayLevel(a0)
        bcc     .fuel
        clr.w   decayLevel(a0)
.fuel:  tst.w   d5
        bne     .burn
        rts
.burn:  ; The thrust's fuel: |x| + |y| + |z| of the steering, by the hull rating, / 512, by t.
        moveq   #0,d0
        AddMagnitude localSteerVector
        AddMagnitude localSteerVector+2
        AddMagnitude localSteerVector+4
        mulu    msHullRating(a3),d0
        lsr.l   #8,d0
        lsr.l   #1,d0
        mulu    d1,d0

; a0 = an object, d0 = the fuel to burn (unsigned). Taken from fuelLevel; a tank emptied is
; refilled by a unit, for the player's ship (with stateBits bit 17) from the hold's fuel,
; for another from its spare units. Where none is left the object can no longer steer or
; thrust (modelStatWords 0), and the player is told once. Out: the flags of the subtraction
; while the tank holds fuel. Keeps d2, d7 (and d0, d1, d3-d6, a2 around the message).
BurnObjectFuel:
        sub.l   d0,fuelLevel(a0)
        bhi     .none
        movem.l d2/d7,-(a7)
        clr.l   fuelLevel(a0)
        move.b  ownSlot(a0),d2
        cmp.b   playerSlot(a6),d2
        bne     .other
        move.l  stateBits(a0),d7
        btst    #HoldRefuelBit,d7
        beq     .empty
        cmp.b   #MilitaryDriveClass,driveClass(a0)
        bhs     .military
        tst.w   HeldItemCounts+2*FuelKind(a6)
        beq     .empty
        subq.w  #1,HeldItemCounts+2*FuelKind(a6)
        subq.w  #1,HoldUsed(a6)
        bra     .refill
.military:
        tst.w   HeldItemCounts+2*MilitaryFuelKind(a6)
        beq     .empty
        subq.w  #1,HeldItemCounts+2*MilitaryFuelKind(a6)
        addq.w  #1,HeldItemCounts+2*SpentFuelKind(a6)
        bra     .refill
.other: tst.b   spareFuelUnits(a0)
        beq     .dry
        subq.b  #1,spareFuelUnits(a0)
.refill:
        add.l   #FuelUnit,fuelLevel(a0)
        movem.l (a7)+,d2/d7
        rts
.empty: bset    #OutOfFuelShownBit,shipAlertBits(a6)
        bne     .dry
        movem.l d0-d1/d3-d6/a2,-(a7)
        moveq   #-1,d7
        move.w  #$98f0,d0
        MenuStatus
        movem.l (a7)+,d0-d1/d3-d6/a2
.dry:   clr.l   modelStatWords(a0)
        clr.l   modelStatWords+4(a0)
        clr.l   modelStatWords+8(a0)
        movem.l (a7)+,d2/d7
.none:  rts

; a0 = the player's ship, d1 = the seconds elapsed. Each service period that ends lowers
; both service levels by one; a random byte above the system level knocks out a system, or
; else one above the drive level loses the drive, its space coming back to the hold. The
; player is told. Out: d7 = -1 after a message. Keeps d1, a1.
AgeShipSystems:
        sub.l   d1,serviceWearClock(a6)
        bcc     .done
        add.l   #ServicePeriod,serviceWearClock(a6)
        subq.w  #1,systemServiceLevel(a6)
        subq.w  #1,driveServiceLevel(a6)
        movem.l d1/a1,-(a7)
        bsr     NextRandom
        and.w   #$ff,d0
        cmp.w   systemServiceLevel(a6),d0
        ble     .drive
        movea.l a0,a1
        bsr     KnockOutRandomSystem
        beq     .drive
        moveq   #-1,d7
        move.w  #$98b6,d0
        MenuStatus
        bra     .back
.drive: bsr     NextRandom
        and.w   #$ff,d0
        cmp.w   driveServiceLevel(a6),d0
        ble     .back
        moveq   #0,d1
        move.b  driveClass(a0),d1
        beq     .back
        clr.b   driveClass(a0)
        clr.l   fuelLevel(a0)
        moveq   #0,d0
        bsr     DriveSpaceToHold
        moveq   #-1,d7
        move.w  #$98b5,d0
        MenuStatus
.back:  movem.l (a7)+,d1/a1
.done:  rts
