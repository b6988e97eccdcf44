; Closed curves on the body's sphere: points given as directions from the centre, placed on
; the sphere (or on a circle of it) and projected, joined by screen edges of the body's node,
; each segment subdivided until it is short enough (and, for a rough coastline, its midpoints
; displaced at random), searched for where it passes behind the limb or off the view, and
; closed so that the area it bounds keeps its colour where the curve itself is not seen.
; Registers as in the body primitive: a0 the random state, a1 the node's write pointer, a2
; the curve's XOR mask, a3 the record, a6 the frame.
;
; A point is six words: the direction (scaled to circleRadius), its visibility code, and its
; screen x and y (for an unprojected point the direction's x and y). Codes: -127 in front and
; within the margin box (-80 to 400 by -80 to 248); 39 just beyond the limb (projected); 9
; facing away on the far half; 17 of no length or not in front of the eye; a projected point
; outside the box (code & 33) | 64, plus 4 when only x is out, 2 when only y is.

VisibleCode             equ     -127
BeyondLimbCode          equ     39
FarSideCode             equ     9
UnprojectedCode         equ     17
; The widest circle the polyline can scale to: with q = circleRadius x 65536 / L read as at
; most $8000, and the sum of two points' words (a midpoint's direction) within a word. A cap
; of about 78 degrees or more on the feature sphere (1.0215 x scaledRadius) would pass it.
MaxCircleRadius         equ     $4000

; \1 (a data register) = the high word of ((\1 x q) << k): the component scaled, with d6.w =
; q read unsigned (at most $8000) and d7 = k.
ScaleByQuotient macro
        muls    d6,\1
        tst.w   d6
        bpl.s   .plain\@
        neg.l   \1                      ; q = $8000: c x 32768 = -(c x -32768)
.plain\@:
        lsl.l   d7,\1
        swap    \1
        endm

; d0.w, d1.w, d2.w = a direction v (view axes). Out: d0-d2 = s, v scaled to circleRadius
; (v itself when it has no length); d3.w = the visibility code; d4.w, d5.w = the screen point
; of circleCentreOffset + s around scaledCentre, or s.x, s.y when it is not projected. Keeps
; d6, d7 and every address register.
ProjectVertexToScreen:
        movem.w d0-d2,-(a7)
        jsr     VectorLength3
        tst.w   d0
        bne.s   .length
        movem.w (a7)+,d0-d2             ; no length: not projected
        moveq   #UnprojectedCode,d3
        move.w  d0,d4
        move.w  d1,d5
        rts
.length:
        movem.l d6-d7,-(a7)
        moveq   #0,d7
.norm:  tst.w   d0
        bmi.s   .normed
        add.w   d0,d0
        addq.w  #1,d7
        bra.s   .norm
.normed:
        moveq   #0,d6
        move.w  sbCircleRadius(a3),d6
        swap    d6
        divu    d0,d6                   ; q = rho x 65536 / L
        movem.w 8(a7),d0-d2
        ScaleByQuotient d0
        ScaleByQuotient d1
        ScaleByQuotient d2
        movem.w d0-d2,8(a7)             ; s
        add.w   sbCircleCentreOffset(a3),d0
        add.w   sbCircleCentreOffset+2(a3),d1
        add.w   sbCircleCentreOffset+4(a3),d2   ; p, from the centre
        move.w  sbScaledCentre(a3),d3
        add.w   d0,d3
        move.w  sbScaledCentre+2(a3),d4
        add.w   d1,d4
        move.w  sbScaledCentre+4(a3),d5
        add.w   d2,d5                   ; P, from the eye
        move.w  d3,d6
        muls    d0,d6
        move.w  d4,d7
        muls    d1,d7
        add.l   d7,d6
        move.w  d5,d7
        muls    d2,d7
        add.l   d7,d6
        bmi.s   .front                  ; the outward direction faces the eye
        tst.w   12(a7)
        bpl.s   .farSide
        moveq   #BeyondLimbCode,d6
        bra.s   .project
