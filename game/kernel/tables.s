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

; Key value per raw key code. Printable keys give their characters; F1 to F10 give $81 to
; $8a, the cursor keys $8b up, $8c down, $8d left, $8e right, Home $8f, Help $90, Undo $91,
; Insert $92. The shifted table is used while either shift key is down.
KeyTableUnshifted:
        dc.b    $00,$1b,$31,$32,$33,$34,$35,$36,$37,$38,$39,$30,$2d,$3d,$08,$09 ; $00
        dc.b    $71,$77,$65,$72,$74,$79,$75,$69,$6f,$70,$5b,$5d,$0d,$00,$61,$73 ; $10
        dc.b    $64,$66,$67,$68,$6a,$6b,$6c,$3b,$27,$60,$00,$5c,$7a,$78,$63,$76 ; $20
        dc.b    $62,$6e,$6d,$2c,$2e,$2f,$00,$00,$00,$20,$00,$81,$82,$83,$84,$85 ; $30
        dc.b    $86,$87,$88,$89,$8a,$00,$00,$8f,$8b,$00,$2d,$8d,$00,$8e,$2b,$00 ; $40
        dc.b    $8c,$00,$92,$7f,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00 ; $50
        dc.b    $00,$91,$90,$28,$29,$2f,$2a,$37,$38,$39,$34,$35,$36,$31,$32,$33 ; $60
        dc.b    $30,$2e,$0d,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00 ; $70
KeyTableShifted:
        dc.b    $00,$1b,$21,$40,$23,$24,$25,$5e,$26,$2a,$28,$29,$5f,$2b,$08,$09 ; $00
        dc.b    $51,$57,$45,$52,$54,$59,$55,$49,$4f,$50,$7b,$7d,$0d,$00,$41,$53 ; $10
        dc.b    $44,$46,$47,$48,$4a,$4b,$4c,$3a,$22,$7e,$00,$7c,$5a,$58,$43,$56 ; $20
        dc.b    $42,$4e,$4d,$3c,$3e,$3f,$00,$00,$00,$20,$00,$81,$82,$83,$84,$85 ; $30
        dc.b    $86,$87,$88,$89,$8a,$00,$00,$8f,$8b,$00,$2d,$8d,$00,$8e,$2b,$00 ; $40
        dc.b    $8c,$00,$92,$7f,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00 ; $50
        dc.b    $00,$91,$90,$28,$29,$2f,$2a,$37,$38,$39,$34,$35,$36,$31,$32,$33 ; $60
        dc.b    $30,$2e,$0d,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00,$00 ; $70

; Palette A, then palette B; the same, so the default colours do not flicker.
DefaultPalettePair:
        rept    2
        dc.w    $000,$777,$700,$070,$007,$770,$077,$707
        dc.w    $444,$555,$333,$222,$740,$474,$002,$fff
        endr

; Control-panel buttons (screen lines 168 to 199): two rows of eight, keys $a0 to $af.
DefaultClickZones:
dzKey      set     $a0
        rept    2
dzX      set     0
        rept    8
        dc.w    dzX,168+(dzKey&8)*2,dzX+39,183+(dzKey&8)*2,dzKey
dzX      set     dzX+40
dzKey      set     dzKey+1
        endr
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
