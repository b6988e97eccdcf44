; Blobs, discs and lines. Everything is drawn as spans through SpanHandlerTable (a0) in
; spanColour; discs and blobs clip to the view (x 0 to 319, lines 0 to 167), lines to the
; 320 x 200 buffer.

; One span of blob row: \1 first pixel relative to x, \2 pixels (1 is span entry 0).
BlobRow macro
        move.w  d0,d4
        if      \1
        add.w   #\1,d4
        endif
        if      \2-1
        moveq   #2*\2,d5
        movea.w 2*\2(a0),a2
        else
        movea.w (a0),a2
        endif
        jsr     0(a0,a2.w)
        endm

; d0 x, d1 y, d2 size. One of six small shapes around (x, y); nothing unless the shape
; lies inside the view. Changes d4, d5, a2, a3, a6.
PlotBlob:
        cmp.w   #2,d0
        blt     .none
        cmp.w   #318,d0
        bge     .none
        cmp.w   #2,d1
        blt     .none
        cmp.w   #166,d1
        bge     .none
        movea.l drawTarget.w,a3
        move.w  d1,d5
        muls    #160,d5
        adda.l  d5,a3                   ; line y
        lea     -ScreenWidth(a3),a6             ; line y - 2
        cmp.w   #1,d2
        blt     .dot
        beq     .s1
        cmp.w   #3,d2
        blt     .s2
        beq     .s3
        cmp.w   #4,d2
        beq     .s4
        movea.l a6,a3                   ; 5 or more: the diamond
        BlobRow 0,1
        lea     160(a3),a3
        BlobRow -1,3
        lea     160(a3),a3
        BlobRow -2,5
        lea     160(a3),a3
        BlobRow -1,3
        lea     160(a3),a3
        BlobRow 0,1
.none:  rts
.dot:   BlobRow 0,1
        rts
.s1:    lea     -160(a3),a3
        BlobRow -1,2
        lea     160(a3),a3
        BlobRow -1,2
        rts
.s2:    lea     -160(a3),a3
        BlobRow 0,1
        lea     160(a3),a3
        BlobRow -1,3
        lea     160(a3),a3
        BlobRow 0,1
        rts
.s3:    lea     -160(a3),a3
        BlobRow -1,3
        lea     160(a3),a3
        BlobRow -1,3
        lea     160(a3),a3
        BlobRow -1,3
        rts
.s4:    movea.l a6,a3
        BlobRow -1,2
        lea     160(a3),a3
        BlobRow -2,4
        lea     160(a3),a3
        BlobRow -2,4
        lea     160(a3),a3
        BlobRow -1,2
        rts

; d0 x, d1 y, d2 diameter, a0.w colour value. Nothing when the disc lies wholly outside
; the view.
DrawDisc:
        cmp.w   #ScreenWidth,d0
        blo.s   .xin
        move.w  d2,d3
        asr.w   #1,d3
        tst.w   d0
        bpl.s   .right
        add.w   d0,d3
        ble.s   .none
        bra.s   .xin
.right: move.w  d0,d4
        sub.w   d3,d4
        cmp.w   #ScreenWidth,d4
        bge.s   .none
.xin:   cmp.w   #ViewLines,d1
        blo.s   FillDiscInColour
        move.w  d2,d3
        asr.w   #1,d3
        tst.w   d1
        bpl.s   .below
        add.w   d1,d3
        ble.s   .none
        bra.s   FillDiscInColour
.below: move.w  d1,d4
        sub.w   d3,d4
        cmp.w   #ViewLines,d4
        blt.s   FillDiscInColour
.none:  rts

; As DrawDisc, without the first test.
FillDiscInColour:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0

; d0 x, d1 y (the centre), d2 diameter; spanColour and a0 set. Diameters below 6 are blobs,
; 1,008 and more draw nothing. Rows are built in a table on the stack by a Bresenham circle
; (additions only), then drawn one span a line. Keeps d1, a0, a5; changes d0, d2-d7, a1-a4,
; a6.
DiscRowTableSize        equ     4032

FillDisc:
        cmp.w   #6,d2
        blt     PlotBlob
        cmp.w   #1008,d2
        bhs     .none
        move.w  d2,d3
        lsr.w   #1,d3
        ext.l   d3                      ; r
        move.w  d0,d4                   ; nothing when wholly off the view (exact, in longs)
        ext.l   d4
        move.l  d4,d5
        add.l   d3,d4
        ble     .none
        sub.l   d3,d5
        cmp.l   #ScreenWidth,d5
        bge     .none
        move.w  d1,d4
        ext.l   d4
        move.l  d4,d5
        add.l   d3,d4
        ble     .none
        sub.l   d3,d5
        cmp.l   #ViewLines,d5
        bge     .none
        movem.l d1/a5,-(a7)
        lea     -DiscRowTableSize(a7),a7
        movea.l d3,a6                   ; r
        movea.l a7,a1                   ; top: down from entry 0
        move.w  d3,d4
        lsl.w   #2,d4
        lea     0(a7,d4.w),a2           ; mid-down: down from entry r
        movea.l a2,a4                   ; mid-up: up from entry r
        lea     0(a2,d4.w),a3           ; bottom: up from entry 2r
        move.w  d2,d5
        subq.w  #2,d5
        neg.w   d5                      ; E
        cmp.w   #7,d2
        bne.s   .e
        moveq   #-8,d5