.front: moveq   #VisibleCode,d6
.project:
        tst.w   d5
        ble.s   .behind
        move.w  d3,d0
        swap    d0
        clr.w   d0
        move.w  d4,d1
        swap    d1
        clr.w   d1
        move.w  d5,d2
        swap    d2
        clr.w   d2
        jsr     ProjectPoint
        move.w  d0,d4
        add.w   #160,d4
        moveq   #84,d5
        sub.w   d1,d5
        move.w  d4,d0
        add.w   #80,d0
        cmp.w   #480,d0
        bls.s   .xIn
        and.w   #33,d6
        or.w    #64,d6
        move.w  d5,d0
        add.w   #80,d0
        cmp.w   #328,d0
        bhi.s   .coded
        addq.w  #4,d6
        bra.s   .coded
.xIn:   move.w  d5,d0
        add.w   #80,d0
        cmp.w   #328,d0
        bls.s   .coded
        and.w   #33,d6
        or.w    #66,d6
.coded: move.w  d6,d3
        movem.l (a7)+,d6-d7
        movem.w (a7)+,d0-d2
        rts
.farSide:
        moveq   #FarSideCode,d3
        bra.s   .unprojected
.behind:
        moveq   #UnprojectedCode,d3
.unprojected:
        movem.l (a7)+,d6-d7
        movem.w (a7)+,d0-d2
        move.w  d0,d4
        move.w  d1,d5
        rts

; ---- Circles on the sphere.

; A cap of the surface-region list (entered by a branch from the region loop): d7 = its mask
; byte (bit 6: the opposite cap too; bits 2 to 4 the XOR mask), a5 at its direction x, y, z
; and angular radius A (A x 64 of 65536 a turn). The circle r = R sin t, h = R cos t about the
; negated direction (R = featureRadius); none below a radius of 100. Back to the loop.
EmitEllipseOutline:
        clr.w   sbFeatureRoughness(a3)
        move.b  (a5)+,d3
        lsl.w   #8,d3
        neg.w   d3
        move.b  (a5)+,d4
        lsl.w   #8,d4
        neg.w   d4
        move.b  (a5)+,d5
        lsl.w   #8,d5
        neg.w   d5
        bsr     BodyTurnDirection       ; the axis a
        moveq   #0,d6
        move.b  (a5)+,d6
        lsl.w   #6,d6                   ; t
        move.w  d6,d5
        add.w   #$4000,d5
        lea     SineTable,a4
        Sine    d5,a4                   ; cos t
        Sine    d6,a4                   ; sin t
        move.w  sbFeatureRadius(a3),d3
        Q15     d3,d6                   ; r
        cmp.w   #100,d3
        blt.s   .done
        cmp.w   #MaxCircleRadius,d3
        ble.s   .inRange
        move.w  #MaxCircleRadius,d3     ; a wide cap of a near body: see MaxCircleRadius
.inRange:
        move.w  sbFeatureRadius(a3),d4
        Q15     d4,d5                   ; h
        btst    #6,d7
        beq.s   .one
        movem.w d0-d4/d7,-(a7)
        neg.w   d0
        neg.w   d1
        neg.w   d2
        bsr.s   EmitSphereCircle        ; the opposite cap first
        movem.w (a7)+,d0-d4/d7
.one:   bsr.s   EmitSphereCircle
.done:  bra     BodyRegionNext

; d0-d2 = the axis a (Q15, view axes), d3.w = the circle's radius r, d4.w = the offset h of
; its plane, d7.w = the mask byte (bits 2 to 4 the mask). The circle about -h a, the area on
; the -a side of its plane; whether that area covers the view when the circle leaves nothing
; in it: by the facing test for r > h, else (a large body) by the distance of its centre from
; the point 512 in front of the eye. Out: a1 past the commands, a2 = the mask, a0 four steps
; on; d0-d7 and a4 changed.
EmitSphereCircle:
        moveq   #28,d5
        and.w   d7,d5
        movea.w d5,a2
        cmp.w   d4,d3
        bgt.s   EmitSphereCircleFacing
        moveq   #0,d7
        bsr     CircleCentreOffset
        cmp.w   #$1000,sbScaledRadius(a3)
        blt.s   CircleOutline
        move.w  sbScaledCentre(a3),d5
        add.w   sbCircleCentreOffset(a3),d5
        AbsWord d5
        move.w  sbScaledCentre+2(a3),d6
        add.w   sbCircleCentreOffset+2(a3),d6
        AbsWord d6
        add.w   d6,d5
        move.w  sbScaledCentre+4(a3),d6
        add.w   sbCircleCentreOffset+4(a3),d6
        sub.w   #512,d6
        AbsWord d6
        add.w   d6,d5
        cmp.w   d3,d5
        bhi.s   CircleOutline
        moveq   #-1,d7
        bra.s   CircleOutline

