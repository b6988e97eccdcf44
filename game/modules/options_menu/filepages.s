; Module 10's saved-game pages (docs/saves.md): the load, save and delete pages over the
; directory's list, their keys, the load of a named game, the save, the name's editing, the
; deletion, the save's number and the failure messages. The options page's keys F7 to F9 and
; the title's choices 4 and 5 reach them (docs/options.md).

SavePage                equ     3
DeletePage              equ     4
ListFirstX              equ     10
ListFirstY              equ     30
ListColumnWidth         equ     62
ListRowHeight           equ     10
ListRows                equ     13
ListEndY                equ     ListFirstY+ListRows*ListRowHeight
FirstEntryKey           equ     $80
LastEntryKey            equ     $bf
NameBoxKey              equ     $e0
NameTextColour          equ     3
NameEraseColour         equ     0
ErrorWaitFrames         equ     251
SaveNumbers             equ     100
; Results of the pages' own refusals, beside the host's (all negative, none the host's).
PathTooLongResult       equ     -1000
NoFreeNumberResult      equ     -1001
EmptyNameResult         equ     -1002

; The pages: the state, the list read afresh, the page drawn.
ShowLoadPage:
        move.b  #LoadPage,optionsPageState(a6)
        bsr     ListGameFiles
        bra     DrawLoadPage
ShowSavePage:
        move.b  #SavePage,optionsPageState(a6)
        bsr     ListGameFiles
        bra     DrawSavePage
ShowDeletePage:
        move.b  #DeletePage,optionsPageState(a6)
        bsr     ListGameFiles
        bra     DrawDeletePage

; The page of the state drawn again from the list as it is: 3 save, 4 delete, else load.
RedrawFilePage:
        cmp.b   #SavePage,optionsPageState(a6)
        beq     DrawSavePage
        cmp.b   #DeletePage,optionsPageState(a6)
        beq     DrawDeletePage
DrawLoadPage:
        move.w  #txtLoadPageHeading,d0
        bra     DrawPlainFilePage
DrawDeletePage:
        move.w  #txtDeletePageHeading,d0
DrawPlainFilePage:
        move.w  d0,-(a7)
        jsr     svcFillViewAreaBlue(a5)
        move.w  (a7)+,d0
        movem.w FilePageTextPlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        bsr     DrawFileList
        jmp     svcFlipScreensHidingPointer(a5)

; The save page: the name box with the name and its suffix, the list, the box's zone.
DrawSavePage:
        jsr     svcFillViewAreaBlue(a5)
        lea     NameBoxPicture,a0
        movem.w SavePageZones,d0-d1
        jsr     svcBlitBitmap(a5)
        move.w  #txtSavePageHeading,d0
        lea     savedNameText(a6),a2
        lea     saveSuffix(a6),a3
        movem.w FilePageTextPlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        bsr     DrawFileList
        lea     SavePageZones,a0
        jsr     svcAddClickZones(a5)
        jmp     svcFlipScreensHidingPointer(a5)

; The directory's heading and its entries in five columns of 13, entry k in its kind's
; colour with the zone $80 + k over it; the zones before it the kernel's own.
DrawFileList:
        jsr     svcSetDefaultClickZones(a5)
        move.w  #txtFileListHeading,d0
        lea     currentDirectory(a6),a2
        movem.w FileListTextPlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        moveq   #0,d7                           ; k
        move.w  #ListFirstX,d5
        move.w  #ListFirstY,d6
.entry: cmp.w   fileListCount(a6),d7
        bhs     .done
        move.w  d7,d0
        mulu    #FileEntrySize,d0
        lea     fileList(a6),a0
        adda.l  d0,a0
        move.w  feKind(a0),d0
        and.w   #6,d0
        lea     FileKindColours,a1
        move.w  0(a1,d0.w),d0
        addq.l  #feName,a0
        move.w  d5,d1
        move.w  d6,d2
        movem.w d5-d7,-(a7)
        jsr     svcDrawStringShadowed(a5)
        movem.w (a7),d5-d7
        move.w  d5,d0
        add.w   #ListColumnWidth/2,d0
        move.w  d6,d1
        addq.w  #ListRowHeight/2,d1
        moveq   #ListColumnWidth/2,d2
        moveq   #ListRowHeight/2,d4
        move.w  #FirstEntryKey,d3
        add.w   d7,d3
        jsr     svcAddClickZone(a5)
        movem.w (a7)+,d5-d7
        add.w   #ListRowHeight,d6
        cmp.w   #ListEndY,d6
        blo     .next
        add.w   #ListColumnWidth,d5
        move.w  #ListFirstY,d6
.next:  addq.w  #1,d7
        bra     .entry
.done:  rts

; d0.b a key on a file page. An entry's key: a directory entered, the parent, or a file
; loaded, taken as the save name or deleted. On the save page Return saves and the name box
; edits the name. Every other key, and an entry's key past the list, goes back.
HandleFilePageKeys:
        cmp.b   #FirstEntryKey,d0
        blo     FilePageOtherKey
        cmp.b   #LastEntryKey,d0
        bhi     FilePageOtherKey
        moveq   #0,d1
        move.b  d0,d1
        sub.b   #FirstEntryKey,d1
        cmp.w   fileListCount(a6),d1
        bhs     PutOptionsKeyBack               ; a stale zone's key
        mulu    #FileEntrySize,d1
        lea     fileList(a6),a1
        adda.l  d1,a1
        lea     feName(a1),a0
        move.l  feSize(a1),d1
        move.w  feKind(a1),d0
        beq     .file
        cmp.w   #FileKindDirectory,d0
        beq     .enter
        cmp.w   #FileKindParent,d0
        beq     .parent
        bsr     SetDirectoryFromEntry
        bra     RedrawFilePage
.enter: bsr     EnterSubdirectory
        bne     RedrawFilePage
        move.l  #PathTooLongResult,d1
        bra     ShowFileError
.parent:
        bsr     GoToParentDirectory
        bra     RedrawFilePage
.file:  cmp.b   #SavePage,optionsPageState(a6)
        beq     TakeSaveName
        cmp.b   #DeletePage,optionsPageState(a6)
        beq     DeleteSelectedGame
        bra     LoadNamedGame

FilePageOtherKey:
        cmp.b   #SavePage,optionsPageState(a6)
        bne     PutOptionsKeyBack
        cmp.b   #KeyReturn,d0
        beq     SaveCurrentGame
        cmp.b   #NameBoxKey,d0
        beq     EditSaveName
        bra     PutOptionsKeyBack

; a0 = a file's name: the save name from it, up to its first '.' and at most 8 characters of
; those the line editor takes, in capitals too; the save page drawn again.
TakeSaveName:
        lea     savedNameText(a6),a1
        moveq   #NameCharsMost-1,d1
.copy:  move.b  (a0)+,d2
        beq     .taken
        bsr     SaveNameCharacter
        bne     .taken                          ; '.' and every other mark end it
        move.b  d2,(a1)+
        dbf     d1,.copy
.taken: clr.b   (a1)
        bsr     CopySaveNameUpper
        bra     DrawSavePage

; a0 = the name, d0.w = its kind, d1.l = its size: the game loaded and the game loop
; started again from it; it does not come back. A file of a size no saved game has, one
; that cannot be read, or one refused, shows its message and changes nothing; only a game
; that loaded is remembered for the title's choice 4.
LoadNamedGame:
        cmp.l   #SaveImageLeast,d1
        blo     ShowNotASavedGame
        cmp.l   #SaveImageBound,d1
        bhi     ShowNotASavedGame
        btst    #0,d1
        bne     ShowNotASavedGame
        move.l  d1,loadFileSize(a6)
        movem.l d0-d1/a0,-(a7)
        lea     SaveFileBuffer,a4
        move.l  d1,d0
        bsr     LoadGameFile
        beq     .failed
        move.l  loadFileSize(a6),d1
        bsr     UnpackSaveImage
        beq     .refused
        movem.l (a7)+,d0-d1/a0
        bsr     RememberGameFile
        bsr     CountUpSaveNumber
        jsr     svcReturnAtOnce69(a5)
        jmp     svcRestartGameLoop(a5)
.failed:
        lea     12(a7),a7
        bra     ShowFileError
.refused:
        lea     12(a7),a7
        bra     ShowNotASavedGame

; The save: refused without a name; with the suffix on, the first number from the current
; one up that no file of the name and letter has; with it off, a file of the name written
; over only once the player says so. Then the objects made ready, the image packed and
; written, remembered, the number moved on and the page listed again.
SaveCurrentGame:
        move.l  #EmptyNameResult,d1
        tst.b   savedNameText(a6)
        beq     ShowFileError
        tst.b   saveSuffix(a6)
        beq     .unnumbered
        bsr     ChooseFreeSaveNumber
        bne     .write
        move.l  #NoFreeNumberResult,d1
        bra     ShowFileError
.unnumbered:
        bsr     BuildFullSaveName
        bsr     SaveFileExists
        bne     .write
        lea     fullSaveName(a6),a2
        move.w  #txtOverwriteQuestion,d0
        bsr     AskQuestion
        beq     DrawSavePage
.write: bsr     PrepareObjectsForSave
        lea     SaveFileBuffer,a4
        bsr     PackSaveImage
        bsr     BuildFullSaveName
        lea     fullSaveName(a6),a0
        move.l  d1,d0
        move.l  d1,-(a7)
        bsr     SaveGameFile
        movem.l (a7)+,d2                        ; the size (movem keeps the flags)
        beq     ShowFileError
        lea     fullSaveName(a6),a0
        moveq   #FileKindFile,d0
        move.l  d2,d1
        bsr     RememberGameFile
        bsr     CountUpSaveNumber
        bra     ShowSavePage

; fullSaveName: the save name, then the suffix when it is on. Keeps every register.
BuildFullSaveName:
        movem.l a0-a1,-(a7)
        lea     savedNameText(a6),a0
        lea     fullSaveName(a6),a1
.name:  move.b  (a0)+,(a1)+
        bne     .name
        subq.l  #1,a1
        lea     saveSuffix(a6),a0
.suffix:
        move.b  (a0)+,(a1)+
        bne     .suffix
        movem.l (a7)+,a0-a1
        rts

; Z set when fullSaveName names an entry of the directory (a file or a folder), as the
; host's search for that name alone finds it; Z clear when none, or when the path does not
; fit (the write then refuses it). Changes d0-d1, a0-a2.
SaveFileExists:
        lea     fullSaveName(a6),a0
        lea     FilePathArea,a2
        bsr     BuildFilePath
        beq     .unknown
        pea     fileDta(a6)
        hcall   hcSetDta
        addq.l  #4,a7
        move.w  #SearchAttributes,-(a7)
        move.l  d1,-(a7)
        hcall   hcFsfirst
        addq.l  #6,a7
        tst.w   d0                              ; 0: found
        rts
.unknown:
        moveq   #-1,d0
        rts

; The suffix's number moved on to the first that no file of the name has, this one first
; and wrapping past 99. Z set when all 100 are taken (the number as it was).
ChooseFreeSaveNumber:
        moveq   #SaveNumbers-1,d3
.try:   bsr     BuildFullSaveName
        move.w  d3,-(a7)
        bsr     SaveFileExists
        movem.w (a7)+,d3
        bne     .free
        bsr     CountUpSaveNumber
        dbf     d3,.try
        moveq   #0,d0
        rts
.free:  moveq   #-1,d0
        rts

; The save's number one up: units, then tens, 99 followed by 00.
CountUpSaveNumber:
        addq.b  #1,saveSuffix+3(a6)
        cmp.b   #'9',saveSuffix+3(a6)
        bls     .done
        move.b  #'0',saveSuffix+3(a6)
        addq.b  #1,saveSuffix+2(a6)
        cmp.b   #'9',saveSuffix+2(a6)
        bls     .done
        move.b  #'0',saveSuffix+2(a6)
.done:  rts

; The save name typed in the name box: at most 8 characters, Return ends it; then in
; capitals too, and the page drawn again.
EditSaveName:
        bsr     DrawSavePage
        jsr     HidePointer
        jsr     svcDrawToFrontScreen(a5)
        lea     NameBoxPicture,a0
        movem.w SavePageZones,d0-d1
        jsr     svcBlitBitmap(a5)
        lea     savedNameText(a6),a0
        moveq   #NameTextColour,d0
        movem.w SavePageZones,d1-d2
        addq.w  #NameBoxTextX,d1
        addq.w  #NameBoxTextY,d2
        moveq   #NameCharsMost,d3
        moveq   #NameEraseColour,d4
        jsr     svcInputTextLine(a5)
        jsr     svcDrawToBackScreen(a5)
        jsr     ShowPointer
        bsr     CopySaveNameUpper
        bra     DrawSavePage

; a0 = the entry's name: deleted once the player says yes; the page listed again.
DeleteSelectedGame:
        bsr     DeleteGameFile
        beq     ShowFileError
        bsr     ListGameFiles
        bra     DrawDeletePage

; A file refused by the load.
ShowNotASavedGame:
        move.w  #txtNotASavedGame,d0
        bra     ShowFileMessage

; d1.l = the host's result (or the pages' own refusal): its message, by the whole long, for
; up to 251 frames or until a key (which it takes); then the list read again and the page
; drawn again.
ShowFileError:
        lea     FileErrorTexts,a0
