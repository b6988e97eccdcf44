; Triangle and quad fillers: two 16.16 edges stepped line by line, one span a line. Spans
; are clipped to the 320 x 200 buffer, so corners off the screen draw only what is on it.
;
; Working registers: edge A is X d0, step a4; edge B is X d1, step a5. a3 line address,
; d7.l the line it stands on, d6 the band's line count; a0 the span table.

; 0 when B is the left edge of the band, $FF when it is the right.
edgeOrderFlag:
        dc.b    0
        even

; d2.w xa, d3.w dx, d6.w dy. Out d2.l start X, d3.l step S. An edge without lines gets the
; side-test value dx x 65536 as S and its corner's x as X: a later band may compare that X
; (three corners of a quad on one line), so it must not be whatever the register held.
; Changes d4, d5, d6.
EdgeSetup:
        tst.w   d6
        bne.s   .slope
        ext.l   d3
        swap    d3
        swap    d2
        move.w  #$8000,d2
        rts
.slope: ext.l   d3
        asl.l   #8,d3                   ; dx x 256
        move.l  d3,d4
        divs.w  d6,d4
        bvc.s   .fits
        move.l  d3,d5                   ; 128 pixels a line or more: six fraction bits
        asr.l   #2,d3
        divs.w  d6,d3
        bvs.s   .clamp
        ext.l   d3
        asl.l   #2,d3
        bra.s   .have
.clamp: move.l  #$7fff*4,d3             ; still too steep: the steepest slope kept
        move.w  d6,d4
        ext.l   d4
        eor.l   d5,d4
        bpl.s   .have
        neg.l   d3
        bra.s   .have
.fits:  move.w  d4,d3
        ext.l   d3
.have:  swap    d2                      ; X = xa.5 less half a step
        move.w  #$8000,d2
        move.l  d3,d4
        asl.l   #7,d4
        sub.l   d4,d2
        asl.l   #8,d3
        rts

; Side decision of a band whose two edges are both new: B is right when it is steeper.
FirstBandSides:
        cmpa.l  a4,a5
        bgt.s   .bright
        add.l   #$8000,d0
        sub.l   #$8000,d1
        clr.b   edgeOrderFlag
        rts
.bright:
        sub.l   #$8000,d0
        add.l   #$8000,d1
        st      edgeOrderFlag
        rts

; Later bands: the sides by the X reached; only the new edge gets its half pixel.
NewASides:
        cmp.l   d0,d1
        bgt.s   .bright
        add.l   #$8000,d0               ; A is the right edge
        clr.b   edgeOrderFlag
        rts
.bright:
        sub.l   #$8000,d0
        st      edgeOrderFlag
        rts

NewBSides:
        cmp.l   d0,d1
        bgt.s   .bright
        sub.l   #$8000,d1
        clr.b   edgeOrderFlag
        rts
.bright:
        add.l   #$8000,d1
        st      edgeOrderFlag
        rts

; d6.w lines. Draws them with the left edge as edgeOrderFlag says; nothing when d6 - 1 is
; negative.
Band:
        subq.w  #1,d6
        bmi.s   .none
        tst.b   edgeOrderFlag
        bne.s   BandLines
        exg     d0,d1
        exg     a4,a5
        bsr.s   BandLines
        exg     d0,d1
        exg     a4,a5
.none:  rts

; Left edge d0/a4, right edge d1/a5, d6.w lines - 1.
BandLines:
.line:  add.l   a4,d0
        add.l   a5,d1
        cmp.l   #ScreenLines,d7
        bhs.s   .next                   ; line off the buffer
        move.l  d0,d4
        swap    d4
        move.l  d1,d5
        swap    d5
        sub.w   d4,d5
        bmi.s   .next                   ; negative width: no span
        cmp.w   #ScreenWidth,d4
        bhs.s   .clip
        move.w  d4,d2
        add.w   d5,d2
        cmp.w   #ScreenWidth,d2
        bhi.s   .clip
.draw:  add.w   d5,d5
        movea.w 0(a0,d5.w),a2
        jsr     0(a0,a2.w)
.next:  lea     160(a3),a3
        addq.l  #1,d7
        dbf     d6,.line
        rts
; The span reaches past a side of the buffer: keep the pixels inside it (width 0 is one
; pixel), so that a shape wider than the screen still fills its lines.
.clip:  move.w  d5,d2
        bne.s   .left
        moveq   #1,d2
.left:  tst.w   d4
        bpl.s   .right
        add.w   d4,d2
        ble.s   .next
        moveq   #0,d4
