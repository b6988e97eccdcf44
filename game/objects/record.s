; The object table and the object record as every subsystem reads them. A table is the 115
; status bytes, a pad byte, then the 115 records of 286 bytes, found through
; ObjectOffsetTable. Multi-byte fields are big-endian; positions are 64-bit, the three low
; longs x, y, z first and the three high longs after them. Saved games hold the main table
; as it stands, so these offsets are a file format.

ObjectSlots             equ     115
LastObjectSlot          equ     114
ObjectRecordSize        equ     286
ObjectTemplateSize      equ     286     ; a template has the record's layout (a record serves as one)
ObjectRecordsAt         equ     116     ; the first record, after the status bytes and the pad
ObjectTableSize         equ     33006
HighSlotsFrom           equ     20      ; AllocateObjectHighSlot never gives a slot below this

; The slotStatus bits (bit numbers) and the status values the object code's creators store.
StatusUpdated           equ     0       ; UpdateAllObjects calls the controller's slot 5
StatusTicked            equ     1       ; TickAllObjects calls its slot 6
StatusCollides          equ     2       ; takes part in the collision and ray tests
StatusDrawn             equ     3       ; drawn by the scene passes, seen by ForEachObjectOnScreen
StatusBody              equ     4       ; a body: hits do it no damage
StatusTransient         equ     5       ; counted in objectsReusableCount, may be taken over
StatusScreenMarks       equ     6       ; ResetObjectScreenMarks forgets its screen marks
StatusShip              equ     $4f
StatusBodyObject        equ     $1d
StatusCanister          equ     $0f
StatusExplosion         equ     $09

orientationMatrix       equ     0       ; 9 Q15 words, rows at +0, +6, +12
renormaliseCountdown    equ     18      ; byte: turning wear left before the matrix is rebuilt
worldPositionStamp      equ     19      ; frameCounter when the cache below was filled
worldPositionCache      equ     20      ; 6 longs
relativePosition        equ     44      ; 6 longs: the offset from the parent
parentSlot              equ     68      ; 0: no parent
inParentFrame           equ     69      ; non-zero: the offset and orientation are in the parent's axes
viewMatrixCache         equ     70      ; 9 words: the orientation composed with the parent's
drawSizeBias            equ     88
modelNumber             equ     90      ; an even byte offset into the model table
viewMatrixStamp         equ     92
ownSlot                 equ     93
controllerModule        equ     94      ; the module (0 to 17) whose slots 5 and 6 drive it
drawSizeClass           equ     95
updatePeriod            equ     96
updateCountdown         equ     97      ; frames to skip before the next update and drawing
objectVelocity          equ     98      ; 3 longs
screenPosition          equ     110     ; x, y words; $8000, $8000 when not on the screen
modelParamWords         equ     114     ; the byte-code's object operands (+114: the phase)
vertexEntryCount        equ     122     ; the vertex data a caller hands RenderModelAtViewPositionB
massMantissa            equ     122     ; of a body: its mass is massMantissa x 2^massExponent
massExponent            equ     124
creationTime            equ     126     ; gameClock when made, low long first
pendingPitch            equ     134     ; turn still to make about column 0 (1/65536 of a turn)
pendingRoll             equ     136     ; about column 2
pendingYaw              equ     138     ; about column 1
localSteerVector        equ     140     ; 3 words: steering and thrust in the object's axes
modelStatWords          equ     146     ; 6 words: the limits of localSteerVector
stateBits               equ     158     ; long: equipment and state; bits 0 to 18 systems
damagedSystemBits       equ     162     ; long: the systems knocked out
driveClass              equ     166     ; 0: no drive
modelStatByte           equ     167
mountEffectBytes        equ     168     ; 4 bytes: forward, rear, aimed A and B mounts
weaponMounts            equ     172     ; 8 bytes: what can be launched, item i at +171 + i (0: none)
shieldLevel             equ     180
shieldCapacity          equ     182
frameSizeExponent       equ     176     ; of a body: log2 of the size of its region of influence
hullStrength            equ     184
lastShotRange           equ     186     ; the last shot's hit distance >> 7 ($ffff: none)
weaponCooldown          equ     188     ; a pulse shot's refire time; no shot while non-zero
decayLevel              equ     190     ; falls with time
velocityFraction        equ     192     ; 3 words: the fractions of objectVelocity (16.16 units)
velocityCorrection      equ     198     ; 3 longs: the change of velocity steering still wants
aiTargetSlot            equ     210
aiState                 equ     211
aiPortId                equ     212     ; a launched item's launcher (an NPC ship's port)
steerLimitClass         equ     213     ; 0, 1 or 2 by the model's sideways limit
targetOffset            equ     214     ; 3 words: the station's offset from the target, 1024 a unit
steerDirection          equ     220     ; 3 words: towards the steering point, x 2^steerDirectionShift
steerDirectionShift     equ     226
pitchTurnTerm           equ     228     ; turn rates, added to the pending words by the time factor
rollTurnTerm            equ     230
yawTurnTerm             equ     232
cargoCapacity           equ     234
kindByte                equ     236
spareFuelUnits          equ     237
bountyValue             equ     238
fuelLevel               equ     242     ; long: FuelUnit a unit
objectName              equ     246     ; 20 bytes, zero-terminated
radiusA                 equ     266     ; 48 bits: the low long, then the high word at +270
radiusB                 equ     272     ; the same, high word at +276
collisionTimer          equ     278
objectFlags             equ     280     ; bits 0-2 light record, 3 light source, 4, 5, 7 a hit script
frameCheckCountdown     equ     281     ; updates before the next UpdateGravityFrame
hitTimer                equ     282     ; seconds since a hit reached the hull (from 10)
effectTimer             equ     283     ; flashes while non-zero
rayCheckCountdown       equ     284     ; steering calls before the next obstacle ray
effectFlags             equ     285     ; 0 shield, 1 mount effect (2-4 the mount), 5, 6 timed

