; At a port: flight in its area (berths, the docking part), the timed approach when docking
; begins, leaving a berth, the sound a state plays once, and the warning that a ship on a
; berth not its own gets before the port reports it.

ApproachTime            equ     $70000  ; game ticks of the approach
DockingSequenceTime     equ     $1ffff  ; of the first step of the docking sequence
ApproachAiState         equ     132
PermissionAsked         equ     2       ; a port's PortPermission while the ship is awaited
BayMouth                equ     $10000  ; a bay port's docking point lies this far along its z
WarningSeconds          equ     6
OffenceCountdown        equ     -8      ; the counter at which the port reports the ship
BerthsPerPort           equ     8
PortMessageKind         equ     24      ; a message window from the object in a0
StateSample             equ     5

; The flight step at a port: controls, motion, thrust, position, the proximity test. Out as
; CheckShipProximity.
PortFlightStep:
        bsr     ReadFlightControls
        bsr     ShipMotionStep
        move.l  ShipElapsedTime(a6),d7
        jsr     svcApplyLimitedThrustToVelocity(a5)
        bsr     ShipStateCommon
        movea.l mainObjectAreaBase(a6),a4
        bra     CheckShipProximity

; In a port's area: out of it, free flight; on another ship's berth, the warning; on the
; docking part of the ship's own berth (or of no berth), docking begins. The ship's roll
; follows the object it touches.
DockingContactStep:
        bsr     PortFlightStep
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        btst    #BerthAreaBit,d0
        bne     .inArea
        clr.b   ShipStateByte(a6)
        rts
.inArea:
        move.b  d3,d1
        subq.b  #1,d1                   ; parts 1 to 8 are the berths 0 to 7
        bmi     .ours
        cmp.b   #BerthsPerPort-1,d1
        bhi     .ours
        cmp.b   DockingBay(a6),d1
        beq     .ours
        movem.l a0-a1,-(a7)
        bsr     StartPortWarning
        movem.l (a7)+,a0-a1
        bra     .align
.ours:  clr.b   ShipSecondsCounter(a6)
        btst    #DockingPartBit,d0
        bne     BeginDockingOnContact
.align: moveq   #0,d7
        jsr     svcTurnTermsToFaceObject(a5)
        move.w  rollTurnTerm(a0),pendingRoll(a0)
.done:  rts

; a0 = the ship, a1 = the port touched, d0 = the contact flags. Docking begins unless the
; contact was a crash: set down at once at a port without a sequence (92), else the timed
; approach (16 to a pad, 20 to a bay).
BeginDockingOnContact:
        tst.b   d0
        bmi     .done
        move.l  a1,ReferenceObject(a6)
        clr.b   NoBerthToRelease(a6)
        move.b  ownSlot(a1),ReferenceSlot(a6)
        bsr     StopShipMotion
        moveq   #3,d1                   ; the port holds its permission for the ship
        move.b  playerSlot(a6),d0
        movea.l ReferenceObject(a6),a1
        CallModule 7
        movea.l ReferenceObject(a6),a1
        btst    #PortSetDownBit,objectFlags(a1)
        beq     .sequence
        move.b  #StateSetDown,ShipStateByte(a6)
        bra     DrawShipStatusIcons
.sequence:
        move.l  #ApproachTime,StateTimer(a6)
        Sample  StateSample,2
        and.b   #~(1<<StateSoundBit|1<<NameLabelsBit),PanelFlags(a6)
        bra     EnterApproach
.done:  rts

; a1 = the port: the approach to its pad (16, the nearest distance 0) or its bay (20), and the
; icon row drawn again.
EnterApproach:
        btst    #PortPadBit,objectFlags(a1)
        beq     .bay
        move.b  #StateApproachPad,ShipStateByte(a6)
        clr.l   NearestObjectDistance(a6)
        bra     DrawShipStatusIcons
.bay:   move.b  #StateApproach,ShipStateByte(a6)
        bra     DrawShipStatusIcons

