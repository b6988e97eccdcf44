; The ship and trade pages' content: the equipment on sale, the drives' values and ratings,
; the repair prices, the ship page's text placements, and the turning model's template,
; scale bar, colours and light (docs/menus.md gives the reason of each value).

; The equipment's prices by the place's development (FeeByDevelopment's steps): a developed
; place has more to sell and sells it cheaper.
EquipmentFactorTable:
        dc.w    12,11,10,9

; EquipmentRecord: buy and sell prices (tens, before the factor), mass, kind (its handler's
; offset), fitParameter, offerLevel (the least development that sells it).
Equipment macro
        dc.w    \1,\2,\3,0
        dc.b    \4,0,\5,\6
        endm
KindFlag                equ     0       ; fitParameter a stateBits bit
KindCounted             equ     2       ; a passenger berth (ExtraCapacity)
KindPosition            equ     4       ; fitParameter the weapon's code
KindDrive               equ     6       ; fitParameter the drive class
KindShield              equ     8       ; a shield step of 64
KindSlot                equ     10      ; fitParameter the launched item's code
KindDeployable          equ     12      ; a unit module 17 keeps
EquipmentTable:
        Equipment 30,24,1,KindFlag,0,0                  ; navigation computer
        Equipment 40,32,2,KindFlag,1,20                 ; cargo bay life support
        Equipment 6,5,1,KindFlag,2,0                    ; scanner
        Equipment 45,36,2,KindFlag,3,40                 ; countermeasure unit
        Equipment 25,20,3,KindFlag,FuelScoopBit,0       ; fuel scoop
        Equipment 60,48,1,KindFlag,5,60                 ; autopilot
        Equipment 35,28,1,KindFlag,6,30                 ; target computer
        Equipment 180,144,3,KindFlag,7,160              ; military countermeasures
        Equipment 80,64,1,KindFlag,8,100                ; jump trace analyser
        Equipment 50,40,1,KindFlag,9,50                 ; docking computer
        Equipment 120,96,4,KindFlag,10,140              ; blast device
        Equipment 70,56,5,KindFlag,11,40                ; escape capsule
        Equipment 150,120,2,KindFlag,12,120             ; shield booster
        Equipment 40,32,4,KindFlag,CargoScoopBit,30     ; cargo scoop
        Equipment 55,44,3,KindFlag,14,80                ; heat shielding
        Equipment 220,176,4,KindFlag,15,180             ; hull repair system
        Equipment 65,52,2,KindFlag,16,90                ; cooling booster
        Equipment 90,72,2,KindFlag,17,110               ; automatic refueller
        Equipment 100,80,3,KindFlag,18,130              ; survey scanner
        Equipment 8,6,4,KindCounted,0,0                 ; passenger cabin
        Equipment 7,5,2,KindPosition,$88,0              ; pulse laser (class 1)
        Equipment 30,24,3,KindPosition,MiningWeapon,20  ; mining laser (class 3)
        Equipment 90,72,3,KindPosition,$a1,60           ; beam laser (class 4)
        Equipment 40,32,4,KindDrive,1,0                 ; the drives, classes 1 to 14
        Equipment 90,72,10,KindDrive,2,0
        Equipment 160,128,20,KindDrive,3,30
        Equipment 260,208,35,KindDrive,4,50
        Equipment 400,320,55,KindDrive,5,70
        Equipment 580,464,80,KindDrive,6,90
        Equipment 800,640,120,KindDrive,7,110
        Equipment 1100,880,170,KindDrive,8,130
        Equipment 1500,1200,240,KindDrive,9,150
        Equipment 600,480,25,KindDrive,10,120
        Equipment 900,720,45,KindDrive,11,150
        Equipment 1300,1040,70,KindDrive,12,180
        Equipment 1800,1440,110,KindDrive,13,200
        Equipment 2500,2000,160,KindDrive,14,230
        Equipment 20,16,2,KindShield,0,10               ; shield step
        Equipment 5,4,1,KindSlot,$c0,0                  ; Pod (kind 0, picked up again)
        Equipment 12,9,1,KindSlot,$81,0                 ; Wasp (kind 1)
        Equipment 25,20,1,KindSlot,$82,40               ; Viper (kind 2)
        Equipment 40,32,1,KindSlot,$83,80               ; Lance (kind 3)
        Equipment 70,56,1,KindSlot,$84,150              ; Spectre (kind 4)
        Equipment 150,120,2,KindSlot,$85,200            ; Sunhammer (kind 5)
        Equipment 60,48,3,KindDeployable,0,60           ; relay beacon
EquipmentTableEnd:

; A drive's value by its class, in thousands of tens (a drive class's price at the factor
; 10, rounded down): what the trade-in counts for it.
DriveValueTable:
        dc.w    0,0,1,2,3,4,6,8,11,15,6,9,13,18,25

