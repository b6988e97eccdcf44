; The module's answers to the rest of the game: the end of a jump, the object events (slot
; 11), the messages (slot 2), and the loss of the ship, which ends the game when no escape
; capsule takes the pilot away.

ArrivalSample           equ     20
TraceStatus             equ     10
TraceSizeBias           equ     8
TraceAiState            equ     108     ; the NPC module keeps the trace until it fades
TraceKind               equ     $fe
TraceLifetime           equ     16752270        ; 337 seconds of the clock
ArrivalSpeed            equ     29111
OffenceEvent            equ     9
ArrivalPlaceA           equ     $a92dc602       ; places where an arrival is an offence, each
ArrivalPlaceB           equ     $a925c605       ; once (its bit of OnceEventMask)
ArrivalPlaceC           equ     $a925c682
HitSeconds              equ     30
LossSample              equ     10
LossTime                equ     248550  ; five seconds of game ticks
LossCameraDistance      equ     $f9000000       ; behind the wreck
WreckModel              equ     188
WreckModule             equ     11
ReplacementShip         equ     mdlWren
CapsuleHoldTaken        equ     10      ; the hold the replacement's fittings take
ReplacementDrive        equ     2
NewShipFuel             equ     $20000000
FuelCheck               equ     1
RestartMessage          equ     3
ArrivalMessage          equ     21
HotKeysOffBit           equ     0       ; of modeFlags
LossModeBit             equ     5