; As EmitSphereCircle with the mask in a2 and the facing test always: the area covers the
; view when the eye lies on its side of the circle's plane (the centre's Q15 product with a
; above h).
EmitSphereCircleFacing:
        movem.w sbScaledCentre(a3),d5-d7
        muls    d0,d5
        muls    d1,d6
        muls    d2,d7
        add.l   d6,d5
        add.l   d7,d5
        add.l   d5,d5
        swap    d5
        moveq   #0,d7
        cmp.w   d4,d5
        ble.s   .near
        moveq   #-1,d7
.near:  bsr     CircleCentreOffset
; d0-d2 = a, d3 = r, d7 = the cover flag: the circle through u, -w, -u, w (a quarter turn
; apart, perpendicular to a and to each other), closed by ClosePolyline.
CircleOutline:
        move.w  d7,sbCoverFlag(a3)
        move.w  d3,sbCircleRadius(a3)
        move.w  d0,d5
        AbsWord d5
        move.w  d1,d6
        AbsWord d6
        add.w   d6,d5
        cmp.w   #16,d5
        blo     .alongView
        move.w  d1,d5
        neg.w   d5
        move.w  d5,sbCircleAxes(a3)     ; u = (-ay, ax, 0)
        move.w  d0,sbCircleAxes+2(a3)
        move.w  d2,d6
        Q15     d6,d0
        move.w  d6,sbCircleAxes+4(a3)   ; w = (az ax, -(az -ay), -(ax ax + ay ay))
        move.w  d2,d6
        Q15     d6,d5
        neg.w   d6
        move.w  d6,sbCircleAxes+6(a3)
        move.w  d0,d6
        Q15     d6,d0
        move.w  d1,d7
        Q15     d7,d1
        add.w   d7,d6
        neg.w   d6
        move.w  d6,sbCircleAxes+8(a3)
.quarters:
        move.w  sbCircleAxes(a3),d0
        move.w  sbCircleAxes+2(a3),d1
        moveq   #0,d2
        bsr     BeginPolyline
        movem.w sbCircleAxes+4(a3),d0-d2
        neg.w   d0
        neg.w   d1
        neg.w   d2
        bsr     ProjectPolylinePoint
        move.w  sbCircleAxes(a3),d0
        neg.w   d0
        move.w  sbCircleAxes+2(a3),d1
        neg.w   d1
        moveq   #0,d2
        bsr     ProjectPolylinePoint
        movem.w sbCircleAxes+4(a3),d0-d2
        bsr     ProjectPolylinePoint
        bra     ClosePolyline
        ; An axis along the view axis would make u and w too short to have a direction (the
        ; circle would vanish): then u = (az, 0, 0), off the circle's plane by no more than
        ; ax / az, and w = (-(ax ay), az az + ax ax, -(ay az)).
.alongView:
        move.w  d2,sbCircleAxes(a3)
        clr.w   sbCircleAxes+2(a3)
        move.w  d0,d6
        Q15     d6,d1
        neg.w   d6
        move.w  d6,sbCircleAxes+4(a3)
        move.w  d2,d6
        Q15     d6,d2
        move.w  d0,d7
        Q15     d7,d0
        add.w   d7,d6
        move.w  d6,sbCircleAxes+6(a3)
        move.w  d1,d6
        Q15     d6,d2
        neg.w   d6
        move.w  d6,sbCircleAxes+8(a3)
        bra     .quarters

; circleCentreOffset = -h a (d4 = h, d0-d2 = a, Q15 products). Changes d5, d6.
CircleCentreOffset:
        move.w  d4,d5
        neg.w   d5
        move.w  d0,d6
        Q15     d6,d5
        move.w  d6,sbCircleCentreOffset(a3)
        move.w  d1,d6
        Q15     d6,d5
        move.w  d6,sbCircleCentreOffset+2(a3)
        move.w  d2,d6
        Q15     d6,d5
        move.w  d6,sbCircleCentreOffset+4(a3)
        rts

