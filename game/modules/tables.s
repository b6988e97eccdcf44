; The modules' content, after the last instruction.

        include "modules/ship_control/tables.s"
        include "modules/ship_control/bitmaps.s"
        include "modules/body_generator/tables.s"
        include "modules/area_record/tables.s"
        include "modules/name_generator/tables.s"
        include "modules/npc_ship/tables.s"
        include "modules/panel_console/tables.s"
        include "modules/options_menu/tables.s"
        include "modules/menu/tables.s"
        include "modules/composite_picture/tables.s"
        include "modules/title_sequence/tables.s"
        include "modules/place_map/tables.s"

; ======== The NPC module's least forms' content (modules/interim.s) =====================

; Module 7's berths by port model: the model, the berths' count, the first berth that ships
; other than the player's may take, then each berth's place in the port's axes in eighths
; of world units (3 words), berth 0 first; ended by model 0. The ground port's four are its
; pads, its PortSlotsFour places. The orbital station's berth 0 is its lit pad, the
; player's (part 1 of its hit data); its other seven lie over the same pad, where the NPC
; ships' flights reach them: a port without objectFlags bit 5 is left and approached along
; its z, which crosses the deck to every other pad, and a ship aims at its berth in units of
; 1,024 (so the places are whole units, over the pad's docking part, which ends at 3,008).
BerthUnit               equ     8
StationPadUp            equ     2600    ; the lit pad's berth, 2,600 over the deck's centre and
StationPadOut           equ     6000    ; 6,000 out along z
StationBerthUp          equ     3072    ; the NPC ships' berths: 3 x 1,024, over the docking part
StationBerthAside       equ     1024    ; within its 1,280 either side
StationBerthNear        equ     5120    ; within its 4,480 to 7,936 along z
StationBerthMid         equ     6144
StationBerthFar         equ     7168
Berth macro
        dc.w    (\1)/BerthUnit,(\2)/BerthUnit,(\3)/BerthUnit
        endm
InterimBerthTable:
        dc.w    mdlOrbitalStation,8,1
        Berth   0,StationPadUp,StationPadOut                    ; 0, the lit pad
        Berth   -StationBerthAside,StationBerthUp,StationBerthNear
        Berth   0,StationBerthUp,StationBerthNear
        Berth   StationBerthAside,StationBerthUp,StationBerthNear
        Berth   -StationBerthAside,StationBerthUp,StationBerthMid
        Berth   StationBerthAside,StationBerthUp,StationBerthMid
        Berth   -StationBerthAside,StationBerthUp,StationBerthFar
        Berth   StationBerthAside,StationBerthUp,StationBerthFar
        dc.w    mdlGroundPort,4,0
        Berth   GroundPortBerth1X,GroundPortBerth1Y,GroundPortBerth1Z
        Berth   GroundPortBerth2X,GroundPortBerth2Y,GroundPortBerth2Z
        Berth   GroundPortBerth3X,GroundPortBerth3Y,GroundPortBerth3Z
        Berth   GroundPortBerth4X,GroundPortBerth4Y,GroundPortBerth4Z
        dc.w    0
; A port of any other model: its berths at its centre, any ship taking any of them.
InterimCentreBerths:
        dc.w    0
        rept    InterimMostBerths
        Berth   0,0,0
        endr

; Module 7's ship types by the NPC module's kinds 0 to 12 (PickRegionalType): a word offset
; of each kind's list, then the lists, each its length and its models (NpcShipType checks
; that each takes its better drive). Every region alike until module 7 keeps its own.
InterimTypeKinds        equ     13
InterimShipTypes:
        dc.w    TypesTraders-InterimShipTypes           ; 0 no spawner asks for it
        dc.w    TypesTraders-InterimShipTypes           ; 1 traders
        dc.w    TypesLightRaiders-InterimShipTypes      ; 2 light pursuers
        dc.w    TypesTraders-InterimShipTypes           ; 3
        dc.w    TypesRaiders-InterimShipTypes           ; 4 medium pursuers
        dc.w    TypesTraders-InterimShipTypes           ; 5
        dc.w    TypesWanted-InterimShipTypes            ; 6 a lone bounty ship
        dc.w    TypesLightRaiders-InterimShipTypes      ; 7 a row of three
        dc.w    TypesPursuers-InterimShipTypes          ; 8 pursuers
        dc.w    TypesTraders-InterimShipTypes           ; 9
        dc.w    TypesPatrols-InterimShipTypes           ; 10 a port's or a base's ship
        dc.w    TypesParked-InterimShipTypes            ; 11 parked
        dc.w    TypesContracts-InterimShipTypes         ; 12 a contract's ship
TypesTraders:
        dc.w    10
        NpcShipType Wren
        NpcShipType Tern
        NpcShipType Dray
        NpcShipType Stingray
        NpcShipType Caravel
        NpcShipType Barge
        NpcShipType Auger
        NpcShipType Albatross
        NpcShipType Tanker
        NpcShipType Drover
TypesLightRaiders:
        dc.w    3
        NpcShipType Midge
        NpcShipType Hornet
        NpcShipType Corvid
TypesRaiders:
        dc.w    3
        NpcShipType Marten
        NpcShipType Corvid
        NpcShipType Reaver
TypesWanted:
        dc.w    4
        NpcShipType Marten
        NpcShipType Corvid
        NpcShipType Reaver
        NpcShipType Stingray
TypesPursuers:
        dc.w    3
        NpcShipType Hornet
        NpcShipType Corvid
        NpcShipType Marten
TypesPatrols:
        dc.w    3
        NpcShipType Lancet
        NpcShipType Pike
        NpcShipType Warden
TypesParked:
        dc.w    5
        NpcShipType Skiff
        NpcShipType Wren
        NpcShipType Petrel
        NpcShipType Tern
        NpcShipType Egret
TypesContracts:
        dc.w    4
        NpcShipType Stingray
        NpcShipType Corvid
        NpcShipType Albatross
        NpcShipType Caravel