; The colour word of space behind the scene after a jump (module 10 stores the place's).
SpaceColour:
        dc.w    $002

; The jump ends (state 8 to 0): game time at its normal step, a trace of model 186 left
; where the ship came out (it keeps the place the ship came from for 337 seconds), the ship
; straight ahead at a fixed speed; an arrival at one of three places is an offence, once.
CompleteJumpArrival:
        Sample  ArrivalSample,2
        clr.b   ShipStateByte(a6)
        CallModule 10                   ; ResetTimeStep
        tst.b   ShipFrameHook(a6)
        bpl     .trace
        move.w  SpaceColour,d0
        jsr     svcSetPaletteColour14(a5)
        bsr     DrawShipStatusIcons
.trace: movea.l playerObject(a6),a0
        move.l  gameClock(a6),creationTime(a0)
        move.l  gameClockDay(a6),creationTime+4(a0)
        clr.b   inParentFrame(a0)
        moveq   #TraceStatus,d0
        move.w  #mdlJumpTunnel,d1
        jsr     svcAllocateObject(a5)
        beq     .offences
        movea.l playerObject(a6),a0
        bsr     ResetOrientationMatrix
        clr.l   objectVelocity(a0)
        clr.l   objectVelocity+4(a0)
        move.l  #ArrivalSpeed,objectVelocity+8(a0)
        clr.l   velocityCorrection(a0)
        clr.l   velocityCorrection+4(a0)
        clr.l   velocityCorrection+8(a0)
        move.w  #TraceSizeBias,drawSizeBias(a1)
        move.w  #-1,vertexEntryCount(a1)
        move.b  #TraceAiState,aiState(a1)
        move.b  #NpcModule3,controllerModule(a1)
        move.w  #1,ShipAnimPosition(a1)
        move.l  PreviousPlaceId(a6),velocityCorrection(a1)
        move.b  #TraceKind,kindByte(a1)
        add.l   #TraceLifetime,creationTime(a1)
        bcc     .offences
        addq.l  #1,creationTime+4(a1)
.offences:
        move.l  CurrentPlaceId(a6),d0
        move.l  OnceEventMask(a6),d1
        btst    #13,d1
        bne     .b
        cmp.l   #ArrivalPlaceA,d0
        beq     .offence
.b:     btst    #12,d1
        bne     .c
        cmp.l   #ArrivalPlaceB,d0
        beq     .offence
.c:     btst    #14,d1
        bne     .done
        cmp.l   #ArrivalPlaceC,d0
        bne     .done
.offence:
        moveq   #OffenceEvent,d0
        CallModule 15
.done:  rts

; Slot 11: a0 = the object, d0.b = its slot, d1.w = 0 when it was removed, else it was hit.
; A hit on the ship restarts the hit countdown. A removed object is no longer picked or
; targeted; the player's ship removed is lost: the pilot leaves in the capsule, or the game
; ends after the loss sequence (88).
ShipControlSlot11:
        tst.w   d1
        beq     .removed
        cmp.b   playerSlot(a6),d0
        bne     .done
        move.w  #HitSeconds,HitCountdown(a6)
.done:  rts
.removed:
        cmp.b   PickedObjectSlot(a6),d0
        bne     .picked
        clr.b   PickedObjectSlot(a6)
.picked:
        cmp.b   TargetSlot(a6),d0
        bne     ShipLost

; d0.b = the target's slot: the target is gone (in the autopilot the ship flies on by hand),
; and the player told, unless the target was the ship itself.
ForgetTarget:
        clr.b   TargetSlot(a6)
        cmp.b   playerSlot(a6),d0
        beq     ShipLost
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        bne     .told
        clr.b   ShipStateByte(a6)
        bsr     DrawShipStatusIcons
.told:  move.w  #txtTargetLost,d0
        bra     ShowShipMessage

; d0.b = a removed object's slot, a0 its record.
ShipLost:
        cmp.b   playerSlot(a6),d0
        bne     .done
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        movem.l d0-d1/a0,-(a7)
        tst.b   ShipFrameHook(a6)
        bmi     .view
        bsr     CycleViewDirection
.view:  Sample  LossSample,2
        movem.l (a7),d0-d1/a0
        bsr     LaunchShipObject
        movem.l (a7)+,d0-d1/a0
        bne     .done                   ; away in the capsule
        move.b  #StateLost,ShipStateByte(a6)
        lea     AdoptPlayerWreck,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcForEachObject(a5)
        movea.l playerObject(a6),a1
        bsr     ShrinkMatrix
        move.b  #4,ViewDirection(a6)
        move.l  #LossCameraDistance,ExternalViewDistance(a6)
        CallModule 10                   ; ResetTimeStep
        jsr     svcClearScreenHidingPointer(a5)
        jsr     svcFlipScreensHidingPointer(a5)
        jsr     svcClearScreenHidingPointer(a5)
        move.l  #LossTime,StateTimer(a6)
        clr.b   ShipOverlayHook(a6)
        jsr     svcClearClickZones(a5)
        or.b    #1<<HotKeysOffBit|1<<LossModeBit,modeFlags(a6)
.done:  rts

; ForEachObject's callback, a0 = a record: the wreck the lost ship left becomes the object
; the camera follows (the last one found).
AdoptPlayerWreck:
        cmp.b   #WreckModule,controllerModule(a0)
        bne     .no
        cmp.b   #KindPlayerShip,kindByte(a0)
        bne     .no
        cmp.w   #WreckModel,modelNumber(a0)
        bne     .no
        move.l  a0,playerObject(a6)
.no:    rts

; a1 = a record: its matrix scaled by 254/256 (rounded down). Out: a1 18 bytes on; changes
; d0, d1.
ShrinkMatrix:
        moveq   #8,d1
.word:  move.w  (a1),d0
        muls    #$7f00,d0
        add.l   d0,d0
        swap    d0
        move.w  d0,(a1)+
        dbf     d1,.word
        rts

; State 88, each frame: the outside camera turns about the wreck for five seconds of game
; time, trying other angles while something stands in its way; then the game ends.
ShipLossStep:
        movea.l playerObject(a6),a0
        move.l  frameGameTicks(a6),d0
        cmp.l   StateTimer(a6),d0
        bhi     ShipLossEnd
        sub.l   d0,StateTimer(a6)
        lsr.l   #2,d0
        add.w   d0,ExternalViewAngle(a6)
        bsr     UpdateCockpitView
        beq     .done
        add.w   #$2000,ExternalViewAngle(a6)
        bsr     UpdateCockpitView
        beq     .done
        add.w   #$6000,ExternalViewAngle(a6)
        bsr     UpdateCockpitView
        beq     .done
        add.w   #$1000,ExternalViewAngle(a6)
.done:  rts
ShipLossEnd:
        moveq   #1,d0
        jmp     svcRunTimedSequence(a5)

; Slot 2: d0.w = the message, returned as it came for the modules after this one.
ShipControlMessage:
        cmp.w   #RestartMessage,d0
        beq     .restart
        cmp.w   #17,d0
        beq     .other
        cmp.w   #22,d0
        beq     .fuel
        cmp.w   #18,d0
        beq     .fuel
        cmp.w   #23,d0
        beq     .fuel
        cmp.w   #ArrivalMessage,d0
        beq     .arrival
        cmp.w   #5,d0
        beq     .capsule
        rts
; A saved game moved the records; the slots stayed.
.restart:
        movem.l d0/a0/a4,-(a7)
        movea.l mainObjectAreaBase(a6),a4
        move.b  playerSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.l  a0,playerObject(a6)
        move.b  ReferenceSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.l  a0,ReferenceObject(a6)
        movem.l (a7)+,d0/a0/a4
        rts
; d2.b = the object's slot: only the player's ship's counts.
.other: cmp.b   playerSlot(a6),d2
        bne     .done
; The reach of the drive with the fuel held, and the panel that shows it.
.fuel:  movem.w d0-d2,-(a7)
        moveq   #FuelCheck,d0
        moveq   #1,d1
        movea.l playerObject(a6),a0
        CallModule 16
        move.w  d5,JumpRange(a6)
        bsr     RefreshEquipmentPanel
        movem.w (a7)+,d0-d2
.done:  rts
.arrival:
        cmp.b   #StateJump,ShipStateByte(a6)
        bne     .done
        move.l  d0,-(a7)
        bsr     CompleteJumpArrival
        move.l  (a7)+,d0
        rts
; The escape capsule is exchanged for a new ship where it lies (the capsule is its
; template), with a drive and the fuel of a new ship.
.capsule:
        movea.l playerObject(a6),a0
        cmp.w   #mdlEscapeCapsule,modelNumber(a0)
        bne     .done
        move.l  d0,-(a7)
        jsr     svcRemoveObjectSilently(a5)
        jsr     svcNextRandom(a5)
        move.w  d0,d7
        moveq   #ReplacementShip,d1
        movea.l playerObject(a6),a0
        bsr     CreatePlayerShip
        move.b  #ReplacementDrive,driveClass(a1)
        clr.l   stateBits(a1)
        clr.l   damagedSystemBits(a1)
        move.l  #NewShipFuel,fuelLevel(a1)
        sub.w   #CapsuleHoldTaken,HoldCapacity(a6)
        movea.l a1,a0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
        move.l  (a7)+,d0
        rts
