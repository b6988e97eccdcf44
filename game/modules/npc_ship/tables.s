; Module 11's content: the template every NPC ship is made from, and the tables its fitting
; reads (create.s). Each entry says why it is what it is. The build checks them against
; what reads them: each table as long as the indices the kinds and classes in use make, a
; weapon byte whose class WeaponAmountTable holds, a mount's item a missile or the pod (models
; 6 to 16), a tank that leaves the fuel byte room for the extra fuel, a name that fits
; objectName, and every ship type the kinds are given able to take its better drive with
; the extra unit. A fault names itself as a symbol that is not defined, and the build stops.

; ---- NpcShipTemplate: the record a new ship starts from, field by field (the rest 0). The
; object set-up fills in the model's parts (the limits, radii, hull, capacity, a fitted
; drive) and CreateNpcShip the fitting; the spawners place it and give it its state.

; TemplateField field,size,value: the field's bytes at its offset (org refuses a field that
; overlaps the one before).
TemplateField macro
        org     NpcShipTemplate+\1
        dc.\2   \3
        endm

NpcShipTemplate:
        TemplateField orientationMatrix,w,32767 ; upright: the spawners turn it
        TemplateField orientationMatrix+8,w,32767
        TemplateField orientationMatrix+16,w,32767
        TemplateField renormaliseCountdown,b,60 ; the turning's wear before the first rebuild
        TemplateField controllerModule,b,NpcModule      ; module 11 drives it
        TemplateField screenPosition,w,$8000    ; not on the screen yet
        TemplateField screenPosition+2,w,$8000
        TemplateField modelLevelWord,w,$ffff    ; the gear down, as a ship in its berth has it
        TemplateField lastShotRange,w,$ffff     ; no shot yet
        TemplateField aiState,b,AiParked        ; every spawner sets its own; until then it holds still
        TemplateField frameCheckCountdown,b,0   ; the parent frame chosen at the first tick
        org     NpcShipTemplate+ObjectTemplateSize
NpcShipTemplateEnd:

