; The modules' content, after the last instruction.

        include "modules/ship_control/tables.s"
        include "modules/ship_control/bitmaps.s"
        include "modules/name_generator/tables.s"
        include "modules/npc_ship/tables.s"

; The fixed start place of module 16's least form (modules/interim.s): a gas giant with an
; orbital station and a moon, and far off a rocky planet with a ground port. One record an
; object, ended by slot 0. The station orbits outside the giant's turning axes: in them, 90
; million units out, a turn's 16-bit terms would move it and what lies beside it (a ship
; in its berth, always out of them there) by some 2,700 units against each other.
spSlot                  equ     0       ; byte
spStatus                equ     1       ; byte
spModel                 equ     2       ; word
spParent                equ     4       ; byte
spInParentFrame         equ     5       ; byte
spFlags                 equ     6       ; byte: objectFlags bits added to the model's
spController            equ     7       ; byte
spPosition              equ     8       ; 6 longs: relativePosition, low longs then high
spSeed                  equ     32      ; long: the object's +118, a body's surface seed
spSize                  equ     36

; PlaceObject slot,status,model,parent,inParentFrame,flags,controller; then the position's
; six longs and the seed. A body's seed is what the place's generator
; would have drawn for it: the body primitive roughens its coastlines by it, so each body
; keeps its own shores. The ports carry none: their names are fixed.
PlaceObject macro
        dc.b    \1,\2
        dc.w    \3
        dc.b    \4,\5,\6,\7
        endm

PortStatus              equ     $4d     ; updated (its doors), collides, drawn: a port is no body
StationOrbit            equ     -90000000       ; the station's z from the giant's centre
GroundPortHeight        equ     23552<<9        ; on the rocky planet's surface: its radiusA 23,552 at scale 17

StartPlace:
        PlaceObject 111,StatusBodyObject,mdlGasGiant,0,0,0,BodyModule
        dc.l    0,0,0, 0,0,0
        dc.l    $6B1F43D9
        PlaceObject 110,PortStatus,mdlOrbitalStation,111,0,1<<PortPermitBit,BodyModule
        dc.l    0,0,StationOrbit, 0,0,-1
        dc.l    0
        PlaceObject 112,StatusBodyObject,mdlGreyMoon,111,255,0,BodyModule
        dc.l    75000000,0,30000000, 0,0,0      ; beyond the ring
        dc.l    $2E97C05B
        PlaceObject 96,StatusBodyObject,mdlRockyPlanet,0,0,0,BodyModule
        dc.l    0,0,0, 16,0,0           ; 2^36 along x
        dc.l    $A4D3168E
        PlaceObject 95,PortStatus,mdlGroundPort,96,255,1<<PortPermitBit|1<<NotOrbitingBit|1<<PortSetDownBit,BodyModule
        dc.l    0,GroundPortHeight,0, 0,0,0
        dc.l    0
        dc.b    0
        even

        include "modules/panel_console/tables.s"
        include "modules/options_menu/tables.s"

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
