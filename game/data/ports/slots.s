; The ports' docking-slot and launch tables: entries of 8 bytes, the words x, y, z of a
; place in the port's axes (y out of the surface for a surface port) in units of 1,024
; world units, then a word that is not read. A slot table gives each berth's place (entry
; s is berth s + 1), where a docked ship's centre lies over its pad; the surface ports'
; models (game/data/models/surface_ports.models) put their pads under these places, their
; vertices berth1 to berthN on them, and every port of a berth count shares its table.
; A launch table gives four places from which the port launches ships: over the pads,
; above the berths' columns of air, clear of every building.

; Equates of a slot's place, in world units, for tables that take a berth directly.
SlotUnit                equ     1024
FourBerth1X             equ     3*SlotUnit      ; berth 1 of the four-berth ports
FourBerth1Y             equ     1*SlotUnit
FourBerth1Z             equ     3*SlotUnit

; Two berths (the mining outpost, model 98): the pads east and west of the hopper.
PortSlotsTwo:
        dc.w    3,1,0,0
        dc.w    -3,1,0,0
; Four berths (the ground port and the frontier strip, models 90 and 92): north-east,
; north-west, south-east, south-west.
PortSlotsFour:
        dc.w    3,1,3,0
        dc.w    -3,1,3,0
        dc.w    3,1,-3,0
        dc.w    -3,1,-3,0
; Six berths (the navy base, the city port, the commercial port, models 94, 96 and 100):
; a ring 8,200 from the middle, berth 1 at +z and round through +x.
PortSlotsSix:
        dc.w    0,1,8,0
        dc.w    7,1,4,0
        dc.w    7,1,-4,0
        dc.w    0,1,-8,0
        dc.w    -7,1,-4,0
        dc.w    -7,1,4,0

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
