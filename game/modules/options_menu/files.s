; Module 10's file list and file operations over the host's GEMDOS-style calls (docs/saves.md,
; docs/files.md): the list of the current directory, the moves between directories, and the
; load, save and delete of one file. The list lies in the view's scratch area, so every page
; lists afresh.

FileEntrySize           equ     28
feKind                  equ     0
feSize                  equ     2
feName                  equ     6
FileEntryNameRoom       equ     22              ; 21 characters and the zero
FileListMost            equ     63
FileKindFile            equ     0
FileKindDirectory       equ     2
FileKindParent          equ     4
DirectoryMost           equ     49              ; currentDirectory's characters
SearchAttributes        equ     $11             ; read-only files and directories as well
DtaAttributes           equ     21
DtaSize                 equ     26
DtaName                 equ     30
DirectoryBit            equ     4
OpenForReading          equ     0
PathSeparator           equ     '\'
DriveMark               equ     ':'

; d0.w the kind, d1.l the size, a0 the name: the next entry of the list, its name cut at 21
; characters. No bound of its own (ListGameFiles keeps to 63). Changes d2, d3, a0, a1.
AddFileEntry:
        move.w  fileListCount(a6),d2
        mulu    #FileEntrySize,d2
        lea     fileList(a6),a1
        adda.l  d2,a1
        move.w  d0,feKind(a1)
        move.l  d1,feSize(a1)
        addq.l  #feName,a1
        moveq   #FileEntryNameRoom-1,d3
.copy:  move.b  (a0)+,(a1)+
        dbeq    d3,.copy
        beq     .copied
        clr.b   -1(a1)                          ; no zero within 22 bytes: cut at 21
.copied:
        addq.w  #1,fileListCount(a6)
        rts

; The parent entry, first in every list.
AddParentEntry:
        moveq   #FileKindParent,d0
        lea     ParentEntryText,a0
        bra     AddFileEntry

; a2 = the path area (FilePathRoom bytes), a0 = a name: currentDirectory, '\', the name, a
; zero. Out: d1.l the path's start, d0.l = -1 (Z clear); a path that does not fit is refused
; whole (d0.l = 0, Z set). Changes a0, a1, a2.
BuildFilePath:
        move.l  a2,d1
        moveq   #FilePathRoom-1,d0              ; bytes left before the zero
        lea     currentDirectory(a6),a1
.dir:   tst.b   (a1)
        beq     .separator
        move.b  (a1)+,(a2)+
        subq.w  #1,d0
        bmi     .tooLong
        bra     .dir
.separator:
        move.b  #PathSeparator,(a2)+
        subq.w  #1,d0
        bmi     .tooLong
.name:  move.b  (a0)+,(a2)+
        beq     .built
        subq.w  #1,d0
        bpl     .name
.tooLong:
        movea.l d1,a2
        clr.b   (a2)
        moveq   #0,d0
        rts
.built: moveq   #-1,d0
        rts

; The list of currentDirectory rebuilt: the parent entry, then up to 62 names in the
; host's order. A directory that cannot be read lists the parent entry alone. Changes d0-d7,
; a0-a2.
ListGameFiles:
        clr.w   fileListCount(a6)
        pea     fileDta(a6)
        hcall   hcSetDta
        addq.l  #4,a7
        bsr     AddParentEntry
        lea     currentDirectory(a6),a0
        lea     fileSearchSpec(a6),a1
.dir:   move.b  (a0)+,(a1)+
        bne     .dir
        subq.l  #1,a1
        lea     SearchPatternText,a0
.pattern:
        move.b  (a0)+,(a1)+
        bne     .pattern
        move.w  #SearchAttributes,-(a7)
        pea     fileSearchSpec(a6)
        hcall   hcFsfirst
        addq.l  #6,a7
.found: tst.w   d0
        bne     .done
        moveq   #0,d0
        move.b  fileDta+DtaAttributes(a6),d0
        and.b   #1<<DirectoryBit,d0
        lsr.b   #3,d0                           ; 2 a directory, 0 a file
        move.l  fileDta+DtaSize(a6),d1
        lea     fileDta+DtaName(a6),a0
        bsr     AddFileEntry
        cmp.w   #FileListMost,fileListCount(a6)
        bhs     .done
        hcall   hcFsnext
        bra     .found
.done:  rts

; a0 = a directory's name: it is entered, and listed. A name that would make the directory
; longer than its 49 characters is refused (d0.l = 0, Z set), for a cut name is another
; directory; else d0.l = -1 (Z clear).
EnterSubdirectory:
        lea     currentDirectory(a6),a1
        moveq   #0,d0
.end:   tst.b   (a1)+
        beq     .measure
        addq.w  #1,d0
        bra     .end
.measure:
        movea.l a0,a2
.length:
        tst.b   (a2)+
        beq     .measured
        addq.w  #1,d0
        bra     .length
.measured:
        addq.w  #1,d0                           ; the separator
        cmp.w   #DirectoryMost,d0
        bhi     .tooLong
        subq.l  #1,a1
        move.b  #PathSeparator,(a1)+
.copy:  move.b  (a0)+,(a1)+
        bne     .copy
        bsr     ListGameFiles
        moveq   #-1,d0
        rts
.tooLong:
        moveq   #0,d0
        rts

; The directory one up: cut at the last ':' (after it) or '\' (at it, but for one right after
; a ':'), and listed. With no cut point nothing changes and nothing is listed (d0.l = 0, Z
; set); else d0.l = -1 (Z clear).
GoToParentDirectory:
        lea     currentDirectory(a6),a0
        moveq   #-1,d1                          ; the cut point: none yet
        moveq   #0,d0                           ; the index
        moveq   #0,d2                           ; the character before
