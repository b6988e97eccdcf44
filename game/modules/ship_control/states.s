; The ship's state machine: slot 5 (the ship's update) and slot 3 (the frame) each run the
; handler that ShipStateByte names in ShipStateHandlerTable; the bookkeeping of every update;
; the whole-second tick of slot 6.

ActionCooldown          equ     188     ; word: game ticks before the weapon fires again
AutopilotTarget         equ     212     ; the slot the autopilot flies to
AiArrived               equ     116     ; the NPC module's AI state once it touched its port
GearUpLastState         equ     108     ; AI states up to it fly with the gear raised
SpeedWarning            equ     100000  ; ShipSpeed at which a lowered undercarriage is warned of
AutopilotNearParent     equ     23      ; steerDirectionShift at most this: back near the parent

; Slot 5: a0 = the ship, d2/d3 = gameClock (low, high), a4 = the object table. The time since
; the last update, the bookkeeping, then the state's slot-5 handler (a0, d2/d3 the elapsed
; time, a4). a4 is kept for the object pass whatever the handler does.
ShipControlSlot5:
        move.l  creationTime(a0),d0
        move.l  creationTime+4(a0),d1
        move.l  d2,creationTime(a0)
        move.l  d3,creationTime+4(a0)
        sub.l   d0,d2
        subx.l  d1,d3
        move.l  d2,ShipElapsedTime(a6)
        move.l  d3,ShipElapsedTime+4(a6)
        clr.w   updatePeriod(a0)        ; and updateCountdown: an update every frame
        bsr     ShipUpdateBookkeeping
        move.l  a4,-(a7)
        moveq   #0,d6                   ; the entry's slot-5 word
        bsr.s   DispatchShipState
        movea.l (a7)+,a4
        rts

; Slot 3: the state's slot-3 handler, which loads what it needs.
ShipControlTick:
        moveq   #2,d6                   ; the entry's slot-3 word

; d6 = 0 (slot 5) or 2 (slot 3). A state outside the 29 would read words past the table:
; the program stops there instead.
DispatchShipState:
        moveq   #0,d7
        move.b  ShipStateByte(a6),d7
        cmp.b   #LastShipState,d7
        bhi     ShipStateOutOfRange
        moveq   #3,d0
        and.b   d7,d0
        bne     ShipStateOutOfRange
        add.w   d6,d7
        move.w  ShipStateHandlerTable(pc,d7.w),d0
        jmp     ShipStateHandlerTable(pc,d0.w)

; The handlers of each state: its slot-5 handler, then its slot-3 handler (docs/ship.md).
StateHandlers macro
        dc.w    \1-ShipStateHandlerTable,\2-ShipStateHandlerTable
        endm
ShipStateHandlerTable:
        StateHandlers PilotedFlightStep,FlightKeysAndView        ; 0 free flight
        StateHandlers UnpilotedFlightStep,FlightKeysAndView      ; 4 autopilot
        StateHandlers NoShipStep,JumpEffectStep                  ; 8 jump
        StateHandlers DockingContactStep,FlightKeysAndView       ; 12 cleared at a port
        StateHandlers DockingApproachStep,FlightKeysAndView      ; 16 approach to a pad
        StateHandlers DockingApproachStep,FlightKeysAndView      ; 20 approach to a bay
        StateHandlers StateSoundStep,ExternalViewStep            ; 24 docking sequence
        StateHandlers StateSoundStep,DockingNearView             ; 28
        StateHandlers StateSoundStep,DockingTurnView             ; 32
        StateHandlers StateSoundStep,DockingDoorsView            ; 36
        StateHandlers StateSoundStep,DockingBayView              ; 40
        StateHandlers StateSoundStep,DockingInnerDoorsView       ; 44
        StateHandlers StateSoundStep,DockingBerthView            ; 48
        StateHandlers StateTimerSoundStep,LaunchBerthView        ; 52 launch sequence
        StateHandlers StateTimerSoundStep,LaunchInnerDoorsView   ; 56
        StateHandlers StateTimerSoundStep,LaunchBayView          ; 60
        StateHandlers StateTimerSoundStep,LaunchDoorsView        ; 64
        StateHandlers StateTimerSoundStep,CompleteLaunch         ; 68
        StateHandlers SurfaceHoverStep,FlightKeysAndView         ; 72 rising
        StateHandlers UndockingContactStep,FlightKeysAndView     ; 76 climbing away
        StateHandlers StateSoundStep,CompleteDocking             ; 80 docking completes
        StateHandlers ParkedOnBodyStep,EnterShipState96          ; 84 docked after the sequence
        StateHandlers NoShipStep,ShipLossStep                    ; 88 ship lost
        StateHandlers ParkedOnBodyStep,EnterShipState96          ; 92 set down
        StateHandlers ParkedOnBodyStep,FlightKeysAndView         ; 96 docked
        StateHandlers ParkedNearBodyStep,EnterShipState104       ; 100 touching
        StateHandlers ParkedNearBodyStep,FlightKeysAndView       ; 104 resting
        StateHandlers ParkedOnBodyStep,WaitForPortWordA          ; 108 out of a bay
        StateHandlers ParkedOnBodyStep,WaitForPortWordB          ; 112 off a pad
