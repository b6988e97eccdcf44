; The weapon, launch and blast services of the ship modules: a mount's shot (a ray along the
; mount, the hit, the charge in heat and energy, a spark where it struck), an item launched
; from an object at a target, a spark at a point, and the two one-shot devices of stateBits.
; The tables (amounts, heat shifts, fragment kinds, the items' names) are content, in
; kernel/tables.s. The object services lie more than 32 KB on, so they are reached by jsr.

ShotRange               equ     $7fffff ; how far a mount's ray reaches
ShotOptions             equ     $1a80   ; the hit point and the normal
HeatCeiling             equ     $f000   ; no shot above this heat
PulsePeriod             equ     31068   ; a pulse mount's refire time, in game ticks
SlowPulsePeriod         equ     65535   ; the mining class's
PulseClasses            equ     4       ; classes 0 to 3 pulse, 4 to 9 beam
MiningWeapon            equ     $9a     ; the weapon byte that breaks a minable body
ModelMinable            equ     124
ModelSpark              equ     194
ModelLaunchedFirst      equ     6       ; item models: 6 + 2 (item & 7)
LaunchedStatus          equ     75
SparkStatus             equ     41
NpcController           equ     11
LaunchedKind            equ     253
HomingState             equ     68      ; a launched item of the first kind
CoastingState           equ     72      ; of the second kind (item bit 6)
DriftingState           equ     80      ; the second kind as model 6: it drifts
AlertedState            equ     40      ; an NPC ship below it turns on the item aimed at it
SparkState              equ     92
LaunchThrust            equ     $0442   ; a homing item's thrust along its facing
LaunchTargetRange       equ     8       ; the item's targetOffset z
WideLauncherRadius      equ     18000   ; a launcher this wide puts its items out farther
LaunchedAtPlayerText    equ     $98ad   ; the menu module's text 173
OffenceWeaponUse        equ     3       ; the offence module's event: the player armed
PlayerArmedBit          equ     2       ; of shipAlertBits: a weapon used or an item launched
BlastDeviceBit          equ     10      ; of stateBits
BlastLargestModel       equ     78      ; models above this take no blast damage
BlastReach              equ     17      ; the separation's exponent within the blast
BlastDamage             equ     261
DefenceSignalBits       equ     $0c     ; modeFlags: this frame's defence, read by missiles
DefenceSignalBit        equ     $04
BlastSignalBit          equ     $10

; The player's first weapon use or launch (shipAlertBits bit 2 was clear) is reported to the
; offence module (module 15, slot 7, event 3). Z clear for another object than the player's
; ship. Keeps every register.
ReportPlayerArmed macro
        move.b  ownSlot(a0),d1
        cmp.b   playerSlot(a6),d1
        bne.s   .d\@
        bset    #PlayerArmedBit,shipAlertBits(a6)
        bne.s   .p\@
        movem.l d0-d7/a0-a4,-(a7)
        moveq   #OffenceWeaponUse,d0
        movea.l ModuleTable+8*15(a6),a2
        jsr     SlotService(a2)
        movem.l (a7)+,d0-d7/a0-a4
.p\@:   moveq   #0,d1                   ; Z set: the player's ship
.d\@:
        endm

; a0 = an object, d1 = the frame's game ticks: its weapon's refire time runs down by them to
; exactly 0 (the ship module's and the NPC module's updates). Keeps d1.
CoolWeapon macro
        tst.w   weaponCooldown(a0)
        beq.s   .c\@
        cmp.l   #$ffff,d1
        bhi.s   .z\@
        sub.w   d1,weaponCooldown(a0)
        bcc.s   .c\@
.z\@:   clr.w   weaponCooldown(a0)
.c\@:
        endm

; One component of a mount's offset: (a x column 2 + b x column 1) >> 12 of row \2, a in
; d6.w, b in d7.w (0: no column-1 term), into \1.
MountOffsetWord macro
        move.w  \2+4(a0),\1
        muls    d6,\1
        tst.w   d7
        beq.s   .b\@
        move.w  d7,d4
        muls    \2+2(a0),d4
        add.l   d4,\1
.b\@:   asr.l   #8,\1
        asr.l   #4,\1
        endm

; a0 = the shooter, d0.b = the mount (0 and 4 forward, 1 rear, any other aimed), a4 = the
; table. Fires when a weapon is fitted there, the refire time has run out, the heat is at
; most $f000 and there is energy: a ray from the mount's place along it, the hit's damage
; (the amount of the shot) to what it struck, a spark there; a minable body struck by the
; mining weapon breaks into fragments. The shot is charged in heat, refire time and energy
; whether it hits or not. Out: d0 = the amount after a shot. Changes the registers the
; object services change; keeps a0, a4-a6.
FireObjectWeapon:
        ext.w   d0
        lea     mountEffectBytes(a0),a2
        move.b  0(a2,d0.w),d2
        beq     .refused
        move.b  d2,lastWeaponByte(a6)
        tst.w   weaponCooldown(a0)
        bne     .refused
        cmp.w   #HeatCeiling,decayLevel(a0)
        bhi     .refused
        tst.l   fuelLevel(a0)
        beq     .refused
        ReportPlayerArmed
        StatsRecordOf a2,a0
        bset    #MountEffectBit,effectFlags(a0)
        ; The mount: its direction (d3-d5), its place's words, its effect bit (d1) and the
        ; slot its ray leaves out (d0).
        cmp.w   #1,d0
        beq.s   .rear
        tst.w   d0
        beq.s   .front
        cmp.w   #4,d0
        beq.s   .front
        movem.w aimedMountDirection(a6),d3-d5
        lea     msAimedMountB(a2),a2
        tst.w   aimPitchAngle(a6)
        bpl.s   .aimed
        lea     msAimedMountA-msAimedMountB(a2),a2
.aimed: moveq   #AimedMountBit,d1
        moveq   #0,d0                   ; an aimed ray may meet the shooter
        bra.s   .mount
.rear:  move.w  4(a0),d3
        move.w  10(a0),d4
        move.w  16(a0),d5
        neg.w   d3
        neg.w   d4
        neg.w   d5
        lea     msRearMount(a2),a2
        moveq   #RearMountBit,d1
        move.b  ownSlot(a0),d0
        bra.s   .mount
.front: move.w  4(a0),d3
        move.w  10(a0),d4
        move.w  16(a0),d5
        lea     msForwardMount(a2),a2
        moveq   #ForwardMountBit,d1
        move.b  ownSlot(a0),d0
.mount: bset    d1,effectFlags(a0)
        move.w  d0,-(a7)                ; the slot the ray leaves out
        movem.w d3-d5,-(a7)
        move.w  (a2),d6                 ; a, along column 2
        move.w  2(a2),d7                ; b, along column 1
        MountOffsetWord d0,0
        MountOffsetWord d1,6
        MountOffsetWord d2,12
        movem.w (a7)+,d3-d5
        move.w  (a7)+,d6
        move.w  #$ffff,lastShotRange(a0)
        move.l  #ShotRange,d7
        suba.l  a3,a3
        movea.w #ShotOptions,a2
        jsr     TraceRayFromObject
        bpl     ChargeShot              ; no hit: the shot is charged all the same
        move.l  d2,d0
        lsr.l   #7,d0
        move.w  d0,lastShotRange(a0)
        move.l  a1,-(a7)                ; the object struck
        cmp.w   #ModelMinable,modelNumber(a1)
        bne.s   .charge
        cmp.b   #MiningWeapon,lastWeaponByte(a6)
        bne.s   .charge
        ; Mining: 1 to 3 fragments, each at the point struck; the kind of the next from the
        ; word +118 of the last one made. A full table ends them.
        moveq   #3,d0
        jsr     RandomBelow
        move.w  d0,-(a7)                ; the fragments still to make, less one
.fragment:
        move.w  modelParamWords+4(a1),d0
        and.w   #7,d0
        lea     FragmentKindTable,a2
        move.b  0(a2,d0.w),d0
        ext.w   d0
        jsr     SpawnCargoCanister
        beq.s   .mined
        movem.l rayHitPoint(a6),d0-d4/d6
        movem.l d0-d4/d6,relativePosition(a1)
        subq.w  #1,(a7)
        bpl.s   .fragment
.mined: addq.l  #2,a7
        movea.l (a7),a1
.charge:
        bsr     ChargeShot
        movea.l (a7)+,a1
        move.b  ownSlot(a0),d7
        movem.l d0/a1,-(a7)
        jsr     ApplyObjectHit
        movem.l (a7)+,d0/a1
        ; The spark where it struck.
        move.l  d0,-(a7)
        movem.l rayHitPoint(a6),d0-d5
        moveq   #1,d7
        bsr     LaunchObjectFromObject
        move.l  (a7)+,d0
        rts
.refused:
        rts

; a0 = the shooter, lastWeaponByte its weapon. The shot's sound, heat and refire time, and
; its amount A (the class's WeaponAmountTable word) taken from the energy: a pulse costs A
; (A x the whole periods in a long frame), a beam A x the frame's ticks / 256 (at most
; $ffffffff) and heats by the amount x 8 >> BeamHeatShiftTable's word (at most $ffff). Out:
; d0 = the amount with its top four bits clear (16 x the amount is what is burnt).
ChargeShot:
        move.l  frameGameTicks(a6),d2
        moveq   #$78,d1
        and.b   lastWeaponByte(a6),d1
        lsr.w   #2,d1                   ; 2 c
        lea     WeaponAmountTable,a2
        moveq   #0,d0
        move.w  0(a2,d1.w),d0           ; A
        cmp.w   #2*PulseClasses,d1
        bhs.s   .beam
        Sample  1,1
        move.w  d0,d3
        lsl.w   #3,d3
        add.w   d3,decayLevel(a0)
        move.l  #PulsePeriod,d3
        cmp.w   #2*(PulseClasses-1),d1
        bne.s   .period
        move.l  #SlowPulsePeriod,d3
.period:
        move.w  d3,weaponCooldown(a0)
        cmp.l   d3,d2
        blo.s   .burn
        divu    d3,d2
        mulu    d2,d0
        bra.s   .burn
.beam:  Sample  2,1
        lsr.l   #8,d2
        mulu    d2,d0
        cmp.l   #$ffff,d0
        bls.s   .heat
        moveq   #-1,d0
.heat:  move.l  d0,d3
        lsl.l   #3,d3
        lea     BeamHeatShiftTable-2*PulseClasses,a2
        move.w  0(a2,d1.w),d2
        lsr.l   d2,d3
        add.w   d3,decayLevel(a0)
        bcc.s   .burn
        move.w  #$ffff,decayLevel(a0)
.burn:  lsl.l   #4,d0
        move.l  d0,-(a7)
        jsr     BurnObjectFuel
        move.l  (a7)+,d0
        lsr.l   #4,d0
        rts

; \1 := ((column 1 x -r) x 2 >> 16) +- (column 0 >> d6) of row \2 (-r in d7.w, the sign by
; bit 0 of d5), a 16-bit sum sign-extended.
LaunchOffsetWord macro
        move.w  \2+2(a0),\1
        muls    d7,\1
        add.l   \1,\1
        swap    \1
        move.w  \2(a0),d4
        asr.w   d6,d4
        btst    #0,d5
        bne.s   .p\@
        neg.w   d4
.p\@:   add.w   d4,\1
        ext.l   \1
        endm

; a0 = the launcher, d0.w = an item (1 to 8, the byte at weaponMounts - 1 + item), d7.b =
; the target's slot. The item made an object of module 11 beside the launcher (slot status
; 75, model 6 + 2 (item & 7), a copy of the launcher): of the first kind homing with thrust
; (state 68, and the target, if it is an NPC ship not yet fighting, turns on it; the player
; is told), of the second kind (item bit 6) coasting (72) or, as model 6, drifting (80).
; Out: d0 = -1 (N set, Z clear) and a1 = the new object; Z set when the item byte is empty or
; the table full (the item is kept). Keeps a0, a4-a6.
CreateObjectForObject:
        lea     weaponMounts-1(a0),a2
        moveq   #0,d1
        move.b  0(a2,d0.w),d1
        beq     .none
        movem.l d0/d7,-(a7)
        move.w  d1,d2                   ; b
        and.w   #7,d1
        add.w   d1,d1
        addq.w  #ModelLaunchedFirst,d1
        moveq   #LaunchedStatus,d0
        jsr     AllocateObject
        beq     .full
        movem.l (a7),d0/d7
        lea     weaponMounts-1(a0),a2
        clr.b   0(a2,d0.w)
        ReportPlayerArmed
        bne.s   .npc
        addq.w  #1,HoldCapacity(a6)
        bra.s   .made
