; The docking and launch sequences: the port drawn from outside in place of the cockpit view,
; a model or two of it whose depth, turn and animation follow the state timer; the ends of
; both sequences and the waits for the port's doors after a launch.

BerthDepth              equ     190048  ; where the berth lies beyond the bay
BerthDockingTime        equ     95536   ; the berth's approach: 2 x 95,536 = the berth's depth
ExitDepth               equ     -$30000 ; the port left behind the camera
LaunchThrottle          equ     2909
LaunchDistance          equ     $10000  ; along the parent's z
DoorsShut               equ     $ffff
PortRelaxed             equ     $ff     ; the port's permission state after a launch
ViewFillBit             equ     0       ; of viewFlags: the view area filled before the scene
NameColour              equ     658     ; the extended colour of the target markers
PortPadFlag             equ     123     ; of the view's record: 0 for a pad port, $ff for a bay

; d1.w = the second turn, d4.l = the depth (view z), d5.w = the model's parameter (+116),
; d6.w = the model. The model of the port ReferenceObject names, drawn from a cleared copy
; of its record on the stack: its seed, its pad flag (+123 $ff for a bay, 0 for a pad), its
; bay digit or, for the port's outside, its name. Keeps a3 to a6; the view fill is off for
; the frame. (ExternalViewTurned and ExternalViewOfPort in resting.s set d1 and d6.)
RenderExternalView:
        moveq   #0,d0
        moveq   #0,d2
        moveq   #0,d3
        movem.l a3-a6,-(a7)
        bclr    #ViewFillBit,viewFlags(a6)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a1
        move.w  #ObjectRecordSize/2-1,d7        ; cleared: a model may read any word
.clear: clr.w   (a1)+
        dbf     d7,.clear
        movea.l a7,a1
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),NameSeed(a1)
        btst    #PortPadBit,objectFlags(a0)
        seq     PortPadFlag(a1)
        move.w  d6,modelNumber(a1)
        move.w  d5,ShipAnimPosition(a1)
        move.l  d4,worldPositionCache+8(a1)     ; the view position (0, 0, d4)
        jsr     svcAnglesToMatrixA(a5)
        move.b  DockingBay(a6),d0
        add.b   #'1',d0
        move.b  d0,objectName(a1)
        cmp.w   #mdlPortOutside,d6
        bne     .draw
        moveq   #4,d0                   ; the port's whole name, 20 bytes
.name:  move.l  objectName(a0),objectName(a1)
        addq.l  #4,a0
        addq.l  #4,a1
        dbf     d0,.name
        movea.l a7,a1
.draw:  movea.l a1,a6
        jsr     svcRenderModelAtViewPosition(a5)
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,a3-a6
        tst.b   TargetSlot(a6)
        beq     .done
        move.w  #NameColour,d0
        jsr     svcAllocExtPaletteSlotForColour(a5)
        move.w  d0,BracketColour(a6)
.done:  rts

; The docking sequence after its first step (ExternalViewStep, 24).
; 28: the port's outside comes up to the camera, its doors shut.
DockingNearView:
        moveq   #StateDockingFirst+8,d0
        bsr     CountDownStateTimer
        move.l  d5,d4
        add.l   d4,d4
        moveq   #0,d5
        bra     ExternalViewTurned

; 32: the port turns half a turn back to face the ship straight.
DockingTurnView:
        moveq   #StateDockingFirst+12,d0
        bsr     CountDownStateTimer
        lsr.l   #2,d5
        move.w  d5,d1
        moveq   #0,d4
        bra     ExternalViewOfPort

; 36: the doors open.
DockingDoorsView:
        moveq   #StateDockingFirst+16,d0
        bsr     CountDownStateTimer
        lsr.l   #1,d5
        not.w   d5
PortAheadView:
        moveq   #0,d4
        moveq   #0,d1
        bra     ExternalViewOfPort

; 40: inside the bay, the doors behind shut.
DockingBayView:
        moveq   #StateDockingFirst+20,d0
BayShutView:
        bsr     CountDownStateTimer
        move.l  #DoorsShut,d5
        moveq   #0,d4
        moveq   #0,d1
        move.w  #mdlPortBay,d6
        bra     RenderExternalView

; 44: the bay's inner doors open on the berth beyond.
DockingInnerDoorsView:
        moveq   #StateDockingFirst+24,d0
        move.l  #BerthDockingTime,d1
        bsr     CountDownStateTimerFor
        lsr.l   #1,d5
BayAndBerthView:
        moveq   #0,d4
        moveq   #0,d1
        move.w  #mdlPortBay,d6
        bsr     RenderExternalView
        moveq   #0,d1
        move.l  #BerthDepth,d4
        moveq   #0,d5                   ; the berth at rest
        move.w  #mdlPortBerth,d6
        bra     RenderExternalView

; 48: the berth comes up to the camera; then the docking completes (80).
DockingBerthView:
        moveq   #StateDockingDone,d0
        bsr     CountDownStateTimer
        add.l   d5,d5
        move.l  d5,d4
BerthView:
        moveq   #0,d1
        move.w  #mdlPortBerth,d6
        bra     RenderExternalView

; The launch sequence, the docking's in reverse. 52: the berth goes away from the camera.
LaunchBerthView:
        moveq   #StateLaunchFirst+4,d0
        bsr     CountDownStateTimer
        add.l   d5,d5
        move.l  #BerthDepth,d4
        sub.l   d5,d4
        bra     BerthView

; 56: the inner doors shut behind.
LaunchInnerDoorsView:
        moveq   #StateLaunchFirst+8,d0
        bsr     CountDownStateTimer
        lsr.l   #1,d5
        not.w   d5
        bra     BayAndBerthView

