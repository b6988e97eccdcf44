; Tables of the kernel kept in the image: frame-rate words, key tables, palettes, click zones.

; Frame-rate figure: flips counted over 50 vertical blanks.
flipCount:
        dc.w    0
frameRateFigure:
        dc.w    0
frameRateFlag:
        dc.w    0                       ; not 0: every flip draws the figure
frameRateDivider:
        dc.w    50

; Key value per raw key code (the values are named in kernel/keys.s). Printable keys give
; their characters; the function keys F1 to F10 give $f1 to $fa, and $c1 to $ca shifted. The
; shifted table is used while either shift key is down.

; Codes $3b to $7f: the function keys from \1 (F1) up, then the cursor block and the keypad,
; which give the same shifted or not.
FunctionAndKeypadKeys macro
        dc.b    \1,\1+1,\1+2,\1+3,\1+4                                     ; $3b
        dc.b    \1+5,\1+6,\1+7,\1+8,\1+9,$00,$00,KeyHome                   ; $40
        dc.b    KeyUp,$00,$2d,KeyLeft,$00,KeyRight,$2b,$00
        dc.b    KeyDown,$00,KeyInsert,$7f,$00,$00,$00,$00,$00,$00,$00,$00 ; $50
        dc.b    $00,$00,$00,$00
        dc.b    $00,KeyUndo,KeyHelp,$28,$29,$2f,$2a,$37,$38,$39,$34,$35,$36,$31,$32,$33 ; $60
        dc.b    $30,$2e,$0d,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00 ; $70
        endm

KeyTableUnshifted:
        dc.b    $00,$1b,$31,$32,$33,$34,$35,$36,$37,$38,$39,$30,$2d,$3d,$08,$09 ; $00
        dc.b    $71,$77,$65,$72,$74,$79,$75,$69,$6f,$70,$5b,$5d,$0d,$00,$61,$73 ; $10
        dc.b    $64,$66,$67,$68,$6a,$6b,$6c,$3b,$27,$60,$00,$5c,$7a,$78,$63,$76 ; $20
        dc.b    $62,$6e,$6d,$2c,$2e,$2f,$00,$00,$00,$20,$00                     ; $30
        FunctionAndKeypadKeys KeyF1
KeyTableShifted:
        dc.b    $00,$1b,$21,$40,$23,$24,$25,$5e,$26,$2a,$28,$29,$5f,$2b,$08,$09 ; $00
        dc.b    $51,$57,$45,$52,$54,$59,$55,$49,$4f,$50,$7b,$7d,$0d,$00,$41,$53 ; $10
        dc.b    $44,$46,$47,$48,$4a,$4b,$4c,$3a,$22,$7e,$00,$7c,$5a,$58,$43,$56 ; $20
        dc.b    $42,$4e,$4d,$3c,$3e,$3f,$00,$00,$00,$20,$00                     ; $30
        FunctionAndKeypadKeys KeyShiftF1

; Palette A, then palette B; the same, so the default colours do not flicker.
DefaultPalettePair:
        rept    2
        dc.w    $000,$777,$700,$070,$007,$770,$077,$707
        dc.w    $444,$555,$333,$222,$740,$474,$002,$fff
        endr

; The console panel's buttons (screen lines 168 to 199): a click on one is the key it stands
; for, so that the function keys the joystick has no button for, and the game-time steps, are
; reached by pointer. Pages add their zones to these, so the panel's codes are key values and
; never the row and item codes that pages give their own zones.
DefaultClickZones:
        ; the time-step strip under the clock, 64 x 7 at (0,179): normal speed to 10,000 times
        dc.w    0,179,12,185,KeyShiftF1
        dc.w    13,179,25,185,KeyShiftF2
        dc.w    26,179,38,185,KeyShiftF3
        dc.w    39,179,51,185,KeyShiftF4
        dc.w    52,179,63,185,KeyShiftF5
        ; the icon row at line 188, 16 pixels an icon: F1 to F4 at the left edge, F5 and F6
        ; either side of the scanner, F7 to F10 at the right edge
