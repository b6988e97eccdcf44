; The ports' docking-slot and launch tables: entries of 8 bytes, the words x, y, z of a
; place in the port's axes (y out of the surface for a surface port) in units of 1,024
; world units, then a word that is not read. A slot table gives each berth's place (entry
; s is berth s + 1), where a docked ship's centre lies over its pad (the surface ports'
; models, game/data/models/surface_ports.models, put their pads under these places), and
; every port of a berth count shares its table.
; A launch table gives four places from which the port launches ships: over the pads,
; above the berths' columns of air, clear of every building.

SlotUnit                equ     1024    ; world units a table's word

; The slot tables are built from the berths' places in the models (their vertices berth1 to
; berthN, which modelc gives as equates in world units); the tests hold the other ports of
; each count to the same places.
; Two berths (the mining outpost, model 98): the pads east and west of the hopper.
PortSlotsTwo:
        dc.w    MiningOutpostBerth1X/SlotUnit,MiningOutpostBerth1Y/SlotUnit,MiningOutpostBerth1Z/SlotUnit,0
        dc.w    MiningOutpostBerth2X/SlotUnit,MiningOutpostBerth2Y/SlotUnit,MiningOutpostBerth2Z/SlotUnit,0
; Four berths (the ground port and the frontier strip, models 90 and 92): north-east,
; north-west, south-east, south-west.
PortSlotsFour:
        dc.w    GroundPortBerth1X/SlotUnit,GroundPortBerth1Y/SlotUnit,GroundPortBerth1Z/SlotUnit,0
        dc.w    GroundPortBerth2X/SlotUnit,GroundPortBerth2Y/SlotUnit,GroundPortBerth2Z/SlotUnit,0
        dc.w    GroundPortBerth3X/SlotUnit,GroundPortBerth3Y/SlotUnit,GroundPortBerth3Z/SlotUnit,0
        dc.w    GroundPortBerth4X/SlotUnit,GroundPortBerth4Y/SlotUnit,GroundPortBerth4Z/SlotUnit,0
; Six berths (the navy base, the city port, the commercial port, models 94, 96 and 100):
; a ring 8,200 from the middle, berth 1 at +z and round through +x.
PortSlotsSix:
        dc.w    NavyBaseBerth1X/SlotUnit,NavyBaseBerth1Y/SlotUnit,NavyBaseBerth1Z/SlotUnit,0
        dc.w    NavyBaseBerth2X/SlotUnit,NavyBaseBerth2Y/SlotUnit,NavyBaseBerth2Z/SlotUnit,0
        dc.w    NavyBaseBerth3X/SlotUnit,NavyBaseBerth3Y/SlotUnit,NavyBaseBerth3Z/SlotUnit,0
        dc.w    NavyBaseBerth4X/SlotUnit,NavyBaseBerth4Y/SlotUnit,NavyBaseBerth4Z/SlotUnit,0
        dc.w    NavyBaseBerth5X/SlotUnit,NavyBaseBerth5Y/SlotUnit,NavyBaseBerth5Z/SlotUnit,0
        dc.w    NavyBaseBerth6X/SlotUnit,NavyBaseBerth6Y/SlotUnit,NavyBaseBerth6Z/SlotUnit,0

; Launch places of the ports with slot places, by berth count: over the pads, 6,000 to
; 7,000 up, above the berths' columns (5,120 high) and below the ports' bounds.
PortLaunchTwo:
        dc.w    3,6,0,0
        dc.w    -3,6,0,0
        dc.w    0,7,3,0
        dc.w    0,6,-3,0
PortLaunchFour:
        dc.w    3,6,3,0
        dc.w    -3,6,3,0
        dc.w    3,6,-3,0
        dc.w    -3,6,-3,0
PortLaunchSix:
        dc.w    0,6,8,0
        dc.w    7,6,4,0
        dc.w    7,6,-4,0
        dc.w    0,6,-8,0
; A port with slot places but a single berth, and a surface port without slot places: high
; over the port, away from its middle, where the tallest buildings stand.
PortLaunchOne:
        dc.w    0,9,8,0
        dc.w    8,9,0,0
        dc.w    0,9,-8,0
        dc.w    -8,9,0,0
PortLaunchSurface:
        dc.w    0,10,6,0
        dc.w    6,10,0,0
        dc.w    0,10,-6,0
        dc.w    -6,10,0,0
; An orbital port's launch places are not turned with it and not scaled: x and y in world
; units, z in units of 4; 24,000 out on each side, beyond every station's reach.
PortLaunchOrbital:
        dc.w    0,0,6000,0
        dc.w    0,0,-6000,0
        dc.w    24000,0,0,0
        dc.w    -24000,0,0,0

; The orbital ports' berths (a port without slot places whose model has berths): each
; entry is where a docked ship's centre lies, the middle of its berth's docking part (hit
; part s + 1 for slot s), in units of 8 world units in the port's axes, turned with it. The
; places are the models' berth vertices. Other orbital ports dock a ship at their middle.
OrbitalBerthUnit        equ     8
OrbitalBerthTables:
        dc.w    mdlOrbitalStation,8
        dc.l    PortSlotsOrbitalStation
        dc.w    mdlRelayPost,4
        dc.l    PortSlotsOrbitalCore
        dc.w    mdlMiningStation,4
        dc.l    PortSlotsOrbitalCore
        dc.w    mdlFarmStation,4
        dc.l    PortSlotsOrbitalCore
        dc.w    mdlTradeHub,4
        dc.l    PortSlotsOrbitalCore
        dc.w    mdlShipyard,4
        dc.l    PortSlotsOrbitalCore
        dc.w    mdlFortress,4
        dc.l    PortSlotsOrbitalCore
        dc.w    0

OrbitalBerth macro
        dc.w    \1Berth\2X/OrbitalBerthUnit,\1Berth\2Y/OrbitalBerthUnit,\1Berth\2Z/OrbitalBerthUnit,0
        endm
; The orbital station's eight pads, berth 1 at +x +z and round by +x, berth 8 the lit pad
; at +z.
PortSlotsOrbitalStation:
        OrbitalBerth OrbitalStation,1
        OrbitalBerth OrbitalStation,2
        OrbitalBerth OrbitalStation,3
        OrbitalBerth OrbitalStation,4
        OrbitalBerth OrbitalStation,5
        OrbitalBerth OrbitalStation,6
        OrbitalBerth OrbitalStation,7
        OrbitalBerth OrbitalStation,8
; The docking core that the template ports hold at their middle: berth 1 at +y, 2 at +x, 3
; at -y, 4 at -x.
PortSlotsOrbitalCore:
        OrbitalBerth PortCore,1
        OrbitalBerth PortCore,2
        OrbitalBerth PortCore,3
        OrbitalBerth PortCore,4
