; The option bytes a new run starts with (OptionsMenuStart copies them to optionSettings at
; the first start; a loaded game brings its own), and the saved games' default name, suffix
; and directory. Each switch with its code on the options page and why it starts so
; (docs/options.md).

OptionOff               equ     $00
OptionOn                equ     $ff
DefaultSuffixStart      equ     SuffixMark      ; the default suffix numbered, as its switch is

OptionDefaults:
        ; The detail level (0x81 to 0x84, low to full): high, the distance skips as the
        ; models were drawn for and every halo band but the faintest.
        OptionDefault OptionOff       ; +10434 low
        OptionDefault OptionOff       ; +10435 medium
        OptionDefault OptionOn        ; +10436 high
        OptionDefault OptionOff       ; +10437 full
        ; Space behind the scene (0xa0, 0xa1): the deep blue ($002) that the default palette
        ; and the ship module's SpaceColour start with.
        OptionDefault OptionOn        ; +10438 deep blue
        OptionDefault OptionOff       ; +10439 bright blue
        OptionDefault OptionOn        ; +10440 0x85 traffic and surface objects: a place lives
        OptionDefault OptionOn        ; +10441 0x86 the stars: space has them
        OptionDefault OptionOff       ; +10442 0x87 the outside camera fixed in space, so the ship turns in view
        OptionDefault OptionOff       ; +10443 0x88 right turns right (the byte at 0 is the natural sense)
        OptionDefault OptionOff       ; +10444 0x89 up dives, as a stick does
        OptionDefault OptionOff       ; +10445 0xa9 no roll: the pointer turns and pitches
        OptionDefault OptionOn        ; +10446 0x9a the target squares
        OptionDefault OptionOff       ; +10447 0x9b squares on ships only by their stats
        OptionDefault OptionOn        ; +10448 0x9c numbered saves: no button types a name
        OptionDefault OptionOn        ; +10449 0x8a the warning sounds
        OptionDefault OptionOn        ; +10450 0x8d the read-outs (hidden: nothing reads it)
        OptionDefault OptionOff       ; +10451 0xa8 the right button steers: the handheld's only way
        OptionDefault OptionOn        ; +10452 0xa4 the near-body alarm
        OptionDefault OptionOff       ; +10453 0x8e no key clicks
        OptionDefault OptionOff       ; +10454 0x8b music (hidden: there is none)
        OptionDefault OptionOff       ; +10455 0xa5 music
        OptionDefault OptionOff       ; +10456 0xa6 (hidden: read by nothing)
        OptionDefault OptionOff       ; +10457 0xa7 (hidden: read by nothing)
        OptionDefault OptionOff       ; +10458 0x8c the music on
        OptionDefault OptionOff       ; +10459 0x91 music track 1
        OptionDefault OptionOff       ; +10460 0x92 track 2
        OptionDefault OptionOff       ; +10461 0x93 track 3
        OptionDefault OptionOff       ; +10462 0x94 track 4
        OptionDefault OptionOff       ; +10463 to +10466: no switch
        OptionDefault OptionOff
        OptionDefault OptionOff
        OptionDefault OptionOff
        OptionDefaultsEnd DefaultSuffixStart

; The saved games' defaults: the name every start gives (at most 7 characters), the suffix
; (numbered saves from 00, on as its switch is) and the root as the directory.
DefaultSaveName:
        dc.b    "VOYAGE",0
DefaultSaveSuffix:
        dc.b    DefaultSuffixStart,"A00",0
DefaultDirectory:
        dc.b    0
        even
