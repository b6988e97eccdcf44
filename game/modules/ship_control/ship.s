; Module 3, ShipControlModule: the player's ship. One state byte drives it (ShipStateByte,
; a multiple of 4 from 0 to 112); slots 5 and 3 run the state's two handlers from
; ShipStateHandlerTable. docs/ship.md has the states, the handler table and the decisions.

; The ship states.
StateFree               equ     0       ; free flight
StateAutopilot          equ     4       ; the NPC module's AI flies the ship
StateJump               equ     8
StateCleared            equ     12      ; at a port that cleared the ship
StateApproachPad        equ     16      ; docking approach to a pad port
StateApproach           equ     20      ; docking approach to a bay
StateDockingFirst       equ     24      ; the docking sequence: 24 to 48, then 80
StateLaunchFirst        equ     52      ; the launch sequence: 52 to 68
StateLaunchLast         equ     68
StateRising             equ     72      ; rising from a surface (lift)
StateClimbing           equ     76      ; climbing away, the berth still held
StateDockingDone        equ     80
StateDockedAfter        equ     84      ; docked after the sequence; the parked start
StateLost               equ     88
StateSetDown            equ     92      ; set down at a port without a sequence
StateDocked             equ     96
StateTouching           equ     100     ; touching an object that is no port
StateResting            equ     104
StateLaunched           equ     108     ; out of a bay port
StateLaunchedPad        equ     112     ; off a pad port
LastShipState           equ     112

; PanelFlags bits.
ManualThrustBit         equ     0
GearRaiseBit            equ     1       ; shipAnimPosition moves down to 0 (up to $ffff when clear)
NameLabelsBit           equ     2
EquipmentPanelBit       equ     3
ReadoutABit             equ     4
StateSoundBit           equ     5       ; the state's sound has been played
ReadoutBBit             equ     6
ReverseGuardBit         equ     7       ; the throttle came down to 0 by the key: it stays there

; ShipAlertBits bits.
SpeedWarnedBit          equ     1
UnitNearBit             equ     4
FarFromAllBit           equ     6

; The contact bits of the proximity test (ProximityBits).
BodyInRangeBit          equ     0
BerthAreaBit            equ     5
DockingPartBit          equ     6
CrashBit                equ     7

; A port's objectFlags bits.
PortPermitBit           equ     4       ; the port grants permissions (module 7 code 7 asks)
PortPadBit              equ     5       ; a pad: the ship is set on it and launched from it
PortSetDownBit          equ     6       ; no docking sequence: the ship is set down

; Fields of the ship's record that only this module names, and of a port's record.
ShipAnimPosition        equ     116     ; a model word: $ffff gear down, 0 raised
NameSeed                equ     118     ; long: names are made from it
EquipmentBytes          equ     172     ; a byte a mount, 0 to 7: its device's kind in bits 0-2

ShipStatus              equ     $4f
ShipStatusDocked        equ     $4b     ; the ship's status without bit 2 (no collisions)
ShipModule              equ     3
ShipModuleOffset        equ     8*ShipModule
ShipFrameHook           equ     ModuleTable+ShipModuleOffset+FlagFrameHook     ; a6+42
ShipOverlayHook         equ     ModuleTable+ShipModuleOffset+FlagOverlayHook   ; a6+43
NoStateTimer            equ     -1
DockedAiState           equ     132     ; the AI state of a ship held by this module
SeedStep                equ     18957   ; registration seeds are multiples of it

; Slot 7 of module \1, its header in a3 (every other register as the slot takes them).
CallModule macro
        movea.l ModuleTable+8*\1(a6),a3
        jsr     SlotService(a3)
        endm

; Slot \2 (its offset, SlotActivate ...) of module \1, its header in a3.
CallModuleSlot macro
        movea.l ModuleTable+8*\1(a6),a3
        jsr     \2(a3)
        endm

        include "modules/ship_control/frame.s"
        include "modules/ship_control/states.s"
        include "modules/ship_control/nearbody.s"
        include "modules/ship_control/proximity.s"
        include "modules/ship_control/traffic.s"
        include "modules/ship_control/docking.s"
        include "modules/ship_control/controls.s"
        include "modules/ship_control/motion.s"
        include "modules/ship_control/cockpit.s"
        include "modules/ship_control/keys.s"
        include "modules/ship_control/resting.s"
        include "modules/ship_control/launch.s"
        include "modules/ship_control/views.s"
        include "modules/ship_control/events.s"
        include "modules/ship_control/savecheck.s"
        include "modules/ship_control/overlay.s"
        include "modules/ship_control/indicators.s"
        include "modules/ship_control/sight.s"
        include "modules/ship_control/panel.s"
