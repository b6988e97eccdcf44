; Module 10's content so far: the step icons (art/*.art, compiled by bitmapc), 64 x 7 strips
; drawn over the clock's strip at (0, 179) whose five fields are the kernel's panel zones
; $c1 to $c5, and the speed keys' table (docs/panel.md).

        Picture StepIconStopped,step_stopped            ; game time stopped
        Picture StepIconOptionsStopped,step_stopped_options ; already stopped at the options key
        Picture StepIconNormal,step_normal              ; normal speed, and the jump's step
        Picture StepIcon10,step_10
        Picture StepIcon100,step_100
        Picture StepIcon1000,step_1000
        Picture StepIcon10000,step_10000

; The speed keys: key, shift, game ticks a vertical blank, icon. The normal step is 994, the
; 49,710 ticks of a game second / 50 cut to a whole number; the faster ones are exact
; multiples of 994.2, their shifts about the base-2 logarithm of the factor.
SpeedKey macro
        dc.w    \1,\3
        dc.l    \2,\4
        endm
SpeedKeyTable:
        SpeedKey KeyShiftF1,994,0,StepIconNormal
        SpeedKey KeyShiftF2,9942,3,StepIcon10
        SpeedKey KeyShiftF3,99420,7,StepIcon100
        SpeedKey KeyShiftF4,994200,10,StepIcon1000
        SpeedKey KeyShiftF5,9942000,12,StepIcon10000
        dc.w    -1

; The options menu's content (docs/options.md): the option defaults with their checks, the
; detail levels, the page's zones, texts' places and palettes, the question's, the pictures.

        include "modules/options_menu/optioncheck.s"
        include "modules/options_menu/defaults.s"

; A detail code's long for the four detail bytes, one byte on: 0x81 low to 0x84 full.
DetailLevelTable:
        dc.l    $ff000000,$00ff0000,$0000ff00,$000000ff

; What ApplyDetailLevel makes of the first detail byte on: the distance skips' shift, its
; double (also the bodies' subdivision) and the halo threshold (bands whose scale lies above
; it are drawn). Low coarsens the models at every distance and keeps no halo band; full splits
; the bodies finest and draws every band.
DetailSetting macro
        dc.w    \1,\2,\3
        endm
DetailSettingTable:
        DetailSetting -2,-4,$4200       ; low
        DetailSetting -1,-2,$4100       ; medium
        DetailSetting 0,0,$4030         ; high
        DetailSetting 1,2,0             ; full: any other byte on, or none

; The options page's zones: zone k is switch byte optionSettings + k, its switch picture at
; the zone's (x1, y1), its label beside it inside the zone. A switch that changes nothing in
; this system keeps its place in the list but lies right of the screen, where nothing is
; drawn and no click reaches.
SwitchColumnLeft        equ     12
SwitchColumnRight       equ     164
SwitchColumnWidth       equ     144
SwitchHeight            equ     9
HiddenSwitchX           equ     ScreenWidth
OptionZone macro
        dc.w    \1,\2,\1+SwitchColumnWidth-1,\2+SwitchHeight-1,\3
        endm
HiddenOptionZone macro
        dc.w    HiddenSwitchX,\1,HiddenSwitchX+15,\1+SwitchHeight-1,\2
        endm