.find:  move.w  (a0)+,d0
        beq     .other
        cmp.l   (a0)+,d1
        bne     .find
        bra     ShowFileMessage
.other: move.w  #txtShortTransfer,d0
        tst.l   d1
        bpl     ShowFileMessage
        move.w  #txtGeneralFileError,d0
ShowFileMessage:
        move.w  d0,-(a7)
        jsr     svcFillViewAreaBlue(a5)
        move.w  (a7)+,d0
        movem.w FileMessagePlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        jsr     svcFlipScreensHidingPointer(a5)
        move.w  #ErrorWaitFrames-1,d0
.wait:  move.w  d0,-(a7)
        jsr     svcWaitNextVerticalBlank(a5)
        jsr     svcReadKeyFromQueue(a5)
        movem.w (a7)+,d0                        ; movem keeps the flags
        bne     .ended
        dbf     d0,.wait
.ended: bsr     ListGameFiles
        bra     RedrawFilePage

; The messages by result: text, result; ended by 0. A result not here: a short transfer for
; 0 or more, the general message for any other negative one.
FileError macro
        dc.w    \1
        dc.l    \2
        endm
FileErrorTexts:
        FileError txtOutOfMemory,-39
        FileError txtDiskError,-4
        FileError txtDiskError,-6
        FileError txtDiskError,-7
        FileError txtDiskError,-16
        FileError txtWriteProtected,-13
        FileError txtInsertOtherDisk,-17
        FileError txtPathTooLong,PathTooLongResult
        FileError txtNoFreeNumber,NoFreeNumberResult
        FileError txtEmptySaveName,EmptyNameResult
        dc.w    0
