; The dispatch: slots 5 and 6 run the handler of the object's aiState from
; NpcShipStateTable, slot 11 the removal handler of every module-11 object (after the
; contracts hear of a removed contract ship) or the hit handler of the object hit, from
; NpcShipEventStateTable. A state outside 0 to 132 or not a multiple of 4 would read a word
; past the tables: the program stops there instead.

; \1 = the register holding the state (zero-extended): to NpcStateOutOfRange unless it is a
; state the tables hold.
CheckNpcState macro
        cmp.b   #LastAiState,\1
        bhi     NpcStateOutOfRange
        btst    #0,\1
        bne     NpcStateOutOfRange
        btst    #1,\1
        bne     NpcStateOutOfRange
        endm

; Slot 6: a0 = the object, d1 = the whole seconds elapsed (the player's ship too, from
; module 3, while it flies on the autopilot). The seconds are kept in npcTickSeconds for the
; handlers, which get a0 and d1. Changes d7.
UpdateNpcShipFrame:
        move.l  d1,npcTickSeconds(a6)
        moveq   #0,d7
        move.b  aiState(a0),d7
        CheckNpcState d7
        move.w  NpcShipStateTable(pc,d7.w),d7
        jmp     NpcShipStateTable(pc,d7.w)

; Slot 5: a0 = the object, d2/d3 = gameClock (low, high), a4 = the table. creationTime is
; the stamp of the last update: the handler gets d2/d3 = the time since it (64 bits), d0/d1
; = the old stamp, a0 and a4. Changes d7.
UpdateNpcShipTimed:
        move.l  creationTime(a0),d0
        move.l  creationTime+4(a0),d1
        move.l  d2,creationTime(a0)
        move.l  d3,creationTime+4(a0)
        sub.l   d0,d2
        subx.l  d1,d3
        moveq   #0,d7
        move.b  aiState(a0),d7
        CheckNpcState d7
        move.w  NpcShipStateTable+2(pc,d7.w),d7
        jmp     NpcShipStateTable(pc,d7.w)

; A state's handlers: per second, per update. Words from the table's start.
NpcStateEntry macro
        dc.w    \1-NpcShipStateTable,\2-NpcShipStateTable
        endm
; The pairing (docs/npc.md): the traders' states fly with MoveNpcShip; a ship at its bay
; waiting for the doors (120) is held still with its counters, untested against a berth that
; may be smaller than it; the short-lived objects drift, spin or fade and are ended by their
; counts and distances; the states of the fights and missiles are still NoAction.
NpcShipStateTable:
        NpcStateEntry FlyToPort,MoveNpcShip                     ; 0 to its port
        NpcStateEntry NoAction,NoAction                         ; 4 attacking
        NpcStateEntry NoAction,NoAction                         ; 8 attacking, close
        NpcStateEntry NoAction,NoAction                         ; 12 breaking away
        NpcStateEntry NoAction,NoAction                         ; 16 closing on a point
        NpcStateEntry NoAction,NoAction                         ; 20 hunting
        NpcStateEntry NoAction,NoAction                         ; 24 no code writes it
        NpcStateEntry FlyOutOfPort,MoveNpcShip                  ; 28 leaving a port
        NpcStateEntry HeadForPort,MoveNpcShip                   ; 32 bound for its port
        NpcStateEntry NoAction,NoAction                         ; 36 hailing
        NpcStateEntry NoAction,NoAction                         ; 40 evading a missile
        NpcStateEntry NoAction,NoAction                         ; 44 parked
        NpcStateEntry NoAction,NoAction                         ; 48 no code writes it
        NpcStateEntry NoAction,NoAction                         ; 52 no code writes it
        NpcStateEntry LeaveByJumpDisplaced,MoveNpcShip          ; 56 arrived without a port
        NpcStateEntry StartJumpTransit,NoAction                 ; 60 waiting to jump in
        NpcStateEntry FinishJumpTransit,NoAction                ; 64 in transit
        NpcStateEntry NoAction,NoAction                         ; 68 missile, homing
        NpcStateEntry NoAction,NoAction                         ; 72 missile, coasting
        NpcStateEntry CountDownToDrift,DriftObject              ; 76 cargo thrown out
        NpcStateEntry NoAction,UpdateDriftingPickup             ; 80 drifting
        NpcStateEntry NoAction,NoAction                         ; 84 a surface object
        NpcStateEntry ExpireNearbyObjectWhenFar,SpinObjectFromClock ; 88 an asteroid
        NpcStateEntry ExpireWhenFarSilently,UpdateDriftingParticle ; 92 a spark
        NpcStateEntry ExpireAfterRealSeconds,DriftOnly          ; 96 dust
        NpcStateEntry NoAction,UpdateFadingParticle             ; 100 an explosion
        NpcStateEntry ExpireDepartingCloud,NoAction             ; 104 leaving by jump
        NpcStateEntry ExpireJumpCloudByAge,NoAction             ; 108 an arrival's cloud
        NpcStateEntry RequestLaunchClearance,NoAction           ; 112 asking leave
        NpcStateEntry CompleteNpcDocking,NoAction               ; 116 docking: held still
        NpcStateEntry AwaitPortDoorOpen,StepNpcShipCounters     ; 120 launching: held still
        NpcStateEntry NoAction,NoAction                         ; 124 no code writes it
        NpcStateEntry ApproachDockingBay,MoveNpcShip            ; 128 approaching its bay
        NpcStateEntry AwaitDepartureTime,NoAction               ; 132 docked
