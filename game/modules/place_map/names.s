; Module 2's texts: its string table, and the names and coordinates of places, which are made
; from the cell and the sub-place, never stored (docs/placemap.md).

; Slot 9: d0 = the selector (twice the string's number), a0 = the buffer. 0: the name of
; sub-place d5.w of cell (d3.w, d4.w); 1020 and 1022: the coordinates and the name of the
; PlaceId in d1 (d1-d5, a2, a3 kept); else string s of the table (its entry s - 1), the
; escapes taking the caller's registers. Out: a0 past the text's 0.
Module2GetText:
        and.w   #$3fe,d0
        beq     BuildPlaceName
        cmp.w   #selPlaceCoordinates,d0
        bcc   .place
        subq.w  #2,d0
        lea     ModuleTexts2,a1
        jmp     svcCopyIndexedString(a5)
.place: movem.l d1-d5/a2-a3,-(a7)
        moveq   #PlaceIdSubMask,d5
        and.w   d1,d5
        move.l  d1,d3
        lsr.l   #PlaceIdXShift,d3
        and.w   #PlaceIdCellMask,d3
        move.l  d1,d4
        swap    d4
        lsr.w   #PlaceIdYShift-16,d4
        cmp.w   #selPlaceName,d0
        bne   .coordinates
        bsr   BuildPlaceName
        bra   .kept
; " (x,y)" from the centre cell.
.coordinates:
        move.b  #' ',(a0)+
        move.b  #'(',(a0)+
        move.w  d3,d0
        sub.w   #MapCentreCellX,d0
        ext.l   d0
        jsr     svcFormatSignedDecimal(a5)
        move.b  #',',-1(a0)
        move.w  d4,d0
        sub.w   #MapCentreCellY,d0
        ext.l   d0
        jsr     svcFormatSignedDecimal(a5)
        move.b  #')',-1(a0)
        clr.b   (a0)+
.kept:  movem.l (a7)+,d1-d5/a2-a3
        rts

; d3.w = cell x, d4.w = cell y, d5.w = the sub-place, a0 = the buffer: a predefined cell's
; name from the table, else three syllables by a hash of the three, the first a capital.
; Out: a0 past the 0. Changes d0, d1, d3, d4, d5, a1, a2.
BuildPlaceName:
        move.w  d3,d1
        swap    d1
        move.w  d4,d1
        bsr     FindPredefinedCell
        bmi   .made
        lea     PredefinedCellOffsets,a1
        move.w  0(a1,d0.w),d0
        add.w   d5,d0
        add.w   d5,d0
        lea     ModuleTexts2,a1
        jmp     svcCopyIndexedString(a5)
.made:  move.w  d3,d1
        add.w   d5,d1                   ; a = x + s
        move.w  d4,d0
        add.w   d1,d0                   ; b = y + a
        rol.w   #3,d1
        add.w   d0,d1
        rol.w   #5,d0
        add.w   d1,d0
        rol.w   #4,d0
        rol.w   d5,d1                   ; by s mod 16: a word turned 16 is itself
        add.w   d0,d1
        move.w  d1,d3
        movea.l a0,a2
        bsr   AppendNameSyllable
        subq.l  #1,a0
        sub.b   #'a'-'A',(a2)
        ror.w   #5,d3
        bsr   AppendNameSyllable
        subq.l  #1,a0
        ror.w   #5,d3

; d3.w = a hash, a0 = the buffer: the syllable of slot (hash AND $7c) / 4 with its 0; a0
; past the 0. Changes d0, a1.
AppendNameSyllable:
        moveq   #$7c,d0
        and.w   d3,d0
        lea     NameSyllableTable,a1
        adda.w  d0,a1
.copy:  move.b  (a1)+,(a0)+
        bne   .copy
        rts

; d0 = a selector of module 2's texts, d4.w = the colour, d5.w, d6.w = x, y: the text made in
; the work buffer and drawn with its shadow.
DrawPlaceMapText:
        movem.l d4-d6,-(a7)
        lea     textDrawBuffer(a6),a0
        bsr     Module2GetText
        movem.l (a7)+,d0-d2
        lea     textDrawBuffer(a6),a0
        jmp     svcDrawStringShadowed(a5)
