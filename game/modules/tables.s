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
        include "modules/menu/shiptables.s"
        include "modules/composite_picture/tables.s"
        include "modules/title_sequence/tables.s"
        include "modules/port_services/tables.s"
        include "modules/place_map/tables.s"
        include "modules/orbit_view/tables.s"
        include "modules/jump_travel/tables.s"