; ---- The polyline.

; d0-d2 = the curve's first direction: its point projected and kept as the previous and the
; first point, the crossing records reset; nothing is written. Keeps a0-a2.
BeginPolyline:
        move.w  #-40,sbLeftCrossingRow(a3)
        move.w  #-40,sbRightCrossingRow(a3)
        clr.l   sbLeftCrossingDir(a3)
        clr.l   sbRightCrossingDir(a3)
        move.l  a1,sbCurveStart(a3)
        bsr     ProjectVertexToScreen
        movem.w d0-d5,sbPreviousPoint(a3)
        movem.w d0-d5,sbFirstPoint(a3)
        rts

; The random state a0 one step on: a0 + (a0 with its halves exchanged). Changes \1.
RandomStep macro
        move.l  a0,\1
        swap    \1
        adda.l  \1,a0
        endm

; d0-d2 = the next direction: projected, then the segment to it (EmitPolylineSegment).
ProjectPolylinePoint:
        bsr     ProjectVertexToScreen
; d0-d5 = the current point K: the segment from previousPoint Q to K. Two visible points
; near enough on the screen for the budget B (subdivisionLevel) are one edge; otherwise the
; segment is split at the sphere point between them (displaced for a rough curve) and each
; half drawn in turn with B two lower, until B runs out; a change of visibility is then
; searched for by bisection (B below 0, down to -20) and recorded as a limb crossing. Out:
; a1 past the commands, a0 its entry value one step on, previousPoint updated, B as it was;
; d0-d7 and a4 changed.
EmitPolylineSegment:
        RandomStep d6
        tst.w   d3
        bpl     .hidden
        tst.w   sbPreviousPoint+ptCode(a3)
        bpl.s   .split
        move.w  sbPreviousPoint+ptScreenX(a3),d6
        sub.w   d4,d6
        AbsWord d6
        move.w  sbPreviousPoint+ptScreenY(a3),d7
        sub.w   d5,d7
        AbsWord d7
        add.w   d7,d6
        move.w  sbSubdivisionLevel(a3),d7
        bmi     .edge                   ; inside a crossing search: written at once
        lea     SegmentThresholdTable,a4
        cmp.w   0(a4,d7.w),d6
        ble     .edge
.split: subq.w  #2,sbSubdivisionLevel(a3)
        bmi     .spent
        move.l  a0,-(a7)
        movem.w d0-d5,-(a7)
        add.w   sbPreviousPoint(a3),d0
        add.w   sbPreviousPoint+2(a3),d1
        add.w   sbPreviousPoint+4(a3),d2        ; the direction between Q and K
        move.w  sbFeatureRoughness(a3),d6
        beq.s   .halves
        sub.w   sbSubdivisionLevel(a3),d6
        cmp.w   #22,d6
        bge.s   .smooth
        lsr.w   #1,d6                   ; n: halved at every level
        move.l  a0,d7                   ; g
        RandomStep d3
        tst.w   d7
        bpl.s   .bits
        addq.w  #1,d6
.bits:  swap    d7
        add.w   d7,d7                   ; b from bit 14 down
        lea     mrfModelToViewMatrix(a6),a4
        moveq   #3-1,d4
.axis:  add.w   d7,d7
        bcc.s   .nextAxis               ; this model axis not moved
        add.w   d7,d7
        bcs.s   .minus
        move.w  (a4),d3
        asr.w   d6,d3
        add.w   d3,d0
        move.w  2(a4),d3
        asr.w   d6,d3
        add.w   d3,d1
        move.w  4(a4),d3
        asr.w   d6,d3
        add.w   d3,d2
        bra.s   .nextAxis
.minus: move.w  (a4),d3
        neg.w   d3
        asr.w   d6,d3
        add.w   d3,d0
        move.w  2(a4),d3
        neg.w   d3
        asr.w   d6,d3
        add.w   d3,d1
        move.w  4(a4),d3
        neg.w   d3
        asr.w   d6,d3
        add.w   d3,d2