; The fields of a body object and of a port, written by CreateBodyObjects (module 0) and read
; by the orbit motion (module 1) and the ports (module 7); they share their offsets with the
; ship fields above. docs/bodies.md has their values.
orbitRadius             equ     134     ; the orbit's radius: mantissa, exponent at +136 (bias 25)
orbitStep               equ     138     ; 3 words: the direction of motion along the orbit
orbitAngle              equ     144     ; 2 longs: the angle, low long first; 2^64 a turn
orbitRate               equ     152     ; long: orbitAngle's advance a clock unit, in eights; 0 fixed
orbitTilt               equ     156     ; the orbit plane's angle
spinCode                equ     158     ; byte: 0 no spin, 1 to 3 one, two or four turns a day
levelFlags              equ     161     ; byte: the generation level; bit 7 a generated name
axisTilt                equ     162     ; the spin axis's angle
responseShips           equ     178     ; of a port: ships it may still send against offenders
bodyTemperature         equ     182     ; of a body: kelvin
; A port's docking fields (module 7's).
PortPermission          equ     159     ; the permission's state
PortHolderSlot          equ     160     ; the ship holding the port's permission
PortLastBerth           equ     164     ; word: the last index of the berth bytes
PortBerthBytes          equ     166     ; the berths, a byte each: the slot holding it, 0 free
PortTimer               equ     174     ; word: the permission's seconds left

; objectFlags and effectFlags bits.
LightSourceBit          equ     3
ArrivalChildBit         equ     4       ; of a target: a ship arriving on its station becomes its child
NotOrbitingBit          equ     5       ; of a body: it stays where it is; an arriving ship takes its frame
HasHitScriptBit         equ     7
ShieldEffectBit         equ     0
MountEffectBit          equ     1
ForwardMountBit         equ     2
RearMountBit            equ     3
AimedMountBit           equ     4
TimedEffectBitA         equ     5
TimedEffectBitB         equ     6

; kindByte values.
KindPlayerShip          equ     255
KindBountyShip          equ     251     ; bountyValue is paid when the player destroys it
KindCanister            equ     250

FuelUnit                equ     $20000000

; Models the object code draws or makes (even byte offsets into the model table).
ModelLightStandIn       equ     32      ; a light source of this model lights from the slot below
ModelInFront            equ     176     ; drawn 512 units ahead of the viewer
ModelCanister           equ     184
ModelExplosion          equ     188
ModelMountEffect        equ     190
ModelShield             equ     192
ModelFlash              equ     200

; The words of a ModelStatsRecord that the object code reads (offsets from the record).
msUpperZLimit           equ     0       ; s0
msSideLimit             equ     2       ; s1: the negative sideways and lower limit
msStatByte              equ     4       ; low byte to modelStatByte
msHullRating            equ     6       ; hullStrength is 4 times this
msCapacity              equ     8
msMountCount            equ     18      ; the weapon mounts (the NPC ships', the equipment slots)
msDrive                 equ     20      ; bit 15: a drive is fitted, low byte its class
msScore                 equ     22      ; signed: added to combatScore when the player destroys it
msForwardMount          equ     32      ; 4 pairs of words (along z, along y, 8 units a unit)
msRearMount             equ     36
msAimedMountA           equ     40
msAimedMountB           equ     44

; A part list's words (the map's place records have them).
partListOptions         equ     116     ; byte-code variable 1 of the list; bit 5 of +117: lines
partLabelValue          equ     118     ; long: the part labels' first text values
partListCount           equ     122     ; the parts + 1
partTypes               equ     125     ; the type byte of part n at +125 + 2n (2 x the type)

; d3:d0, d4:d1, d5:d2 \1 (add or sub) the six longs of a position at \2(\3), low longs
; first with the carry or borrow into the high ones. Changes d6.
Position64 macro
        move.l  \2+12(\3),d6
        \1.l   \2(\3),d0
        \1x.l  d6,d3
        move.l  \2+16(\3),d6
        \1.l   \2+4(\3),d1
        \1x.l  d6,d4
        move.l  \2+20(\3),d6
        \1.l   \2+8(\3),d2
        \1x.l  d6,d5
        endm
