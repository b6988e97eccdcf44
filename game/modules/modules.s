; The 18 program modules, each in its own folder (header, code, texts, bitmaps).

; The records that several modules read (equates only).
        include "modules/body_generator/records.s"
        include "modules/area_record/records.s"

        include "modules/body_generator/header.s"
        include "modules/orbiting_body/header.s"
        include "modules/place_map/header.s"
        include "modules/ship_control/header.s"
        include "modules/panel_console/header.s"
        include "modules/orbit_view/header.s"
        include "modules/area_record/header.s"
        include "modules/port_services/header.s"
        include "modules/title_sequence/header.s"
        include "modules/name_generator/header.s"
        include "modules/options_menu/header.s"
        include "modules/npc_ship/header.s"
        include "modules/menu/header.s"
        include "modules/composite_picture/header.s"
        include "modules/contracts/header.s"
        include "modules/offence_record/header.s"
        include "modules/jump_travel/header.s"
        include "modules/deployed_unit/header.s"

; The modules' code.
        include "modules/ship_control/ship.s"
        include "modules/body_generator/bodies.s"
        include "modules/area_record/area.s"
        include "modules/panel_console/console.s"
        include "modules/options_menu/timestep.s"
        include "modules/name_generator/generator.s"
        include "modules/title_sequence/title.s"
        include "modules/interim.s"
