; What the state handlers share: the systems' upkeep of a second, the target's record, the
; port services asked of a target, and an offset turned by a port's axes.

ParentCheckPeriod       equ     19      ; seconds between two choices of the parent frame, less one

; a0 = a ship, npcTickSeconds = the seconds of this tick: its systems step on (shield,
; timers, the fuel the thrust burns), and when frameCheckCountdown runs out, or the tick is
; longer than it holds, its parent frame is chosen again and the count starts at 19.
; Changes d0-d7, a1-a3; keeps a0.
TickNpcShipSystems:
        move.l  npcTickSeconds(a6),d1
        jsr     svcStepShipSystems(a5)
        moveq   #0,d0
        move.b  frameCheckCountdown(a0),d0
        sub.l   npcTickSeconds(a6),d0
        bcs     .frame
        move.b  d0,frameCheckCountdown(a0)
        rts
.frame: move.b  #ParentCheckPeriod,frameCheckCountdown(a0)
        movea.l mainObjectAreaBase(a6),a4
        jmp     svcUpdateGravityFrame(a5)

; a0 = an object: a1 = the record of its aiTargetSlot in the main table (a4). The slot is
; not tested: slot 0 gives the record of slot 0, which never holds an object. Changes d0.
FetchTarget:
        moveq   #0,d0
        move.b  aiTargetSlot(a0),d0
        movea.l a0,a1
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        exg     a0,a1
        rts

; d1.w = a port function (2 to 6), d0.b = the asker's slot (a0 the asker for 6), a1 = the
; port as its slot gave it. Module 7 is asked only when the record holds a live object that
; takes permissions (objectFlags bit 4), so that a slot that now holds another object keeps
; its fields; anything else is a refusal: Z set and d1 = 0 for functions 3 and 5, Z clear
; and d1 = 1 for 6, nothing done for 2 and 4. Out as module 7 gives it; keeps a0, a1.
AskPort:
        movem.l a0-a1,-(a7)
        btst    #PortPermitBit,objectFlags(a1)
        beq     .refused
        movea.l mainObjectAreaBase(a6),a0
        moveq   #0,d2
        move.b  ownSlot(a1),d2
        tst.b   0(a0,d2.w)
        beq     .refused
        movea.l (a7),a0
        CallModule 7
        movem.l (a7)+,a0-a1
        rts
.refused:
        cmp.w   #PortRequest,d1
        beq     .request
        moveq   #0,d1
        movem.l (a7)+,a0-a1
        rts
.request:
        moveq   #1,d1
        movem.l (a7)+,a0-a1
        rts

; a0 = a ship, a1 = a port, d3.w-d5.w = an offset in the port's axes: targetOffset := the
; port's matrix times it (the high words of MatrixTimesVector's rows). Changes d0-d2, d6.
TurnByPortMatrix:
        move.l  a0,-(a7)
        movea.l a1,a0
        jsr     svcMatrixTimesVector(a5)
        movea.l (a7)+,a0
        swap    d0
        swap    d1
        swap    d2
        move.w  d0,targetOffset(a0)
        move.w  d1,targetOffset+2(a0)
        move.w  d2,targetOffset+4(a0)
        rts
