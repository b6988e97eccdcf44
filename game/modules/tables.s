; The modules' content, after the last instruction.

        include "modules/ship_control/tables.s"
        include "modules/ship_control/bitmaps.s"
        include "modules/name_generator/tables.s"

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
spBerth                 equ     32      ; 3 longs: berth 0's offset in the port's axes
spSeed                  equ     44      ; long: the object's +118, a body's surface seed
spSize                  equ     48

; PlaceObject slot,status,model,parent,inParentFrame,flags,controller; then the position's
; six longs, the berth's three and the seed. A body's seed is what the place's generator
; would have drawn for it: the body primitive roughens its coastlines by it, so each body
; keeps its own shores. The ports carry none: their names are fixed.
PlaceObject macro
        dc.b    \1,\2
        dc.w    \3
        dc.b    \4,\5,\6,\7
        endm

PortModule              equ     7
PortStatus              equ     $4d     ; updated, collides, drawn: a port is no body
StationOrbit            equ     -90000000       ; the station's z from the giant's centre
GroundPortHeight        equ     23552<<9        ; on the rocky planet's surface: its radiusA 23,552 at scale 17

StartPlace:
        PlaceObject 111,StatusBodyObject,mdlGasGiant,0,0,0,BodyModule
        dc.l    0,0,0, 0,0,0
        dc.l    0,0,0
        dc.l    $6B1F43D9
        PlaceObject 110,PortStatus,mdlOrbitalStation,111,0,1<<PortPermitBit,PortModule
        dc.l    0,0,StationOrbit, 0,0,-1
        dc.l    StationBerthX,StationBerthY,StationBerthZ
        dc.l    0
        PlaceObject 112,StatusBodyObject,mdlGreyMoon,111,255,0,BodyModule
        dc.l    75000000,0,30000000, 0,0,0      ; beyond the ring
        dc.l    0,0,0
        dc.l    $2E97C05B
        PlaceObject 96,StatusBodyObject,mdlRockyPlanet,0,0,0,BodyModule
        dc.l    0,0,0, 16,0,0           ; 2^36 along x
        dc.l    0,0,0
        dc.l    $A4D3168E
        PlaceObject 95,PortStatus,mdlGroundPort,96,255,1<<PortPermitBit|1<<PortSetDownBit,PortModule
        dc.l    0,GroundPortHeight,0, 0,0,0
        dc.l    GroundPortBerth1X,GroundPortBerth1Y,GroundPortBerth1Z
        dc.l    0
        dc.b    0
        even

StationBerthX           equ     0       ; berth 0: the lit pad on the deck's +z side, facing out
StationBerthY           equ     2600
StationBerthZ           equ     6000
        include "modules/panel_console/tables.s"
        include "modules/options_menu/tables.s"
        include "modules/menu/tables.s"
        include "modules/composite_picture/tables.s"
