; Module 10, OptionsMenuModule: the start-up with the option defaults and the two start
; choices that open the file pages, the options page and its codes, the detail level, the
; hot key's cycle, the end of a game from the menu and the module's texts (docs/options.md).
; The game-time step is in timestep.s, the file pages in filepages.s.

OptionsModuleOffset     equ     8*10
PanelModule             equ     4
GaugePageAlone          equ     4               ; ShowPanelPage: the gauge page alone
OptionsIconsX           equ     256             ; over the icon row's F7 to F10
OptionsIconsY           equ     188
OptionClickSample       equ     0
SaveNameUpperRoom       equ     10              ; saveNameUpper's bytes, its zero among them
LastGameNameRoom        equ     28
DeepSpaceColour         equ     $002            ; colour 14 behind the scene: 0xa0, 0xa1
BrightSpaceColour       equ     $005
FirstDetailCode         equ     $81
LastDetailCode          equ     $84
DeepSpaceCode           equ     $a0
BrightSpaceCode         equ     $a1
FirstTrackCode          equ     $91
LastTrackCode           equ     $94
LoadPage                equ     2               ; optionsPageState of the load page
OptionsPage             equ     1
LoadStart               equ     $0404           ; the start words of the title's choices 5, 4
ContinueStart           equ     $0504
StartPhaseMask          equ     $ff

; Slot 0: d0.w the start word (0 from InitModuleTable; the start kind and the phase 1 to 4
; from ResetModules). Every start closes the page; the first installs the defaults; the last
; phase of every game's start names the save and opens the file menu for choices 5 and 4.
OptionsMenuStart:
        clr.b   optionsPageState(a6)
        move.w  d0,d1
        and.w   #StartPhaseMask,d1
        beq     FirstOptionsStart
        cmp.w   #4,d1
        bne     .done
        move.w  d0,-(a7)
        lea     DefaultSaveName,a0
        lea     savedNameText(a6),a1
.name:  move.b  (a0)+,(a1)+
        bne     .name
        bsr     CopySaveNameUpper
        move.w  (a7)+,d0
        cmp.w   #LoadStart,d0
        beq     OpenLoadPageStopped
        cmp.w   #ContinueStart,d0
        beq     ContinueLastGame
.done:  rts

; The first start: no game remembered, the option defaults in force, game time at its normal
; step, the saved games' directory and suffix (numbered when its switch is on).
FirstOptionsStart:
        clr.l   lastGameSize(a6)
        lea     OptionDefaults,a0
        lea     optionSettings(a6),a1
        moveq   #OptionByteCount-1,d0
.copy:  move.b  (a0)+,(a1)+
        dbf     d0,.copy
        bsr     ApplyDetailLevel
        bsr     ApplySpaceColour
        move.l  #NormalStep,GameTimeStep(a6)
        clr.l   realTimeCounter(a6)
        st      titleKeyMask(a6)
        clr.w   gameTimeStepShift(a6)
        move.l  #NormalStep,gameTicksPerVbl(a6)
        clr.w   activeTimeStepShift(a6)
        move.w  #-1,shipActivateWord(a6)        ; no music track plays: the alarm may sound
        lea     DefaultDirectory,a0
        lea     currentDirectory(a6),a1
.dir:   move.b  (a0)+,(a1)+
        bne     .dir
        lea     DefaultSaveSuffix,a0
        lea     saveSuffix(a6),a1
.suffix:
        move.b  (a0)+,(a1)+
        bne     .suffix
        tst.b   SaveSuffixOption(a6)
        bne     CopySaveNameUpper
        clr.b   saveSuffix(a6)
        bra     CopySaveNameUpper

; Choice 5: the file menu on the load page, game time stopped.
OpenLoadPageStopped:
        clr.b   optionsPageState(a6)
        bsr     StopGameTime
        bsr     OpenOptionsPage
        bra     ShowLoadPage