.npc:   addq.w  #1,cargoCapacity(a0)
.made:  move.b  #NpcController,controllerModule(a1)
        move.b  #HomingState,aiState(a1)
        move.b  #LaunchedKind,kindByte(a1)
        lea     LaunchedFirstName,a2
        btst    #6,d2
        beq.s   .first
        move.b  #CoastingState,aiState(a1)
        cmp.w   #ModelLaunchedFirst,modelNumber(a1)
        bne.s   .second
        move.b  #DriftingState,aiState(a1)
.second:
        lea     LaunchedSecondName,a2
        bra.s   .name
.first: move.w  #LaunchThrust,localSteerVector+4(a1)
.name:  lea     objectName(a1),a3
.copy:  move.b  (a2)+,(a3)+
        bne.s   .copy
        move.b  d7,aiTargetSlot(a1)
        move.w  #LaunchTargetRange,targetOffset+4(a1)
        cmp.b   #HomingState,aiState(a1)
        bne.s   .launched
        cmp.b   playerSlot(a6),d7
        bne.s   .npcTarget
        move.w  #LaunchedAtPlayerText,d0
        moveq   #-1,d7
        movea.l ModuleTable+8*12(a6),a2
        jsr     SlotService(a2)
        Sample  25,1
        bra.s   .launched
