; The ships a place starts with (phase 3 of a new game, and each arrival) and its weekly
; top-up: inbound traders on their way from other places, traders docked in the ports'
; berths, ships parked near the orbital ports, and ships with a price on them. The counts
; come from the place's area values and its ports.

AreaCountBase           equ     10      ; the saved d5 word (area byte +8): inbound, parked
AreaBountyBase          equ     6       ; the saved d3 word (area byte +6): the bounty ships
MaxDockedShips          equ     25
InboundDistance         equ     51      ; far out in the place, where arrivals come in
ParkedDistance          equ     24      ; near the port, its parent

; Slot 0: d0.b = the phase. The place fills with ships in phase 3 only.
PopulateNpcShips:
        cmp.b   #3,d0
        bne     .done
        bclr    #WeeklyModeBit,npcModuleFlags(a6)
        bra     SpawnNpcShipGroups
.done:  rts

; \1 = the count routine's result in d0.w: \2 called that many times, the count kept on the
; stack around each call (the routines keep nothing).
SpawnTimes macro
        bra     .test\@
.next\@:
        move.w  d0,-(a7)
        bsr     \1
        move.w  (a7)+,d0
.test\@:
        dbf     d0,.next\@
        endm

; The groups of the current place, in arrival mode or (npcModuleFlags bit 0) the weekly
; mode, in the main table. Each count is drawn just before its group. Out: d0-d7 = the
; place's area values, each word sign-extended; a0-a4 changed.
SpawnNpcShipGroups:
        moveq   #0,d0
        move.l  CurrentPlaceId(a6),d1
        CallModule 6                    ; LookupAreaRecord, mode 0
        move.l  mainObjectAreaBase(a6),objectAreaBase(a6)
        movem.w d0-d7,-(a7)
        move.w  AreaCountBase(a7),d0
        jsr     svcRandomBelow(a5)
        SpawnTimes SpawnInboundShip
        btst    #WeeklyModeBit,npcModuleFlags(a6)
        bne     .bounty
        move.w  portRecordCount(a6),d0
        beq     .parked
        lsl.w   #2,d0
        jsr     svcRandomBelow(a5)
        cmp.w   #MaxDockedShips,d0
        bls     .docked
        moveq   #MaxDockedShips,d0
.docked:
        tst.w   d0
        beq     .bounty                 ; and no parked ships either
        SpawnTimes SpawnDockedShip
.parked:
        move.w  AreaCountBase(a7),d0
        jsr     svcRandomBelow(a5)
        SpawnTimes SpawnParkedShip
.bounty:
        move.w  AreaBountyBase(a7),d0
        btst    #WeeklyModeBit,npcModuleFlags(a6)
        bne     .wanted
        lsl.w   #2,d0
.wanted:
        jsr     svcRandomBelow(a5)
        SpawnTimes SpawnWantedShips
        move.w  AreaBountyBase(a7),d0
        jsr     svcRandomBelow(a5)      ; a draw that makes nothing
        movem.w (a7)+,d0-d7
        rts

; A trader on its way from another place: far out, waiting (60) until a time within four
; days to jump in and then make for a random port of the place; ticked once a second alone
; (status 2). It is removed again, without notices, when the place has no port or no place
; can be found that it comes from.
SpawnInboundShip:
        moveq   #KindTrader,d0
        bsr     CreateNpcShip
        beq     .done
        move.w  #NpcPlaceScale,d6
        moveq   #InboundDistance,d7
        bsr     RandomiseNpcShipOrientation
        move.b  #AiAwaitingJump,aiState(a1)
        move.b  #AiBoundForPort,resumeState(a1)
        move.l  a1,-(a7)
        bsr     PickRandomListedObject
        movea.l (a7)+,a0
        beq     .remove
        move.b  prPortId(a2),aiPortId(a0)
        moveq   #2,d2                   ; four times a random long
        bsr     DeadlineAhead
        bsr     PickArrivalOrigin
        beq     .remove
        moveq   #StatusDockedHidden,d0
        jmp     svcSetObjectSlotStatus(a5)
.remove:
        jmp     svcRemoveObjectSilently(a5)
.done:  rts

; a0 = a ship, d2.w = n: creationTime := gameClock + 2^n x a random long (unsigned, 64-bit).
DeadlineAhead:
        jsr     svcNextRandom(a5)
        moveq   #0,d1
.shift: add.l   d0,d0
        addx.l  d1,d1
        subq.w  #1,d2
        bne     .shift
        add.l   gameClock(a6),d0
        move.l  gameClockDay(a6),d2
        addx.l  d2,d1
        move.l  d0,creationTime(a0)
        move.l  d1,creationTime+4(a0)
        rts

; A trader docked in a berth of a random port until a time within sixteen days; in the
; scene at a port that sets ships down (78), else out of it (2). Removed again, without
; notices, when there is no port or it gives no berth.
SpawnDockedShip:
        moveq   #KindTrader,d0
        bsr     CreateNpcShip
        beq     .done
        move.l  a1,-(a7)
        bsr     PickRandomListedObject
        movea.l (a7)+,a1
        beq     .remove
        bsr     DockAtPort
        beq     .done
        movea.l a1,a0
        moveq   #4,d2                   ; sixteen times a random long
        bsr     DeadlineAhead
        movea.l a0,a1
        bra     SettleDockedShip
.remove:
        movea.l a1,a0
        jmp     svcRemoveObjectSilently(a5)
.done:  rts