; Choice 4: the game last loaded or saved in this run loaded again; the load page when there
; is none. A load that works does not come back.
ContinueLastGame:
        tst.l   lastGameSize(a6)
        beq     OpenLoadPageStopped
        clr.b   optionsPageState(a6)
        bsr     StopGameTime
        bsr     OpenOptionsPage
        move.b  #LoadPage,optionsPageState(a6)
        lea     lastGameName(a6),a0
        move.w  lastGameKind(a6),d0
        move.l  lastGameSize(a6),d1
        bra     LoadNamedGame

; The menu takes the view: the focus (its holder hears slot 8), the page state, the console's
; gauge page with the menu's item and its icons over F7 to F10, game time stopped, the
; page's palettes.
OpenOptionsPage:
        move.w  #OptionsModuleOffset,d0
        jsr     svcSetFocusModule(a5)
        move.b  #OptionsPage,optionsPageState(a6)
        moveq   #GaugePageAlone,d0
        move.w  #OptionsModuleOffset,d1
        move.w  #txtOptionsPanelItem,d2
        CallModule PanelModule                  ; ShowPanelPage
        lea     OptionsPanelIcons,a0
        move.w  #OptionsIconsX,d0
        move.w  #OptionsIconsY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        clr.l   GameTimeStep(a6)
        clr.l   gameTicksPerVbl(a6)
        lea     OptionsPagePalettes,a0
        jmp     svcSetPalettePair(a5)

; Slot 8: another module took the focus, so the menu is closed: game time at its normal
; step with its icon, the kernel's zones and palettes.
OptionsMenuFocusLost:
        clr.b   optionsPageState(a6)
        move.l  #NormalStep,GameTimeStep(a6)
        clr.w   gameTimeStepShift(a6)
        lea     StepIconNormal,a0
        bsr     ApplyTimeStep
        jsr     svcSetDefaultClickZones(a5)
        jmp     svcSetDefaultPalettes(a5)

; a0 the file name, d0.w its file-list kind, d1 its size: the game that choice 4 loads again.
; Keeps every register.
RememberGameFile:
        movem.l d2/a0-a1,-(a7)
        lea     lastGameName(a6),a1
        moveq   #LastGameNameRoom-2,d2
.copy:  move.b  (a0)+,(a1)+
        dbeq    d2,.copy
        clr.b   (a1)                            ; a name cut at the room ends here
        move.w  d0,lastGameKind(a6)
        move.l  d1,lastGameSize(a6)
        movem.l (a7)+,d2/a0-a1
        rts

; The save name in capitals, for the texts that name the player's game: 'a' to 'z' made
; capitals, up to its zero and within saveNameUpper's room. Keeps every register.
CopySaveNameUpper:
        movem.l d0-d1/a0-a1,-(a7)
        lea     savedNameText(a6),a0
        lea     saveNameUpper(a6),a1
        moveq   #SaveNameUpperRoom-2,d1
.copy:  move.b  (a0)+,d0
        cmp.b   #'a',d0
        blo     .put
        cmp.b   #'z',d0
        bhi     .put
        sub.b   #'a'-'A',d0
.put:   move.b  d0,(a1)+
        dbeq    d1,.copy
        clr.b   (a1)                            ; a longer name is cut at the room
        movem.l (a7)+,d0-d1/a0-a1
        rts

; The renderer's detail words from the first detail byte on (its bit 0): low, medium, high,
; and full for the last or none. Keeps every register.
ApplyDetailLevel:
        movem.l d0/a0-a1,-(a7)
        lea     DetailSettingTable,a0
        lea     DetailOptions(a6),a1
        moveq   #3-1,d0
.find:  btst    #0,(a1)+
        bne     .found
        addq.l  #6,a0
        dbf     d0,.find
.found: move.w  (a0)+,detailShift(a6)
        move.w  (a0)+,detailShiftDouble(a6)
        move.w  (a0),haloDetailThreshold(a6)
        movem.l (a7)+,d0/a0-a1
        rts

