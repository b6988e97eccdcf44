; The ship's motion in its own flight: turning, the parent's pull, the roll held level near a
; body, the frame check and the thrust asked for; the position advanced by the elapsed
; time; and the ship stopped. a0 = the ship.

RisingLift              equ     2180    ; the upward thrust of state 72
FrameCheckCalls         equ     13      ; the parent-frame check runs every 14th call

; Keeps a0; changes every other register but a5, a6.
ShipMotionStep:
        move.l  frameGameTicks(a6),d7
        lsr.l   #1,d7
        move.l  d7,-(a7)
        moveq   #0,d5
        jsr     svcApplyObjectRotations(a5)     ; two half steps
        move.l  (a7)+,d7
        moveq   #0,d5
        jsr     svcApplyObjectRotations(a5)
        movea.l mainObjectAreaBase(a6),a4
        move.l  frameGameTicks(a6),d7
        jsr     svcApplyParentGravity(a5)
        cmp.l   #RollLevelDistance,NearestObjectDistance(a6)
        bhi     .frame
        jsr     svcRollTermFromGlobalVector(a5)
        move.w  rollTurnTerm(a0),pendingRoll(a0)
.frame: subq.b  #1,frameCheckCountdown(a0)
        bpl     .thrust
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcUpdateGravityFrame(a5)
        move.b  #FrameCheckCalls,frameCheckCountdown(a0)
.thrust:
        cmp.b   #StateRising,ShipStateByte(a6)
        bne     .manual
        moveq   #0,d0
        move.l  #RisingLift,d1
        moveq   #0,d2
        jmp     svcClampToObjectRange(a5)
.manual:
        btst    #ManualThrustBit,PanelFlags(a6)
        beq     .throttle
        clr.l   localSteerVector(a0)
        clr.w   localSteerVector+4(a0)
        moveq   #0,d0
        moveq   #0,d1
        move.l  #32767,d2
        tst.b   keyStateTable+ThrottleUpKey(a6)
        bne     .clamp
        move.l  #-32768,d2
        tst.b   keyStateTable+ThrottleDownKey(a6)
        bne     .clamp
        rts
.throttle:
        move.l  ThrottleSetting(a6),d6
        jsr     svcPointAlongObjectAxis(a5)
.clamp: jmp     svcClampToObjectRange(a5)

; The ship at rest: no velocity, no turns, no throttle, no thrust. Out: d0 = 0.
StopShipMotion:
        moveq   #0,d0
        move.l  d0,objectVelocity(a0)
        move.l  d0,objectVelocity+4(a0)
        move.l  d0,objectVelocity+8(a0)
        move.l  d0,pendingPitch(a0)
        move.w  d0,pendingYaw(a0)
        move.l  d0,ThrottleSetting(a6)
        move.l  d0,localSteerVector(a0)
        move.w  d0,localSteerVector+4(a0)
        rts

MoveShipByElapsedTime:
        move.l  ShipElapsedTime(a6),d2
        move.l  ShipElapsedTime+4(a6),d3
        jmp     svcAddObjectPosition64(a5)

; The ship moved by its velocity over the elapsed time; a damaged ship trails smoke.
ShipStateCommon:
        bsr     MoveShipByElapsedTime
        tst.b   hitTimer(a0)
        beq     .done
        moveq   #0,d7
        jsr     svcLaunchObjectFromObject(a5)
.done:  rts