.right: move.w  #ScreenWidth,d3
        sub.w   d4,d3
        ble.s   .next
        cmp.w   d3,d2
        ble.s   .keep
        move.w  d3,d2
.keep:  move.w  d2,d5
        bra.s   .draw

; a3 and d7 for the line d1.w of the drawing screen.
FillerLineStart:
        movea.l drawTarget.w,a3
        move.w  d1,d7
        muls    #160,d7
        adda.l  d7,a3
        move.w  d1,d7
        ext.l   d7
        rts

; An edge from the corner at \1(a7) to the corner at \2(a7), into X \3 and step \4.
FillerEdge macro
        move.w  \1(a7),d2
        move.w  \2(a7),d3
        sub.w   d2,d3
        move.w  \2+2(a7),d6
        sub.w   \1+2(a7),d6
        bsr     EdgeSetup
        move.l  d2,\3
        movea.l d3,\4
        endm

; A band from the line of the corner at \1(a7) to that of the corner at \2(a7).
FillerBand macro
        move.w  \2+2(a7),d6
        sub.w   \1+2(a7),d6
        bsr     Band
        endm

; d0-d5 corners 0 to 2 (x, y words), a0.w colour value. Lines from the top corner's down to,
; not including, the bottom corner's. Keeps a1.
FillTriangle:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
        cmp.w   d1,d3
        bge.s   .s1
        exg     d0,d2
        exg     d1,d3
.s1:    cmp.w   d1,d5
        bge.s   .s2
        exg     d0,d4
        exg     d1,d5
.s2:    cmp.w   d3,d5
        bge.s   .s3
        exg     d2,d4
        exg     d3,d5
.s3:    movem.w d0-d5,-(a7)             ; corners at 0, 4, 8
        bsr     FillerLineStart
        FillerEdge 0,4,d0,a4
        FillerEdge 0,8,d1,a5
        bsr     FirstBandSides
        FillerBand 0,4
        FillerEdge 4,8,d0,a4
        bsr     NewASides
        FillerBand 4,8
        lea     12(a7),a7
        rts

; d0/d1, d2/d3, d4/d5, d6/d7 corners 0 to 3 of a convex quad whose outline runs 0, 1, 3, 2;
; a0.w colour value. Keeps a1.
FillQuad:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
.top:   cmp.w   d1,d3                   ; corner 0 is the topmost?
        blt.s   .turn
        cmp.w   d1,d5
        blt.s   .turn
        cmp.w   d1,d7
        bge.s   .found
.turn:  exg     d0,d2                   ; (0, 1, 2, 3) becomes (1, 3, 0, 2)
        exg     d1,d3
        exg     d2,d6
        exg     d3,d7
        exg     d4,d6
        exg     d5,d7
        bra.s   .top
.found: movem.w d0-d7,-(a7)             ; corners at 0, 4, 8, 12
        bsr     FillerLineStart
        FillerEdge 0,4,d0,a4
        FillerEdge 0,8,d1,a5
        bsr     FirstBandSides
        move.w  10(a7),d2
        cmp.w   6(a7),d2
        bgt     .below                  ; y2 > y1
        move.w  14(a7),d2
        cmp.w   6(a7),d2
        bgt     .case2
        FillerBand 0,8                  ; 1: y2 <= y1, y3 <= y1
        FillerEdge 8,12,d1,a5
        bsr     NewBSides
        FillerBand 8,12
        FillerEdge 12,4,d1,a5
        bsr     NewBSides
        FillerBand 12,4
        bra     .done
.case2: FillerBand 0,8                  ; 2: y2 <= y1 < y3
        FillerEdge 8,12,d1,a5
        bsr     NewBSides
        FillerBand 8,4
        FillerEdge 4,12,d0,a4
        bsr     NewASides
        FillerBand 4,12
        bra     .done
.below: FillerBand 0,4
        FillerEdge 4,12,d0,a4
        bsr     NewASides
        move.w  14(a7),d2
        cmp.w   10(a7),d2
        bgt     .case4
        FillerBand 4,12                 ; 3: y1 < y2, y3 <= y2
        FillerEdge 12,8,d0,a4
        bsr     NewASides
        FillerBand 12,8
        bra     .done
.case4: FillerBand 4,8                  ; 4: y1 < y2 < y3
        FillerEdge 8,12,d1,a5
        bsr     NewBSides
        FillerBand 8,12
.done:  lea     16(a7),a7
        rts