ShipStateHandlerTableEnd:

; The slot-5 handler of the states in which the ship holds still by itself.
NoShipStep:
        rts

        GameStop ShipStateOutOfRange,"a ship state outside the 29"

; a0 = the ship. The weapon's cooldown runs down; in the autopilot the undercarriage follows
; the AI; the undercarriage's position moves by half the frame's game ticks, up while
; PanelFlags bit 1 is clear (the speed warned of, once, when it is lowered at speed).
; Changes d0, d1.
ShipUpdateBookkeeping:
        move.l  frameGameTicks(a6),d1
        CoolWeapon
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        bne     .gear
        bclr    #SpeedWarnedBit,ShipAlertBits(a6)
        move.b  PanelFlags(a6),d0
        cmp.b   #GearUpLastState,aiState(a0)
        bhi     .lower
        bset    #GearRaiseBit,PanelFlags(a6)
        bra     .follow
.lower: bclr    #GearRaiseBit,PanelFlags(a6)
.follow:
        move.b  PanelFlags(a6),d1
        eor.b   d1,d0
        btst    #GearRaiseBit,d0
        beq     .gear
        bsr     DrawShipStatusIcons
.gear:  moveq   #0,d0
        move.w  ShipAnimPosition(a0),d0
        move.l  frameGameTicks(a6),d1
        lsr.l   #1,d1
        btst    #GearRaiseBit,PanelFlags(a6)
        beq     .lowering
        sub.l   d1,d0
        bpl     .store
        moveq   #0,d0
        bra     .store
.lowering:
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        beq     .add
        cmp.l   #SpeedWarning,ShipSpeed(a6)
        blt     .add
        bset    #SpeedWarnedBit,ShipAlertBits(a6)
        bne     .add
        movem.l d0-d1/a0,-(a7)
        move.w  #txtGearDownAtSpeed,d0
        bsr     ShowShipMessage
        movem.l (a7)+,d0-d1/a0
.add:   add.l   d1,d0
        cmp.l   #$ffff,d0
        bls     .store
        move.l  #$ffff,d0
.store: move.w  d0,ShipAnimPosition(a0)
        rts

; Slot 6: a0 = the ship, d1 = the whole seconds elapsed. The hit countdown and the hull's
; heat run down, the service wear is charged; then the ship's systems tick, or in the
; autopilot the NPC module's AI flies the ship and its arrival ends the state.
CountDownShipTimers:
        move.w  HitCountdown(a6),d0
        sub.w   d1,d0
        bcc     .hit
        moveq   #0,d0
.hit:   move.w  d0,HitCountdown(a6)
        move.w  HullHeat(a6),d0
        beq     .wear
        move.w  d1,d2
        lsl.w   #7,d2                   ; 128 a second
        sub.w   d2,d0
        bcc     .heat
        moveq   #0,d0
.heat:  move.w  d0,HullHeat(a6)
.wear:  jsr     svcAgeShipSystems(a5)
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        beq     .autopilot
        jmp     svcStepShipSystems(a5)
.autopilot:
        CallModuleSlot 11,SlotObjectTick        ; UpdateNpcShipFrame flies the ship
        movea.l playerObject(a6),a0
        cmp.b   #AiArrived,aiState(a0)
        bne     .flying
        ; At the port it flew to (a1), which it asked for docking.
        move.l  a1,ReferenceObject(a6)
        move.b  ownSlot(a1),ReferenceSlot(a6)
        btst    #PortSetDownBit,objectFlags(a1)
        beq     .approach
        move.b  #StateSetDown,ShipStateByte(a6)
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
        bra     DrawShipStatusIcons
.approach:
        bclr    #NameLabelsBit,PanelFlags(a6)
        bra     EnterApproach
.flying:
        btst    #ArrivalChildBit,objectFlags(a1)
        bne     .done
        move.b  aiTargetSlot(a0),d0
        cmp.b   parentSlot(a0),d0
        bne     .done
        cmp.w   #AutopilotNearParent,steerDirectionShift(a0)
        bgt     .done
        clr.b   ShipStateByte(a6)
        move.w  #txtAutopilotArrived,d0
        bsr     ShowShipMessage
        clr.l   ThrottleSetting(a6)
        bra     DrawShipStatusIcons
.done:  rts
