; Stand-ins for the span handlers, their table, the span colour and the line drawer, which
; the 2-D primitives' own sources provide; the polygon code and its tests run on these
; until then. Same interface: a span of i pixels is drawn by the handler that entry i of
; SpanHandlerTable (a word offset from the table) leads to, with d4 = x, d5 = 2 i, a3 the
; 160-bytes-a-line address, in the colour value held in spanColour; no register changes.

spanColour:
        dc.w    0

SpanFillWholeLine:
        move.w  spanColour,-(a7)
        hcall   11
        addq.l  #2,a7
        rts
SpanFillBackground16:
        move.w  spanColour,-(a7)
        hcall   10
        addq.l  #2,a7
        rts
SpanPlotPixel:
        move.w  spanColour,-(a7)
        hcall   9
        addq.l  #2,a7
        rts
SpanFillRun:
        move.w  spanColour,-(a7)
        hcall   6
        addq.l  #2,a7
        rts

SpanHandlerTable:
        dc.w    SpanPlotPixel-SpanHandlerTable
        rept    319
        dc.w    SpanFillRun-SpanHandlerTable
        endr
        dc.w    SpanFillWholeLine-SpanHandlerTable
        dc.w    SpanFillBackground16-SpanHandlerTable

; A line from (d0, d1) to (d2, d3) in spanColour, a0 = SpanHandlerTable; a6 is left on the
; line of (d2, d3).
DrawLineInCurrentColour:
        move.w  d1,d5
        muls    #160,d5
        movea.l $38.w,a6
        adda.l  d5,a6
        move.w  d0,d4
        sub.w   d0,d2
        sub.w   d1,d3
; From column d4 of line address a6 by d2 = dx, d3 = dy: shallow lines as one run a line,
; steep ones a pixel a line; neither covers its end point. Changes d0, d2-d5, a2-a6.
DrawLineByDelta:
        move.w  #160,a4
        tst.w   d3
        bpl.s   .down
        move.w  #-160,a4
        neg.w   d3
.down:  move.w  d2,d0
        bpl.s   .absx
        neg.w   d0
.absx:  cmp.w   d0,d3
        bgt.s   .steep
        tst.w   d0                      ; shallow: M = |dx|, m = |dy| in d3
        beq.s   .done
        move.w  d0,a5
        move.w  d2,a3                   ; the sign of dx, until the first span
        move.w  d0,d2
        subq.w  #1,d2
        asr.w   #1,d0
        neg.w   d0
        moveq   #0,d5
        cmpa.w  #0,a3
        blt.s   .left
.right: addq.w  #2,d5
        add.w   d3,d0
        ble.s   .rnext
        sub.w   a5,d0
        movea.l a6,a3
        move.w  0(a0,d5.w),a2
        jsr     0(a0,a2.w)
        lsr.w   #1,d5
        add.w   d5,d4
        moveq   #0,d5
        adda.l  a4,a6
.rnext: dbf     d2,.right
        bra.s   .tail
.left:  addq.w  #2,d5
        subq.w  #1,d4
        add.w   d3,d0
        ble.s   .lnext
        sub.w   a5,d0
        movea.l a6,a3
        move.w  0(a0,d5.w),a2
        jsr     0(a0,a2.w)
        moveq   #0,d5
        adda.l  a4,a6
.lnext: dbf     d2,.left
.tail:  tst.w   d5
        beq.s   .done
        movea.l a6,a3
        move.w  0(a0,d5.w),a2
        jsr     0(a0,a2.w)
.done:  rts
.steep: move.w  d3,a5                   ; M = |dy|, m = |dx| in d0
        move.w  d2,a3
        move.w  d3,d2
        subq.w  #1,d2
        move.w  d0,d3
        move.w  a5,d0
        asr.w   #1,d0
        neg.w   d0
        moveq   #0,d5
        move.w  a3,d5
        swap    d5                      ; the sign of dx in the high word
        clr.w   d5
.sloop: movea.l a6,a3
        move.w  (a0),a2
        jsr     0(a0,a2.w)
        adda.l  a4,a6
        add.w   d3,d0
        ble.s   .snext
        sub.w   a5,d0
        tst.l   d5
        bmi.s   .sleft
        addq.w  #1,d4
        bra.s   .snext
.sleft: subq.w  #1,d4
.snext: dbf     d2,.sloop
        rts