; ---- NpcNameKindTable: the name kind (module 9's GenerateName) of a ship of each kind, 0
; to 13. NameKind k: its name must fit objectName (19 characters and the end).
ObjectNameRoom          equ     19
nameKindsCounted            set     0
NameKind macro
        if NameLongest\1>ObjectNameRoom
        dc.b    NpcNameKindTooLongForObjectName
        endif
        dc.b    \1
nameKindsCounted            set     nameKindsCounted+1
        endm
NpcNameKindTable:
        NameKind 11                     ; 0 no spawner asks for it: a ship's name
        NameKind 11                     ; 1 traders carry ship names ("Spirit of Okafor")
        NameKind 15                     ; 2 light pursuers: a registration, no name to remember
        NameKind 11                     ; 3 no spawner asks for it
        NameKind 15                     ; 4 medium pursuers: a registration
        NameKind 11                     ; 5 no spawner asks for it
        NameKind 14                     ; 6 a lone bounty ship: an armed company's ("Chen Patrol")
        NameKind 14                     ; 7 a row of three: the same kind of name, each its own
        NameKind 15                     ; 8 pursuers: registrations
        NameKind 11                     ; 9 no spawner asks for it
        NameKind 15                     ; 10 a port's or a base's ship: a service registration
        NameKind 11                     ; 11 parked ships: ship names, as traders
        NameKind 15                     ; 12 a contract's ship: its registration (its spawner names it again)
        NameKind 11                     ; 13 no spawner asks for it
        if nameKindsCounted!=NpcNameKinds
        dc.b    NpcNameKindTableNotFourteenEntries
        endif
        even

; ---- The drive tables, by drive class (DriveSpaceTable's classes, objects/tables.s, is
; where the space of each is). DriveClass tank,reserve: the fuel units the drive's tank
; takes (at most 80, so that the 175 units of extra fuel still fit the byte) and the top
; byte of the reserve it starts with (32 a unit of fuel).
DriveTankLimit          equ     255-175
driveFillsCounted         set     0
DriveFill macro
        if \1>DriveTankLimit
        dc.b    NpcDriveTankAbove80
        endif
        if \2>255
        dc.b    NpcDriveReserveAboveAByte
        endif
driveFillsCounted         set     driveFillsCounted+1
        endm
; The two tables are written from one list, so that a class has its tank and its reserve
; side by side.
DriveTables macro
        \1 0,0                          ; 0 no drive: nothing to fill, nothing to spend
        \1 4,32                         ; 1 a damaged drive's remains: a unit, a short hop
        \1 8,48                         ; 2 a small ship's drive: a few short jumps
        \1 12,64                        ; 3 two units of reserve, a light trader's
        \1 18,72                        ; 4 a trader's drive
        \1 24,80                        ; 5
        \1 32,96                        ; 6 a freighter's: three units
        \1 40,104                       ; 7
        \1 52,112                       ; 8 a bulk carrier's
        \1 64,128                       ; 9 the largest civilian drive: four units
        \1 16,96                        ; 10 military drives: smaller tanks, more reserve
        \1 24,128                       ; 11 for the fights they are made for
        \1 32,160                       ; 12
        \1 44,192                       ; 13
        \1 56,224                       ; 14 a warship's: seven units of reserve
        endm
TankByte macro
        dc.b    \1
        endm
ReserveByte macro
        dc.b    \2
        endm
        DriveTables DriveFill           ; the checks alone
        if driveFillsCounted!=DriveClasses
        dc.b    NpcDriveTablesNotOneEntryAClass
        endif
DriveTankTable:
        DriveTables TankByte
DriveReserveTable:
        DriveTables ReserveByte
        even

; ---- MountWeaponTable: the item put in each mount a ship fills, by its quality (Q >> 12).
; MountItem code: the item's model (code & 7) x 2 + 6 must be a missile or the pod, 6 to 16;
; code bit 6 launches it coasting (a mine). Cheap ships carry mines of the Wasp's body, the
; common ones Wasps, the better Vipers and Lances, the best Spectres; the Sunhammer (16),
; which can bring down a base, is never fitted to a ship that is not a contract's target.
MountItemsNeeded        equ     16
mountItemsCounted           set     0
MountItem macro
        if (\1&7)*2+6>16
        dc.b    NpcMountItemNotAMissile
        endif
        dc.b    \1
mountItemsCounted           set     mountItemsCounted+1
        endm
MountWeaponTable:
        MountItem $41                   ; Q 0-4095: mines
        MountItem $41                   ; mines
        MountItem $01                   ; Q from 8192: the Wasp, the common missile
        MountItem $01
        MountItem $01
        MountItem $01
        MountItem $01
        MountItem $01
        MountItem $02                   ; Q from 32768: the Viper, a heavier warhead
        MountItem $02
        MountItem $02
        MountItem $03                   ; Q from 45056: the Lance, through a plain countermeasure
        MountItem $03
        MountItem $03
        MountItem $04                   ; Q from 57344: the Spectre, through every one
        MountItem $04                   ; Q from 61440: and the contracts' ships (Q $ffff)
        if mountItemsCounted!=MountItemsNeeded
        dc.b    NpcMountWeaponTableNotSixteenEntries
        endif

; ---- The per-kind tables, kinds 0 to 12. KindEntry share,bias: the share, in 65,536ths,
; of the budget left at the end that becomes extra fuel, and what is added to a draw of 0
; to 50 before the weapon ladder is read (at most 205, so that the share never passes the
; budget and the weapon's cost never wraps it).
WeaponBiasLimit         equ     255-50
kindsCounted                set     0
KindEntry macro
        if \2>WeaponBiasLimit
        dc.b    NpcWeaponBiasAbove205
        endif
kindsCounted                set     kindsCounted+1
        endm
KindTables macro
        \1 $2000,20                     ; 0 no spawner asks for it
        \1 $6000,0                      ; 1 traders: fuel for the next leg, a weapon seldom
        \1 $2000,60                     ; 2 light pursuers: armed, fuel to follow
        \1 $2000,20                     ; 3 no spawner asks for it
        \1 $2000,90                     ; 4 medium pursuers: better armed
        \1 $2000,20                     ; 5 no spawner asks for it
        \1 $3000,110                    ; 6 a lone bounty ship: the best guns it could buy
        \1 $3000,70                     ; 7 a row of three: each lighter than a lone one
        \1 $2000,80                     ; 8 pursuers
        \1 $2000,20                     ; 9 no spawner asks for it
        \1 $1000,130                    ; 10 a port's or a base's ship: well armed, stays near home
        \1 $0800,0                      ; 11 parked ships: little fuel, rarely armed
        \1 $4000,50                     ; 12 a contract's ship: fuel to run, guns to defend itself
        endm
ShareWord macro
        dc.w    \1
        endm
BiasByte macro
        dc.b    \2
        endm
        KindTables KindEntry            ; the checks alone
        if kindsCounted!=NpcKinds
        dc.b    NpcKindTablesNotThirteenEntries
        endif
KindFuelShareTable:
        KindTables ShareWord
KindWeaponBiasTable:
        KindTables BiasByte
        even

; ---- The weapon ladder: step k (from 1) costs its WeaponCostLadder word and gives its
; WeaponClassTable byte; the next step's cost is the upper bound of its share. The costs
; rise, the first is 0 (a share below the next step buys no weapon), and the ladder ends
; with $ffff, which no share passes. WeaponStep cost,byte: the byte a weapon class of
; WeaponAmountTable ($80 + 8 x the class), or 0 for none.
weaponStepsCounted          set     0
lastStepCost             set     -1
WeaponStep macro
        if \1<=lastStepCost
        dc.w    NpcWeaponLadderNotRising
        endif
        if (weaponStepsCounted==0)&&(\1!=0)
        dc.w    NpcWeaponLadderFirstStepNotFree
        endif
        if (\2!=0)&&(((\2>>3)&15)>=WeaponClasses)
        dc.w    NpcWeaponClassPastWeaponAmountTable
        endif
lastStepCost             set     \1
weaponStepsCounted          set     weaponStepsCounted+1
        endm
WeaponLadder macro
        \1 0,0                          ; 1 no weapon: the share is too small for any
        \1 6,$80                        ; 2 a pulse laser, the cheapest gun
        \1 14,$88                       ; 3 a heavy pulse laser
        \1 24,$a0                       ; 4 a beam laser: steady fire
        \1 40,$90                       ; 5 a military pulse laser
        \1 60,$a8                       ; 6 a heavy beam
        \1 90,$b0                       ; 7 a military beam: the navies' and the rich pirates'
        \1 130,$b8                      ; 8 a plasma beam, the best an NPC fits
        endm
CostWord macro
        dc.w    \1
        endm
ClassByte macro
        dc.b    \2
        endm
        WeaponLadder WeaponStep         ; the checks alone
WeaponCostLadder:
        dc.w    0                       ; entry 0, never read
        WeaponLadder CostWord
        dc.w    $ffff                   ; the end: no share passes it
WeaponClassTable:
        dc.b    0                       ; entry 0, never read
        WeaponLadder ClassByte
        even

; ---- BountyTable: what a bounty ship is worth, ten times the word being paid when the
; player destroys it; single ships draw words 4 to 19, rows words 0 to 15 (each of the three
; is paid), so that a row pays about as much as a lone ship of the dearer kind.
BountyWordsNeeded       equ     (LoneBountyBase+30)/2+1
bountiesCounted             set     0
Bounty macro
        dc.w    \1
bountiesCounted             set     bountiesCounted+1
        endm
BountyTable:
        Bounty  150                     ; 0 a small-time raider
        Bounty  200
        Bounty  250
        Bounty  300
        Bounty  400                     ; 4 the least a lone ship draws
        Bounty  500
        Bounty  600
        Bounty  750
        Bounty  900
        Bounty  1000                    ; 9
        Bounty  1200
        Bounty  1500
        Bounty  1800
        Bounty  2200
        Bounty  2600
        Bounty  3000                    ; 15 the most a row's ship draws
        Bounty  3600
        Bounty  4300
        Bounty  5000
        Bounty  6000                    ; 19 a notorious pirate: 60,000 paid
        if bountiesCounted<BountyWordsNeeded
        dc.w    NpcBountyTableTooShort
        endif