NpcShipStateTableEnd:

        GameStop NpcStateOutOfRange,"an NPC state outside the 34"

; A handler with nothing to do.
NoAction:
        rts

; Slot 11: a0 = the object, d0.w = its slot, d1 = 0 for a removal (d7 = the slot of what
; caused it, 0 for none) or -1 for a hit (d7 = the attacker). A hit goes to the hit handler
; of a module-11 object's own state (a0, d0.b, d1, d7); a removal first settles a contract
; ship's record, then every module-11 object hears of it through ForEachObject, the walk
; ending the slot.
HandleNpcShipObjectEvent:
        tst.w   d1
        beq     .removal
        cmp.b   #NpcModule,controllerModule(a0)
        bne     .done
        moveq   #0,d6
        move.b  aiState(a0),d6
        CheckNpcState d6
        move.w  NpcShipEventStateTable+2(pc,d6.w),d6
        jmp     NpcShipEventStateTable(pc,d6.w)
.removal:
        bsr     SyncContractRecords
        movea.l mainObjectAreaBase(a6),a4
        movea.l a0,a1
        move.w  d0,d2
        lea     TellNpcObjectOfRemoval,a3
        jmp     svcForEachObject(a5)
.done:  rts

; ForEachObject's callback: a0 = an object (d0 = twice its slot; handlers take the slot
; from ownSlot), a1 = the object removed, d2.w its slot. A module-11 object runs its state's
; removal handler, which keeps a1, d2, a3 and a4.
TellNpcObjectOfRemoval:
        cmp.b   #NpcModule,controllerModule(a0)
        bne     .done
        moveq   #0,d6
        move.b  aiState(a0),d6
        CheckNpcState d6
        move.w  NpcShipEventStateTable(pc,d6.w),d6
        jmp     NpcShipEventStateTable(pc,d6.w)
.done:  rts

; A removal's and a hit's handlers of each state, words from the table's start.
NpcEventEntry macro
        dc.w    \1-NpcShipEventStateTable,\2-NpcShipEventStateTable
        endm
; The removals and hits of each state (docs/npc.md): fighters whose target goes hunt its
; port or launcher, traders make for a port, missiles burst or forget their launcher; a docked
; ship that is hit leaves at once. Hits that turn a ship on its attacker wait for the attack
; states to fly; clouds and the short-lived objects ignore both.
NpcShipEventStateTable:
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 0 to its port
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 4 attacking
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 8 attacking, close
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 12 breaking away
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 16 closing on a point
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 20 hunting
        NpcEventEntry NoAction,NoAction                         ; 24 no code writes it
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 28 leaving a port
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 32 bound for its port
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 36 hailing
        NpcEventEntry OnTargetGoneFollowItsPort,NoAction        ; 40 evading a missile
        NpcEventEntry NoAction,NoAction                         ; 44 parked
        NpcEventEntry NoAction,NoAction                         ; 48 no code writes it
        NpcEventEntry NoAction,NoAction                         ; 52 no code writes it
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 56 arrived without a port
        NpcEventEntry NoAction,NoAction                         ; 60 waiting to jump in
        NpcEventEntry NoAction,NoAction                         ; 64 in transit
        NpcEventEntry OnMissileObjectGone,NoAction              ; 68 missile, homing
        NpcEventEntry OnMissileObjectGone,NoAction              ; 72 missile, coasting
        NpcEventEntry NoAction,NoAction                         ; 76 cargo thrown out
        NpcEventEntry NoAction,NoAction                         ; 80 drifting
        NpcEventEntry NoAction,NoAction                         ; 84 a surface object
        NpcEventEntry NoAction,NoAction                         ; 88 an asteroid
        NpcEventEntry NoAction,NoAction                         ; 92 a spark
        NpcEventEntry NoAction,NoAction                         ; 96 dust
        NpcEventEntry NoAction,NoAction                         ; 100 an explosion
        NpcEventEntry NoAction,NoAction                         ; 104 leaving by jump
        NpcEventEntry NoAction,NoAction                         ; 108 an arrival's cloud
        NpcEventEntry NoAction,NoAction                         ; 112 asking leave
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 116 docking
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 120 launching
        NpcEventEntry NoAction,NoAction                         ; 124 no code writes it
        NpcEventEntry OnTargetGoneFindPort,NoAction             ; 128 approaching its bay
        NpcEventEntry NoAction,NoAction                         ; 132 docked
NpcShipEventStateTableEnd:

; a0 = the object removed, d7.b = the slot of what caused it. A contract ship (kind 12) that
; the player's ship removed reports the first byte of its bountyValue into the first of the
; contracts (at most six) keyed by its nameSeed. Changes d6, d7, a3.
SyncContractRecords:
        cmp.b   #KindContract,kindByte(a0)
        bne     .done
        cmp.b   playerSlot(a6),d7
        bne     .done
        move.w  ContractCount(a6),d7
        beq     .done
        cmp.w   #MaxContracts,d7
        bls     .walk
        moveq   #MaxContracts,d7
.walk:  lea     ContractList(a6),a3
        move.l  NameSeed(a0),d6
        subq.w  #1,d7
.next:  cmp.l   crShipSeed(a3),d6
        beq     .found
        lea     ContractRecordSize(a3),a3
        dbf     d7,.next
.done:  rts
.found: move.b  bountyValue(a0),crStatus(a3)
        rts
