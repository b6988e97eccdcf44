; Module 2's content: the tables placec makes from the places source and the map recipe,
; the cell offsets of a nearby place, the position line's words and the pictures.

        include "placemap/places.s"

; A nearby cell for PickNearbyPlace, as dy x 8192 + dx: the eight neighbours and four a step
; further (A); a ring two and three cells out (B).
NearbyCellTableA:
        dc.w    -8192-1,-8192,-8192+1,-1,1,8192-1,8192,8192+1
        dc.w    -2*8192,-2,2,2*8192
NearbyCellTableB:
        dc.w    -2*8192-2,-2*8192+2,2*8192-2,2*8192+2,-3*8192,3*8192
        dc.w    -3,3,-2*8192+1,2*8192-1,-3*8192+2,3*8192-2

; The position line (token, colour, x, y, wrap) and the fuel line (token, x, y, wrap; colour 15).
PositionLine:
        dc.w    txtPositionText,6,4,4,0
FuelLine:
        dc.w    txtFuelText,4,14,0

        Picture MapOnIcon,map_icon_on
        Picture MapOffIcon,map_icon_off
        Picture MapPanelRightPicture,map_panel_right
        Picture MapScreenModeIcon,map_mode_bodies
        Picture MapSubScreenModeIcon,map_mode_chart

        include "placemap/mapgrid.s"
