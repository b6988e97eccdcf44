; Module 12, MenuModule: the menus and the messages. Every module posts its messages through
; slot 7 (MenuServiceEntry), shown in the console's middle; the hot key opens the flight menu
; (rows drawn over the 3-D view) or, docked, the docked pages (the whole view). docs/menus.md
; has the fields, the pages, the action table and the decisions.

MenuModule              equ     12
MenuModuleOffset        equ     8*MenuModule    ; 96: the owner of the console's middle
ItemListEnd             equ     menuItemList+MenuItemSlots*MenuItemSize ; the zero long

; menuFlags bits.
FlightMenuBit           equ     0
WindowUpBit             equ     1
; menuPanelFlags bits.
PanelTakenBit           equ     0
ServicesDialogueBit     equ     1       ; the dialogue on show came from a services row

; MenuItem, 24 bytes.
miExtraWord             equ     0
miTextId                equ     2
miValue1                equ     4
miValue2                equ     8
miValue3                equ     12
miValue4                equ     16
miContext               equ     20
MenuItemSize            equ     24
MenuItemSlots           equ     45

; MenuMessageRequest: seven longs, d0 (its low word the text), d1, d2, d3, d7, a0, a2.
MessageRequestSize      equ     28
MessageQueueBytes       equ     4*MessageRequestSize

; Real-time ticks (49,710 a second).
WindowTime              equ     193869          ; 3.9 seconds a message
FlightMenuTime          equ     347970          ; 7 seconds
PortDetailsTime         equ     1491300         ; 30 seconds

; Messages heard and sent.
; RestartMessage (3), NewDayMessage (15) and PortMessageKind (24) are the ship and console
; modules'.
MenuDockedMessage       equ     5
DepartureMessage        equ     7
ShipChangedMessage      equ     18
RefreshMessage          equ     25

; Sounds (sample, channel).
MessageSample           equ     29              ; a message window, channel 0
SelectSample            equ     0               ; a row picked, channel 0
ReplySample             equ     21              ; an object's answer, channel 1
ContactSample           equ     28              ; the last contact targeted, channel 0

; Layouts of a message (d7.w): negative plain, else bit 0 set bare, clear framed.
PlainWindow             equ     -1
BareLayoutBit           equ     0
IconBits                equ     6

; The docked pages (menuPageId, even: byte offsets into the page tables).
PageDockedMain          equ     0
PageDialogue            equ     2
PageServices            equ     4
PageTrade               equ     6
PageEquipment           equ     8
PageShipOffers          equ     10
PageShipModel           equ     12
PageOfferBoard          equ     14
PageRepairYard          equ     16
LastPageId              equ     PageRepairYard

; Where the docked page stands.
TitleColour             equ     12
TitleX                  equ     4
TitleY                  equ     6
TitleWidth              equ     121
HeadingColour           equ     13
HeadingX                equ     120
HeadingY                equ     2
FirstRowY               equ     15
RowColour               equ     12
RowWidth                equ     177
MarkerX                 equ     124
SecondMarkerX           equ     136
MoreRowY                equ     157
MoreRowPage             equ     -2              ; DrawMenuRow's d5 for the more-items row
ButtonX                 equ     200
ButtonY                 equ     157
StatusColour            equ     13
StatusX                 equ     1
StatusY                 equ     138

; The flight menu's rows over the 3-D view.
FlightRows              equ     4
FlightRowColour         equ     15
FlightRowX              equ     30
FlightRowY              equ     20
FlightRowStep           equ     30
FlightMoreY             equ     140

; The message window's faces in the console's middle.
FaceX                   equ     89
FaceY                   equ     169
IconX                   equ     88
IconY                   equ     169

; Keys (as ReadKeyFromQueue gives them, compared as bytes).
FirstRowKey             equ     '1'
LastRowKey              equ     '4'
NextRowsKey             equ     '5'
FirstZoneCode           equ     $80
LastZoneCode            equ     $9f
ZoneRowMask             equ     15
SecondColumnCode        equ     $90
ScrollUpCode            equ     $e0
ScrollDownCode          equ     $e1
DefaultActionCode       equ     $e2
HeldClickRepeat         equ     20              ; vertical blanks before a held click repeats

NormalTimeStep          equ     994
FirstActionCode         equ     $9800
LastActionCode          equ     $9872
PortDetailsCode         equ     $8e1f           ; the ports module's text 31: a price row
DockedAiSt              equ     132             ; an NPC ship's state while held at a port
SmallShipModel          equ     48              ; models up to it answer as small craft
PoliceKind              equ     10
TraderKind              equ     1
MerchantKind            equ     9
ContractKind            equ     12
PursuitKind             equ     8
NearDockSizeClass       equ     19              ; docks drawn this large or nearer are listed
FirstPortShipModel      equ     20              ; ships a flight menu contacts: models 20 to 78
LastPortShipModel       equ     78

