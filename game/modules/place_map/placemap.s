; Module 2, PlaceMapModule: the map's position and destination, the places of every cell and
; their names made from the cell alone, and what the other modules ask about places
; (docs/placemap.md); the map screen, the destination's body view and the map viewer.

        include "modules/place_map/slots.s"
        include "modules/place_map/frame.s"
        include "modules/place_map/bodyview.s"
        include "modules/place_map/viewer.s"
        include "modules/place_map/services.s"
        include "modules/place_map/destination.s"
        include "modules/place_map/names.s"
        include "modules/place_map/places.s"
        include "modules/place_map/height.s"
        include "modules/place_map/savecheck.s"