; a0 = the port, a1 = a new ship. The ship in the port's frame (with the port's objectFlags
; bit 5 its place, axes and parent; else as its child, in its axes) and in a berth the port
; gives it, at its offset; docked (132), the port its target, no port to go to. Out: Z clear
; with a1 = the ship; Z set when no berth was free, the ship removed again without notices.
; Keeps a0.
DockAtPort:
        btst    #NotOrbitingBit,objectFlags(a0)
        beq     .child
        movem.l relativePosition(a0),d0-d5
        movem.l d0-d5,relativePosition(a1)
        movem.l orientationMatrix(a0),d0-d3
        movem.l d0-d3,orientationMatrix(a1)
        move.w  orientationMatrix+16(a0),orientationMatrix+16(a1)
        move.b  parentSlot(a0),parentSlot(a1)
        bra     .frame
.child: move.b  ownSlot(a0),parentSlot(a1)
.frame: st      inParentFrame(a1)
        movem.l a0-a1,-(a7)
        move.b  ownSlot(a1),d0
        movea.l a0,a1
        moveq   #PortAssign,d1
        CallModule 7                    ; AssignPortSlot
        movem.l (a7)+,a0-a1
        bne     .none
        Position64 add,relativePosition,a1
        movem.l d0-d5,relativePosition(a1)
        move.b  #AiDocked,aiState(a1)
        clr.b   aiPortId(a1)
        move.b  ownSlot(a0),aiTargetSlot(a1)
        moveq   #-1,d0
        rts
.none:  move.l  a0,-(a7)
        movea.l a1,a0
        jsr     svcRemoveObjectSilently(a5)
        movea.l (a7)+,a0
        moveq   #0,d0
        rts

; a1 = a docked ship: its status by the object the collision test finds it touching (its
; port, or its parent when nothing else): in the scene (78) at a port that sets ships down
; (objectFlags bit 6), else out of it (2).
SettleDockedShip:
        movea.l a1,a0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
        move.l  a1,d0
        beq     SetDockedStatusHidden   ; nothing touched and no parent

; a0 = a docked ship, a1 = its port: its status in the scene (78) at a port with
; objectFlags bit 6, else out of it (2).
SetDockedStatus:
        btst    #PortSetDownBit,objectFlags(a1)
        beq     SetDockedStatusHidden
        moveq   #StatusDockedInScene,d0
        jmp     svcSetObjectSlotStatus(a5)
SetDockedStatusHidden:
        moveq   #StatusDockedHidden,d0
        jmp     svcSetObjectSlotStatus(a5)

; A ship parked near a random orbital port (flags bit 4 of its record), the port its parent.
SpawnParkedShip:
        bsr     PickRandomFlaggedPort
        beq     .done
        move.l  a2,-(a7)
        moveq   #KindParked,d0
        bsr     CreateNpcShip
        movea.l (a7)+,a2
        beq     .done
        st      steerLimitClass(a1)
        move.w  #NpcPlaceScale,d6
        moveq   #ParkedDistance,d7
        bsr     RandomiseNpcShipOrientation
        move.b  #AiParked,aiState(a1)
        move.b  prPortId(a2),parentSlot(a1)
.done:  rts

; Ships with a price on them, hunting the player: one in four draws a single ship (kind 6,
; bounties from word 4 of BountyTable), one in four a row of three 100,000 apart along x
; (kind 7, words 0 to 15), the other two nothing.
SpawnWantedShips:
        moveq   #4,d0
        jsr     svcRandomBelow(a5)
        tst.w   d0
        beq     .lone
        cmp.w   #1,d0
        beq     .row
        rts
.lone:  moveq   #KindBountyLone,d0
        moveq   #LoneBountyBase,d2
        bra     SpawnWantedLead
.row:   moveq   #KindBountyRow,d0
        moveq   #0,d2
        bsr     SpawnWantedLead
        beq     .done
        move.l  a1,-(a7)                ; the lead
        move.l  #RowSpacing,d7
.copy:  movea.l (a7),a0
        move.w  modelNumber(a0),d1
        moveq   #KindBountyRow,d0
        bsr     CreateNpcShipOfType
        beq     .end
        moveq   #0,d0
        add.l   d7,relativePosition(a1)
        move.l  relativePosition+12(a1),d1
        addx.l  d0,d1
        move.l  d1,relativePosition+12(a1)
        moveq   #0,d2
        bsr     SetNpcShipBounty
        add.l   #RowSpacing,d7
        cmp.l   #3*RowSpacing,d7
        bne     .copy
.end:   addq.l  #4,a7
.done:  rts

LoneBountyBase          equ     8       ; a byte offset into BountyTable
RowSpacing              equ     100000

; d0.w = the kind, d2.w = the base offset into BountyTable: a ship far out hunting the
; player (20), with its bounty. Out: a1 = it and Z clear, or Z set.
SpawnWantedLead:
        move.w  d2,-(a7)
        bsr     CreateNpcShip
        beq     .none
        move.b  playerSlot(a6),aiTargetSlot(a1)
        move.w  #NpcPlaceScale,d6
        moveq   #InboundDistance,d7
        bsr     RandomiseNpcShipOrientation
        move.b  #AiHunting,aiState(a1)
        move.w  (a7)+,d2
        bsr     SetNpcShipBounty
        moveq   #-1,d0
        rts
.none:  addq.l  #2,a7
        rts

; a1 = a ship, d2.w = a base offset: its bountyValue the BountyTable word an even offset of
; 0 to 30 above the base, as a long; its kind the bounty ship's.
SetNpcShipBounty:
        jsr     svcNextRandom(a5)
        and.w   #$1e,d0
        add.w   d2,d0
        lea     BountyTable,a2
        moveq   #0,d1
        move.w  0(a2,d0.w),d1
        move.l  d1,bountyValue(a1)
        move.b  #KindBountyShip,kindByte(a1)
        rts
