; Module 10's saved-game image (docs/saves.md): the object table and the kept part of the
; global block, zero-run coded, scrambled word by word with a running sum and closed by it.
; A file is decoded into the staging copy, checked there in full by every owner of saved
; state (SaveCheckTable), and only then taken into the running game.

SaveImageTag            equ     17
SaveFormatVersion       equ     1
; The running sum's start: the format's mark and its version, so that a file of another
; layout is refused like a damaged one.
checkStart              equ     $4b530000+SaveFormatVersion     ; "KS" and the version

SavePlainBytes          equ     524             ; section 2: a6+0 to +523, stored as it is
SaveKeptBytes           equ     14446           ; a6+0 to +14445: what a saved game keeps
SaveCodedGlobals        equ     SaveKeptBytes-SavePlainBytes    ; section 3
; The most a section of L bytes can take coded, L + (L + 1) / 2: every zero alone, one in two.
ObjectsCodedWorst       equ     ObjectTableSize+(ObjectTableSize+1)/2
GlobalsCodedWorst       equ     SaveCodedGlobals+(SaveCodedGlobals+1)/2
; The largest file (tag, payload with its pad, check value) and the least (both coded
; sections all zeros: 258 and 110 bytes).
SaveImageBound          equ     2+((ObjectsCodedWorst+SavePlainBytes+GlobalsCodedWorst+1)&-2)+4
SaveImageLeast          equ     2+258+SavePlainBytes+110+4
SaveStagingBytes        equ     ObjectTableSize+SaveKeptBytes
FilePathRoom            equ     74              ; a directory, '\', a name, its zero

; The saved games' reserved area of the memory map, right below the kernel's draw buffer:
; the file buffer, the staging copy (the objects, then the global block) and the path. The
; build keeps the image clear of it (the check at the end of zt3.s).
SaveAreaStart           equ     (KernelDrawBuffer-SaveImageBound-SaveStagingBytes-FilePathRoom)&-4
SaveFileBuffer          equ     SaveAreaStart
SaveStagingObjects      equ     SaveFileBuffer+SaveImageBound
SaveStagingGlobals      equ     SaveStagingObjects+ObjectTableSize
FilePathArea            equ     SaveStagingGlobals+SaveKeptBytes

ModuleMessageSave       equ     4
ModuleCount             equ     18
ModuleTableOffset       equ     12

; Message 4 (nothing acts on it yet), then the record of every free slot zeroed, so that it
; costs a few bytes in the file. Changes d0, d2, d6, d7, a0, a4.
PrepareObjectsForSave:
        moveq   #ModuleMessageSave,d0
        jsr     svcBroadcastModuleMessage(a5)
        movea.l mainObjectAreaBase(a6),a4
        moveq   #LastObjectSlot,d7
.slot:  tst.b   0(a4,d7.w)
        bne     .next
        move.w  d7,d0
        jsr     svcObjectAddressToA0(a5)
        move.w  #ObjectRecordSize/2-1,d6
        moveq   #0,d2
.clear: move.w  d2,(a0)+
        dbf     d6,.clear
.next:  dbf     d7,.slot
        rts

; a4 = the buffer (even, SaveImageBound bytes). Out: the file in it, d1.l its size, d0.l its
; check value, a4 kept. Changes d2, d3, a0, a1, a2.
PackSaveImage:
        move.w  #SaveImageTag,(a4)
        lea     2(a4),a1
        movea.l mainObjectAreaBase(a6),a0
        move.l  #ObjectTableSize,d2
        bsr     ZeroRunEncode
        movea.l a6,a0
        move.w  #SavePlainBytes-1,d2
.plain: move.b  (a0)+,(a1)+
        dbf     d2,.plain
        move.l  #SaveCodedGlobals,d2
        bsr     ZeroRunEncode
        move.l  a1,d1
        sub.l   a4,d1
        subq.l  #2,d1                           ; the payload so far
        btst    #0,d1
        beq     .even
        clr.b   (a1)+                           ; the pad
        addq.l  #1,d1