.e:     move.w  d2,d6
        add.w   d6,d6                   ; T
        moveq   #0,d7                   ; U
        moveq   #0,d4                   ; Y
        ; d3 X
.step1: add.w   d7,d5
        addq.w  #6,d5
.step2: addq.w  #4,d7
        addq.w  #1,d4
        cmp.w   d7,d6
        blt.s   .built
        beq.s   .last
        move.w  d0,d1                   ; X at mid-up and mid-down
        sub.w   d3,d1
        move.w  d3,d2
        add.w   d2,d2
        move.w  d2,-(a4)
        move.w  d1,-(a4)
        move.w  d1,(a2)+
        move.w  d2,(a2)+
        tst.w   d5
        bmi.s   .step1
        move.w  d0,d1                   ; Y at top and bottom
        sub.w   d4,d1
        move.w  d4,d2
        add.w   d2,d2
        move.w  d1,(a1)+
        move.w  d2,(a1)+
        move.w  d2,-(a3)
        move.w  d1,-(a3)
        add.w   d7,d5
        sub.w   d6,d5
        add.w   #10,d5
        subq.w  #4,d6
        subq.w  #1,d3
        bra.s   .step2
.last:  move.w  d0,d1
        sub.w   d3,d1
        move.w  d3,d2
        add.w   d2,d2
        move.w  d2,-(a4)
        move.w  d1,-(a4)
        move.w  d1,(a2)+
        move.w  d2,(a2)+
.built: move.l  a6,d3                   ; r
        move.w  DiscRowTableSize+2(a7),d1
        ext.l   d1                      ; y
        movea.l a7,a1
        move.l  d1,d6
        sub.l   d3,d6                   ; top line
        bpl.s   .top
        neg.l   d6                      ; skip the rows above line 0
        lsl.l   #2,d6
        adda.l  d6,a1
        moveq   #0,d6
.top:   move.l  d1,d7
        add.l   d3,d7                   ; bottom line, exclusive
        cmp.l   #ViewLines,d7
        ble.s   .bottom
        move.l  #ViewLines,d7
.bottom:
        movea.l drawTarget.w,a3
        move.w  d6,d2
        muls    #160,d2
        adda.l  d2,a3
        sub.w   d6,d7
        subq.w  #1,d7                   ; lines - 1
        move.w  d0,d4
        ext.l   d4
        cmp.l   d3,d4
        blt.s   .clip
        add.l   d3,d4
        cmp.l   #ScreenWidth,d4
        bgt.s   .clip
.whole: move.w  (a1)+,d4
        move.w  (a1)+,d5
        add.w   d5,d5
        movea.w 0(a0,d5.w),a2
        jsr     0(a0,a2.w)
        lea     160(a3),a3
        dbf     d7,.whole
        bra.s   .done
.clip:  move.w  (a1)+,d4
        move.w  (a1)+,d5
        tst.w   d4
        bpl.s   .cleft
        add.w   d4,d5
        ble.s   .skip
        moveq   #0,d4
.cleft: cmp.w   #ScreenWidth,d4
        bge.s   .skip
        move.w  #ScreenWidth,d2
        sub.w   d4,d2
        cmp.w   d2,d5
        ble.s   .cright
        move.w  d2,d5
.cright:
        add.w   d5,d5
        movea.w 0(a0,d5.w),a2
        jsr     0(a0,a2.w)
.skip:  lea     160(a3),a3
        dbf     d7,.clip
.done:  lea     DiscRowTableSize(a7),a7
        movem.l (a7)+,d1/a5
.none:  rts

; d0, d1 start x, y; d2, d3 end x, y; a0.w colour value.
DrawLine:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0

; As DrawLine with spanColour and a0 set. The line covers the start point, not the end.
; Changes d0, d2-d5, a2-a5; a6 = the line address of the end; keeps d1, d6, d7, a1.
DrawLineInCurrentColour:
        movem.l d1/d6-d7,-(a7)
        bsr     FillerLineStart
        move.w  d0,d4
        sub.w   d0,d2
        sub.w   d1,d3
        bra.s   LineFromHere

; a6 line address of the start, d4.w start x, d2.w dx, d3.w dy; spanColour and a0 set.
DrawLineByDelta:
        movem.l d1/d6-d7,-(a7)
        movea.l a6,a3
        move.l  a6,d7                   ; the start line, for the clipping
        sub.l   drawTarget.w,d7
        divs.w  #160,d7
        bvc.s   .line
        move.l  #$40000000,d7           ; far off the buffer
        bra.s   LineFromHere