.npcTarget:
        moveq   #0,d1
        move.b  d7,d1
        add.w   d1,d1
        lea     ObjectOffsetTable,a2
        move.w  0(a2,d1.w),d1
        lea     0(a4,d1.w),a2           ; the target
        cmp.b   #NpcController,controllerModule(a2)
        bne.s   .launched
        cmp.b   #AlertedState,aiState(a2)
        bhs.s   .launched
        move.b  #AlertedState,aiState(a2)
        move.b  ownSlot(a1),aiTargetSlot(a2)
.launched:
        move.b  ownSlot(a0),aiPortId(a1)
        clr.w   modelParamWords+2(a1)
        Sample  22,1
        ; Out beside the launcher: r = its radiusB's low word, -r along column 1 and a
        ; quarter of column 0 (a half for a wide launcher) to one side or the other.
        move.w  radiusB+2(a0),d7
        moveq   #2,d6
        cmp.w   #WideLauncherRadius,d7
        bls.s   .side
        moveq   #1,d6
.side:  neg.w   d7
        move.l  (a7),d5                 ; the item: odd to +column 0, even to -column 0
        LaunchOffsetWord d0,0
        LaunchOffsetWord d1,6
        LaunchOffsetWord d2,12
        jsr     AddOffsetToObjectPosition
        addq.l  #8,a7
        moveq   #-1,d0
        rts