.nextAxis:
        addq.l  #6,a4
        dbf     d4,.axis
.halves:
        bsr     ProjectPolylinePoint    ; Q to the middle
        movem.w (a7),d0-d5
        bsr     EmitPolylineSegment     ; the middle to K
        lea     12(a7),a7
        movea.l (a7)+,a0
        addq.w  #2,sbSubdivisionLevel(a3)
        rts
.smooth:
        movem.w (a7)+,d0-d5             ; too fine to displace: as a spent budget
        movea.l (a7)+,a0
        ; The budget spent: a change of visibility that can be found is searched for.
.spent: move.w  sbPreviousPoint+ptCode(a3),d6
        or.w    d3,d6
        and.w   #112,d6
        beq.s   .finish
        cmp.w   #-20,sbSubdivisionLevel(a3)
        ble.s   .finish
        btst    #5,d6
        bne.s   .finish
        move.l  a0,-(a7)                ; the crossing search: a plain split
        movem.w d0-d5,-(a7)
        RandomStep d6
        add.w   sbPreviousPoint(a3),d0
        add.w   sbPreviousPoint+2(a3),d1
        add.w   sbPreviousPoint+4(a3),d2
        bra.s   .halves
.finish:
        addq.w  #2,sbSubdivisionLevel(a3)
        tst.w   d3
        bpl.s   .leaving
        tst.w   sbPreviousPoint+ptCode(a3)
        bmi.s   .edge
        movem.w d0-d5,sbPreviousPoint(a3)       ; entering the visible part at K
        moveq   #1,d1
        bra     RecordLimbCrossing
.leaving:
        tst.w   sbPreviousPoint+ptCode(a3)
        bpl.s   .keep
        move.w  d3,sbPreviousPoint+ptCode(a3)   ; leaving it at the last visible point
        movem.w sbPreviousPoint+ptScreenX(a3),d4-d5
        move.w  sbPreviousPoint(a3),d0
        moveq   #-1,d1
        bra     RecordLimbCrossing
.keep:  movem.w d0-d5,sbPreviousPoint(a3)
        rts
        ; The edge from Q's screen point to K's.
.edge:  movem.w sbPreviousPoint+ptScreenX(a3),d6-d7
        movem.w d0-d5,sbPreviousPoint(a3)
        clr.w   sbCoverFlag(a3)
        BodyRoom a1,12+BodyCompletionBytes,a4,.full
        move.w  #SpanEdgeCommand,(a1)+
        move.w  d6,(a1)+
        move.w  d7,(a1)+
        move.w  d4,(a1)+
        move.w  d5,(a1)+
        move.w  a2,(a1)+
        rts
.full:  st      drawBufferFullFlag
        rts
        ; K not visible.
.hidden:
        move.w  sbPreviousPoint+ptCode(a3),d6
        bmi     .split                  ; Q visible: towards the crossing
        cmp.w   d3,d6
        bne.s   .codes
        btst    #6,d6
        beq.s   .keep                   ; both on the same side, nothing of it in view
.codes: or.w    d3,d6
        btst    #4,d6
        bne     .split
        btst    #5,d6
        beq.s   .sides
        cmp.w   #10,sbSubdivisionLevel(a3)
        blt.s   .keep
        btst    #3,d6
        bne.s   .keep
.sides: btst    #1,d6
        bne.s   .ySide
        move.w  sbPreviousPoint+ptScreenX(a3),d7
        eor.w   d4,d7
        bpl.s   .keep                   ; both beyond one side in x
.ySide: btst    #2,d6
        bne     .split
        move.w  sbPreviousPoint+ptScreenY(a3),d7
        eor.w   d5,d7
        bpl     .keep
        bra     .split

; The longest |dx| + |dy| in pixels of a segment between two visible points written as one
; edge, by the budget B (0, 2, ... 18). B starts at 16 + detailShiftDouble (12 to 18 by the
; detail setting) and falls by 2 a level: the finest setting starts at 6 pixels and may split
; nine times, the coarsest at 14 pixels and six times; as the budget runs out the length
; allowed grows, so that a deep split accepts what is left.
SegmentThresholdTable:
        dc.w    160,96,64,40,28,20,14,10,8,6

; ---- Crossings and closing.