; The ship page's drive figure by class: its rating, the jump range in light years that the
; target read-out shows for the same class.
ShipPageDriveTable:
        dc.w    0,4,7,10,14,18,23,28,34,40,47,55,64,75,90

; The ship page's texts (TextPlacements: text, colour, x, y, width), right of the picture
; under the row: the hull and hold, the figures of the jumps (two lines), the steering and
; the drive with the registration.
ShipPageTextRecords:
        dc.w    txtShipPageHull,12,128,34,0
        dc.w    txtShipPageDrive,12,128,104,0
        dc.w    txtShipPageJumps,12,128,64,0
        dc.w    txtShipPageJumpsMore,12,128,84,0

; EquipmentRepairTable: each system's name and the price of its repair (tens), bits 0 to 18:
; about a third of the system's buying price.
EquipmentRepairTable:
        dc.w    txtSystemNavigationComputer,10
        dc.w    txtSystemCargoLifeSupport,14
        dc.w    txtSystemScanner,3
        dc.w    txtSystemCountermeasures,15
        dc.w    txtSystemFuelScoop,9
        dc.w    txtSystemAutopilot,20
        dc.w    txtSystemTargetComputer,12
        dc.w    txtSystemMilitaryCountermeasures,60
        dc.w    txtSystemJumpAnalyser,27
        dc.w    txtSystemDockingComputer,17
        dc.w    txtSystemBlastDevice,40
        dc.w    txtSystemEscapeCapsule,24
        dc.w    txtSystemShieldBooster,50
        dc.w    txtSystemCargoScoop,14
        dc.w    txtSystemHeatShielding,19
        dc.w    txtSystemHullRepair,74
        dc.w    txtSystemCoolingBooster,22
        dc.w    txtSystemRefueller,30
        dc.w    txtSystemSurveyScanner,34

; The record the ship page's model is drawn from, rebuilt on the stack every frame: level,
; its undercarriage up, lit by light record 0; the frame fills in the rest.
PanelModelTemplate:
        dc.w    32767,0,0, 0,32767,0, 0,0,32767 ; +0 orientationMatrix
        dc.b    60,0                    ; +18 renormaliseCountdown, +19 worldPositionStamp
        dcb.b   24,0                    ; +20 worldPositionCache
        dcb.b   24,0                    ; +44 relativePosition
        dc.b    0,0                     ; +68 parentSlot, inParentFrame
        dcb.b   18,0                    ; +70 viewMatrixCache
        dc.w    0,0                     ; +88 drawSizeBias, +90 modelNumber
        dcb.b   6,0                     ; +92 to +97
        dcb.b   12,0                    ; +98 objectVelocity
        dc.w    $8000,$8000             ; +110 screenPosition: not on the screen
        dc.w    0,0                     ; +114 the phase, +116 the undercarriage up
        dcb.b   ObjectTemplateSize-118,0 ; +118 to the end
PanelModelTemplateEnd:

; The scale bar under the picture: a mark at its left end (moved right by the bar's length
; for the second), and the line from it.
ScaleBarMark:
        dc.w    10,120,10,126,15
ScaleBarLine:
        dc.w    10,123,10,123,15

; The model's four colours (entries 12 to 15): the rows' pale grey and the heading's amber
; stay, the page's deep blue (14, also the colour-14 word) behind the model, and white.
ModelColours:
        dc.w    $def,$fe7,$124,$fff

; The light on the model: from above, the left and the front (a unit vector), white.
ModelLightDirection:
        dc.w    -12000,-16300,25000
ModelLightRecord:
        LightRecord 8,8,8
