; Ships come into the place and leave it by jump. In transit a ship is not flown: it shows
; the jump cloud (model 186, its own model kept in lastShotRange), ticked once a second,
; until its jump's time has run (creationTime its deadline). An arrival leaves a cloud behind
; for 337 seconds; a ship that leaves is removed when its jump's time is over.

; \1 = a register holding the D of SinceDeadline's low long in d0 and high in d1: d0 :=
; the low long of D shifted right by 3 as a 64-bit value.
EighthOfD macro
        asr.l   #1,d1
        roxr.l  #1,d0
        asr.l   #1,d1
        roxr.l  #1,d0
        asr.l   #1,d1
        roxr.l  #1,d0
        endm

; 60: waiting for the start of its jump in; from it (the clock at or past creationTime) in
; transit (64), shown as the jump cloud.
StartJumpTransit:
        SinceDeadline
        bmi     ShowAsJumpCloudEnd
        move.b  #AiInTransit,aiState(a0)
        clr.w   modelLevelWord(a0)

; a0 = a ship: shown as the jump cloud, its own model kept, ticked and drawn but not updated
; (10), for its jumpDuration (x, in 65,536 clock units: creationTime += x x 65,536 plus x's
; high word).
ShowAsJumpCloud:
        StopThrust
        move.w  modelNumber(a0),lastShotRange(a0)
        move.w  #ModelJumpCloud,modelNumber(a0)
        moveq   #StatusCloud,d0
        jsr     svcSetObjectSlotStatus(a5)
        move.w  #JumpCloudSizeBias,drawSizeBias(a0)
        move.l  jumpDuration(a0),d0
        move.l  d0,d2
        swap    d2
        ext.l   d2                      ; the high long of x x 65,536
        move.l  d0,d3
        swap    d3
        clr.w   d3                      ; its low long
        clr.w   d0
        swap    d0                      ; x's high word
        add.l   d0,d3
        moveq   #0,d0
        addx.l  d0,d2
        add.l   d3,creationTime(a0)
        move.l  creationTime+4(a0),d0
        addx.l  d2,d0
        move.l  d0,creationTime+4(a0)
ShowAsJumpCloudEnd:
        rts

; 64: in transit, its countdown in lifetimeCounter (the eighth of the time past its
; deadline, negative until it). At the deadline it leaves a cloud where it appears (108,
; kind 254, for 337 seconds) and reappears: updated again, its own model, its resumeState,
; moving off along z at 29,111 and its jump fields cleared.
FinishJumpTransit:
        SinceDeadline
        bpl     .arrive
        EighthOfD
        move.l  d0,lifetimeCounter(a0)
        rts
.arrive:
        moveq   #StatusCloud,d0
        moveq   #0,d1
        jsr     svcAllocateObject(a5)   ; a copy of the ship, as it is
        beq     .appear
        move.b  #AiJumpCloud,aiState(a1)
        move.b  #KindJumpCloud,kindByte(a1)
        move.l  #CloudLifetime,d0
        add.l   d0,creationTime(a1)
        move.l  creationTime+4(a1),d0
        moveq   #0,d1
        addx.l  d1,d0
        move.l  d0,creationTime+4(a1)
        move.w  #1,modelLevelWord(a1)
.appear:
        moveq   #StatusShip,d0
        jsr     svcSetObjectSlotStatus(a5)
        clr.w   drawSizeBias(a0)
        move.w  lastShotRange(a0),modelNumber(a0)
        move.b  resumeState(a0),aiState(a0)
        clr.l   objectVelocity(a0)
        clr.l   objectVelocity+4(a0)
        move.l  #ArrivalSpeed,objectVelocity+8(a0)
        clr.l   jumpPlaceId(a0)
        clr.l   jumpRange(a0)
        clr.l   jumpDuration(a0)
        rts

; A per-second handler: the ship moved 20,000,000 along x (its place's axes) before it
; leaves by jump or finds a port.
LeaveByJumpDisplaced:
        move.l  #DisplacedDistance,d0
        add.l   d0,relativePosition(a0)
        move.l  relativePosition+12(a0),d0
        moveq   #0,d1
        addx.l  d1,d0
        move.l  d0,relativePosition+12(a0)

; a0 = a ship with nowhere to go: two runs of PickArrivalOrigin for a place its drive and
; fuel reach; with one it leaves by jump (104), shown as the cloud, and is removed when its
; jump's time is over; with none it finds a port or is removed.
LeaveByJumpOrFindPort:
        bsr     PickArrivalOrigin
        bne     .leave
        bsr     PickArrivalOrigin
        beq     FindPortOrLeave
.leave: move.b  #AiLeavingByJump,aiState(a0)
        move.w  #-1,modelLevelWord(a0)
        move.w  #-1,lifetimeCounter(a0)
        bra     ShowAsJumpCloud

; a0 = a ship: a random port of the place to make for (32), or, with none, removed with
; notices to the modules.
FindPortOrLeave:
        move.l  a0,-(a7)
        bsr     PickRandomListedObject
        movea.l (a7)+,a0
        beq     .none
        move.b  prPortId(a2),aiPortId(a0)
        move.b  #AiBoundForPort,aiState(a0)
        rts
.none:  jmp     svcRemoveObject(a5)

; 104: leaving by jump, its countdown the complement of FinishJumpTransit's; removed with
; notices from its deadline.
ExpireDepartingCloud:
        SinceDeadline
        bpl     .gone
        EighthOfD
        not.l   d0
        move.l  d0,lifetimeCounter(a0)
        rts
.gone:  jmp     svcRemoveObject(a5)

; 108: the cloud an arrival left, fading (its countdown 256 units a clock unit to go, the
; complement of the time past its deadline shifted up by 8); removed with notices from its
; deadline.
ExpireJumpCloudByAge:
        SinceDeadline
        bpl     .gone
        lsl.l   #8,d0
        not.l   d0
        move.l  d0,lifetimeCounter(a0)
        rts
.gone:  jmp     svcRemoveObject(a5)
