; Module 2, PlaceMapModule: the map's position and destination, the places of every cell and
; their names made from the cell alone, and what the other modules ask about places
; (docs/placemap.md). The map screen's frame (slot 3) is still to come: the screen shows the
; dark view and the position line.

        include "modules/place_map/slots.s"
        include "modules/place_map/services.s"
        include "modules/place_map/destination.s"
        include "modules/place_map/names.s"
        include "modules/place_map/places.s"
        include "modules/place_map/height.s"
        include "modules/place_map/savecheck.s"