.line:  ext.l   d7

; a3 line address, d7.l line, d4.w x, d2.w dx, d3.w dy. Saved d1, d6, d7 on the stack.
; d0 error, d1 run, a4 +-160 and a6 +-1 a line. The end's line address goes on the stack
; too: a6 ends on it, where the Bezier outline starts its next chord.
LineFromHere:
        move.w  d3,d5
        muls    #160,d5
        add.l   a3,d5
        move.l  d5,-(a7)
        movea.w #160,a4
        movea.w #1,a6
        tst.w   d3
        bpl.s   .down
        neg.w   d3
        movea.w #-160,a4
        movea.w #-1,a6
.down:  tst.w   d2
        bmi.s   .left
        cmp.w   d2,d3
        bls.s   LineShallowRight
        bra     LineSteepRight
.left:  neg.w   d2
        cmp.w   d2,d3
        bls     LineShallowLeft
        bra     LineSteepLeft

; d2 M = |dx|, d3 m = |dy|: runs along the line, one span a line.
LineShallowRight:
        move.w  d2,d6
        beq.s   LineEnd
        subq.w  #1,d6
        move.w  d2,d0
        asr.w   #1,d0
        neg.w   d0
        moveq   #0,d1
.step:  addq.w  #1,d1
        add.w   d3,d0
        ble.s   .next
        sub.w   d2,d0
        bsr     LineRun
        add.w   d1,d4
        adda.l  a4,a3
        add.l   a6,d7
        moveq   #0,d1
.next:  dbf     d6,.step
        tst.w   d1
        beq.s   LineEnd
        bsr     LineRun
LineEnd:
        movea.l (a7)+,a6
        movem.l (a7)+,d1/d6-d7
        rts

LineShallowLeft:
        move.w  d2,d6
        subq.w  #1,d6
        move.w  d2,d0
        asr.w   #1,d0
        neg.w   d0
        moveq   #0,d1
.step:  addq.w  #1,d1
        subq.w  #1,d4
        add.w   d3,d0
        ble.s   .next
        sub.w   d2,d0
        bsr     LineRun
        adda.l  a4,a3
        add.l   a6,d7
        moveq   #0,d1
.next:  dbf     d6,.step
        tst.w   d1
        beq.s   LineEnd
        bsr     LineRun
        bra.s   LineEnd

; d3 M = |dy|, d2 m = |dx|: one pixel a line.
LineSteepRight:
        move.w  d3,d6
        subq.w  #1,d6
        move.w  d3,d0
        asr.w   #1,d0
        neg.w   d0
.step:  bsr     LinePixel
        adda.l  a4,a3
        add.l   a6,d7
        add.w   d2,d0
        ble.s   .next
        sub.w   d3,d0
        addq.w  #1,d4
.next:  dbf     d6,.step
        bra.s   LineEnd

LineSteepLeft:
        move.w  d3,d6
        subq.w  #1,d6
        move.w  d3,d0
        asr.w   #1,d0
        neg.w   d0
.step:  bsr     LinePixel
        adda.l  a4,a3
        add.l   a6,d7
        add.w   d2,d0
        ble.s   .next
        sub.w   d3,d0
        subq.w  #1,d4
.next:  dbf     d6,.step
        bra.s   LineEnd

; One pixel at x d4.w of line d7.l (address a3), when it lies in the buffer.
LinePixel:
        cmp.l   #ScreenLines,d7
        bhs.s   .out
        cmp.w   #ScreenWidth,d4
        bhs.s   .out
        movea.w (a0),a2
        jmp     0(a0,a2.w)
.out:   rts

; d1.w pixels (1 or more) from x d4.w of line d7.l (address a3), clipped to the buffer.
; Keeps d1, d4, d7, a3; changes d5, a2, a5.
LineRun:
        cmp.l   #ScreenLines,d7
        bhs.s   .out
        cmp.w   #ScreenWidth,d4
        bhs.s   .clip
        cmp.w   #ScreenWidth,d1
        bhi.s   .clip
        move.w  d4,d5
        add.w   d1,d5
        cmp.w   #ScreenWidth,d5
        bhi.s   .clip
        move.w  d1,d5
        add.w   d5,d5
        movea.w 0(a0,d5.w),a2
        jmp     0(a0,a2.w)
.clip:  movea.l d4,a5
        ext.l   d4                      ; first pixel
        moveq   #0,d5
        move.w  d1,d5
        add.l   d4,d5                   ; one past the last
        tst.l   d4
        bpl.s   .cleft
        moveq   #0,d4
.cleft: cmp.l   #ScreenWidth,d5
        ble.s   .cright
        move.l  #ScreenWidth,d5
.cright:
        sub.l   d4,d5
        ble.s   .none
        add.w   d5,d5
        movea.w 0(a0,d5.w),a2
        jsr     0(a0,a2.w)
.none:  move.l  a5,d4
.out:   rts
