; The ship module's content: the template of the player's ship, what each start kind gives
; it, and the keys and zones of the equipment panel.

; The player's ship before CreatePlayerShip makes it: upright, at rest, its undercarriage
; down, one fuel unit in the tank. Its position is the parked start's: on the pad of the
; moon it starts at (start kind 2), in the moon's turned axes.
PlayerShipTemplate:
        dc.w    32767,0,0, 0,32767,0, 0,0,32767 ; +0 orientationMatrix
        dc.b    60,0                    ; +18 renormaliseCountdown, +19 worldPositionStamp
        dcb.b   24,0                    ; +20 worldPositionCache
        dc.l    0,MoonPadHeight,0, 0,0,0        ; +44 relativePosition (low longs, high longs)
        dc.b    0,0                     ; +68 parentSlot, inParentFrame
        dcb.b   18,0                    ; +70 viewMatrixCache
        dc.w    0,mdlWren               ; +88 drawSizeBias, +90 modelNumber
        dc.b    0,0,ShipModule,0        ; +92 viewMatrixStamp, ownSlot, controllerModule, drawSizeClass
        dc.b    0,0                     ; +96 updatePeriod, updateCountdown
        dcb.b   12,0                    ; +98 objectVelocity
        dc.w    $8000,$8000             ; +110 screenPosition: not on the screen
        dc.w    0,$ffff                 ; +114 the phase, +116 ShipAnimPosition: gear down
        dcb.b   8,0                     ; +118 NameSeed, +122
        dcb.b   8,0                     ; +126 creationTime
        dcb.b   12,0                    ; +134 the pending turns, +140 localSteerVector
        dcb.b   12,0                    ; +146 modelStatWords
        dcb.b   22,0                    ; +158 stateBits to +179
        dcb.b   62,0                    ; +180 shieldLevel to +241
        dc.l    FuelUnit                ; +242 fuelLevel
        dcb.b   20,0                    ; +246 objectName
        dcb.b   20,0                    ; +266 radiusA to +285
PlayerShipTemplateEnd:

MoonPadHeight           equ     3015700 ; the parked start's height over the moon's centre

; StartingShips: one ssSize record a start kind (frame.s): kind 1, kind 2, every other kind.
StartingShip macro
        dc.w    \1,\2                   ; model, seed
        dc.b    \3,\4,\5,\6             ; drive, forward weapon, equipment units, clear shield
        dc.l    \7                      ; stateBits
        dc.w    \8,\9                   ; hold taken, jump range
        endm
StartingShips:
        StartingShip mdlWren,SeedStep*1,1,161,2,1,$4000,12,0
        dc.w    0                       ; fuel units
        dc.b    96,95                   ; parent, reference
        dc.l    2*FuelUnit
        dc.b    0,0                     ; docked
        dc.l    0                       ; penalty totals
        dc.w    0                       ; counters
        StartingShip mdlHeron,SeedStep*2,3,136,4,1,$4,31,800
        dc.w    4
        dc.b    112,112
        dc.l    2*FuelUnit
        dc.b    1,0                     ; parked
        dc.l    700000
        dc.w    500
        StartingShip mdlWren,SeedStep*3,2,136,2,0,$4024,16,800
        dc.w    1
        dc.b    111,110
        dc.l    FuelUnit
        dc.b    0,0
        dc.l    0
        dc.w    0

; The keys of the equipment panel's zones: the eight mounts and the seven commands.
EquipmentPanelZoneKeys:
        dc.b    $10,$11,$12,$13,$14,$15,$16,$17
        dc.b    'm','e','x','b','r','/','d'
        dc.b    0
; The equipment panel's zones (x1, y1, x2, y2, key) over the strip's wells, lines 188 to
; 198: a click on a device is its command. The selected mount's marker (two wells) launches
; from it; the capsule leaves the ship; the analyser and the trace analyser turn their
; read-outs on and off; the scanner's well deploys, collects or scans; the last well holds
; the two marks, 'b' in its upper half and 'e' in its lower.
StripZone macro
        dc.w    StripX+\1,StripY,StripX+\2,\3,\4
        endm
EquipmentPanelZones:
        StripZone StripMarkerWell,StripMarkerWell+31,198,'m'
        dc.w    StripX+StripMarksWell,193,StripX+StripMarksWell+15,198,'e'
        StripZone StripCapsuleWell,StripCapsuleWell+15,198,'x'
        StripZone StripMarksWell,StripMarksWell+15,192,'b'
        StripZone StripAnalyserWell,StripAnalyserWell+15,198,'r'
        StripZone StripTracerWell,StripTracerWell+15,198,'/'
        StripZone StripScannerWell,StripScannerWell+15,198,'d'
        dc.w    -1

