; The 18 program modules, each in its own folder (header, code, texts, bitmaps).
; Each module's header stands just before its code: a slot is a bra.w, whose reach is
; 32 KB, so a header must not stand farther than that from its routines. The headers of
; modules whose slots are least forms (modules/interim.s) stand just before it.

; The records that several modules read (equates only).
        include "modules/body_generator/records.s"
        include "modules/area_record/records.s"
        include "modules/place_map/records.s"

        include "modules/ship_control/header.s"
        include "modules/ship_control/ship.s"
        include "modules/body_generator/header.s"
        include "modules/body_generator/bodies.s"
        include "modules/orbiting_body/header.s"
        include "modules/orbiting_body/orbit.s"
        include "modules/area_record/header.s"
        include "modules/area_record/area.s"
        include "modules/place_map/header.s"
        include "modules/place_map/placemap.s"
        include "modules/panel_console/header.s"
        include "modules/panel_console/console.s"
        include "modules/options_menu/header.s"
        include "modules/options_menu/timestep.s"
        include "modules/options_menu/options.s"
        include "modules/options_menu/filepages.s"
        include "modules/name_generator/header.s"
        include "modules/name_generator/generator.s"
        include "modules/menu/header.s"
        include "modules/menu/menu.s"
        include "modules/title_sequence/header.s"
        include "modules/title_sequence/title.s"
        include "modules/composite_picture/header.s"
        include "modules/composite_picture/picture.s"
        include "modules/port_services/header.s"
        include "modules/port_services/ports.s"

; Modules not written yet, or whose slots are least forms.
        include "modules/orbit_view/header.s"
        include "modules/npc_ship/header.s"
        include "modules/contracts/header.s"
        include "modules/offence_record/header.s"
        include "modules/jump_travel/header.s"
        include "modules/deployed_unit/header.s"
        include "modules/interim.s"