.full:  movem.l (a7)+,d0/d7
.none:  moveq   #0,d1                   ; Z set: nothing launched
        rts


; a0 = a template, d3:d0, d4:d1, d5:d2 = a position, d7 = options: bit 0 always (else an
; even chance), bit 1 two sizes larger, bit 2 one smaller. A spark there (slot status 41,
; model 194, module 11's state 92, a random turn and phase word with bit 15 set), unless game
; time stands still or the table is full. Keeps d0-d5, d7, a0, a1, a4-a6.
LaunchObjectFromObject:
        tst.l   gameTicksPerVbl(a6)
        beq.s   .done
        movem.l d0-d5/a1,-(a7)
        btst    #0,d7
        bne.s   .make
        jsr     NextRandom
        bmi.s   .kept
.make:  moveq   #SparkStatus,d0
        move.w  #ModelSpark,d1
        jsr     AllocateObject
        beq.s   .kept
        movem.l (a7),d0-d5
        movem.l d0-d5,relativePosition(a1)
        move.b  #NpcController,controllerModule(a1)
        move.b  #SparkState,aiState(a1)
        jsr     NextRandom
        bset    #15,d0
        move.w  d0,modelParamWords+8(a1)
        jsr     AnglesToMatrixA
        btst    #1,d7
        beq.s   .smaller
        addq.w  #2,drawSizeBias(a1)
.smaller:
        btst    #2,d7
        beq.s   .kept
        subq.w  #1,drawSizeBias(a1)
.kept:  movem.l (a7)+,d0-d5/a1
.done:  rts

; a0 = an object. Its countermeasures fire (stateBits bit 7, military, or bit 3): this
; frame's defence signal in modeFlags (bits 2 and 3, or 2), the effect state 2 and its sound.
; Out: d1 = stateBits. Keeps d0.
MarkObjectState2:
        move.l  stateBits(a0),d1
        btst    #7,d1
        beq.s   .plain
        or.b    #DefenceSignalBits,modeFlags(a6)
        bra.s   .mark
.plain: btst    #3,d1
        beq.s   .done
        or.b    #DefenceSignalBit,modeFlags(a6)
.mark:  move.b  #2,effectTimer(a0)
        bset    #TimedEffectBitA,effectFlags(a0)
        bclr    #TimedEffectBitB,effectFlags(a0)
        Sample  24,1
.done:  rts

; a0 = an object. Its blast device (stateBits bit 10) goes off once: the device's hold space
; comes free (4 units), the effect state 7 and its sound, damage 261 to every object of a
; model up to 78 within the blast (a separation of exponent 17 or less), and this frame's
; blast signal. Changes d0-d7, a1-a4.
MarkObjectState7:
        bclr    #BlastDeviceBit-8,stateBits+2(a0)
        beq.s   .done
        cmp.b   #KindPlayerShip,kindByte(a0)
        bne.s   .npc
        addq.w  #4,HoldCapacity(a6)
        bra.s   .mark
.npc:   addq.w  #4,cargoCapacity(a0)
.mark:  move.b  #7,effectTimer(a0)
        bset    #TimedEffectBitB,effectFlags(a0)
        bclr    #TimedEffectBitA,effectFlags(a0)
        Sample  31,1
        movea.l a0,a1
        lea     BlastVictim,a3
        movea.l objectAreaBase(a6),a4
        jsr     ForEachObject
        movea.l a1,a0
        or.b    #BlastSignalBit,modeFlags(a6)
.done:  rts

; ForEachObject's routine of the blast: a0 = an object, a1 = the blast's source.
BlastVictim:
        cmpa.l  a0,a1
        beq.s   .done
        cmp.w   #BlastLargestModel,modelNumber(a0)
        bhi.s   .done
        move.l  a3,-(a7)
        jsr     RelativePositionVector
        movea.l (a7)+,a3
        cmp.w   #BlastReach,d7
        bgt.s   .done
        exg     a0,a1
        move.w  #BlastDamage,d0
        move.b  ownSlot(a0),d7
        jsr     ApplyObjectHit
        movea.l a0,a1
.done:  rts
