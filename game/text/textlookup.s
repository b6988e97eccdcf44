; Text lookup: GetTextById resolves a text id into a buffer, expanding the escapes of stored
; texts (253 x, 254 x y, 255 id) as it copies. A text started from outside is bounded: it
; ends, terminated, at TextMaxLength bytes, at TextMaxDepth levels of nesting, or at an id
; that names nothing (a formatter code past the table, a module above 17), and the call
; returns to whoever started it.

TextMaxLength   equ     512             ; textDrawBuffer has 516 bytes
TextMaxDepth    equ     24              ; nested texts and formatters together
TextEscSetX     equ     253
TextEscSetXY    equ     254
TextEscInsert   equ     255

; d0.w text id, a0 output, d1-d3/a2/a3 values for the formatters. Out: a0 just past the 0.
GetTextById:
        tst.w   textDepth
        bne.s   TextById                ; inside a text already
        pea     TextById
        bra.s   OpenText

; d0.w 2 x string index, a1 a text table, a0 output.
CopyIndexedString:
        tst.w   textDepth
        bne     CopyString
        pea     CopyString

; Starts a text from outside: (a7) the routine to run, 4(a7) the caller's return. Keeps what
; EndText needs to return to the caller from any depth.
OpenText:
        movem.l d1-d3,-(a7)
        move.l  a7,textEntryStack
        move.l  a0,textLimit
        add.l   #TextMaxLength-1,textLimit
        move.w  #1,textDepth
        pea     .back
        move.l  16(a7),-(a7)
        rts                             ; into the routine, returning to .back
.back:  clr.w   textDepth
        lea     16(a7),a7
        rts

; Ends the text being made: a 0 at a0 (at most at the limit), back to the caller that
; started it, with d1-d3 as it gave them.
EndText:
        cmpa.l  textLimit,a0
        bls.s   .at
        movea.l textLimit,a0
.at:    clr.b   (a0)+
        movea.l textEntryStack,a7
        movem.l (a7)+,d1-d3
        addq.l  #4,a7
        clr.w   textDepth
        rts

TextById:
        add.w   d0,d0
        bcs.s   .module
        bmi.s   .loadable
        cmp.w   #$6000,d0
        bcc     FormatValueByCode
        lea     BuiltinTextTable,a1
        bra.s   CopyString
.loadable:
        and.w   #$7fff,d0
        movea.l textTableBase(a6),a1
        bra.s   CopyString
.module:
        move.w  d0,d7
        lsr.w   #7,d7
        and.w   #$fff8,d7
        cmp.w   #17*8,d7
        bhi.s   EndText                 ; no such module
        movea.l ModuleTable(a6,d7.w),a4
        jmp     SlotText(a4)            ; its text slot returns to our caller

; d0.w 2 x string index, a1 a text table: the word before it holds the bytes of its offsets,
; so an index past its texts reads as the empty text.
CopyString:
        cmp.w   -2(a1),d0
        bcs.s   .in
        lea     EmptyText,a1
        bra.s   CopyLoop
.in:    adda.w  (a1,d0.w),a1
CopyLoop:
        cmpa.l  textLimit,a0
        bcc.s   EndText
        move.b  (a1)+,(a0)+
        bgt.s   CopyLoop
        beq.s   .end
        move.b  -(a0),d0
        cmp.b   #TextEscSetX,d0
        bcs.s   .glyph
        beq.s   .setx
        cmp.b   #TextEscSetXY,d0
        beq.s   .setxy
        move.b  (a1)+,d0                ; TextEscInsert: the id, high byte first
        lsl.w   #8,d0
        move.b  (a1)+,d0
        addq.w  #1,textDepth
        cmp.w   #TextMaxDepth,textDepth
        bhi     EndText
        move.l  a1,-(a7)
        bsr     TextById
        movea.l (a7)+,a1
        subq.w  #1,textDepth
        subq.l  #1,a0                   ; onto the inserted text's 0
        bra.s   CopyLoop
.glyph: addq.l  #1,a0
        bra.s   CopyLoop
.setxy: move.b  #31,(a0)+
        bra.s   .arg
.setx:  move.b  #30,(a0)+
.last:  cmpa.l  textLimit,a0
        bcc     EndText
        move.b  (a1)+,(a0)+             ; x, copied as it is, even 0
        bra.s   CopyLoop
.arg:   cmpa.l  textLimit,a0
        bcc     EndText
        move.b  (a1)+,(a0)+
        bra.s   .last
.end:   rts

; d0.w text id, a0 buffer, d7.w width in pixels (0: no wrap).
GetTextWrapped:
        move.l  d7,-(a7)
        move.l  a0,-(a7)
        bsr     GetTextById
        movea.l (a7)+,a0
        move.l  (a7)+,d7
        tst.w   d7
        bne.s   WrapTextToWidth
        rts

; a0 text, d7.w width: a space becomes a line break where a line would overflow. Every byte
; is measured, control codes and their arguments too.
WrapTextToWidth:
        move.l  a0,d3                   ; the text's start
        lea     CharWidthTable,a1
        moveq   #0,d1
.line:  move.w  d7,d2
.next:  move.b  (a0)+,d1
        beq.s   .done
        move.b  (a1,d1.w),d0
        bmi.s   .line
        ext.w   d0
        sub.w   d0,d2
        bpl.s   .next
        cmp.b   #13,d1
        beq.s   .line
        subq.l  #1,a0                   ; back onto c, which is looked at first
.back:  cmp.b   #' ',(a0)
        beq.s   .break
        cmpa.l  d3,a0
        beq.s   .done                   ; no space: the rest stays as it is
        subq.l  #1,a0
        bra.s   .back
.break: move.b  #13,(a0)+
        bra.s   .line
.done:  movea.l d3,a1
        rts
