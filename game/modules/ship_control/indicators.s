; The target's indicators: its distance kept as a mantissa and an exponent, three squares
; closing on it from the view's centre, and the distance written beside it, or blinking at
; the edge of the view towards it when it is off the view.

DrawCockpitIndicators:
        moveq   #0,d0
        move.b  TargetSlot(a6),d0
        beq     .none
        move.w  BracketColour(a6),d4
        jsr     svcGetExtPaletteIndex(a5)
        move.w  a3,BracketColour(a6)
        movea.l objectAreaBase(a6),a4
        btst    #StatusDrawn,0(a4,d0.w)
        bne     .inScene
        jmp     ForgetTarget            ; far: in the events' file
.inScene:
        jsr     svcObjectAddressToA0(a5)
        tst.b   updatePeriod(a0)
        beq     .measure
        btst    #ArrivalChildBit,objectFlags(a0)
        beq     .measure
        move.b  parentSlot(a0),d0       ; a ship arriving on its station: the station
        jsr     svcObjectAddressToA0(a5)
.measure:
        movea.l playerObject(a6),a1
        jsr     svcRelativePositionVector(a5)
        move.w  d7,-(a7)
        jsr     svcVectorLength3(a5)
        move.w  (a7)+,d7
        tst.w   d0
        beq     .measured
.normalise:
        subq.w  #1,d7
        add.w   d0,d0
        bpl     .normalise
        addq.w  #1,d7
        lsr.w   #1,d0
.measured:
        move.w  d0,TargetDistanceMantissa(a6)
        move.w  d7,TargetDistanceExponent(a6)

        cmp.b   #4,ViewDirection(a6)
        beq     .value
        tst.b   TargetSquaresOption(a6)
        beq     .value
        tst.b   TargetSquaresAllOption(a6)
        bne     .squares
        move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        tst.w   mhStatsOffset(a3)
        bne     .value
.squares:
        move.w  TargetDistanceMantissa(a6),d2
        neg.w   d2
        and.w   #$7ff,d2
        lsr.w   #5,d2
        add.w   #64,d2
        move.w  screenPosition(a0),d0
        subq.w  #1,d0
        move.w  screenPosition+2(a0),d1
        bsr     DrawTargetSquare
        lsr.w   #1,d2
        bsr     DrawTargetSquare
        lsr.w   #1,d2
        bsr     DrawTargetSquare

.value: moveq   #0,d1
        move.w  TargetDistanceMantissa(a6),d1
        moveq   #29,d2
        sub.w   TargetDistanceExponent(a6),d2
        moveq   #0,d3                   ; the near unit
        tst.w   d2
        bmi     .far
        mulu    #TenKmScale,d1
        bra     .shift
.far:   mulu    #AuScale,d1
        add.w   #24,d2
        moveq   #1,d3
.shift: cmp.w   #32,d2
        blo     .shifted
        moveq   #0,d1
        bra     .place
.shifted:
        lsr.l   d2,d1
.place: move.w  screenPosition(a0),d5
        move.w  screenPosition+2(a0),d6
        cmp.w   #312,d5
        bhs     .edge
        cmp.w   #156,d6
        bhs     .edge
        subq.w  #4,d6
        bmi     .edgeNear
        subq.w  #4,d5
        move.w  #txtTargetDistance,d0
        bra     .draw
.edgeNear:
        subq.w  #4,d5                   ; x - 4 and y - 4 decide
        bra     .blink
.edge:  cmp.w   #$8000,d5
        bne     .blink
        lea     EdgeLabelBehind,a1
        tst.b   updatePeriod(a0)
        beq     .blinkAt
        lea     EdgeLabelBehindStepped,a1
        bra     .blinkAt
.blink: lea     EdgeLabelAboveLeft,a1
        cmp.w   #160,d5
        ble     .left
        lea     EdgeLabelAboveRight,a1
.left:  cmp.w   #84,d6
        ble     .blinkAt
        lea     EdgeLabelBelowLeft-EdgeLabelAboveLeft(a1),a1
.blinkAt:
        btst    #7,gameClock+2(a6)      ; bit 15 of the day fraction
        bne     .none
        movem.w (a1),d0/d5-d6
.draw:  add.w   d3,d0
        move.w  BracketColour(a6),d4
        lsr.w   #2,d4
        moveq   #0,d7
        jmp     svcDrawFormattedText(a5)
.none:  rts

; The distance's two units: L x 2^e position units in steps of 2^29 / TenKmScale (about
; 10,000: ten kilometres) while e is at most 29, else of 2^53 / AuScale (about 1.495 x 10^11:
; an astronomical unit).
TenKmScale              equ     53712
AuScale                 equ     60244

; The edge labels: text id, x, y. Each stands in the corner of the view nearest the target,
; clear of the read-outs (the left lines start at 4, 140 and below; the target's at 212, 2).
; A target behind the viewer is named at the bottom centre.
EdgeLabelBehind:        dc.w    txtTargetBehind,128,128
EdgeLabelAboveLeft:     dc.w    txtTargetAboveLeft,4,12
EdgeLabelAboveRight:    dc.w    txtTargetAboveRight,252,12
EdgeLabelBelowLeft:     dc.w    txtTargetBelowLeft,4,128
EdgeLabelBelowRight:    dc.w    txtTargetBelowRight,252,128
EdgeLabelBehindStepped: dc.w    txtTargetBehindStepped,128,118
