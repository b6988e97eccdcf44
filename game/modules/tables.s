; The modules' content, after the last instruction.

        include "modules/ship_control/tables.s"
        include "modules/ship_control/bitmaps.s"
        include "modules/body_generator/tables.s"
        include "modules/area_record/tables.s"
        include "modules/name_generator/tables.s"
        include "modules/panel_console/tables.s"
        include "modules/options_menu/tables.s"
        include "modules/menu/tables.s"
        include "modules/menu/shiptables.s"
        include "modules/composite_picture/tables.s"
        include "modules/title_sequence/tables.s"
        include "modules/place_map/tables.s"

; Module 7's least form: berth 0 of each port model the start place has, in eighths of world
; units in the port's axes (turned by its matrix): the orbital station's lit pad on the
; deck's +z side, facing out, and the ground port's berth 1, its PortSlotsFour entry 0. Ended
; by a zero model.
BerthUnit               equ     8
StationBerthX           equ     0
StationBerthY           equ     2600
StationBerthZ           equ     6000
PortBerthZero:
        dc.w    mdlOrbitalStation,StationBerthX/BerthUnit,StationBerthY/BerthUnit,StationBerthZ/BerthUnit
        dc.w    mdlGroundPort,GroundPortBerth1X/BerthUnit,GroundPortBerth1Y/BerthUnit,GroundPortBerth1Z/BerthUnit
        dc.w    0
