; Slot-3 handlers of the resting and timed states: entering the docked and resting states,
; keys and view, the jump's effect and the first outside view of docking; and the state
; timer they share.

RestingMessage          equ     14
DockedMessage           equ     5
JumpEffectModel         equ     mdlJumpTunnel
JumpRearColour          equ     $e00    ; the jump's background, seen from behind: red
JumpFrontColour         equ     $00e    ; and ahead: blue
ExternalViewTime        equ     $18000
PortDepth               equ     $30000

; d0.b = the next state (d1 = its timer at CountDownStateTimerFor, else $1ffff). StateTimer
; loses the frame's game ticks; once it is negative the state changes and d5 = 0, else d5 =
; the ticks left. Without the view it returns to its caller's caller: the handler draws
; nothing, but its state still changes.
CountDownStateTimer:
        move.l  #DockingSequenceTime,d1
CountDownStateTimerFor:
        move.l  StateTimer(a6),d5
        sub.l   frameGameTicks(a6),d5
        move.l  d5,StateTimer(a6)
        bpl     .left
        move.b  d0,ShipStateByte(a6)
        move.l  d1,StateTimer(a6)
        moveq   #0,d5
.left:  tst.b   ShipFrameHook(a6)
        bmi     .view
        addq.l  #4,a7
.view:  rts

; One frame: resting (104), with message 14 heard by the modules.
EnterShipState104:
        moveq   #RestingMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        move.b  #StateResting,ShipStateByte(a6)
        st      NoBerthToRelease(a6)
        move.b  #1,RestingEntryFlag(a6)
        bsr     RefreshEquipmentPanel
        bra     HoldShipAndView

; One frame: docked (96), with message 5 heard, and the port's state for the ship cleared.
EnterShipState96:
        moveq   #DockedMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        move.b  #StateDocked,ShipStateByte(a6)
        clr.b   RestingEntryFlag(a6)
        moveq   #4,d1
        move.b  playerSlot(a6),d0
        movea.l ReferenceObject(a6),a1
        CallModule 7

; The ship held still, its AI at rest, the keys, and the view (the outside camera above the
; horizon).
HoldShipAndView:
        movea.l playerObject(a6),a0
        bsr     StopShipMotion
        bclr    #ManualThrustBit,PanelFlags(a6)
        bsr     DrawShipStatusIcons
        movea.l playerObject(a6),a0
        move.b  #DockedAiState,aiState(a0)
        bsr     HandleFlightKeys
        tst.b   ShipFrameHook(a6)
        bpl     NoView
        tst.w   ExternalViewPitch(a6)
        bpl     .pitch
        clr.w   ExternalViewPitch(a6)
.pitch: bra     UpdateCockpitView

; Keys and the view.
FlightKeysAndView:
        bsr     HandleFlightKeys
        tst.b   ShipFrameHook(a6)
        bmi     UpdateCockpitView
NoView: clr.b   HiddenObjectSlot(a6)
        rts

; The jump: StateTimer runs down by the frame's game ticks over 65,536 until it is spent
; (the arrival). The jump's model is drawn in place of the scene, straight ahead, coming
; nearer on blue; or, in the rear view, going away on red.
JumpEffectStep:
        move.l  frameGameTicks(a6),d0
        clr.w   d0
        swap    d0
        move.l  StateTimer(a6),d5
        sub.l   d0,d5
        bcs     CompleteJumpArrival
        move.l  d5,StateTimer(a6)
        tst.b   ShipFrameHook(a6)
        bpl     .done
        cmp.b   #1,ViewDirection(a6)
        bne     .ahead
        move.w  #JumpRearColour,d0
        jsr     svcSetPaletteColour14(a5)
        move.l  jumpDurationFactor(a6),d0
        sub.l   d5,d0
        move.l  d0,d5
        moveq   #-1,d4
        bra     .draw
.ahead: tst.b   ViewDirection(a6)
        beq     .blue
        clr.b   ViewDirection(a6)
        move.l  d5,-(a7)
        bsr     DrawShipStatusIcons
        move.l  (a7)+,d5
.blue:  move.w  #JumpFrontColour,d0
        jsr     svcSetPaletteColour14(a5)
        moveq   #0,d4
.draw:  movem.l a3-a6,-(a7)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a0
        move.w  #ObjectRecordSize/2-1,d0
.clear: clr.w   (a0)+
        dbf     d0,.clear
        movea.l a7,a0
        move.w  d4,ShipAnimPosition(a0)
        move.w  #JumpEffectModel,modelNumber(a0)
        bsr     ResetOrientationMatrix
        move.w  #-1,vertexEntryCount(a0)
        move.l  d5,worldPositionCache+8(a0)     ; the view position (0, 0, d5)
        movea.l a0,a6
        jsr     svcRenderModelAtViewPosition(a5)
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,a3-a6
.done:  rts

; The docking sequence's first step (24): the port's model ahead, coming in.
ExternalViewStep:
        moveq   #StateDockingFirst+4,d0
        move.l  #ExternalViewTime,d1
        bsr     CountDownStateTimerFor
        move.l  #PortDepth,d4
        lsr.l   #1,d5
ExternalViewTurned:
        move.w  #$8000,d1               ; half a turn
ExternalViewOfPort:
        move.w  #mdlPortOutside,d6
        bra     RenderExternalView
