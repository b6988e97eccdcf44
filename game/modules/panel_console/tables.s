; Module 4's content: the console's pictures (art/*.art, compiled by bitmapc), the two page
; palettes, and the tables of the scanner, the gauges and the status line (docs/panel.md).

        Picture ScannerPage,panel_scanner_page          ; 192 x 32 at (64, 168), page 0
        Picture PopUpPage,panel_popup_page              ; 192 x 32 at (64, 168), page 1
        Picture DatePage,panel_date_page                ; 64 x 32 at (0, 168)
        Picture GaugePage,panel_gauge_page              ; 64 x 32 at (256, 168)
        Picture PanelDateBox,panel_date_box             ; 80 x 9 at (0, 169): time and date
        Picture PanelTimeBox,panel_time_box             ; 32 x 9 at (0, 169): the time
        Picture GaugeBarBackground,panel_bar_background ; 16 x 19 at (234, 169)
        Picture ScannerPicture,panel_scanner            ; 160 x 31 at (80, 168)

; The panel's palettes (Atari ST words, index 0 to 15). The pictures of every module on the
; console use the default palette's indices (1 light grey, 9 mid grey, 10 and 11 dark, 15
; white, the colours), so both keep their meaning, lit for the panel: 3 the readouts' green,
; 4, 2 and 3 the three bars, 13 the weak markers, 14 the scanner's grid and the plates' blue.
; The pop-up page's own, for the menus' pages, warms the plates and the grid.
ScannerPagePalette:
        dc.w    $000,$999,$e33,$4e4,$4af,$ee4,$4cd,$c5d
        dc.w    $555,$777,$333,$222,$f92,$8b8,$235,$fff
PopUpPagePalette:
        dc.w    $000,$999,$e33,$4e4,$4af,$ee4,$4cd,$c5d
        dc.w    $554,$776,$332,$221,$f92,$bb8,$432,$fff

; A marker's colour value (index x 4) by its model's hull word / 16: the weak pale green,
; then cyan, yellow, light grey, and white for the strong (from 300 on, and without stats,
; the plain light grey of ScannerPlainColour).
scannerColourTable:
        dc.w    13*4,13*4,13*4                  ; hull 0 to 47: canisters, probes, debris
        dc.w    6*4,6*4,6*4                     ; 48 to 95: the lightest ships
        dc.w    5*4,5*4,5*4,5*4                 ; 96 to 159
        dc.w    1*4,1*4,1*4,1*4                 ; 160 to 223
        dc.w    15*4,15*4,15*4,15*4,15*4        ; 224 to 303: the heavy fighters

; The fuel gauge's scale by drive class 0 to 14: a class's tank holds the fuel units below
; (a unit is $2000 in the tank's upper word), and (upper word x scale) >> 8 of a full tank
; is a full bar, 65,535 x 256 / (units x $2000) rounded down.
FuelScale macro
        dc.w    (65535*256)/(\1*$2000)
        endm
fuelScaleTable:
        FuelScale 1                             ; class 0: no drive, the reserve only
        FuelScale 1
        FuelScale 2
        FuelScale 2
        FuelScale 3
        FuelScale 3
        FuelScale 4
        FuelScale 4
        FuelScale 5
        FuelScale 6                             ; class 9, the largest civilian drive
        FuelScale 2                             ; 10 to 14: the military drives
        FuelScale 3
        FuelScale 4
        FuelScale 5
        FuelScale 6

; The status line over the gauge page: its template (the ship's state in d1, the caller's
; item in d2), colour, x, y and no wrapping.
PanelCaptionRecord:
        dc.w    txtPanelStatusLine,3,258,169,0

; The three bars (GaugeBarRecord: base x, base y, x slope, y slope), each two pixels wide in
; its well of the bar background at (234, 169); a full bar is 15 lines over its base.
FuelBarRecord:
        dc.w    237,186,0,16
DecayBarRecord:
        dc.w    241,186,0,16
HullHeatBarRecord:
        dc.w    245,186,0,16

; The ship's state on the status line: ShipStateByte, its text; every other state flies.
ShipStateTextTable:
        dc.w    StateAutopilot,txtStatusAutopilot
        dc.w    StateDocked,txtStatusDocked
        dc.w    StateDockedAfter,txtStatusBerthed
        dc.w    StateResting,txtStatusResting
        dc.w    StateRising,txtStatusLifting
        dc.w    -1
