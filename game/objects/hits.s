; Removing objects, hits and what they do: the notices to the modules that follow objects,
; the shield and the hull, the damage effects, and a destroyed object's wreck, cargo and
; reward.

HitTimerStart           equ     10
CanisterDrift           equ     22      ; random longs shifted this far: -512..511 units
ExplosionState          equ     100     ; the NPC module's state of a wreck
CanisterState           equ     76      ; and of a canister
NpcModule               equ     11
WreckPieceKind          equ     15      ; the item kind of the pieces a wrecked ship scatters
DroppedCargoKind        equ     30      ; what ruined cargo and a lost drive become
DamagedDriveClass       equ     1
DamagedDriveSpace       equ     4       ; the hold space of a damaged drive (DriveSpaceTable's class 1)

; The menu module's status line: MenuServiceEntry (module 12, slot 7) with the text d0.w,
; its values d1-d3 and the sound d7 (-1: none). It keeps d0, d1, a0-a2 and a4, but not a3.
MenuStatus macro
        movea.l ModuleTable+8*12(a6),a2
        jsr     SlotService(a2)
        endm

; Sample \1 on channel \2, d0 and d1 kept.
Sample  macro
        movem.l d0-d1,-(a7)
        moveq   #\1,d0
        moveq   #\2,d1
        jsr     svcPlaySoundEffect(a5)
        movem.l (a7)+,d0-d1
        endm


; ---- Removal.

; a0 = an object. Its slot freed after a notice to every module that follows objects (slot
; 11: a0 = it, d0.w = its slot, d1.l = 0, d7 = the caller's d7); a transient object is
; removed without notices. RemoveObject hands the modules d7 = 0. Out: d0.l = the slot, Z
; set (RemoveObject: the flags of the caller's d7). Keep d7, a0-a4.
RemoveObject:
        move.l  d7,-(a7)
        moveq   #0,d7
        bsr     RemoveObjectNotify
        move.l  (a7)+,d7
        rts

RemoveObjectNotify:
        movem.l d7/a0-a4,-(a7)
        bsr     FreeSlotIfTransient
        bne     FreeSlot
        moveq   #0,d1
.next:  btst    #2,ModuleTable+FlagSubscriptions(a6,d1.w)
        beq     .skip
        movea.l ModuleTable(a6,d1.w),a3
        movem.l (a7),d7/a0
        movem.w d0-d1,-(a7)
        moveq   #0,d1
        jsr     SlotObjectEvent(a3)
        movem.w (a7)+,d0-d1
.skip:  addq.w  #8,d1
        cmp.w   lastModuleOffset(a6),d1
        ble     .next
        bra     FreeSlot

RemoveObjectSilently:
        movem.l d7/a0-a4,-(a7)
        bsr     FreeSlotIfTransient
; The slot d0 freed in the current table; the registers RemoveObjectNotify saved restored.
FreeSlot:
        movea.l objectAreaBase(a6),a4
        clr.b   0(a4,d0.w)
        movem.l (a7)+,d7/a0-a4
        rts

; a0 = an object: d0.l = its slot; a transient one leaves objectsReusableCount a count
; lower, with Z clear. Changes a4.
FreeSlotIfTransient:
        moveq   #0,d0
        move.b  ownSlot(a0),d0
        movea.l objectAreaBase(a6),a4
        btst    #StatusTransient,0(a4,d0.w)
        beq     .kept
        subq.w  #1,objectsReusableCount(a6)
        moveq   #1,d1                   ; Z clear
.kept:  rts

; Every transient object of the main table removed without notices. Out: a4 = the main
; table, d0.w = $ffff.
RemoveTransientObjects:
        clr.w   objectsReusableCount(a6)
        movea.l mainObjectAreaBase(a6),a4
        moveq   #LastObjectSlot,d0
.next:  btst    #StatusTransient,0(a4,d0.w)
        beq     .keep
        clr.b   0(a4,d0.w)
.keep:  dbf     d0,.next
        rts

; ---- Hits.

; a1 = the object hit, d0.w = the damage, d7.b = the slot of the object that caused it (0:
; none); the high word of d3 joins the chance of a damage effect. The modules that follow
; objects hear of the hit first (slot 11 with a0 = the object, d0.b = its slot, d1 = -1).
; The shield takes the damage, then the hull; a hull used up destroys the object (a wreck,
; cargo, the player's reward, removal with notices). Out: d0 = 1 and Z clear when it
; survives (a1 kept), d0 = 0 and Z set when destroyed (a1 = the wreck, or the table + 115
; when none could be made). Keeps a0, a2-a4; changes d1-d3 (d6 and d7 on a message or an
; effect). A body, or a model without a stats record, takes no damage.
ApplyObjectHit:
        move.l  a2,-(a7)
        movem.l d0/d7/a0-a1/a3-a4,-(a7)
        moveq   #0,d1
.notice:
        btst    #2,ModuleTable+FlagSubscriptions(a6,d1.w)
        beq     .quiet
        movea.l ModuleTable(a6,d1.w),a3
        movea.l 12(a7),a0
        move.b  ownSlot(a0),d0
        move.w  d1,-(a7)
        moveq   #-1,d1
        jsr     SlotObjectEvent(a3)
        move.w  (a7)+,d1
.quiet: addq.w  #8,d1
        cmp.w   lastModuleOffset(a6),d1
        ble     .notice
        movem.l (a7)+,d0/d7/a0-a1/a3-a4
        movea.l objectAreaBase(a6),a2
        moveq   #0,d1
        move.b  ownSlot(a1),d1
        btst    #StatusBody,0(a2,d1.w)
        bne     .unharmed
        StatsRecordOf a2,a1
        bne     .harmed
.unharmed:
        Sample  17,1
        bra     HitSurvived
.harmed:
        move.w  shieldLevel(a1),d2
        sub.w   d0,shieldLevel(a1)
        bcs     .hull
        Sample  18,1
        bset    #ShieldEffectBit,effectFlags(a1)
        bra     HitTaken
.hull:  sub.w   d2,d0                   ; the excess, 1 or more
        clr.w   shieldLevel(a1)
        move.w  hullStrength(a1),d2
        sub.w   d0,hullStrength(a1)
        cmp.w   d0,d2
        bls     Destroyed
        move.b  #HitTimerStart,hitTimer(a1)
        Sample  17,1
        move.w  hullStrength(a1),d2
        lsr.w   #2,d2                   ; a quarter of the hull left
        cmp.w   d2,d0
        bhs     ApplyHitDamageEffects
        ; Else an effect with the chance excess / (hull / 4), about.
        move.l  d3,d1
        swap    d1
        swap    d0
        move.w  d1,d0                   ; excess << 16, the high word of d3 below it
        lsr.l   #1,d0
        divu    d2,d0
        move.w  d0,d2
        bsr     NextRandom
        cmp.w   d0,d2
        bhs     ApplyHitDamageEffects
; The player's ship hit and alive: message 23.
HitTaken:
        cmp.b   #KindPlayerShip,kindByte(a1)
        bne     HitSurvived
        moveq   #23,d0
        bsr     BroadcastModuleMessage
HitSurvived:
        movea.l (a7)+,a2
        moveq   #1,d0
        rts

; The hit used up the hull: a1 = the object, a2 its stats record, d7.b = who caused it; the
; stack holds ApplyObjectHit's a2. The player's reward, a wreck made from the object, its
; cargo scattered (for ships of models 20 to 78), then its removal with notices (d1 = 0,
; d7 = who caused it).
Destroyed:
        movem.l d7/a0/a3,-(a7)
        tst.b   d7
        beq     .wreck
        cmp.b   playerSlot(a6),d7
        bne     .wreck
        cmp.b   #KindBountyShip,kindByte(a1)
        bne     .score
        move.l  bountyValue(a1),d3
        beq     .score
        movea.l playerObject(a6),a0
        move.l  stateBits(a0),d0
        btst    #6,d0
        beq     .score
        moveq   #57,d7
        move.w  #$8635,d0
        MenuStatus
        move.w  bountyValue+2(a1),d0
        mulu    #10,d0
        add.l   d0,MoneyBalance(a6)
.score: StatsRecordOf a2,a1
        beq     .wreck
        move.w  msScore(a2),d1
        ext.l   d1
        move.l  combatScore(a6),d2
        move.l  d2,d0
        add.l   d1,d0
        move.l  d0,combatScore(a6)
        clr.w   d2
        swap    d2
        clr.w   d0
        swap    d0
        cmp.l   d0,d2
        beq     .wreck
        moveq   #57,d7
        move.w  #$98b8,d0
        MenuStatus
.wreck: Sample  8,2
        movea.l a1,a0
        moveq   #StatusExplosion,d0
        move.w  #ModelExplosion,d1
        bsr     AllocateObject
        beq     .remove
        move.b  #NpcModule,controllerModule(a1)
        move.b  #ExplosionState,aiState(a1)
        moveq   #-1,d0
        move.l  d0,modelParamWords+8(a1)
        move.w  d0,modelParamWords+2(a1)
        bsr     NextRandom
        bsr     AnglesToMatrixA
        StatsRecordOf a2,a0
        beq     .cargo
        subq.w  #1,drawSizeBias(a1)     ; wrecks of bigger ships drawn bigger
        move.w  msHullRating(a2),d2
        cmp.w   #10,d2
        blo     .cargo
        Sample  10,2
        addq.w  #1,drawSizeBias(a1)
        cmp.w   #400,d2
        blo     .cargo
        addq.w  #1,drawSizeBias(a1)
.cargo: move.w  modelNumber(a0),d0
        sub.w   #20,d0
        cmp.w   #78-20,d0
        bhi     .remove
        move.l  a1,-(a7)                ; the wreck
        moveq   #6,d0
        bsr     RandomBelow
        subq.w  #2,d0
        bmi     .goods
        move.w  d0,d7
.piece: moveq   #WreckPieceKind,d0
        bsr     SpawnCargoCanister
        dbf     d7,.piece
.goods: move.w  cargoCapacity(a0),d0
        lsr.w   #1,d0
        cmp.w   #5,d0
        blo     .some
        moveq   #4,d0
.some:  tst.w   d0
        beq     .scattered
        bsr     RandomBelow
        cmp.w   #2,d0
        blt     .scattered
        move.w  d0,d7
        lea     CanisterItemTable,a2
.item:  bsr     NextRandom
        and.w   #31,d0
        moveq   #0,d1
        move.b  0(a2,d0.w),d1
        move.w  d1,d0
        bsr     SpawnCargoCanister
        dbf     d7,.item
.scattered:
        movea.l (a7)+,a1
.remove:
        move.l  (a7),d7
        bsr     RemoveObjectNotify
        movem.l (a7)+,d7/a0/a3
        movea.l (a7)+,a2
        moveq   #0,d0
        rts

; ---- Damage effects.

; a1 = an object whose hull a hit reached, with ApplyObjectHit's a2 on the stack: one damage
; effect. For the player's ship the hold is risked first (HoldCapacity in the model's
; capacity); then 2,184 in 65,536 lose the drive, 5,097 damage it, 14,564 lose a steering
; limit and 43,691 knock out a system. The player hears of it on the status line. Goes on
; as ApplyObjectHit does after the damage. Keeps a3; changes d0, d1, d6, d7 (-1 after a
; message).
ApplyHitDamageEffects:
        move.l  a3,-(a7)
        move.w  modelNumber(a1),d0
        jsr     svcGetModelAddress(a5)
        adda.w  mhStatsOffset(a3),a3
        cmp.b   #KindPlayerShip,kindByte(a1)
        bne     .roll
        move.w  msCapacity(a3),d0
        bsr     RandomBelow
        cmp.w   HoldCapacity(a6),d0
        blo     .hold
.roll:  bsr     NextRandom
        cmp.w   #21845,d0
        blo     .drive
        bsr     KnockOutRandomSystem
        beq     .done
        move.w  #$98b2,d0
        bra     .message
.drive: moveq   #0,d1
        cmp.w   #2184,d0
        bhs     .damage
        move.b  driveClass(a1),d1       ; lost: its space comes back to the hold
        clr.b   driveClass(a1)
        clr.l   fuelLevel(a1)
        moveq   #0,d0
        bra     .space
.damage:
        cmp.w   #7281,d0
        bhs     .limit
        move.b  driveClass(a1),d1
        beq     .driveMessage
        move.b  #DamagedDriveClass,driveClass(a1)
        moveq   #DamagedDriveSpace,d0
.space: cmp.b   #KindPlayerShip,kindByte(a1)
        bne     .driveMessage
        bsr     DriveSpaceToHold
.driveMessage:
        move.w  #$98b3,d0
        bra     .message
.limit: moveq   #6,d0
        bsr     RandomBelow
        move.w  d0,d1
        add.w   #$9997,d1
        add.w   d0,d0
        lea     modelStatWords(a1),a2
        clr.w   0(a2,d0.w)
        cmp.b   #KindPlayerShip,kindByte(a1)
        bne     .limitMessage
        lea     playerModelStatWords(a6),a2
        clr.w   0(a2,d0.w)
.limitMessage:
        move.w  #$98b4,d0
        bra     .message
.hold:  cmp.w   HoldUsed(a6),d0
        bhs     .done
        lea     HeldItemCounts(a6),a2
        moveq   #2*DroppedCargoKind,d1
.kind:  sub.w   0(a2,d1.w),d0
        bmi     .ruined
        subq.w  #2,d1
        bpl     .kind
        bra     .done
.ruined:
        subq.w  #1,0(a2,d1.w)
        addq.w  #1,HeldItemCounts+2*DroppedCargoKind(a6)
        lsr.w   #1,d1
        add.w   #$8e00,d1
        move.w  #$98b1,d0
.message:
        cmp.b   #KindPlayerShip,kindByte(a1)
        bne     .done
        moveq   #-1,d7
        MenuStatus
.done:  movea.l (a7)+,a3
        bra     HitTaken

; d1.b = a drive's class, d0.w = the space it keeps fitted (0 when it is lost): the rest of
; its DriveSpaceTable entry comes back to the player's hold as DroppedCargoKind, the hold
; growing by as much. Changes d1.
DriveSpaceToHold:
        move.l  a2,-(a7)
        lea     DriveSpaceTable,a2
        and.w   #$ff,d1
        add.w   d1,d1
        move.w  0(a2,d1.w),d1
        sub.w   d0,d1
        add.w   d1,HeldItemCounts+2*DroppedCargoKind(a6)
        add.w   d1,HoldUsed(a6)
        add.w   d1,HoldCapacity(a6)
        movea.l (a7)+,a2
        rts

; a1 = an object: one of its systems (the set bits 0 to 18 of stateBits, up to 19 random
; picks) knocked out into damagedSystemBits. Out: Z clear, d0.w = twice the bit, d1.w = its
; SystemNameTable text; Z set when none was. Changes d6, d7.
KnockOutRandomSystem:
        move.l  stateBits(a1),d7
        beq     .none
        moveq   #18,d6
.pick:  moveq   #19,d0
        bsr     RandomBelow
        btst    d0,d7
        dbne    d6,.pick
        beq     .none
        move.l  damagedSystemBits(a1),d6
        bset    d0,d6
        move.l  d6,damagedSystemBits(a1)
        bclr    d0,d7
        move.l  d7,stateBits(a1)
        add.w   d0,d0
        move.l  a0,-(a7)
        lea     SystemNameTable,a0
        move.w  0(a0,d0.w),d1
        movea.l (a7)+,a0
        tst.w   d1
.none:  rts

; a0 = an object, d0.w = an item kind. A cargo canister of that kind (model 184, named after
; the item) made as a copy of the object, drifting off at random. Out: a1 = the canister,
; or Z set with d0 as it came when the table is full. Keeps d7, a0, a2-a4; changes d1, d2
; and, made, d0.
SpawnCargoCanister:
        movem.l d0/d7/a0/a2-a4,-(a7)
        moveq   #StatusCanister,d0
        move.w  #ModelCanister,d1
        bsr     AllocateObjectHighSlot
        beq     .full
        move.w  2(a7),d0
        move.w  d0,modelParamWords+2(a1)
        add.w   #$8e00,d0               ; the item's name, a text of the port module
        move.l  a1,-(a7)
        lea     objectName(a1),a0
        jsr     svcGetTextById(a5)
        movea.l (a7)+,a1
        movea.l 8(a7),a0
        move.b  #KindCanister,kindByte(a1)
        move.b  #NpcModule,controllerModule(a1)
        move.b  #CanisterState,aiState(a1)
        move.w  #6,hitTimer(a1)         ; hitTimer 0, effectTimer 6
        bsr     NextRandom
        move.l  d0,d2
        bsr     NextRandom
        moveq   #CanisterDrift,d7
        asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        add.l   d0,objectVelocity(a1)
        add.l   d1,objectVelocity+4(a1)
        add.l   d2,objectVelocity+8(a1)
        bsr     AddOffsetToObjectPosition
        addq.l  #4,a7
        movem.l (a7)+,d7/a0/a2-a4
        rts
.full:  movem.l (a7)+,d0/d7/a0/a2-a4
        rts