.even:  move.l  a4,-(a7)
        addq.l  #2,a4
        move.l  d1,-(a7)
        bsr     ScrambleAndChecksum
        move.l  (a7)+,d1
        movea.l (a7)+,a4
        move.l  d0,(a1)
        addq.l  #6,d1
        rts

; a0 = the source, d2.l = its length, a1 = the output: the section coded, a1 past it. A
; zero is written with the count of the zeros after it (at most 255); a longer run starts a
; new pair. Changes d2, d3, a0.
ZeroRunEncode:
.copy:  subq.l  #1,d2
        bmi     .done
        move.b  (a0)+,d3
        move.b  d3,(a1)+
        bne     .copy
        moveq   #0,d3                           ; the zeros after this one
.run:   tst.l   d2
        beq     .count
        tst.b   (a0)
        bne     .count
        addq.l  #1,a0
        subq.l  #1,d2
        cmp.b   #255,d3
        beq     .full
        addq.b  #1,d3
        bra     .run
.full:  move.b  d3,(a1)+                        ; 256 zeros: this one begins the next pair
        clr.b   (a1)+
        moveq   #0,d3
        bra     .run
.count: move.b  d3,(a1)+
        bra     .copy
.done:  rts

; a0 = the coded stream, a2 = its end, a1 = the output, d2.l = the section's length. Out: Z
; set when the section was decoded whole (a0 past it), Z clear when its stream ended early
; or a count ran past the section. Nothing is written past the section. Changes d2, d3, a0,
; a1.
ZeroRunDecode:
.copy:  tst.l   d2
        beq     .whole
        cmpa.l  a2,a0
        bhs     .refused
        subq.l  #1,d2
        move.b  (a0)+,d3
        move.b  d3,(a1)+
        bne     .copy
        cmpa.l  a2,a0
        bhs     .refused                        ; a zero without its count
        moveq   #0,d3
        move.b  (a0)+,d3
        cmp.l   d2,d3
        bhi     .refused
        sub.l   d3,d2
        bra     .zeros
.zero:  clr.b   (a1)+
.zeros: dbf     d3,.zero
        bra     .copy
.whole: moveq   #0,d3
        rts
.refused:
        moveq   #1,d3
        rts

; a4 = the file, d1.l = its size. Refused (d0.l = 0, Z set), nothing of the game changed,
; when its size is out of bounds or odd, its tag or check value wrong, a section's stream
; ends inside it or runs past it, bytes but the pad are left over, or an owner of saved state
; refuses its part. Accepted (d0.l = -1, Z clear): the object table and a6+0 to +14445 the
; file's, but the running program's module header addresses, and colour 14 set again from
; the file's colour choice. Changes d1, d2, d3, a0, a1, a2.
UnpackSaveImage:
        cmp.l   #SaveImageLeast,d1
        blo     .refused
        cmp.l   #SaveImageBound,d1
        bhi     .refused
        btst    #0,d1
        bne     .refused
        cmp.w   #SaveImageTag,(a4)
        bne     .refused
        movem.l d1/a4,-(a7)
        addq.l  #2,a4
        subq.l  #6,d1
        bsr     UnscrambleAndChecksum
        movem.l (a7)+,d1/a4
        cmp.l   -4(a4,d1.l),d0
        bne     .refused
        lea     2(a4),a0
        lea     -4(a4,d1.l),a2                  ; the stream's end
        lea     SaveStagingObjects,a1
        move.l  #ObjectTableSize,d2
        bsr     ZeroRunDecode
        bne     .refused
        move.l  a2,d2
        sub.l   a0,d2
        cmp.l   #SavePlainBytes,d2
        blo     .refused
        lea     SaveStagingGlobals,a1
        move.w  #SavePlainBytes-1,d2