OptionsPageZones:
        OptionZone SwitchColumnLeft,28,$81      ; the detail level
        OptionZone SwitchColumnLeft,38,$82
        OptionZone SwitchColumnLeft,48,$83
        OptionZone SwitchColumnLeft,58,$84
        OptionZone SwitchColumnLeft,80,$a0      ; space's colour
        OptionZone SwitchColumnLeft,90,$a1
        OptionZone SwitchColumnRight,28,$85     ; traffic
        OptionZone SwitchColumnRight,38,$86     ; the stars
        OptionZone SwitchColumnRight,48,$87     ; the outside camera
        OptionZone SwitchColumnRight,90,$88     ; the pointer's senses
        OptionZone SwitchColumnRight,100,$89
        OptionZone SwitchColumnRight,110,$a9    ; the pointer's roll
        OptionZone SwitchColumnRight,58,$9a     ; the target squares
        OptionZone SwitchColumnRight,68,$9b
        OptionZone SwitchColumnLeft,154,$9c     ; numbered saves
        OptionZone SwitchColumnLeft,112,$8a     ; the warning sounds
        HiddenOptionZone 0,$8d                  ; the read-outs
        OptionZone SwitchColumnRight,120,$a8    ; the right button fires
        OptionZone SwitchColumnLeft,122,$a4     ; the near-body alarm
        OptionZone SwitchColumnLeft,132,$8e     ; key clicks
        HiddenOptionZone 10,$8b                 ; the music's
        HiddenOptionZone 20,$a5
        HiddenOptionZone 30,$a6                 ; read by nothing
        HiddenOptionZone 40,$a7
        HiddenOptionZone 50,$8c                 ; the music's
        HiddenOptionZone 60,$91
        HiddenOptionZone 70,$92
        HiddenOptionZone 80,$93
        HiddenOptionZone 90,$94
        dc.w    -1

; The page's texts (txtOptionsPageLeft ... txtOptionsPageHint): colour, x, y, wrap width. Each
; places its lines with {xy}, so nothing wraps.
OptionsTextPlace:
        dc.w    1,SwitchColumnLeft,4,32000

; The view's palettes while a page of the menu shows: the default palette's meanings, lit
; for reading (1 the labels' light grey, 3 a switch's green, 5 the headings' yellow, 8 to 11
; the switches' greys, 13 the hints' pale green) on a slate background (colour 14, which
; FillViewAreaBlue fills with).
OptionsPagePalettes:
        rept    2
        dc.w    $000,$ccc,$e33,$2c2,$47f,$fd4,$4cd,$c5d
        dc.w    $666,$888,$444,$222,$f92,$9d9,$113,$fff
        endr

; The yes-or-no question of the menu (ending the game; the file pages' questions too): its
; text's place and its two buttons, which stand for the keys 'y' and 'n'.
QuestionTextPlace:
        dc.w    1,64,64,32000
QuestionButtonY         equ     98
QuestionYesX            equ     96
QuestionNoX             equ     176
QuestionButtonWidth     equ     48
QuestionButtonHeight    equ     13
QuestionZones:
        dc.w    QuestionYesX,QuestionButtonY,QuestionYesX+QuestionButtonWidth-1
        dc.w    QuestionButtonY+QuestionButtonHeight-1,'y'
        dc.w    QuestionNoX,QuestionButtonY,QuestionNoX+QuestionButtonWidth-1
        dc.w    QuestionButtonY+QuestionButtonHeight-1,'n'
        dc.w    -1

; The menu's pictures (art/*.art): the switch off and on (in the page's palette), the
; console's icons of the file pages and the end of the game over F7 to F10 (in the console's),
; the question's button.
        Picture SwitchOffPicture,switch_off
        Picture SwitchOnPicture,switch_on
        Picture OptionsPanelIcons,options_panel
        Picture QuestionButton,question_button

; The saved games' pages (filepages.s): the texts' places (colour, x, y, wrap width; each
; places its lines with {xy} or {nl}), the list's colours by kind (a file white, a folder
; yellow, the parent entry pale green), the save page's zones and the list's two strings.
FilePageTextPlace:
        dc.w    1,12,4,32000
FileListTextPlace:
        dc.w    1,12,18,32000
FileMessagePlace:
        dc.w    1,16,70,32000
FileTextPlace:
        dc.w    1,16,70,32000
FileKindColours:
        dc.w    15,5,13
; The save page's own zone: the name box, which lets the player type a name ($e0). The box's
; picture stands at its (x1, y1), the name written 4 and 2 pixels inside.
NameBoxX                equ     120
NameBoxY                equ     2
NameBoxTextX            equ     4
NameBoxTextY            equ     2
SavePageZones:
        dc.w    NameBoxX,NameBoxY,NameBoxX+95,NameBoxY+11,$e0
        dc.w    -1
; The parent entry's text (at most 15 characters) and the search's pattern after the
; directory (at most 5).
ParentEntryText:
        dc.b    "[Up a folder]",0
SearchPatternText:
        dc.b    "\*.*",0
        even
        Picture NameBoxPicture,name_box
