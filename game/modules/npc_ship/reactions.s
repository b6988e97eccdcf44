; What module-11 objects do when an object is removed with notices or when they are hit.
; Removal handlers: a0 = the object told, a1 = the object removed, d2.b = its slot; they keep
; a1, d2, a3 and a4 for the walk, and where one removes the object told in turn the notices
; nest. Module 15's ships (kind 10) are its armed response. Hit handlers: a0 = the object hit, d7.b = the slot of what hit it.

ContractStatusHit       equ     64      ; the contract's news: its ship was attacked
AttackReportedBit       equ     3       ; of ShipAlertBits: the day's attack reported
AttackOffence           equ     10      ; module 15's event: the player attacked a ship
MissileBurstSecond      equ     60      ; a missile's flight second that bursts at the next
JinkShift               equ     6       ; a jink's yaw: a random word / 64

; Ships whose target may go: its port or launcher is the new target (20, hunting it), or, with
; none, a port to make for.
OnTargetGoneFollowItsPort:
        cmp.b   aiTargetSlot(a0),d2
        bne     .done
        move.b  aiPortId(a1),aiTargetSlot(a0)
        beq     NpcFindPortAfterLoss
        move.b  #AiHunting,aiState(a0)
.done:  rts

; Traders: their target gone, a port to make for.
OnTargetGoneFindPort:
        cmp.b   aiTargetSlot(a0),d2
        beq     NpcFindPortAfterLoss
        rts

; a0 = a ship that lost its target: one of module 15's gives up the pursuit (its tick and
; hook off), then a random port (32) or, in a place without one, it is removed (with notices,
; which nest). Keeps d2, a0, a1, a3, a4.
NpcFindPortAfterLoss:
        movem.l d2/a0-a1/a3-a4,-(a7)
        cmp.b   #KindLaunched,kindByte(a0)
        bne     .port
        clr.b   OffenceHook(a6)
        bclr    #ResponseTickBit,OffenceSubscriptions(a6)
.port:  bsr     FindPortOrLeave
        movem.l (a7)+,d2/a0-a1/a3-a4
        rts

; Missiles: the target gone, it bursts at its next tick; the launcher gone, it is forgotten
; (and no longer spared).
OnMissileObjectGone:
        cmp.b   aiTargetSlot(a0),d2
        bne     .launcher
        move.w  #MissileBurstSecond,modelLevelWord(a0)
.launcher:
        cmp.b   aiPortId(a0),d2
        bne     .done
        clr.b   aiPortId(a0)
.done:  rts

; A hit ship in a fight turns a little and breaks away (12).
OnHitJinkAway:
        jsr     svcNextRandom(a5)
        asr.w   #JinkShift,d0
        add.w   d0,pendingRoll(a0)
        move.b  #AiBreakingAway,aiState(a0)
        rts

; A docked ship hit: a contract's ship tells its contract, and it asks leave at its next
; tick (112, its time now); the attack reported.
OnHitLaunch:
        cmp.b   #KindContract,kindByte(a0)
        bne     .leave
        move.b  #ContractStatusHit,bountyValue(a0)
.leave: move.b  #AiAskingLeave,aiState(a0)
        move.l  gameClock(a6),creationTime(a0)
        move.l  gameClock+4(a6),creationTime+4(a0)
        bra     ReportPlayerAttack

; A ship asking leave, hit: it launches at once (per-frame updates on, 120).
LaunchNow:
        moveq   #StatusShip,d0
        jsr     svcSetObjectSlotStatus(a5)
        move.b  #AiLaunching,aiState(a0)
        rts

; A ship at a port (its target the port) hit: it gives its bay back, then turns on the attacker.
OnHitRetaliate:
        movem.l d7/a0-a1/a4,-(a7)
        bsr     FetchTarget
        moveq   #PortRelease,d1
        move.b  ownSlot(a0),d0
        bsr     AskPort
        movem.l (a7)+,d7/a0-a1/a4

; A ship hit: the attacker is its target (4, the attack), the attack reported.
OnHitRetaliateInPlace:
        move.b  d7,aiTargetSlot(a0)
        move.b  #AiAttacking,aiState(a0)

; d7.b = the attacker: the player's first attack of the day (ShipAlertBits bit 3, cleared at
; each new day) is an offence.
ReportPlayerAttack:
        cmp.b   playerSlot(a6),d7
        bne     .done
        bset    #AttackReportedBit,ShipAlertBits(a6)
        bne     .done
        moveq   #AttackOffence,d0
        CallModule 15                   ; Module15Main
.done:  rts