.scan:  move.b  0(a0,d0.w),d3
        beq     .scanned
        cmp.b   #DriveMark,d3
        bne     .backslash
        move.w  d0,d1
        addq.w  #1,d1
        bra     .on
.backslash:
        cmp.b   #PathSeparator,d3
        bne     .on
        cmp.b   #DriveMark,d2
        beq     .on
        move.w  d0,d1
.on:    move.b  d3,d2
        addq.w  #1,d0
        bra     .scan
.scanned:
        tst.w   d1
        bmi     .none
        clr.b   0(a0,d1.w)
        bsr     ListGameFiles
        moveq   #-1,d0
        rts
.none:  moveq   #0,d0
        rts

; a0 = a name: it becomes the directory, and is listed (an entry of a kind the list does not
; make). Cut at the directory's 49 characters.
SetDirectoryFromEntry:
        lea     currentDirectory(a6),a1
        moveq   #DirectoryMost-1,d0
.copy:  move.b  (a0)+,(a1)+
        dbeq    d0,.copy
        clr.b   (a1)
        bra     ListGameFiles

; d0.w a transfer's message, a0 the file's name: drawn in the view with the name and shown,
; so that it stands during the transfer. Keeps d4-d7, a0, a4 (the text services change a4).
ShowTransferText:
        movem.l d4-d7/a0/a4,-(a7)
        move.w  d0,-(a7)
        jsr     svcFillViewAreaBlue(a5)
        move.w  (a7)+,d0
        movea.l 4*4(a7),a2
        movem.w FileTextPlace,d4-d7
        jsr     svcDrawFormattedTextShadowed(a5)
        jsr     svcFlipScreensHidingPointer(a5)
        movem.l (a7)+,d4-d7/a0/a4
        rts

; d0.l = the bytes to read (the file's size), a0 = the file's name in currentDirectory, a4 =
; the buffer. Out: d0.l = -1 (Z clear) when exactly that many were read; else d0.l = 0 (Z
; set) and d1.l = the host's result (an error, or the bytes read). a0, a4 kept.
LoadGameFile:
        movem.l d2-d7/a0-a4,-(a7)
        move.l  d0,d7
        move.w  #txtLoadingGame,d0
        bsr     ShowTransferText
        lea     FilePathArea,a2
        bsr     BuildFilePath
        beq     PathRefused
        move.w  #OpenForReading,-(a7)
        move.l  d1,-(a7)
        hcall   hcFopen
        addq.l  #6,a7
        tst.w   d0
        bmi     HostRefused
        move.w  d0,d6                           ; the handle
        move.l  a4,-(a7)
        move.l  d7,-(a7)
        move.w  d6,-(a7)
        hcall   hcFread
        lea     10(a7),a7
        move.l  d0,d1
        move.w  d6,-(a7)
        hcall   hcFclose
        addq.l  #2,a7
        cmp.l   d7,d1
        bne     TransferFailed
        bra     TransferDone

; d0.l = the bytes to write, a0 = the file's name, a4 = the buffer. Out as LoadGameFile's;
; the close's failure (a negative result: the file is not in place) is a failure too.
SaveGameFile:
        movem.l d2-d7/a0-a4,-(a7)
        move.l  d0,d7
        move.w  #txtSavingGame,d0
        bsr     ShowTransferText
        lea     FilePathArea,a2
        bsr     BuildFilePath
        beq     PathRefused
        clr.w   -(a7)
        move.l  d1,-(a7)
        hcall   hcFcreate
        addq.l  #6,a7
        tst.w   d0
        bmi     HostRefused
        move.w  d0,d6
        move.l  a4,-(a7)
        move.l  d7,-(a7)
        move.w  d6,-(a7)
        hcall   hcFwrite
        lea     10(a7),a7
        move.l  d0,d5
        move.w  d6,-(a7)
        hcall   hcFclose
        addq.l  #2,a7
        move.l  d5,d1
        cmp.l   d7,d5
        bne     TransferFailed                  ; short: the close discarded it
        move.l  d0,d1
        bmi     TransferFailed
        bra     TransferDone

; The transfers' ends: d1 the host's result.
HostRefused:
        ext.l   d0
        move.l  d0,d1
TransferFailed:
        movem.l (a7)+,d2-d7/a0-a4
        moveq   #0,d0
        rts
PathRefused:
        move.l  #PathTooLongResult,d1
        bra     TransferFailed
TransferDone:
        movem.l (a7)+,d2-d7/a0-a4
        moveq   #-1,d0
        rts

; a0 = a file's name: deleted once the player says yes. Out: d0.l = -1 (Z clear) after the
; deletion or when the player declined (nothing deleted); d0.l = 0 (Z set) with d1.l the
; host's result when the deletion failed.
DeleteGameFile:
        movem.l d2-d7/a0-a4,-(a7)
        movea.l a0,a2
        move.w  #txtDeleteQuestion,d0
        bsr     AskQuestion
        beq     TransferDone                    ; declined
        movea.l 6*4(a7),a0
        lea     FilePathArea,a2
        bsr     BuildFilePath
        beq     PathRefused
        move.l  d1,-(a7)
        hcall   hcFdelete
        addq.l  #4,a7
        tst.l   d0
        beq     TransferDone
        move.l  d0,d1
        bra     TransferFailed