dzKey   set     KeyF1
dzX     set     0
        rept    4
        dc.w    dzX,188,dzX+15,199,dzKey
dzKey   set     dzKey+1
dzX     set     dzX+16
        endr
        dc.w    64,188,79,199,KeyF5
        dc.w    240,188,255,199,KeyF6
dzKey   set     KeyF7
dzX     set     256
        rept    4
        dc.w    dzX,188,dzX+15,199,dzKey
dzKey   set     dzKey+1
dzX     set     dzX+16
        endr
        dc.w    -1

SequenceLightVector:
        dc.w    $4000,$2000,-$4000

; The title's start buttons: five rows that give the keys '1' to '5'.
TitleClickZones:
        dc.w    100,60,219,75,'1'
        dc.w    100,80,219,95,'2'
        dc.w    100,100,219,115,'3'
        dc.w    100,120,219,135,'4'
        dc.w    100,140,219,155,'5'
        dc.w    -1

; ---- The weapons (kernel/weapons.s). A mount's weapon byte names its class c in bits 3 to
; 6: classes 0 to 3 are pulse weapons, whose shot costs and deals their amount A once a
; refire time (31,068 game ticks, 0.62 s; the mining laser's 65,535), and heats the mount by
; 8 A; classes 4 to 9 beams, which deal A x (the frame's ticks / 256) a frame, 150 A a second
; at the normal step, and heat by 8 x that >> their shift. Heat falls by 1,024 a second (4,096
; with the cooling booster) and stops the mount above $f000; so that a pulse shot allowed at
; $f000 cannot carry the heat word past $ffff, a pulse amount is at most 511 (the build stops
; on a larger one).

; The pulse class's amount \1. WeaponClasses counts the entries, for the content that names
; a class (the NPC ships' weapons).
WeaponClasses           set     0
PulseWeapon macro
        if \1>511
        dc.w    PulseWeaponAmountAbove511       ; not a label: the build stops here
        endif
        dc.w    \1
WeaponClasses           set     WeaponClasses+1
        endm
; The beam class's amount \1.
BeamWeapon macro
        dc.w    \1
WeaponClasses           set     WeaponClasses+1
        endm

WeaponAmountTable:
        PulseWeapon 60                  ; 0 pulse laser: 96 a second, never overheats
        PulseWeapon 120                 ; 1 heavy pulse laser: 192 a second, hot in minutes
        PulseWeapon 240                 ; 2 military pulse laser: 384 a second, hot in 30 s
        PulseWeapon 400                 ; 3 mining laser ($9a): 300 a second, breaks rock
        BeamWeapon 1                    ; 4 beam laser: 150 a second
        BeamWeapon 2                    ; 5 heavy beam: 300 a second
        BeamWeapon 3                    ; 6 military beam: 450 a second
        BeamWeapon 4                    ; 7 plasma beam: 600 a second
        BeamWeapon 6                    ; 8 particle beam: 900 a second
        BeamWeapon 8                    ; 9 fusion lance: 1,200 a second
; The beams' heat shifts (classes 4 to 9): the heat a second at the normal step, less the
; 1,024 that falls, decides how long a beam can be held.
BeamHeatShiftTable:
        dc.w    0                       ; 4 1,200 a second: it can be held for minutes
        dc.w    0                       ; 5 2,400: about 45 s
        dc.w    0                       ; 6 3,600: about 24 s
        dc.w    1                       ; 7 2,400: about 45 s
        dc.w    1                       ; 8 3,600: about 24 s
        dc.w    1                       ; 9 4,800: about 16 s

; What a minable body (model 124) struck by the mining laser breaks into: the item kind by
; the low three bits of its word +118 (its kind of rock), the mined goods 21 to 28.
FragmentKindTable:
        dc.b    21,22,23,24,25,26,27,28

; The names of launched items: the first kind (homing, under thrust) and the second (item
; bit 6: coasting, or as model 6 a drifting pod).
LaunchedFirstName:
        dc.b    'Missile',0
LaunchedSecondName:
        dc.b    'Mine',0
        even
