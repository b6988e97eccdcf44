; Stalk markers, masked columns, both-buffer bitmaps, screen addresses and the fill colour.

; d0.w x, d1.w base line, d2.w height (negative: downwards), d3.w flag, a0.w colour value.
; Upwards: a two-pixel stalk from the base up and a four-pixel head above it; entering the
; view from the panel it ends there (flag set) or turns colour value 60. Downwards: a
; column drawn behind the picture with a foot. Clipped to the buffer. Keeps a5, a6.
DrawStalkMarker:
        movem.l a5/a6,-(a7)
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
        tst.w   d2
        bmi.s   .down
        movea.l drawTarget.w,a3
        move.w  d1,d7
        muls    #160,d7
        adda.l  d7,a3
        move.w  d1,d7
        ext.l   d7                      ; the line a3 stands on
        move.w  d1,d6
        sub.w   #ViewLines-1,d6                 ; 0 on line 167
        move.w  d0,d4
        subq.w  #1,d4
        subq.w  #1,d2
        bmi.s   .head
.stalk: moveq   #2,d1
        bsr     LineRun
        lea     -160(a3),a3
        subq.l  #1,d7
        subq.w  #1,d6
        bne.s   .up
        tst.w   d3
        bne.s   .end
        move.w  #60,spanColour
.up:    dbf     d2,.stalk
.head:  moveq   #4,d1
        bsr     LineRun
        subq.w  #1,d6
        bne.s   .head2
        tst.w   d3
        bne.s   .end
        move.w  #60,spanColour
.head2: lea     -160(a3),a3
        subq.l  #1,d7
        bsr     LineRun
.end:   movem.l (a7)+,a5/a6
        rts
.down:  neg.w   d2
        move.w  d2,d5                   ; |h|
        addq.w  #1,d2                   ; |h| + 2 lines
        move.w  d0,-(a7)
        bsr     DrawMaskedColumn
        move.w  (a7)+,d0
        addq.w  #2,d0                   ; the foot: two more columns on the last two lines
        add.w   d5,d1
        moveq   #1,d2
        bsr     DrawMaskedColumn
        bra.s   .end

; d0.w x, d1.w top line, d2.w lines - 1; a0 SpanHandlerTable, spanColour set. Columns x - 1
; and x drawn downwards where the screen is 0, no line below 198; clipped to the buffer.
; Changes d0, d2-d4, d6, d7, a3, a6; keeps d1, d5, a0.
DrawMaskedColumn:
        tst.w   d2
        bmi     .none
        move.w  d1,d6
        bpl.s   .top
        add.w   d6,d2                   ; start at line 0
        bmi     .none
        moveq   #0,d6
.top:   move.w  d6,d7
        add.w   d2,d7
        cmp.w   #198,d7
        blo.s   .lines
        move.w  #198,d2
        sub.w   d6,d2
        bmi.s   .none
.lines: tst.w   d0
        bmi.s   .none                   ; both columns left of the screen
        cmp.w   #ScreenWidth,d0
        bhi.s   .none                   ; both right of it
        movea.l drawTarget.w,a6
        muls    #160,d6
        adda.l  d6,a6
        move.w  d0,d7
        and.w   #$fff0,d7
        lsr.w   #1,d7
        adda.w  d7,a6                   ; the group that holds column x
        moveq   #15,d3
        and.w   d0,d3
        bne.s   .own
        tst.w   d0
        beq.s   .own0                   ; column -1 is off the screen
        lea     -8(a6),a3               ; column x - 1 ends the group before
        moveq   #1,d7
        move.w  d2,d4
.prev:  move.w  2*321(a0),d6
        jsr     0(a0,d6.w)
        lea     160(a3),a3
        dbf     d4,.prev
.own0:  cmp.w   #ScreenWidth,d0
        beq.s   .none                   ; column 320 is off the screen
.own:   add.w   d3,d3
        lea     ColumnMaskTable,a3
        move.w  0(a3,d3.w),d7
        movea.l a6,a3
        move.w  d2,d4
.col:   move.w  2*321(a0),d6
        jsr     0(a0,d6.w)
        lea     160(a3),a3
        dbf     d4,.col
.none:  rts

; Word p: the pixels of a column pair ending at position p of its group (bit 15 leftmost).
ColumnMaskTable:
        dc.w    $8000
.p      set     1
        rept    15
        dc.w    3<<(15-.p)
.p      set     .p+1
        endr

; d0.w x, d1.w y, a0 four-plane bitmap: into the front screen, then the back screen, which
; stays the drawing screen. Keeps d0, d1, a0.
BlitBitmapBothBuffers:
        movem.l d0-d1/a0,-(a7)
        bsr     HidePointer
        bsr     DrawToFrontScreen
        bsr     BlitBitmap
        bsr     DrawToBackScreen
        movem.l (a7)+,d0-d1/a0
        bsr     BlitBitmap
        bra     ShowPointer

; d0.w line. a6 = its chunky address in the drawing screen, d0 = 256 x line.
ComputeScreenAddress:
        movea.l drawTarget.w,a6
        asl.w   #6,d0
        adda.w  d0,a6
        ext.l   d0
        asl.l   #2,d0
        adda.l  d0,a6
        rts

; a0.w colour value: spanColour, and a0 = SpanHandlerTable.
SetFillColour:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
        rts
