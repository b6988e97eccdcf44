; Decimal and hexadecimal number texts, decimal parsing, the placed number and the line
; editor.

; d0 signed long, a0 output: the decimal text, a0 just past its 0; d1 = 0, d2 = 0.
FormatSignedDecimal:
        moveq   #0,d1
; The same with d1.w = 1, 2 or 3: at least 2, 3 or 4 digits; d1 kept.
FormatSignedDecimalPadded:
        movem.l d3/a1,-(a7)
        tst.l   d0
        bpl.s   .magnitude
        move.b  #'-',(a0)+
        neg.l   d0                      ; -2^31 stays $80000000: unsigned, it is right
.magnitude:
        moveq   #0,d3
        cmp.w   #3,d1
        bhi.s   .nopad
        move.w  d1,d3                   ; the place the digits start at, at the latest
.nopad: lea     DecimalPlaces,a1
        moveq   #9,d2                   ; places above the units
.first: cmp.w   d3,d2
        beq.s   .place
        cmp.l   (a1),d0
        bcc.s   .place
        addq.l  #4,a1
        subq.w  #1,d2
        bne.s   .first
        bra.s   .units
.place: moveq   #'0',d3
.count: cmp.l   (a1),d0
        bcs.s   .put
        sub.l   (a1),d0
        addq.b  #1,d3
        bra.s   .count
.put:   move.b  d3,(a0)+
        addq.l  #4,a1
        subq.w  #1,d2
        bne.s   .place
.units: add.b   #'0',d0
        move.b  d0,(a0)+
        clr.b   (a0)+
        movem.l (a7)+,d3/a1
        rts

DecimalPlaces:
        dc.l    1000000000,100000000,10000000,1000000,100000,10000,1000,100,10

; d0 long, a0 output: eight hexadecimal digits, the font's small capitals for 10 to 15.
FormatHex32:
        moveq   #7,d2
.digit: rol.l   #4,d0
        moveq   #15,d1
        and.w   d0,d1
        cmp.w   #9,d1
        bls.s   .decimal
        add.w   #129-'0',d1             ; 10 to 15: codes 139 to 144
.decimal:
        add.w   #'0',d1
        move.b  d1,(a0)+
        dbf     d2,.digit
        clr.b   (a0)+
        rts

; a0 text: d0 its signed decimal value (wrapping on overflow), a0 just past the first
; character that is no digit, d1.b that character.
ParseSignedDecimal:
        moveq   #0,d0
        move.b  (a0)+,d1
        cmp.b   #'-',d1
        bne.s   ParseDigits
        move.b  (a0)+,d1
        bsr.s   ParseDigits
        neg.l   d0
        rts
ParseDigits:
        moveq   #0,d2
        move.b  d1,d2
        sub.b   #'0',d2
        cmp.b   #9,d2
        bhi.s   .done
        add.l   d0,d0                   ; 10 x d0 + digit
        add.l   d0,d2
        lsl.l   #2,d0
        add.l   d2,d0
        move.b  (a0)+,d1
        bra.s   ParseDigits
.done:  rts

; d0 value, d1.w x, d2.w y: placedNumberBuffer holds the number and its position.
FormatPlacedNumber:
        lea     placedNumberBuffer+2(a6),a0
        lsr.w   #1,d1
        move.b  d1,placedNumberBuffer(a6)
        move.b  d2,placedNumberBuffer+1(a6)
        bra     FormatSignedDecimal

; a0 as FormatPlacedNumber left it: the number ends 36 pixels right of its x (4-pixel digits).
DrawPlacedNumberRightAligned:
        move.l  a0,d0
        lea     placedNumberBuffer+2(a6),a0
        sub.l   a0,d0
        add.b   d0,d0
        move.b  placedNumberBuffer(a6),d1
        sub.b   d0,d1
        add.b   #20,d1
        move.b  d1,placedNumberBuffer(a6)
DrawPlacedNumber:
        lea     placedNumberBuffer(a6),a0
        bra     DrawPlacedString

; The line editor. a0 buffer holding the starting text, d0.w colour, d1.w x, d2.w y, d3.w
; most characters, d4.w erase colour. Returns on return: d0.w 13, a0 the buffer, a1 the
; text's 0, d3.w the room left.
InputTextLine:
        movea.l a0,a1
        move.w  d2,-(a7)
        move.w  d1,-(a7)
        move.w  d0,-(a7)                ; (a7) colour, 2(a7) x, 4(a7) y
.scan:  tst.b   (a1)
        beq.s   .shown
        subq.w  #1,d3
        bmi.s   .shown                  ; longer than the most: no room
        addq.l  #1,a1
        bra.s   .scan
.shown: move.w  (a7),d0
        bsr     .draw
        bra.s   .read
.idle:  hcall   hcIdle
.read:  move.l  a0,-(a7)
        jsr     svcReadKeyFromQueue(a5)
        movea.l (a7)+,a0
        beq.s   .idle                   ; the vertical blank comes in at this branch
        cmp.b   #13,d0
        beq.s   .return
        cmp.b   #8,d0
        beq.s   .delete
        cmp.b   #127,d0
        beq.s   .delete
        cmp.b   #' ',d0
        beq.s   .add
        cmp.b   #'(',d0
        beq.s   .add
        cmp.b   #')',d0
        beq.s   .add
        cmp.b   #'-',d0
        beq.s   .add
        cmp.b   #'_',d0
        beq.s   .add
        cmp.b   #'0',d0
        bcs.s   .read
        cmp.b   #'9',d0
        bls.s   .add
        cmp.b   #'A',d0
        bcs.s   .read
        cmp.b   #'Z',d0
        bls.s   .add
        cmp.b   #'a',d0
        bcs.s   .read
        cmp.b   #'z',d0
        bhi.s   .read
.add:   tst.w   d3
        ble.s   .read
        move.b  d0,(a1)+
        clr.b   (a1)
        move.w  (a7),d0
        bsr.s   .draw
        subq.w  #1,d3
        bra.s   .read
.delete:
        cmpa.l  a0,a1
        beq.s   .read
        addq.w  #1,d3
        move.w  d4,d0
        bsr.s   .draw                   ; the old text in the background colour
        subq.l  #1,a1
        clr.b   (a1)
        move.w  (a7),d0
        bsr.s   .draw
        bra     .read
.return:
        addq.l  #6,a7
        moveq   #13,d0
        rts
; The text at a0 in colour d0.w into both screens, at the x and y kept on the stack.
.draw:  movem.l d1-d4/a0-a1,-(a7)
        ext.l   d0
        move.w  24+4+2(a7),d1
        ext.l   d1
        move.w  24+4+4(a7),d2
        ext.l   d2
        bsr     DrawStringBothBuffers
        movem.l (a7)+,d1-d4/a0-a1
        rts