; Module 7's port functions, module 15's offence events.
PortRecordOf            equ     0               ; d0.b a slot: a1 = its PortRecord
PortRelease             equ     2
PortGrant               equ     5               ; GrantPortPermission
PortRequest             equ     6               ; RequestPortPermission
OffenceTrapTrade        equ     5
OffenceBribe            equ     6
OffenceAtPort           equ     10

; Pictures, prices, times.
DockedPictureFlags      equ     28
SubMenuPictureFlags     equ     12
DeskPictureFlags        equ     58
PictureDelay            equ     $8000           ; game ticks
ShortPictureDelay       equ     $4000
PortDetailsPrice        equ     10
LaunchBerthTime         equ     95536           ; state 52's timer
SkippedDialogueCode     equ     $9833
SkippedDialogueBit      equ     5               ; of menuPageContext's byte 14
TrapFine                equ     5000
Surcharge               equ     2500
BribeFine               equ     20000
NoticeLeastDays         equ     365
NoticeYearsSpread       equ     10950
MaxServiceEntries       equ     18              ; a PortRecord's service entries

; The ship and trade pages (trade.s, equipment.s, ships.s, repair.s).
SecondColumnBit         equ     4       ; of a row's click code: its second button
ItemTextBase            equ     $8e00   ; item kind k's name (module 7's text k)
TradeKinds              equ     31
TradeRowCode            equ     $9831
prStock                 equ     0       ; a PortRecord's item entry k at 4k: stock, price
prPrice                 equ     2
MaxShipOffers           equ     14
ShipOfferCode           equ     $9811
EquipmentRowCode        equ     $986e
FirstEquipmentName      equ     $9873
EquipmentRecords        equ     45
EquipmentRecordSize     equ     12
eqBuyPrice              equ     0
eqSellPrice             equ     2
eqMass                  equ     4
eqKindOffset            equ     8
eqFitParameter          equ     10
eqOfferLevel            equ     11
FuelScoopBit            equ     4
CargoScoopBit           equ     13
ScoopModelBit           equ     0       ; of the stats' byte +4 (word +4's bit 8)
ShieldStep              equ     64
MountSlots              equ     8
MaxDeployedUnits        equ     10
DeployAddUnit           equ     2       ; module 17's functions
DeployRemoveUnit        equ     3
DeployRemoveAll         equ     4
JumpRangesOf            equ     3       ; module 16's ListJumpRanges
ShipPositionText        equ     $8600   ; module 3's text q names position q
ShipPagePictureFlags    equ     12
; ModelStatsRecord words the pages read (besides objects/record.s's).
msHullValue             equ     10      ; the hull's value in thousands of tens
msPageScale             equ     12      ; the size word
msTargetLine            equ     14      ; the type's name
msCrew                  equ     16
MaxDriveClass           equ     14
TradeInShare            equ     950     ; of a thousand: a ship's value as a trade-in
ServiceLevelNew         equ     500
MaxPaymentsShown        equ     13      ; the crew limit's top: the payments page's rows
NameBytes               equ     20
ScaleBarSpan            equ     4500
ScaleBarLongest         equ     100     ; from x 10, inside the picture area (to 119)
ModelViewX              equ     -371    ; the model's view position, a size unit each
ModelViewY              equ     7
ModelViewZ              equ     1000
ModelPaletteLimit       equ     44
ModelColourFirst        equ     12
ShownWeapons            equ     $88888888       ; the model page's ship shows every mount
ShownMountItems         equ     $82828282
FullServiceFactor       equ     80
PartServiceFactor       equ     50
HullDamageFactor        equ     25
HullPointPrice          equ     10
LimitWords              equ     6
LimitPrice              equ     100
RepairedSystems         equ     19
PlacementSize           equ     10

; \1 = \1 x 10 (longs), \2 scratch.
Times10 macro
        move.l  \1,\2
        lsl.l   #2,\1
        add.l   \2,\1
        add.l   \1,\1
        endm

        include "modules/menu/items.s"
        include "modules/menu/windows.s"
        include "modules/menu/pages.s"
        include "modules/menu/redraw.s"
        include "modules/menu/keys.s"
        include "modules/menu/actions.s"
        include "modules/menu/desk.s"
        include "modules/menu/savecheck.s"
        include "modules/menu/trade.s"
        include "modules/menu/equipment.s"
        include "modules/menu/ships.s"
        include "modules/menu/repair.s"
        include "modules/menu/services.s"
        include "modules/menu/pending.s"
