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


; The map screen's own zone: a click on the position line re-centres the map on the player.
MapScreenZones:
        dc.w    0,0,103,13,'c'
        dc.w    -1

; The options panel's keys: each switch's bit of mapOptions << 8 OR its key; 0 ends.
MapOptionKeys:
        dc.w    MapOptionStalks<<8|KeyF7,MapOptionCursor<<8|KeyF8
        dc.w    MapOptionRange<<8|KeyF9,MapOptionNames<<8|KeyF10,0
; Its marks: the bit, the x of the mark (y 188), the picture drawn while the switch is off.
MapOptionMarks:
        dc.w    MapOptionStalks,256
        dc.l    MapOptionOffStalks
        dc.w    MapOptionCursor,272
        dc.l    MapOptionOffCursor
        dc.w    MapOptionRange,288
        dc.l    MapOptionOffRange
        dc.w    MapOptionNames,304
        dc.l    MapOptionOffNames
        dc.w    -1

; The eight cells about the centre, in the order they are drawn: the cell step from the one
; before (x, y), then the signs of Vx and Vy in the cell's view position.
MapNeighbourTable:
        dc.b    1,0,1,0                 ; (x+1, y)
        dc.b    0,1,1,1                 ; (x+1, y+1)
        dc.b    -1,0,0,1                ; (x, y+1)
        dc.b    -1,0,-1,1               ; (x-1, y+1)
        dc.b    0,-1,-1,0               ; (x-1, y)
        dc.b    0,-1,-1,-1              ; (x-1, y-1)
        dc.b    1,0,0,-1                ; (x, y-1)
        dc.b    1,0,1,-1                ; (x+1, y-1)

; The body view's pages. Selector, colour, x, y: the items page's heading, the area page's
; description and position, a body's mass line, the list page's count.
ItemsHeadingLine:
        dc.w    2*(txtItemsHeading-txtSubPlaceName),6,2,58
AreaDescriptionLine:
        dc.w    2*(txtAreaDescription-txtSubPlaceName),BodyTextColour,10,100
AreaCoordinatesLine:
        dc.w    2*(txtAreaCoordinates-txtSubPlaceName),6,10,150
BodyMassLineWords:
        dc.w    2*(txtBodyMass-txtSubPlaceName),BodyTextColour,10,105
BodyCountLine:
        dc.w    2*(txtBodyCount-txtSubPlaceName),6,10,110
; Colour, x, y: a body's orbit, its period, its surface ports; the list page's area text.
BodyOrbitWords:
        dc.w    BodyTextColour,10,135
BodyPeriodWords:
        dc.w    BodyTextColour,10,145
BodyCompanionWords:
        dc.w    6,10,115
BodyListAreaLine:
        dc.w    BodyTextColour,10,124
; The text, colour, x, y and wrap of the page of a place without a survey of its bodies.
NoBodyListLine:
        dc.w    txtNoBodyList,BodyTextColour,10,60,300
; The period's unit sets (hours up to exponent 19, days up to 27, years): the factor, the
; shift and the text. The period pair's value over 1,350 is in days.
BodyUnitSets:
        dc.w    18641,-11,2*(txtBodyPeriodHours-txtSubPlaceName)
        dc.w    24855,-16,2*(txtBodyPeriodDays-txtSubPlaceName)
        dc.w    17421,-24,2*(txtBodyPeriodYears-txtSubPlaceName)
; The items page's columns: much wanted, wanted, plentiful, sold, unlawful.
ItemColumnX:
        dc.w    2,65,128,193,256
BodyNameSeparator:
        dc.b    " - ",0
        even

; The body view's palette: the icons' colours and a light text colour (11) over the view, the
; same in both halves of the pair (the vertical blanks alternate between them).
BodyViewPalette:
        rept    2
        dc.w    $000,$777,$722,$252,$236,$760,$367,$741
        dc.w    $444,$666,$333,$776,$520,$557,$013,$777
        endr

