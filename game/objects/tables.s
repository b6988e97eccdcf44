; The object code's content: the light records, the hold space of each drive, the cargo a
; wreck scatters, the names of the ship systems, the wear of turning and the orders of the
; sub-models' axes. docs/objects.md says what each is for.

; ---- LightRecordTable: eight records of eight shade colour words, one a kind of light,
; picked by bits 0-2 of the light source's objectFlags (its model header's byte +18, upper
; nibble). Word i is what the renderer adds to the colour of a face lit at angle index i:
; 0 for a face turned straight at the light, down to 7 for one almost edge-on. A record
; names the light's full increment per component (red, green, blue, 0 to 8: a face turned
; straight at a white light gains 7, so a model's colours of up to 8 stay within four bits);
; word i takes (15 - 2i) / 16 of it, the light's strength in the middle of that angle band.
LightRecord macro
band    set     0
        rept    8
        dc.w    ((\1*(15-2*band)/16)<<8)|((\2*(15-2*band)/16)<<4)|(\3*(15-2*band)/16)
band    set     band+1
        endr
        endm

LightRecordTable:
        LightRecord 8,8,8               ; 0 white: most stars, and the light of a place without one
        LightRecord 8,8,5               ; 1 yellow: a warm star of the sun's kind
        LightRecord 8,5,3               ; 2 orange: a cooler star
        LightRecord 8,3,2               ; 3 red: a red dwarf, the commonest small star
        LightRecord 6,7,8               ; 4 blue-white: a hot, bright star
        LightRecord 4,2,1               ; 5 brown dwarf: a dim deep red glow
        LightRecord 7,7,8               ; 6 white dwarf: small and hard, a little blue
        LightRecord 3,3,4               ; 7 faint: far starlight, for a light source with no star of its own

; ---- DriveSpaceTable, and the jump tables beside it: one source for every drive class
; (objects/drives.s).
        include "objects/drives.s"
DriveSpaceTable:
        DriveClassList 0
JumpDriveTable:
        DriveClassList 1
DriveRatingTable:
        DriveClassList 2

; ---- CanisterItemTable: the item kinds of the cargo canisters a wreck leaves, one picked by
; a random number 0 to 31 for each canister. A wreck's hold is mostly broken cargo; living
; cargo (kinds 11 and 12) does not survive and is left as what it spoils into (9 and 4);
; spent fuel (29) is dumped, never carried; the wreck's own pieces (15) come apart besides.
CanisterItemTable:
        dc.b    30,30,30                ; dropped cargo, three chances in 32: most of what survives
        dc.b    19,19                   ; fuel: every ship carries some
        dc.b    20                      ; military fuel: few ships carry it
        dc.b    4,4,9,9                 ; the spoiled forms of living cargo, two chances each
        dc.b    0,1,2,3,5,6,7,8,10      ; trade goods, one chance each
        dc.b    13,14,16,17,18
        dc.b    21,22,23,24,25,26,27,28
        even

; ---- SystemNameTable: the text of each stateBits system bit 0 to 18 (the texts are in
; game/data/texts/kernel.texts), named when a hit or wear knocks the system out.
SystemNameTable:
        dc.w    txtSystemNavigationComputer     ; 0
        dc.w    txtSystemCargoLifeSupport       ; 1 without it living cargo spoils
        dc.w    txtSystemScanner                ; 2 the console's scanner
        dc.w    txtSystemCountermeasures        ; 3
        dc.w    txtSystemFuelScoop              ; 4 scoops fuel from bodies
        dc.w    txtSystemAutopilot              ; 5 flies to the target
        dc.w    txtSystemTargetComputer         ; 6 target read-out, bounties recorded
        dc.w    txtSystemMilitaryCountermeasures ; 7
        dc.w    txtSystemJumpAnalyser           ; 8 the jump-trace read-out
        dc.w    txtSystemDockingComputer        ; 9
        dc.w    txtSystemBlastDevice            ; 10 used once
        dc.w    txtSystemEscapeCapsule          ; 11
        dc.w    txtSystemShieldBooster          ; 12 the shield recharges at twice the rate
        dc.w    txtSystemCargoScoop             ; 13 fitted over the fuel scoop
        dc.w    txtSystemHeatShielding          ; 14 speed does not heat the hull
        dc.w    txtSystemHullRepair             ; 15 the hull repairs itself
        dc.w    txtSystemCoolingBooster         ; 16 heat falls four times as fast
        dc.w    txtSystemRefueller              ; 17 refuels the tank from the hold
        dc.w    txtSystemSurveyScanner          ; 18 a contract's base scanner

; ---- rotationCostTable: the wear one turning step puts on a matrix, in units of the 60 that
; renormaliseCountdown holds after a rebuild, for shifts 2 to 9; one table for each axis and
; sense, the byte for shift n at the table's label + n - 2. A rebuilt matrix is orthonormal
; but for its column 0, about 0.78% short (OrthonormaliseMatrix does not normalise it again),
; which leaves 0.22% to the steps. A step of shift n moves a column's length or the angle
; between two columns by at most d(n) of the unit (measured on many orientations: 1.51e-3,
; 1.73e-4, 1.16e-4, 1.17e-4, 1.71e-4, 7.9e-5, 7.1e-5, 6.7e-5 for n = 2 to 9; shift 6 is the
; first without the length correction and grows by 1.2e-4 a step). The steps before the
; countdown borrows cost at most 60 and the last one at most d(2), so a unit of cost may stand
; for (0.22% - d(2)) / 60 = 1.18e-5 and each cost is d(n) over that, rounded up: no column
; strays 1% from unit length or from square before the rebuild. The axes and senses measure
; alike, so the six tables hold the same costs.
RotationCosts macro
        dc.b    128,15,10,10,15,7,7,6
        endm

rotationCostTable:
PitchCostsUp:
        RotationCosts
PitchCostsDown:
        RotationCosts
RollCostsUp:
        RotationCosts
RollCostsDown:
        RotationCosts
YawCostsUp:
        RotationCosts
YawCostsDown:
        RotationCosts

; ---- SubModelAxisTable: the orders of a hit script's sub-model axes (docs/hitdata.md). Entry
; e (8 bytes, by an axis code's bits 0-2) holds the byte offsets (0, 2 or 4) at which the
; caller's x, y and z are placed in the sub-model's point: the six orders of three axes, then
; two repeats so that every code reads a defined entry. Written by modelc from the table it
; encodes the axis codes by.
SubModelAxisTable:
        SubModelAxisWords