; The outside camera's pad at (16, 188), left of F5 and clear of the view icon: six keys of
; 8 x 12, each the code of its step: the camera's pitch up and down, its angle left and right,
; '+' farther out, '-' nearer in. Put up only while the pad shows (the outside view, the
; equipment panel closed); every page that takes the view starts its zones afresh, so they
; never stand on another module's page.
OutsideCameraZones:
        dc.w    16,188,23,199,$e0
        dc.w    24,188,31,199,$e1
        dc.w    32,188,39,199,$e2
        dc.w    40,188,47,199,$e3
        dc.w    48,188,55,199,'+'
        dc.w    56,188,63,199,'-'
        dc.w    -1

; What stands on the surfaces of bodies: for each even body model 122 to 152 a group of eight
; (model, size bias) pairs, one drawn at random; SurfaceObjectTable holds each group's
; offset from itself.
SurfaceGroup macro
        dc.w    \1,\2, \3,\4, \5,\6, \7,\8
        endm
SurfaceBarren:                          ; bare rock
        SurfaceGroup mdlSurfaceRock,0,mdlSurfaceRock,1,mdlBoulder,0,mdlBoulder,-1
        SurfaceGroup mdlRockSpire,0,mdlRockSpire,1,mdlSurfaceRock,2,mdlCrystalCluster,0
SurfaceRubble:                          ; broken rock
        SurfaceGroup mdlBoulder,0,mdlBoulder,1,mdlBoulder,-1,mdlSurfaceRock,0
        SurfaceGroup mdlSurfaceRock,1,mdlBoulder,2,mdlSurfaceRock,-1,mdlBoulder,0
SurfaceLiving:                          ; forest and farms
        SurfaceGroup mdlTree,0,mdlTree,1,mdlTree,-1,mdlTree,0
        SurfaceGroup mdlSurfaceRock,0,mdlDome,0,mdlTree,1,mdlBoulder,0
SurfaceMoon:                            ; dust, boulders and the settlers' domes
        SurfaceGroup mdlBoulder,0,mdlBoulder,1,mdlSurfaceRock,0,mdlSurfaceRock,-1
        SurfaceGroup mdlDome,0,mdlBoulder,-1,mdlRockSpire,0,mdlSurfaceRock,1
SurfaceIce:                             ; ice and crystal
        SurfaceGroup mdlIceBlock,0,mdlIceBlock,1,mdlIceBlock,-1,mdlCrystalCluster,0
        SurfaceGroup mdlCrystalCluster,1,mdlIceBlock,2,mdlBoulder,0,mdlCrystalCluster,-1
SurfaceGas:                             ; clouds
        SurfaceGroup mdlCloud,0,mdlCloud,1,mdlCloud,-1,mdlCloud,2
        SurfaceGroup mdlCloud,0,mdlCloud,1,mdlCloud,0,mdlCloud,-1
SurfaceHot:                             ; vents and slag
        SurfaceGroup mdlVent,0,mdlVent,1,mdlVent,-1,mdlSurfaceRock,0
        SurfaceGroup mdlBoulder,0,mdlVent,0,mdlSurfaceRock,1,mdlVent,2
SurfaceObjectTable:
        dc.w    SurfaceBarren-SurfaceObjectTable        ; 122: the rocky moon
        dc.w    SurfaceRubble-SurfaceObjectTable        ; 124
        dc.w    SurfaceIce-SurfaceObjectTable           ; 126: the frozen moon
        dc.w    SurfaceRubble-SurfaceObjectTable        ; 128: the cratered moon
        dc.w    SurfaceLiving-SurfaceObjectTable        ; 130: the rocky planet
        dc.w    SurfaceHot-SurfaceObjectTable           ; 132: the hot desert world
        dc.w    SurfaceLiving-SurfaceObjectTable        ; 134: the ice-age world
        dc.w    SurfaceMoon-SurfaceObjectTable          ; 136: the grey moon
        dc.w    SurfaceLiving-SurfaceObjectTable        ; 138: the settled world
        dc.w    SurfaceLiving-SurfaceObjectTable        ; 140: the temperate world
        dc.w    SurfaceLiving-SurfaceObjectTable        ; 142: the ocean world
        dc.w    SurfaceIce-SurfaceObjectTable           ; 144: the ice world
        dc.w    SurfaceGas-SurfaceObjectTable           ; 146: the gas giant
        dc.w    SurfaceGas-SurfaceObjectTable           ; 148
        dc.w    SurfaceGas-SurfaceObjectTable           ; 150: the ice giant
        dc.w    SurfaceGas-SurfaceObjectTable           ; 152: the brown dwarf