; A crossing d1 takes the record's word \1 when the word \2 passes it (the branch \3 to \4),
; or equals it with d1 = \5; otherwise the routine ends (.done).
Supersedes macro
        cmp.w   \1(a3),\2
        \3      \4
        bne.s   .done
        cmp.w   #\5,d1
        bne.s   .done
        endm

; The curve entering (d1 = +1) or leaving (-1) the visible part at the screen point d4, d5
; (d0 = that point's direction x). Left of the body centre or of the view, the hidden part
; stands in as a toggle of the rows above the crossing (a command 6 bytes long) and the
; lowest such crossing is kept; right of it nothing is written and only the lowest is kept;
; below the view the leftmost counts as the lowest on the right. Then back to the segment's
; caller.
RecordLimbCrossing:
        cmp.w   #ViewLines-1,d5
        bgt.s   .below
        cmp.w   #ScreenWidth,d4
        bhs.s   .offView
        add.w   sbCircleCentreOffset(a3),d0
        bmi.s   .left
        bra.s   .right
.offView:
        move.w  d4,d6
        sub.w   #ScreenWidth,d6
        bmi.s   .left
.right: Supersedes sbRightCrossingRow,d5,bgt.s,.setRight,-1
.setRight:
        move.w  d5,sbRightCrossingRow(a3)
        move.w  d1,sbRightCrossingDir(a3)
        addq.w  #1,sbRightCrossingCount(a3)
        rts
.left:  move.w  d5,d6
        subq.w  #1,d6
        bmi.s   .done
        BodyRoom a1,6+BodyCompletionBytes,a4,.full
        move.w  #SpanToggleCommand,(a1)+
        move.w  d6,(a1)+
        move.w  a2,(a1)+
.record:
        Supersedes sbLeftCrossingRow,d6,bgt.s,.setLeft,1
.setLeft:
        move.w  d6,sbLeftCrossingRow(a3)
        move.w  d1,sbLeftCrossingDir(a3)
        addq.w  #1,sbLeftCrossingCount(a3)
        rts
.full:  st      drawBufferFullFlag
        bra.s   .record
.below: cmp.w   #ViewLines,sbRightCrossingRow(a3)
        bge.s   .further
        move.w  #ViewLines,sbRightCrossingRow(a3)
        bra.s   .setBelow
.further:
        Supersedes sbBelowCrossingX,d4,blt.s,.setBelow,-1
.setBelow:
        move.w  d1,sbRightCrossingDir(a3)
        addq.w  #1,sbRightCrossingCount(a3)
        move.w  d4,sbBelowCrossingX(a3)
.done:  rts

; The curve closed back to its first point, and its area settled: a crossing on the left (or,
; without one, on the right or below) decides whether the area holds the view's bottom-left
; corner, and so whether its mask goes into bottomMask; a curve with no crossing toggles it
; when it covers the view. Any crossing, and any edge written, ends the single-colour mode.
; Out: a1 past the commands, a0 one step on.
ClosePolyline:
        movem.w sbFirstPoint(a3),d0-d5
        bsr     EmitPolylineSegment
        move.w  sbLeftCrossingDir(a3),d0
        beq.s   .right
        moveq   #-1,d1                  ; on the left a leaving crossing holds the corner
        move.w  sbLeftCrossingCount(a3),d2
        bra.s   .settle
.right: move.w  sbRightCrossingDir(a3),d0
        beq.s   .none
        moveq   #1,d1                   ; on the right an entering one
        move.w  sbRightCrossingCount(a3),d2
.settle:
        clr.b   sbSingleColourMode(a3)
        cmp.w   d1,d0
        bne.s   .done
        btst    #0,d2                   ; an odd count of records, or a light circle
        bne.s   .toggle
        tst.w   sbLightCircleMode(a3)
        bne.s   .toggle
        rts
.none:  cmpa.l  sbCurveStart(a3),a1
        beq.s   .unseen
        clr.b   sbSingleColourMode(a3)  ; edges in the view: the area is seen
.unseen:
        tst.w   sbCoverFlag(a3)
        beq.s   .done
.toggle:
        move.w  a2,d0
        eor.w   d0,sbBottomMask(a3)
.done:  rts