.plain: move.b  (a0)+,(a1)+
        dbf     d2,.plain
        move.l  #SaveCodedGlobals,d2
        bsr     ZeroRunDecode
        bne     .refused
        move.l  a2,d2
        sub.l   a0,d2                           ; left over: nothing, or the pad
        cmp.l   #1,d2
        bhi     .refused
        bsr     KeepModuleHeaders
        lea     SaveStagingGlobals,a0
        lea     SaveStagingObjects,a1
        bsr     RunSaveChecks
        bne     .refused
        bsr     CommitSaveImage
        bsr     ApplySpaceColour
        moveq   #-1,d0
        rts
.refused:
        moveq   #0,d0
        rts

; The staging copy's module table takes the running program's header addresses: a file of
; another build, whose modules lie elsewhere, then loads too. The flags copies stay the
; file's.
KeepModuleHeaders:
        lea     ModuleTableOffset(a6),a0
        lea     SaveStagingGlobals+ModuleTableOffset,a1
        moveq   #ModuleCount-1,d2
.entry: move.l  (a0),(a1)
        addq.l  #8,a0
        addq.l  #8,a1
        dbf     d2,.entry
        rts

; The checked copy taken into the running game: the object table, then a6+0 to +14445.
CommitSaveImage:
        lea     SaveStagingObjects,a0
        movea.l mainObjectAreaBase(a6),a1
        move.w  #ObjectTableSize/2-1,d2
.objects:
        move.w  (a0)+,(a1)+
        dbf     d2,.objects
        movea.l a6,a1
        move.w  #SaveKeptBytes/2-1,d2
.globals:
        move.w  (a0)+,(a1)+
        dbf     d2,.globals
        rts

; a0 = the decoded block, a1 = the decoded object table: each owner's check in turn. Out:
; d0 = 0 with Z set when all take the file, else the refused field's offset (Z clear).
; Keeps a0, a1.
RunSaveChecks:
        movem.l d1-d7/a0-a4,-(a7)
        lea     SaveCheckTable,a3
.next:  move.l  (a3)+,d0
        beq     .done
        movea.l d0,a2
        movem.l a0-a1/a3,-(a7)
        jsr     (a2)
        movem.l (a7)+,a0-a1/a3
        tst.l   d0
        beq     .next
.done:  movem.l (a7)+,d1-d7/a0-a4
        tst.l   d0
        rts

; The owners of saved state, one check each (a0 the decoded block, a1 the decoded table; d0
; the refused field's offset with Z clear, 0 with Z set), run in this order on the staging
; copy. A module with saved state adds its line.
SaveCheckTable:
        dc.l    CheckOptionsSaveState
        dc.l    CheckObjectsSaveState
        dc.l    CheckShipSaveState
        dc.l    CheckBodySaveState
        dc.l    CheckOrbitSaveState
        dc.l    CheckPortSaveState
        dc.l    CheckNpcSaveState
        dc.l    CheckOffenceSaveState
        dc.l    CheckOrbitViewSaveState
        dc.l    CheckJumpSaveState
        dc.l    CheckMenuSaveState
        dc.l    CheckPlaceMapSaveState
        dc.l    0

; a4 = the first payload word, d1.l = the payload's bytes (even, 2 or more): each word
; stored XOR the sum's low word, the plain word added to the sum, the sum turned left one
; bit. Out: d0.l the sum. Changes d1, d2, d3, a2.
ScrambleAndChecksum:
        movea.l a4,a2
        move.l  #checkStart,d0
        lsr.l   #1,d1
        subq.l  #1,d1
.word:  move.w  (a2),d2
        move.w  d2,d3
        eor.w   d0,d3
        move.w  d3,(a2)+
        ext.l   d2
        add.l   d2,d0
        rol.l   #1,d0
        subq.l  #1,d1
        bpl     .word
        rts

; The same registers: the stored words turned back into the plain ones in place; d0.l the
; sum over them.
UnscrambleAndChecksum:
        movea.l a4,a2
        move.l  #checkStart,d0
        lsr.l   #1,d1
        subq.l  #1,d1
.word:  move.w  (a2),d2
        eor.w   d0,d2
        move.w  d2,(a2)+
        ext.l   d2
        add.l   d2,d0
        rol.l   #1,d0
        subq.l  #1,d1
        bpl     .word
        rts
