; The global variable block at $148 (a6 in the kernel and every module) and the object area.
; Fields are offsets from a6; a few are also read at their absolute addresses.


; Persistent part (+0 to +14445): saved games keep these bytes.
focusModuleOffset       equ     6
currentModuleOffset     equ     8
lastModuleOffset        equ     10
ModuleTable             equ     12      ; 18 x (headerAddress.l, flagsCopy.l)
gameClock               equ     524     ; time of day .l, then day .l
gameClockDay            equ     528
lastSecondMark          equ     532
viewFlags               equ     536
panelPaletteFlag        equ     537
frameCounter            equ     538
detailThresholds        equ     540     ; the detail setting's three words:
detailShift             equ     540     ; added to the scale by the distance skips (even p)
detailShiftDouble       equ     542     ; twice it (odd p), and the body's subdivision
haloDetailThreshold     equ     544     ; the body's halo bands drawn above it
skyColourFlag           equ     546     ; -1 once a body has set the sky colour this frame
randomState             equ     548
sceneLightBlock         equ     556
lightVectorLocal        equ     556     ; the light in the viewer's own axes (3 words)
lightVectorView         equ     562     ; the same with the viewer's composed matrix
lightVectorWorld        equ     568     ; unit vector from the light source to the viewer
lightCountdown          equ     574     ; scene passes before the light is chosen again
lightRecord             equ     576     ; 8 shade colour words of the current light
BackgroundColourSet     equ     546     ; -1 once a model set colour 14 in this frame's render
clickPosition           equ     592
objectsReusableCount    equ     596
modeFlags               equ     598
lastWeaponByte          equ     599
targetClock             equ     600
targetClockDay          equ     604
hiddenObjectSlot        equ     608     ; the object the flight view is seen from (0: none)
HiddenObjectSlot        equ     hiddenObjectSlot
serviceWearClock        equ     610     ; seconds left in the service period
; The body generator's state while it writes a list (module 0, docs/bodies.md); GenerateBodies
; sets them at every call, and other modules read the counts it leaves.
bodySeed                equ     620     ; 2 longs: s0, s1 of NextBodyRandom
bodyBaseName            equ     628     ; long: the place's base name text
bodyCount               equ     632     ; word: records written
classifiedBodyCount     equ     634     ; records the classification gave a class with a body
starLetterCount         equ     635     ; stars named after the base name
levelZeroCount          equ     636     ; derived names given at level 0
levelOneCount           equ     637     ; at level 1
deeperLevelCount        equ     638     ; at level 2 and deeper
bodyLevel               equ     639     ; the level of the bodies being placed
classifyingIndex        equ     640     ; word: bodyCount before the body being placed
parentIndex             equ     642     ; word: the parent's number (1 up) of the records written, 0 none
starCount               equ     644
starsToPlace            equ     645
systemMassSeed          equ     646     ; long: the seed's second long
bodyListBase            equ     650     ; long: the list's first record
createMode              equ     654     ; 0: a list written, else objects made
listId                  equ     656     ; long: the predefined list asked for
developmentLevel        equ     660     ; word: the place's development, 0 to 255
templateParentIndex     equ     662     ; word: the body whose class handler runs
templateCount           equ     664     ; template bodies added (at most 18)
sizedTemplateCount      equ     665     ; of them, those added singly by their size
realTimeCounter         equ     666
; The ship module's fields (module 3, docs/ship.md), +670 to +1044. Where the objects code
; named a field first, its name stays beside the ship module's.
playerSlot              equ     670
SelectedMount           equ     671     ; equipment mount 1 to 8 picked on the panel, 0 none
ReferenceSlot           equ     672     ; the port docked at, the body parked at, the last near
shipAlertBits           equ     673     ; bit 0: the out-of-fuel message was shown
ShipAlertBits           equ     shipAlertBits   ; 1 speed warned, 4 unit near, 6 far from all
playerObject            equ     674
ReferenceObject         equ     678
PointerMotionBase       equ     682     ; the pointer sums of the last steering read (x, y)
ShipSpeedShift          equ     686
ShipSpeed               equ     688     ; written by the overlay
NearestObjectDistance   equ     692     ; from the last proximity test (-1: far away)
ShipElapsedTime         equ     696     ; game time since the ship's last update (low, high)
ShipStateByte           equ     704     ; a multiple of 4, 0 to 112
PanelFlags              equ     705
ViewDirection           equ     706     ; 0 front, 1 rear, 2 and 3 aimed, 4 outside
ShipSecondsCounter      equ     707     ; the port warning's countdown, 0 idle
TargetSlot              equ     708
TargetPickFlag          equ     709     ; $ff once a pick has found an object
RestingEntryFlag        equ     710     ; 1 after entering state 104, 0 after 96
DockingBay              equ     712     ; the berth the port gave, from 0
NoBerthToRelease        equ     713
GameStartWord           equ     714     ; start kind (714), phase (715)
BracketColour           equ     716
TargetDistanceMantissa  equ     718
TargetDistanceExponent  equ     720
StateTimer              equ     722     ; game ticks before the timed state changes, -1 none
CurrentPlaceId          equ     726
HitCountdown            equ     730
PickedObjectSlot        equ     732
MoneyBalance            equ     734
HoldCapacity            equ     738
ExtraCapacity           equ     740
HoldUsed                equ     742
ExtraCapacityUsed       equ     744
ExternalViewAngle       equ     746
ExternalViewPitch       equ     748
ExternalViewDistance    equ     750     ; its high word a signed factor: negative behind the ship
HeldItemCounts          equ     754     ; 31 words, item kinds 0 to 30
JumpRange               equ     816
ShipCountersA           equ     818     ; three words, cleared with a new ship
combatScore             equ     824
PowerStandings          equ     828     ; two words, the standing with each power
PlaceHistory            equ     832     ; three longs, the places last left
PreviousPlaceId         equ     840
jumpDestinationId       equ     844     ; the jump's destination, for the ships that follow
ThrottleSetting         equ     848
saveNameUpper           equ     852     ; the save name in capitals (10 bytes)
ScoopTimer              equ     862
HullHeat                equ     866
PlayerStanding          equ     868
systemServiceLevel      equ     870     ; a random byte above it knocks out a system
driveServiceLevel       equ     872     ; a random byte above it loses the drive
equipmentServiceDay     equ     874
driveServiceDay         equ     878
aimYawAngle             equ     882
AimYaw                  equ     aimYawAngle
aimPitchAngle           equ     884     ; its sign also picks the aimed mount
AimPitch                equ     aimPitchAngle
AimDirection            equ     886     ; 3 words: the aimed views' forward axis
HomePortSlot            equ     892
ProximityBits           equ     893     ; 0 a body in range, 5 a berth area, 6 a docking part, 7 a crash
aimedMountDirection     equ     AimDirection    ; the weapon services name it so
playerModelStatWords    equ     894     ; the player's copy of modelStatWords
ShipStatWords           equ     playerModelStatWords
consoleOwnerOffset      equ     906     ; the module lent the console's middle (8n), 0 none
scannerActive           equ     908     ; $ff while the scanner's page is up
panelPageFlag           equ     909     ; the page flag of the last middle page asked for
; The place map's fields (module 2, docs/placemap.md), +912 to +1077.
mapRefreshFlag          equ     912     ; non-zero: the next map frame picks the destination again
mapX                    equ     914     ; the map position, 16.16 cells
mapY                    equ     918
mapViewDistance         equ     922     ; the map camera's height, 65,536 a cell
mapRandomState          equ     926     ; 2 longs: NextMapRandom's state
mapOptions              equ     934     ; bit 15: place records are drawn as they are built
playerMapPosition       equ     936     ; 3 longs: x, y (16.16), z
destinationPosition     equ     948     ; 3 longs
destinationName         equ     960     ; 17 bytes, zero-terminated
JumpDestinationSet      equ     977     ; bit 7: a destination is picked on the map screen
destinationSelected     equ     JumpDestinationSet
destinationKindText     equ     978     ; 64 bytes, zero-terminated
destinationWord         equ     1042    ; its SubPlaceWord
JumpDistance            equ     1044    ; MapDistance from the player's map position
destinationDistance     equ     JumpDistance
destinationSeed         equ     1052    ; 2 longs: the body generator's seed pair
destinationPlaceId      equ     1060
destinationAreaTokens   equ     1064    ; 2 words: the area record's texts
destinationAreaByte     equ     1069    ; the area record's byte +5
destinationJumpWord     equ     1072    ; the fuel verdict: 0 none, $ffff out of range, else fuel (bit 15 short)
mapViewPassesLeft       equ     1074
mapOptionsPanelOpen     equ     1075
mapViewZoom             equ     1076    ; map units a pixel in the map viewer, 1 to 32,767
; Module 2's hook bytes in its ModuleTable entry are its screen mode.
MapScreenMode           equ     ModuleTable+8*2+6
MapOverlayMode          equ     ModuleTable+8*2+7
titleKeyMask            equ     1081
; The orbit view (module 5): its camera, a viewer of an object record's first 96 bytes
; whose parentSlot is the focus, its option bits, zoom and clock.
orbitViewCamera         equ     1082
orbitViewFocus          equ     1150    ; the camera's parentSlot: the body it circles
orbitViewFlags          equ     1182    ; 0 pick armed, 1 names hidden, 2 rings hidden, 3 row open, 4 live
savedOrbitFocus         equ     1183
orbitViewZoom           equ     1184    ; mantissa word, then the signed exponent word
orbitViewClock          equ     1188    ; low long, then high long
savedOrbitViewZoom      equ     1196
; The ports' module (module 7, docs/ports.md): the place's area values, its PortRecords.
AreaItemFlags           equ     1204    ; 31 bytes, an item kind each (the area record's)
areaLevel               equ     1236    ; word: 0 to 9
areaTradeIndex          equ     1238    ; word: 0 to 7
shipSupplyKind0         equ     1240    ; word
shipSupplyKind1         equ     1242    ; word
areaDevelopment         equ     1244    ; word: 0 to 255
currentRegion           equ     1246    ; word: 0 to 2
portCount               equ     1248    ; word: the records in use, 0 to 18
portRecords             equ     1254    ; 18 PortRecords of 474 bytes, to +9785
offerDrawLimit          equ     9786    ; word: 8 x the larger presence + 8
offerRatingA            equ     9788    ; word: the standing with the place's dominant power
offerRatingB            equ     9790    ; word: the standing with the other
offerList               equ     9792    ; 25 OfferRecords of 24 bytes and an end long, to +10395
followUpSeeds           equ     10396   ; 4 longs, the newest first
watchLevel              equ     10412   ; word: the area's enforcement
portRecordCount         equ     portCount       ; the names the menus and the NPC module use
portRecordList          equ     portRecords
flaggedPortCount        equ     10414   ; word: the orbital ports a place's arrival left (module 11 picks below it)
GameTimeStep            equ     10428   ; the chosen time step: game ticks a vertical blank
gameTimeStepShift       equ     10432   ; the chosen time step's shift: 0 at the normal step
; The option bytes (module 10, docs/options.md): 33 bytes, 0 off and $ff on; the first 29
; are the options page's switches, byte k its zone k.
optionSettings          equ     10434
DetailOptions           equ     10434   ; four bytes, one of them on: low to full detail
ColourOptions           equ     10438   ; two bytes, one of them on: deep or bright blue space
TrafficOption           equ     10440
ViewModelOption         equ     10441
ChaseCameraOption       equ     10442
PointerXOption          equ     10443   ; 0: the pointer's horizontal sense is turned round
PointerYInvertOption    equ     10444
PointerRollOption       equ     10445
TargetSquaresOption     equ     10446
TargetSquaresAllOption  equ     10447
SaveSuffixOption        equ     10448   ; numbered saves: agrees with saveSuffix's first byte
AlarmOptionA            equ     10449
ReadoutOption           equ     10450
rightButtonFires        equ     10451
AlarmOptionB            equ     10452
keyClickEnabled         equ     10453
MusicOptionA            equ     10454   ; the music's switches: no music plays in this system
MusicOptionB            equ     10455
PortOption              equ     10456   ; read by nothing
ShipsOption             equ     10457   ; read by nothing
optionToggleByte        equ     10458   ; the music on
MusicTrackOptions       equ     10459   ; four bytes, a track each
OptionSwitchCount       equ     29
OptionByteCount         equ     33
optionsPageState        equ     10469   ; 0 closed, 1 the options page, 2 to 4 the file pages
npcTickSeconds          equ     10472   ; long: the whole seconds of the NPC module's current tick
npcModuleFlags          equ     10476   ; bit 0: weekly top-up; bit 1: faster steps refused until the next second
jumpFollowerList        equ     10478   ; slot bytes of the ships that follow the player's jump, ended by 0:
                                        ; 124 bytes to menuItemList, room for the 114 slots and the end byte
; The menu module's fields (module 12, docs/menus.md). Its two hook bytes are its table
; entry's: menuPageShown (the frame hook, $ff while a docked page shows) and menuFlags (the
; overlay hook: bit 0 the flight menu, bit 1 a window up).
menuPageShown           equ     114
menuFlags               equ     115
menuItemList            equ     10602   ; 45 MenuItems of 24 bytes, then a zero long
menuWindowTimer         equ     11686   ; real-time ticks left for the window on show
menuWindowRequest       equ     11690   ; module 12's message on show; +2 its text id, 0 none
flightMenuTimer         equ     11718   ; real-time ticks until the flight menu closes
menuTopIndex            equ     11722   ; the first item shown
menuItemCount           equ     11724
menuTitleText           equ     11726   ; the title of the docked pages
menuPanelFlags          equ     11728   ; bit 0: another module took the console's middle
menuClickWord           equ     11730   ; the hold count of the click last seen
menuPageId              equ     11732   ; the docked page on show (0, 2, ... 16)
menuPictureCode         equ     11736   ; long: the page's composite picture
menuPictureFlags        equ     11740
menuPageContext         equ     11746   ; seven longs: the row that opened a dialogue page
PenaltyTotal            equ     11774
menuPictureCountdown    equ     11780   ; game ticks before the picture is drawn
menuShipChanged         equ     11782   ; a purchase changed the ship (message 18 at the close)
; The ship and trade pages' fields (module 12, docs/menus.md).
tradeMode               equ     11729   ; byte: non-zero on a trap dealer's trade page
tradeKindMask           equ     11734   ; word: its low byte against AreaItemFlags' bit 7
menuPortRecord          equ     11742   ; long: the docked port's PortRecord
panelModelNumber        equ     11778   ; the model the ship page turns
equipmentPriceFactor    equ     11784   ; the equipment page's prices' factor, 9 to 12
shipPageStatWord        equ     11786   ; the shown ship's crew word
panelModelAngles        equ     11914   ; 2 words: the turning model's angles
panelModelViewPosition  equ     11918   ; 3 longs: its view-space position
shipPageNameSeed        equ     11932   ; long: the shown ship's name seed
shipPageName            equ     11936   ; 20 bytes: its registration, zero-terminated
scaleBarLength          equ     11956   ; the scale bar's pixels
shipPageDriveWord       equ     12922   ; the shown ship's stats word +20 (its drive)
menuQueueBytes          equ     11792   ; 0, 28, 56, 84 or 112
menuMessageQueue        equ     11794   ; four waiting MenuMessageRequests of 28 bytes
savedPage4Top           equ     11906   ; menuTopIndex of page 4 for its next opening
DeliveryCount           equ     11930
DeliveryList            equ     11960   ; 60 delivery records of 16 bytes (module 14)
contractsFlagByte       equ     11959
ContractCount           equ     12924
ContractList            equ     12926   ; six ContractRecords of 42 bytes
PaymentsDue             equ     13178   ; compared with PaymentEntries before a launch
PaymentEntries          equ     13180
WeeklyPaymentList       equ     13182   ; 20 entries of 6 bytes: a person's seed, the weekly wage
DebtTotal               equ     13302
OnceEventMask           equ     13306
reportingObject         equ     13318   ; long: the object the last offence recorded (the port answering it)
regionOffenceBits       equ     13322   ; three words: bit e once offence e was recorded in the region
savedPenaltyTotals      equ     13328   ; three longs, a region each
nearestWatcherSize      equ     13340   ; the offence module's witness search (signed drawSizeClass)
nearestPortSize         equ     13341
nearestWatcherId        equ     13342   ; the nearest watcher's ownSlot
nearestPort             equ     13344   ; long: the nearest port, 0 none
NearbySpawnCount        equ     13352
NearbySpawnLimit        equ     13353
DeployedUnitListCount   equ     13354   ; records in use, carried or deployed (at most 10)
DeployedUnitCount       equ     DeployedUnitListCount
UndeployedUnits         equ     13356   ; records in use with unitPlaceId 0 (carried)
UnitsInHoldCount        equ     UndeployedUnits
DeployedUnitList        equ     13358   ; ten DeployedUnitRecords of 52 bytes
NearUnitSlot            equ     13878   ; byte: the unit that last reported itself near the ship
; A DeployedUnitRecord (module 17's; the contracts panel reads them too).
DeployedUnitSlots       equ     10
DeployedUnitRecordSize  equ     52
unitPlaceId             equ     0       ; long: where it stands, 0 carried in the hold
unitReadyItems          equ     4       ; byte: items waiting to be collected (at most 10)
unitStockLeft           equ     5       ; byte: items the site can still give
unitSitePosition        equ     6       ; 24 bytes: the object's relativePosition
unitObjectSlot          equ     30      ; byte: its object's ownSlot here, 0 none
unitKind                equ     31      ; byte: 0 to 8, what it produces
unitSiteName            equ     32      ; 20 bytes: the parent body's objectName, zero-terminated
shipActivateWord        equ     13880   ; also the alarm's option word (negative: on)
jumpDurationFactor      equ     13882   ; long: the rear jump effect's far distance
jumpDistanceWord        equ     13886   ; the jump's distance, for the ships that follow
savedNameText           equ     14400   ; the save name, zero-terminated (28 bytes)
saveSuffix              equ     14428   ; '.', a letter, two digits, 0; a first byte 0: none

; Rebuilt part (from +14446): set up at run time, never saved.
frameGameTicks          equ     14446
gameTickAccumulator     equ     14450
frameRealTicks          equ     14454
realTickAccumulator     equ     14458
objectAreaBase          equ     14462   ; the table the object services and the renderer use
mainObjectAreaBase      equ     14466   ; the main table, handed to the object passes in a4
modelTableBase          equ     14470
textTableBase           equ     14474
savedStackLevel         equ     14478
gameTicksPerVbl         equ     14482
activeTimeStepShift     equ     14486   ; the shift of the step in force (gameTicksPerVbl's)
mouseMotion             equ     14488
mouseMotionButtons      equ     14492
pointerPosition         equ     14494
pointerButtons          equ     14498
previousButtons         equ     14499
mousePacket             equ     14500
stickDirectionBits      equ     14506
stickAxes               equ     14508
stickFireWord           equ     14512   ; bit 0 of its low byte (14513): fire
clickZoneList           equ     14514
vblCount                equ     15796
placedNumberBuffer      equ     15798   ; x / 2, y, then the placed number's text
activePalettes          equ     15812
pendingPalettes         equ     15876
panelPalette            equ     15940
panelPaletteCopy        equ     15972
colour14Value           equ     16004
extPaletteLimit         equ     16006
parentUpVector          equ     16008   ; 3 words: the last object pulled by a parent, from it, reduced
; The collision result block (objects/collision.s): the latest TestObjectCollision's.
contactFlags            equ     16014   ; bit 7 a bounce answered; bits 0-6 the recorded model's codes
proximityFlags          equ     16015   ; 1 in bounding range, 0 radii differ, 6 settled, 7 hard landing
hitScriptCodes          equ     16016   ; the codes one partner's hit script gathers
contactSlot             equ     16017   ; the recorded object's slot, 0 none
landingDamagePending    equ     16018
collisionDamageMode     equ     16019   ; 0 after entry 132, $ff after entry 131
contactPartCode         equ     16020   ; the step byte that decided the recorded object's test
probeScaleExponent      equ     16022   ; the tested object's model's scale exponent
contactObject           equ     16024   ; long: the recorded object's record
collisionGap            equ     16028   ; long: the last near miss's gap, $ffffffff none
; The ray test's work area (objects/rays.s, raytest.s): the ray as given, its two forms (outer:
; the axes of positions not in a parent's turned frame; frame: the caster's parent's turned
; axes), the walk's state, the nearest hit and the results derived from it.
rayLength               equ     16032   ; 2 longs, unsigned: low long, then high
rayDirection            equ     16040   ; 3 words, as the caller gave them
rayOrigin               equ     16046   ; 6 longs: the caster's position + the offset
rayOuterDirection       equ     16070   ; 3 words
rayOuterOrigin          equ     16076   ; 6 longs, relative to the caster's parent P
rayFrameDirection       equ     16100   ; 3 words
rayFrameOrigin          equ     16106   ; 6 longs
rayHitFlags             equ     16130   ; bit 7: a hit recorded (cleared as a long with the next 3)
rayHitShape             equ     16131   ; $ff: the sphere test's hit; 0: the box or model test's
rayHitSlot              equ     16133
raySkipSlot             equ     16134   ; not tested
rayGrandparentSlot      equ     16135   ; P's parentSlot
rayTestInFrame          equ     16136   ; the candidate's form: 0 outer, $ff frame
rayHitInFrame           equ     16137   ; rayTestInFrame of the nearest hit
rayHitTag               equ     16138   ; 28 sphere, 29 centre distance, else the hit segment's tag
rayHitPrevTag           equ     16139   ; 30: the origin inside; else the tag before the hit
rayFrameObject          equ     16140   ; long: P's record
rayHitObject            equ     16144   ; long
rayBestDistance         equ     16148   ; 2 longs: the nearest ray hit, low long first
rayHitMantissa          equ     16156   ; the hit distance = mantissa x 2^exponent
rayHitExponent          equ     16158
rayFrameFormValid       equ     16160   ; bit 7: the frame form holds the ray (a word with 16161)
rayOptions              equ     16162   ; the caller's a2.w; option bits in its first byte
RayScaledOffset         equ     16164   ; 3 words and their shift (16170): the offset in 15 bits
SphereTestSaved         equ     16172   ; 6 longs: the sphere test's offset as it came
SphereTestScaled        equ     16196   ; x, y, z, radius, $ffff:e in the working scale
SphereHitRecord         equ     16216   ; the hit's copy of SphereTestScaled, then its distance
raySphereOffset         equ     16216   ; 3 longs: the origin from the centre, working scale
raySphereRadius         equ     16228
raySphereExponent       equ     16232   ; long: $ffff, then e (world = working x 2^e)
raySphereDistance       equ     16236   ; the hit distance in the working scale
rayHitSurfaceVector     equ     16240   ; 3 words: the box or model hit's normal in its model's axes
rayHitNormalOuter       equ     16246   ; 3 words
rayHitNormal            equ     16252   ; 3 words: its surface normal in the casting object's axes
rayHitPosition          equ     16282
RayHitSurfaceNormal     equ     rayHitNormal
RayHitPoint             equ     rayHitPosition
rayHitPointOuter        equ     16258   ; 6 longs
rayHitPoint             equ     16282   ; 6 longs: the hit point relative to the caster's parent
BoundingFaceNormal      equ     16306   ; 3 words: the face that bounded the last clip
RayTestObject           equ     16312   ; long: the candidate whose hit script runs
previousHoldCount       equ     16332
previousPendingKey      equ     16334
keyQueueState           equ     16336
pendingKey              equ     16337
lastPressedKey          equ     16338
heldKey                 equ     16339
holdCount               equ     16340
keyStateTable           equ     16342
pointerFlags            equ     16478
pointerImagePosition    equ     16736
currentDirectory        equ     16748   ; the saved games' directory, zero-terminated (50 bytes)
lastGameName            equ     16798   ; the game last loaded or saved in this run (28 bytes)
lastGameKind            equ     16826   ; its file-list kind word
lastGameSize            equ     16828   ; its size, 0 none
textDrawBuffer          equ     16832
senderRecord            equ     16998   ; a notice's sender; its name field +246 is the name buffer
noticeNameBuffer        equ     17244   ; names built for notices and pages
fullSaveName            equ     17244   ; a save's file name: the save name and its suffix
fileDta                 equ     17348   ; the file pages' list, in the view's scratch area:
fileSearchSpec          equ     17392   ;   the search's transfer area and pattern,
fileListCount           equ     17448   ;   the entries listed (word),
loadFileSize            equ     17450   ;   the size of the file being loaded (long),
fileList                equ     17454   ;   63 entries of 28 bytes, the parent entry first
viewWorldArea           equ     17348   ; the orbit view's object table (33,006 bytes); the equipment page's save area

; The screen: 320 one-byte pixels a line, 200 lines; the 3-D view is lines 0 to 167 and the
; control panel the lines below.
ScreenWidth             equ     320
ScreenLines             equ     200
ViewLines               equ     168

GVB                     equ     $148
ObjectArea              equ     $d148
StackTop                equ     $f0000
FrontScreen             equ     $f0000
BackScreen              equ     $100000

; The block itself; only the fields whose start value matters are given one here.
        org     GVB
GlobalVariableBlock:
        org     GVB+lastModuleOffset
        dc.w    136
        org     GVB+frameCounter
        dc.b    1
        org     GVB+targetClockDay
        dc.l    $ffffffff               ; no target
        org     GVB+titleKeyMask
        dc.b    $ff                     ; every key counts at the title
        org     GVB+GameTimeStep
        dc.l    994                     ; the normal step, until the options menu sets it
        org     GVB+objectAreaBase
        dc.l    ObjectArea,ObjectArea
        org     GVB+savedStackLevel
        dc.l    StackTop
        org     GVB+gameTicksPerVbl
        dc.l    994
        org     GVB+clickZoneList
        dc.w    -1                      ; an empty zone list
        org     GVB+extPaletteLimit
        dc.w    $34

        org     ObjectArea
ObjectSlotTable:
        ds.b    33006
        even