; 60: the bay, its outer doors shut.
LaunchBayView:
        moveq   #StateLaunchFirst+12,d0
        bra     BayShutView

; 64: the outer doors open, the port's outside seen from its bay.
LaunchDoorsView:
        moveq   #StateLaunchLast,d0
        move.l  #ExternalViewTime,d1
        bsr     CountDownStateTimerFor
        lsr.l   #1,d5
        bra     PortAheadView

; 68: the port falls behind; 65,536 ticks after the timer ran out the ship is put outside
; it: in front of a bay (108, along the port's z, straight and at a little throttle) or on
; a pad (112, where the port lies). A ship whose parent is the port lies 65,536 along the
; port's z; a ship beside the port (the same parent) lies as far before it in the axes the
; port is held in. The port's doors shut, its permission relaxed.
CompleteLaunch:
        move.l  StateTimer(a6),d5
        sub.l   frameGameTicks(a6),d5
        move.l  d5,StateTimer(a6)
        cmp.l   #-$10000,d5
        bgt     DrawPortExitView
        Sample  0,1
        Sample  5,2
        movea.l playerObject(a6),a0
        movea.l ReferenceObject(a6),a2
        clr.b   aiState(a0)
        btst    #PortPadBit,objectFlags(a2)
        bne     .pad
        move.b  #StateLaunched,ShipStateByte(a6)
        move.l  gameClock(a6),creationTime(a0)
        move.l  gameClockDay(a6),creationTime+4(a0)
        move.b  parentSlot(a0),d0
        cmp.b   ownSlot(a2),d0
        bne     .beside
        clr.l   relativePosition(a0)
        clr.l   relativePosition+4(a0)
        move.l  #LaunchDistance,relativePosition+8(a0)
        clr.l   relativePosition+12(a0)
        clr.l   relativePosition+16(a0)
        clr.l   relativePosition+20(a0)
        st      inParentFrame(a0)
        bra     .placed
        ; The port is the ship's sibling: the same place before its bay, in the axes the port
        ; is held in (its own parent's, or out of them), not at the parent's centre.
.beside:
        movem.l relativePosition(a2),d0-d5
        moveq   #0,d6
        add.l   #LaunchDistance,d2
        addx.l  d6,d5
        movem.l d0-d5,relativePosition(a0)
        move.b  inParentFrame(a2),inParentFrame(a0)
.placed:
        clr.b   worldPositionStamp(a0)
        bsr     StopShipMotion
        bsr     ResetOrientationMatrix
        move.l  #LaunchThrottle,ThrottleSetting(a6)
        bra     .both
.pad:   move.b  #StateLaunchedPad,ShipStateByte(a6)
        movem.l relativePosition(a2),d0-d5
        movem.l d0-d5,relativePosition(a0)
        moveq   #8,d0
.axes:  move.w  (a2)+,(a0)+
        dbf     d0,.axes
        movea.l playerObject(a6),a0
        jsr     svcOrthonormaliseMatrix(a5)
        movea.l playerObject(a6),a0
        bsr     StopShipMotion
        bsr     DrawShipStatusIcons
        movea.l playerObject(a6),a0
        movea.l ReferenceObject(a6),a2
        move.b  inParentFrame(a2),inParentFrame(a0)     ; where the port is, in its axes
.both:  jsr     svcGetMouseMotion(a5)
        move.w  d0,PointerMotionBase(a6)
        move.w  d1,PointerMotionBase+2(a6)
        movea.l ReferenceObject(a6),a2
        move.b  #PortRelaxed,PortPermission(a2)
        move.w  #DoorsShut,ShipAnimPosition(a2)
        move.l  StateTimer(a6),d5       ; at most -65,536: the port at ExitDepth, either way
        bsr     DrawPortExitView
        movea.l playerObject(a6),a0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
        bset    #ViewFillBit,viewFlags(a6)
        rts

; d5.l = the launch's timer: the port's outside at 2 x d5 behind its first place, no
; nearer than ExitDepth. Nothing while another module holds the view.
DrawPortExitView:
        tst.b   ShipFrameHook(a6)
        bpl     .none
        move.l  d5,d4
        add.l   d4,d4
        bpl     .depth
        moveq   #0,d4
.depth: sub.l   #PortDepth,d4
        moveq   #0,d1
        moveq   #0,d5
        bra     ExternalViewOfPort
.none:  rts

; 80, one frame: docked (84). The ship out of the collisions, its target gone, its AI at
; rest; the berth seen at the camera.
CompleteDocking:
        moveq   #DockedMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        movea.l playerObject(a6),a0
        moveq   #ShipStatusDocked,d0
        jsr     svcSetObjectSlotStatus(a5)
        clr.b   TargetSlot(a6)
        move.b  #StateDockedAfter,ShipStateByte(a6)
        bsr     DrawShipStatusIcons
        movea.l playerObject(a6),a0
        move.b  #DockedAiState,aiState(a0)
        bsr     HandleFlightKeysNoFire
        tst.b   ShipFrameHook(a6)
        bpl     .none
        moveq   #0,d1
        moveq   #0,d4
        moveq   #0,d5
        move.w  #mdlPortBerth,d6
        bra     RenderExternalView
.none:  rts

; 108 and 112 after a launch: the ship holds until the port's doors open (the high byte of
; its +116 comes to 0), then climbs away (76) or rises (72).
WaitForPortWordA:
        moveq   #StateClimbing,d0
        bra     WaitForPortWord
WaitForPortWordB:
        moveq   #StateRising,d0
WaitForPortWord:
        movea.l ReferenceObject(a6),a0
        tst.b   ShipAnimPosition(a0)
        bne     .shut
        move.b  d0,ShipStateByte(a6)
.shut:  bra     FlightKeysAndView
