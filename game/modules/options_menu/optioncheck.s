; The rules of OptionDefaults, checked while the build assembles it (docs/options.md): the
; build stops at the line of a rule that does not hold, naming the rule (a symbol no label
; has). Macros and equates only: no bytes.

SuffixMark              equ     '.'     ; the first byte of a numbered save's suffix

optionIndex             set     0
optionDetailOn          set     0
optionColourOn          set     0
optionSuffixDefault     set     0

; OptionDefault value: the next byte of the table. A page code complements its switch, so a
; switch is off (0) or on ($ff); the detail bytes (the first four) are one choice of four,
; the colour bytes (the next two) one of two.
OptionDefault macro
        if      (\1)!=0&&(\1)!=$ff
        dc.b    OptionDefaultNeitherOffNorOn    ; not a label: the build stops here
        endif
        if      optionIndex<4&&(\1)!=0
optionDetailOn  set     optionDetailOn+1
        endif
        if      optionIndex>=4&&optionIndex<6&&(\1)!=0
optionColourOn  set     optionColourOn+1
        endif
        if      optionIndex==SaveSuffixOption-optionSettings
optionSuffixDefault set (\1)
        endif
optionIndex     set     optionIndex+1
        dc.b    \1
        endm

; After the last byte: the table's length, the two choices one-hot, numbered saves on and
; the default suffix agreeing (\1 its first byte).
OptionDefaultsEnd macro
        if      optionIndex!=OptionByteCount
        dc.b    OptionDefaultsNotOfThe33Bytes
        endif
        if      optionDetailOn!=1
        dc.b    DetailDefaultsNotOneOfFour
        endif
        if      optionColourOn!=1
        dc.b    ColourDefaultsNotOneOfTwo
        endif
        if      optionSuffixDefault!=$ff
        dc.b    NumberedSavesNotOnByDefault
        endif
        if      (\1)!=SuffixMark
        dc.b    DefaultSuffixDisagreesWithItsSwitch
        endif
        endm