; Colour 14 behind the scene, by the colour bytes (the first on: deep blue, else bright): in
; both palettes of the kernel's default pair and in the ship module's SpaceColour, which the
; view takes after a jump. Keeps every register.
ApplySpaceColour:
        move.w  d0,-(a7)
        move.w  #DeepSpaceColour,d0
        tst.b   ColourOptions(a6)
        bne     .set
        move.w  #BrightSpaceColour,d0
.set:   move.w  d0,DefaultPalettePair+2*14
        move.w  d0,DefaultPalettePair+32+2*14
        move.w  d0,SpaceColour
        move.w  (a7)+,d0
        rts

; Slot 4, entered from the step's code while a page of the menu is open: one key. The page
; keys F7 to F10 (the console's icons under the page) open the file pages or end the game;
; the file pages take the other keys; on the options page a switch's code sets it, with a
; click, and the page is drawn again. Any other key, and every key while no page is open, goes
; back for the next reader.
HandleOptionsMenuKeys:
        jsr     svcReadKeyFromQueue(a5)
        beq     .none
        tst.b   optionsPageState(a6)
        beq     PutOptionsKeyBack
        cmp.b   #KeyF7,d0
        beq     ShowLoadPage
        cmp.b   #KeyF8,d0
        beq     ShowSavePage
        cmp.b   #KeyF9,d0
        beq     ShowDeletePage
        cmp.b   #KeyF10,d0
        beq     ConfirmQuit
        cmp.b   #OptionsPage,optionsPageState(a6)
        bne     HandleFilePageKeys
        bsr     ApplyOptionCode
        beq     PutOptionsKeyBack
        Sample  OptionClickSample,0
        bsr     ApplyDetailLevel
        bra     DrawOptionsPage
.none:  rts

PutOptionsKeyBack:
        jmp     svcUngetKey(a5)

; d0.b a key on the options page. A code of the page: its switch set (the detail level and
; space's colour as one choice each, every other switch complemented) and its action done,
; d0 = -1 (Z clear); any other key: d0 kept, Z set.
ApplyOptionCode:
        cmp.b   #FirstDetailCode,d0
        blo     .switch
        cmp.b   #LastDetailCode,d0
        bhi     .colour
        moveq   #0,d1
        move.b  d0,d1
        sub.b   #FirstDetailCode,d1
        lsl.w   #2,d1
        lea     DetailLevelTable,a0
        move.l  0(a0,d1.w),DetailOptions(a6)
        bra     .taken
.colour:
        cmp.b   #DeepSpaceCode,d0
        bne     .bright
        move.w  #$ff00,ColourOptions(a6)
        bra     .space
.bright:
        cmp.b   #BrightSpaceCode,d0
        bne     .switch
        move.w  #$00ff,ColourOptions(a6)
.space: bsr     ApplySpaceColour
        bra     .taken
.switch:
        lea     OptionSwitchTable,a0
.find:  move.b  osCode(a0),d1
        beq     .notOurs
        cmp.b   d1,d0
        beq     .found
        addq.l  #osSize,a0
        bra     .find
.found: move.w  osByte(a0),d1
        not.b   0(a6,d1.w)
        move.b  0(a6,d1.w),d2                   ; the switch as it is now
        move.w  osAction(a0),d1
        beq     .taken
        lea     OptionSwitchTable,a1
        jsr     0(a1,d1.w)
.taken: moveq   #-1,d0
        rts
.notOurs:
        moveq   #0,d1                           ; Z set, the key kept
        rts

; The switches the page complements, by their codes: code, the byte, the action (a distance
; from the table, 0 none), which has d0.b the code and d2.b the switch as it is now. Every
; switch byte but the choices' six has its record.
osCode                  equ     0
osByte                  equ     2
osAction                equ     4
osSize                  equ     6
OptionSwitch macro
        dc.b    \1,0
        dc.w    \2,\3-OptionSwitchTable
        endm
PlainSwitch macro
        dc.b    \1,0
        dc.w    \2,0
        endm
OptionSwitchTable:
        OptionSwitch $85,TrafficOption,TrafficSwitched
        PlainSwitch $86,ViewModelOption
        PlainSwitch $87,ChaseCameraOption
        PlainSwitch $88,PointerXOption
        PlainSwitch $89,PointerYInvertOption
        PlainSwitch $a9,PointerRollOption
        PlainSwitch $9a,TargetSquaresOption
        PlainSwitch $9b,TargetSquaresAllOption
        OptionSwitch $9c,SaveSuffixOption,SuffixSwitched
        OptionSwitch $8a,AlarmOptionA,WarningSoundsSwitched
        PlainSwitch $8d,ReadoutOption
        PlainSwitch $a8,rightButtonFires
        OptionSwitch $a4,AlarmOptionB,AlarmSwitched
        PlainSwitch $8e,keyClickEnabled
        OptionSwitch $8b,MusicOptionA,MusicASwitched
        PlainSwitch $a5,MusicOptionB
        PlainSwitch $a6,PortOption
        PlainSwitch $a7,ShipsOption
        OptionSwitch $8c,optionToggleByte,MusicSwitched
        OptionSwitch $91,MusicTrackOptions,TrackSwitched
        OptionSwitch $92,MusicTrackOptions+1,TrackSwitched
        OptionSwitch $93,MusicTrackOptions+2,TrackSwitched
        OptionSwitch $94,MusicTrackOptions+3,TrackSwitched
        dc.b    0
        even

; Traffic off: the objects that only traffic makes go at once.
TrafficSwitched:
        tst.b   d2
        bne     .on
        jsr     svcRemoveTransientObjects(a5)
.on:    rts

; Numbered saves on or off: the suffix's first byte, the full stop or none.
SuffixSwitched:
        eor.b   #SuffixMark,saveSuffix(a6)
        rts

; The warning sounds off: the music service told (it does nothing here) and the alarm's
; latch cleared; the near-body alarm off clears the latch alone.
WarningSoundsSwitched:
        tst.b   d2
        bne     NoOptionAction
        jsr     svcReturnAtOnce71(a5)
AlarmSwitched:
        tst.b   d2
        bne     NoOptionAction
        bclr    #AlarmBit,modeFlags(a6)
NoOptionAction:
        rts

; The music's switches tell the music services, which do nothing in this system: the first
; switch off while the music is off, the music off or on (d0 = -1), a track off while it
; plays (shipActivateWord, the track playing) or on while none plays and the music is on.
MusicASwitched:
        tst.b   d2
        bne     NoOptionAction
        tst.b   optionToggleByte(a6)
        bne     NoOptionAction
        jmp     svcReturnAtOnce69(a5)
MusicSwitched:
        tst.b   d2
        bne     .on
        jmp     svcReturnAtOnce69(a5)
.on:    moveq   #-1,d0
        jmp     svcReturnAtOnce70(a5)
TrackSwitched:
        moveq   #0,d1
        move.b  d0,d1
        sub.b   #FirstTrackCode,d1
        tst.b   d2
        bne     .on
        cmp.w   shipActivateWord(a6),d1
        bne     NoOptionAction
        jmp     svcReturnAtOnce68(a5)
.on:    tst.w   shipActivateWord(a6)
        bpl     NoOptionAction
        tst.b   optionToggleByte(a6)
        beq     NoOptionAction
        moveq   #-1,d0
        jmp     svcReturnAtOnce70(a5)

; Slot 1, the hot key 'p' (d0 the key, d1 the module's offset): running game time is stopped;
; stopped, the orange strip says so and the menu opens, or, open, it closes (module 3 takes
; the view back) and game time stays stopped.
OpenOptionsMenu:
        tst.l   GameTimeStep(a6)
        bne     StopGameTime
        lea     StepIconOptionsStopped,a0
        bsr     DrawTimeStepIcon
        tst.b   optionsPageState(a6)
        bne     ReactivateShipAndStop
        bsr     OpenOptionsPage
        lea     OptionsPageZones,a0
        jsr     svcAddClickZones(a5)

; The options page: a switch picture for each zone of OptionsPageZones (off for 0, on for
; any other value of its byte), the labels, and the page shown.
DrawOptionsPage:
        jsr     svcFillViewAreaBlue(a5)
        lea     OptionsPageZones,a2
        lea     optionSettings(a6),a3
        moveq   #OptionSwitchCount-1,d2         ; no byte past the switches is read
.zone:  move.w  (a2),d0
        bmi     .labels
        move.w  2(a2),d1
        lea     SwitchOffPicture,a0
        tst.b   (a3)+
        beq     .blit
        lea     SwitchOnPicture,a0
.blit:  movem.l d2/a2-a3,-(a7)
        jsr     svcBlitBitmap(a5)
        movem.l (a7)+,d2/a2-a3
        lea     10(a2),a2
        dbf     d2,.zone
.labels:
        move.w  #txtOptionsPageLeft,d0
        bsr     DrawOptionsText
        move.w  #txtOptionsPageRight,d0
        bsr     DrawOptionsText
        move.w  #txtOptionsPageHint,d0
        bsr     DrawOptionsText
        jmp     svcFlipScreensHidingPointer(a5)

; d0.w a text of the page, drawn where OptionsTextPlace says.
DrawOptionsText:
        movem.w OptionsTextPlace,d4-d7
        jmp     svcDrawFormattedTextShadowed(a5)

; F10 on a page of the menu: the game ends once the player says yes; else the page comes
; back as it was.
ConfirmQuit:
        move.w  #txtEndGameQuestion,d0
        bsr     AskQuestion
        bne     QuitToTitle
        cmp.b   #OptionsPage,optionsPageState(a6)
        beq     DrawOptionsPage
        bra     RedrawFilePage

; The game ended: the timed sequence leaves for the title.
QuitToTitle:
        moveq   #0,d0
        jmp     svcRunTimedSequence(a5)

; d0.w the question's text (a2 its string, if it takes one): asked in the view over its two
; buttons, whose zones give 'y' and 'n'; the answer is the next key or click, one a vertical
; blank, idling between. Out: d0 = -1 (Z clear) for 'y', 0 (Z set) for any other key.
AskQuestion:
        move.w  d0,-(a7)
        jsr     svcFillViewAreaBlue(a5)
        lea     QuestionButton,a0
        move.w  #QuestionYesX,d0
        move.w  #QuestionButtonY,d1
        jsr     svcBlitBitmap(a5)
        lea     QuestionButton,a0
        move.w  #QuestionNoX,d0
        move.w  #QuestionButtonY,d1
        jsr     svcBlitBitmap(a5)
        move.w  (a7)+,d0
        movem.w QuestionTextPlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        lea     QuestionZones,a0
        jsr     svcAddClickZones(a5)
        jsr     svcFlipScreensHidingPointer(a5)
.wait:  jsr     svcWaitNextVerticalBlank(a5)
        jsr     svcReadKeyFromQueue(a5)
        beq     .wait
        move.w  d0,-(a7)
        moveq   #'y',d0
        jsr     svcRemoveClickZone(a5)
        moveq   #'n',d0
        jsr     svcRemoveClickZone(a5)
        move.w  (a7)+,d1
        moveq   #0,d0
        cmp.b   #'y',d1
        bne     .no
        moveq   #-1,d0
.no:    tst.l   d0
        rts

; Slot 9: d0.w twice the text's number, a0 the output; a number past the table gives the
; empty text.
OptionsMenuGetText:
        and.w   #$3fe,d0
        lea     ModuleTexts10,a1
        jmp     svcCopyIndexedString(a5)
