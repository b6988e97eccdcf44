; The view cycle (slot 1) and the overlay's line work: the gunsight, the heading marker and
; the target squares. The view is 320 x 168 with its centre at (160, 84).

; Slot 1: while another module holds the focus, module 3 takes it back and the view stays;
; else the next view: front, rear, the aimed views the ship has, outside, front.
CycleViewDirection:
        tst.b   ShipFrameHook(a6)
        bpl     ShipActivationTail
        move.b  ViewDirection(a6),d0
        addq.b  #1,d0
        cmp.b   #3,d0
        bne     .notThree
        moveq   #4,d0
        bra     .wrap
.notThree:
        cmp.b   #2,d0
        bne     .wrap
        movea.l playerObject(a6),a0
        move.b  modelStatByte(a0),d1
        cmp.b   #2,d1
        bls     .outside
        cmp.b   #3,d1
        bhi     .bothAimed
        tst.w   AimPitch(a6)            ; one aimed view: 2, its pitch turned to it
        bmi     .wrap
        move.w  #-1,AimPitch(a6)
        bra     .wrap
.bothAimed:
        tst.w   AimPitch(a6)
        bmi     .wrap
        moveq   #3,d0
        bra     .wrap
.outside:
        moveq   #4,d0
.wrap:  cmp.b   #4,d0
        bls     .set
        moveq   #0,d0
.set:   move.b  d0,ViewDirection(a6)
        bra     DrawShipStatusIcons

; A line of a table: x1, y1, x2, y2, colour value.
SightLine macro
        dc.w    \1,\2,\3,\4,\5
        endm

DrawGunsight:
        lea     GunsightLines,a1
        bsr     .line
        bsr     .line
        bsr     .line
.line:  movem.w (a1)+,d0-d3/a0
        move.l  a1,-(a7)
        jsr     svcDrawUnclippedLine(a5)
        movea.l (a7)+,a1
        rts

; d0.w, d1.w = the marker's centre: drawn only when the box 14 pixels round it lies in the view.
DrawCentredMarker:
        move.w  d1,-(a7)
        move.w  d0,-(a7)
        sub.w   #14,d0
        bmi     .none
        sub.w   #14,d1
        bmi     .none
        cmp.w   #291,d0
        bgt     .none
        cmp.w   #139,d1
        bgt     .none
        lea     MarkerLines,a1
        moveq   #4-1,d4
.line:  movem.w (a1)+,d0-d3/a0
        movem.l d4/a1,-(a7)
        move.l  8(a7),-(a7)             ; the centre again above the return address
        bsr     OffsetMarkerLine
        addq.l  #4,a7
        movem.l (a7)+,d4/a1
        dbf     d4,.line
.none:  addq.l  #4,a7
        rts

; d0-d3 a line's offsets from the centre at 4(a7) (x) and 6(a7) (y), a0.w its colour.
OffsetMarkerLine:
        add.w   4(a7),d0
        add.w   4(a7),d2
        add.w   6(a7),d1
        add.w   6(a7),d3
        jmp     svcDrawUnclippedLine(a5)

; d0.w, d1.w = the target's place on the screen, d2.w = s (0 to 127): the square of half-size
; s round the point s/128 of the way from it to the centre. Keeps d0, d1, d2.
DrawTargetSquare:
        move.w  d1,-(a7)
        move.w  d0,-(a7)
        move.w  #127,d3
        sub.w   d2,d3
        muls    d3,d0
        move.w  d2,d4
        muls    #160,d4
        add.l   d4,d0
        lsr.l   #7,d0
        muls    d3,d1
        move.w  d2,d4
        muls    #84,d4
        add.l   d4,d1
        lsr.l   #7,d1
        bsr     DrawSquareOutline
        move.w  (a7)+,d0
        move.w  (a7)+,d1
        rts

; d0.w, d1.w = the centre, d2.w = s: the outline in BracketColour, its right edge a pixel
; longer. Keeps d0-d2, d4-d7, a0-a3.
DrawSquareOutline:
        movem.l d0-d2/d4-d7/a0-a3,-(a7)
        movea.w BracketColour(a6),a0
        move.w  d0,d4                   ; x
        move.w  d1,d5                   ; y
        move.w  d2,d6                   ; s
        move.w  d4,d0                   ; top
        sub.w   d6,d0
        move.w  d5,d1
        sub.w   d6,d1
        move.w  d4,d2
        add.w   d6,d2
        move.w  d1,d3
        bsr     .edge
        move.w  d4,d0                   ; right
        add.w   d6,d0
        move.w  d5,d1
        sub.w   d6,d1
        move.w  d0,d2
        move.w  d5,d3
        add.w   d6,d3
        addq.w  #1,d3
        bsr     .edge
        move.w  d4,d0                   ; bottom
        add.w   d6,d0
        move.w  d5,d1
        add.w   d6,d1
        move.w  d4,d2
        sub.w   d6,d2
        move.w  d1,d3
        bsr     .edge
        move.w  d4,d0                   ; left
        sub.w   d6,d0
        move.w  d5,d1
        add.w   d6,d1
        move.w  d0,d2
        move.w  d5,d3
        sub.w   d6,d3
        bsr     .edge
        movem.l (a7)+,d0-d2/d4-d7/a0-a3
        rts
.edge:  movem.l d4-d6/a0,-(a7)
        jsr     svcDrawClippedLine(a5)
        movem.l (a7)+,d4-d6/a0
        rts

; The gunsight: a cross round the view's centre with its middle open, so the target stays
; in sight; white (colour 15).
GunsightLines:
        SightLine 146,84,155,84,60
        SightLine 165,84,174,84,60
        SightLine 160,72,160,79,60
        SightLine 160,89,160,96,60
; The heading marker: a diamond of radius 6 round the point the ship moves towards, orange
; (colour 12) so it is told from the gunsight.
MarkerLines:
        SightLine -6,0,0,-6,48
        SightLine 0,-6,6,0,48
        SightLine 6,0,0,6,48
        SightLine 0,6,-6,0,48
