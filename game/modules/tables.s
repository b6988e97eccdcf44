; The modules' content, after the last instruction.

        include "modules/ship_control/tables.s"
        include "modules/ship_control/bitmaps.s"
        include "modules/body_generator/tables.s"
        include "modules/area_record/tables.s"
        include "modules/name_generator/tables.s"
        include "modules/panel_console/tables.s"
        include "modules/options_menu/tables.s"
        include "modules/menu/tables.s"
        include "modules/title_sequence/tables.s"
        include "modules/port_services/tables.s"

; The start places of module 2's least form (modules/interim.s), by the start kind 0 to 5:
; each a place id and the place's name. Every start is at Kestrane, the home system, whose
; list gives the three starts their ports and moon (game/data/bodies/lists.bodies).
StartPlaceKinds         equ     6
StartPlaces:
        rept    StartPlaceKinds
        dc.l    BodyListIdKestrane,KestraneName
        endr
KestraneName:
        dc.b    "Kestrane",0
        even