; States 16 and 20: the ship is drawn to the port (to a bay's mouth in 20) and turned with it
; for the approach's time, then the docking sequence (24).
DockingApproachStep:
        clr.l   ThrottleSetting(a6)
        clr.b   TargetSlot(a6)
        move.b  #ApproachAiState,aiState(a0)
        movea.l ReferenceObject(a6),a1
        cmp.b   #PermissionAsked,PortPermission(a1)
        bne     .turn
        bset    #StateSoundBit,PanelFlags(a6)
        bne     .turn
        Sample  0,1
.turn:  moveq   #-1,d7
        jsr     svcTurnTermsToFaceObject(a5)
        jsr     svcRelativePosition64(a5)       ; the port from the ship
        cmp.b   #StateApproach,ShipStateByte(a6)
        bne     .velocity
        add.l   #BayMouth,d2
.velocity:
        asr.l   #6,d0
        asr.l   #6,d1
        asr.l   #6,d2
        movem.l d0-d2,objectVelocity(a0)
        moveq   #1,d5
        move.l  frameGameTicks(a6),d6
        move.l  d6,d7
        jsr     svcApplyObjectRotations(a5)
        bsr     ShipStateCommon
        clr.l   objectVelocity(a0)
        clr.l   objectVelocity+4(a0)
        clr.l   objectVelocity+8(a0)
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)      ; for its response alone
        move.l  frameGameTicks(a6),d0
        sub.l   d0,StateTimer(a6)
        bpl     .done
        bclr    #StateSoundBit,PanelFlags(a6)
        move.b  #StateDockingFirst,ShipStateByte(a6)
        move.l  #DockingSequenceTime,StateTimer(a6)
        moveq   #4,d1                   ; the port's state cleared
        move.b  playerSlot(a6),d0
        movea.l ReferenceObject(a6),a1
        CallModule 7
        clr.b   ViewDirection(a6)
        bra     DrawShipStatusIcons
.done:  rts

; Climbing away from a berth: out of the port's area, free flight and the berth given back;
; on a pad port's docking part, the throttle off and rising (72).
UndockingContactStep:
        bsr     PortFlightStep
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        btst    #BerthAreaBit,d0
        bne     .inArea
        clr.b   ShipStateByte(a6)
        bsr     DrawShipStatusIcons
        bra     ReleasePortBerth
.inArea:
        btst    #DockingPartBit,d0
        beq     .done
        movea.l ReferenceObject(a6),a1
        btst    #PortPadBit,objectFlags(a1)
        beq     .done
        clr.l   ThrottleSetting(a6)
        move.b  #StateRising,ShipStateByte(a6)
        bra     DrawShipStatusIcons
.done:  rts

; The state's sound (sample 5 on channel 2), once until PanelFlags bit 5 is cleared.
PlayStateSoundOnce:
        bset    #StateSoundBit,PanelFlags(a6)
        bne     .done
        Sample  StateSample,2
.done:  rts

; A state handler: while StateTimer is negative the state's sound once, else the guard off.
StateTimerSoundStep:
        tst.l   StateTimer(a6)
        bmi     PlayStateSoundOnce
        bclr    #StateSoundBit,PanelFlags(a6)
        rts

; A state handler: the state's sound once.
StateSoundStep:
        bset    #StateSoundBit,PanelFlags(a6)
        bne     .done
        Sample  StateSample,2
.done:  rts

; The berth at ReferenceObject given back, unless there is none to give.
ReleasePortBerth:
        tst.b   NoBerthToRelease(a6)
        bne     .done
        moveq   #2,d1
        move.b  playerSlot(a6),d0
        movea.l ReferenceObject(a6),a1
        CallModule 7
.done:  rts

; a1 = the port. The warning starts (its message at once) unless one runs.
StartPortWarning:
        tst.b   ShipSecondsCounter(a6)
        bne     .done
        move.b  #WarningSeconds,ShipSecondsCounter(a6)
        move.l  a1,ReferenceObject(a6)
        move.b  ownSlot(a1),ReferenceSlot(a6)
        move.w  #txtPortWrongBerth,d0
        movea.l a1,a0
        move.l  NameSeed(a1),d3
        moveq   #PortMessageKind,d7
        CallModule 12
        bra     ShipControlSeconds
.done:  rts

; Slot 10 (d0 the seconds, not used): one step of the warning, paused in the autopilot. At 0
; the last warning; at -8 the port reports the offence. The counter runs on past -8.
ShipControlSeconds:
        tst.b   ShipSecondsCounter(a6)
        beq     .done
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        beq     .done
        move.b  ShipSecondsCounter(a6),d0
        subq.b  #1,d0
        move.b  d0,ShipSecondsCounter(a6)
        tst.b   d0
        bgt     .done
        bmi     .late
        subq.b  #1,ShipSecondsCounter(a6)
        move.w  #txtPortLastWarning,d0
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),d3
        moveq   #PortMessageKind,d7
        CallModule 12
        bra     ShipControlSeconds
.late:  cmp.b   #OffenceCountdown,d0
        bne     .done
        moveq   #0,d0                   ; the offence of staying on the berth
        movea.l ReferenceObject(a6),a1
        CallModule 15
.done:  rts