; The viewer's colour of each height class: empty cells black, then deepening to pale cyan
; as a cell holds more places (12 to 14 are the labels', the scale's and the dot's).
MapColourTable:
        dc.b    0,1,1,2,2,3,3,3,4,4,4,5,5,5,5,6
        dc.b    6,6,6,6,7,7,7,7,7,7,8,8,8,8,8,8
        dc.b    8,9,9,9,9,9,9,9,9,10,10,10,10,10,10,10
        dc.b    10,11,11,11,11,11,11,11,11,15,15,15,15,15,15,15
; The viewer's scale bar: its line and its two ends.
MapScaleBar:
        dc.w    20,153,82,153
        dc.w    20,151,20,156
        dc.w    82,151,82,156
        dc.w    -1

; The viewer's labels: the largest zoom each shows at, its cell, its text; the scan stops at
; the first entry below the zoom, so the widest regions come first; the end word is below
; every zoom, and the palette follows it.
MapLabelTable:
        dc.w    60,1200,7600,2*(txtLabelFarReaches-txtSubPlaceName)
        dc.w    48,5700,5300,2*(txtLabelCore-txtSubPlaceName)
        dc.w    40,6900,5850,2*(txtLabelNorthArm-txtSubPlaceName)
        dc.w    40,4700,6300,2*(txtLabelWestArm-txtSubPlaceName)
        dc.w    40,5300,4250,2*(txtLabelSouthArm-txtSubPlaceName)
        dc.w    40,6500,4500,2*(txtLabelEastArm-txtSubPlaceName)
        dc.w    24,2150,2150,2*(txtLabelOldColonies-txtSubPlaceName)
        dc.w    24,1650,6450,2*(txtLabelWestMarches-txtSubPlaceName)
        dc.w    24,3950,7250,2*(txtLabelNorthernHold-txtSubPlaceName)
        dc.w    24,6850,1550,2*(txtLabelSouthernCape-txtSubPlaceName)
        dc.w    16,4450,3650,2*(txtLabelGreatVoid-txtSubPlaceName)
        dc.w    16,6800,4850,2*(txtLabelEmberRift-txtSubPlaceName)
        dc.w    16,2900,4450,2*(txtLabelHollow-txtSubPlaceName)
        dc.w    6,5916,5409,2*(txtLabelKestrane-txtSubPlaceName)
        dc.w    0
; The viewer's palette: the heights' colours, the labels' yellow, the scale's white and the
; dot's orange, in both halves of the pair.
PlaceMapViewPalette:
        rept    2
        dc.w    $000,$011,$012,$023,$024,$035,$136,$246
        dc.w    $357,$467,$577,$677,$770,$777,$740,$776
        endr

        Picture MapOptionsPanelPicture,map_options_panel
        Picture MapOptionOffStalks,map_option_off_stalks
        Picture MapOptionOffCursor,map_option_off_cursor
        Picture MapOptionOffRange,map_option_off_range
        Picture MapOptionOffNames,map_option_off_names
        Picture MapViewerPanelPicture,map_viewer_panel

; The body view's icons by class code / 2 (BodyIconArea + its word): each its radius, the
; offsets of its picture's corner from its centre, then the picture; a pair's centre is a
; radius of 12 and no picture.
BodyIconArea:
        dc.w    BodyIconPair-BodyIconArea        ; class 0
        dc.w    BodyIconAsteroid-BodyIconArea        ; class 2
        dc.w    BodyIconAsteroid-BodyIconArea        ; class 4
        dc.w    BodyIconMoonCratered-BodyIconArea        ; class 6
        dc.w    BodyIconMoonIce-BodyIconArea        ; class 8
        dc.w    BodyIconMoonRocky-BodyIconArea        ; class 10
        dc.w    BodyIconWorldCoolDesert-BodyIconArea        ; class 12
        dc.w    BodyIconWorldIceEarth-BodyIconArea        ; class 14
        dc.w    BodyIconWorldOcean-BodyIconArea        ; class 16
        dc.w    BodyIconMoonSettled-BodyIconArea        ; class 18
        dc.w    BodyIconWorldRocky-BodyIconArea        ; class 20
        dc.w    BodyIconWorldSettled-BodyIconArea        ; class 22
        dc.w    BodyIconWorldHotDesert-BodyIconArea        ; class 24
        dc.w    BodyIconWorldLarge-BodyIconArea        ; class 26
        dc.w    BodyIconWorldGlacier-BodyIconArea        ; class 28
        dc.w    BodyIconGiantIce-BodyIconArea        ; class 30
        dc.w    BodyIconGiantRinged-BodyIconArea        ; class 32
        dc.w    BodyIconGiantBanded-BodyIconArea        ; class 34
        dc.w    BodyIconStarBrown-BodyIconArea        ; class 36
        dc.w    BodyIconStarRed-BodyIconArea        ; class 38
        dc.w    BodyIconStarRedOrange-BodyIconArea        ; class 40
        dc.w    BodyIconStarOrange-BodyIconArea        ; class 42
        dc.w    BodyIconStarYellow-BodyIconArea        ; class 44
        dc.w    BodyIconStarYellowWhite-BodyIconArea        ; class 46
        dc.w    BodyIconStarWhite-BodyIconArea        ; class 48
        dc.w    BodyIconStarWhiteDwarf-BodyIconArea        ; class 50
        dc.w    BodyIconStarBlueWhite-BodyIconArea        ; class 52
        dc.w    BodyIconStarBlueGiant-BodyIconArea        ; class 54
        dc.w    BodyIconStarOrangeGiant-BodyIconArea        ; class 56
        dc.w    BodyIconStarRedGiant-BodyIconArea        ; class 58
        dc.w    BodyIconStarRedGiant-BodyIconArea        ; class 60
        dc.w    BodyIconStarRedGiant-BodyIconArea        ; class 62
        dc.w    BodyIconPortOrbital-BodyIconArea        ; class 64
        dc.w    BodyIconPortOrbital-BodyIconArea        ; class 66
        dc.w    BodyIconPortCity-BodyIconArea        ; class 68
        dc.w    BodyIconPortSurface-BodyIconArea        ; class 70
BodyIconPair:
        dc.w    12,0,0
BodyIconAsteroid:
        dc.w    2,2,2
        incbin  "bitmaps/body_asteroid.bin"
        even
BodyIconMoonCratered:
        dc.w    4,4,4
        incbin  "bitmaps/body_moon_cratered.bin"
        even
BodyIconMoonIce:
        dc.w    4,4,4
        incbin  "bitmaps/body_moon_ice.bin"
        even
BodyIconMoonRocky:
        dc.w    4,4,4
        incbin  "bitmaps/body_moon_rocky.bin"
        even
BodyIconMoonSettled:
        dc.w    4,4,4
        incbin  "bitmaps/body_moon_settled.bin"
        even
BodyIconWorldCoolDesert:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_cool_desert.bin"
        even
BodyIconWorldIceEarth:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_ice_earth.bin"
        even
BodyIconWorldOcean:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_ocean.bin"
        even
BodyIconWorldRocky:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_rocky.bin"
        even
BodyIconWorldSettled:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_settled.bin"
        even
BodyIconWorldHotDesert:
        dc.w    6,6,6
        incbin  "bitmaps/body_world_hot_desert.bin"
        even
BodyIconWorldLarge:
        dc.w    7,7,7
        incbin  "bitmaps/body_world_large.bin"
        even
BodyIconWorldGlacier:
        dc.w    7,7,7
        incbin  "bitmaps/body_world_glacier.bin"
        even
BodyIconGiantIce:
        dc.w    9,9,9
        incbin  "bitmaps/body_giant_ice.bin"
        even
BodyIconGiantRinged:
        dc.w    8,15,8
        incbin  "bitmaps/body_giant_ringed.bin"
        even
BodyIconGiantBanded:
        dc.w    10,10,10
        incbin  "bitmaps/body_giant_banded.bin"
        even
BodyIconStarBrown:
        dc.w    7,7,7
        incbin  "bitmaps/body_star_brown.bin"
        even
BodyIconStarRed:
        dc.w    8,8,8
        incbin  "bitmaps/body_star_red.bin"
        even
BodyIconStarRedOrange:
        dc.w    9,9,9
        incbin  "bitmaps/body_star_red_orange.bin"
        even
BodyIconStarOrange:
        dc.w    9,9,9
        incbin  "bitmaps/body_star_orange.bin"
        even
BodyIconStarYellow:
        dc.w    10,10,10
        incbin  "bitmaps/body_star_yellow.bin"
        even
BodyIconStarYellowWhite:
        dc.w    10,10,10
        incbin  "bitmaps/body_star_yellow_white.bin"
        even
BodyIconStarWhite:
        dc.w    11,11,11
        incbin  "bitmaps/body_star_white.bin"
        even
BodyIconStarWhiteDwarf:
        dc.w    5,5,5
        incbin  "bitmaps/body_star_white_dwarf.bin"
        even
BodyIconStarBlueWhite:
        dc.w    11,11,11
        incbin  "bitmaps/body_star_blue_white.bin"
        even
BodyIconStarBlueGiant:
        dc.w    13,13,13
        incbin  "bitmaps/body_star_blue_giant.bin"
        even
BodyIconStarOrangeGiant:
        dc.w    13,13,13
        incbin  "bitmaps/body_star_orange_giant.bin"
        even
BodyIconStarRedGiant:
        dc.w    14,14,14
        incbin  "bitmaps/body_star_red_giant.bin"
        even
BodyIconPortOrbital:
        dc.w    4,4,4
        incbin  "bitmaps/body_port_orbital.bin"
        even
BodyIconPortCity:
        dc.w    6,6,6
        incbin  "bitmaps/body_port_city.bin"
        even
BodyIconPortSurface:
        dc.w    3,3,3
        incbin  "bitmaps/body_port_surface.bin"
        even

        include "placemap/mapgrid.s"
