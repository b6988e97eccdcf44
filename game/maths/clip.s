; Clipping to the view and the near plane, Bezier steps.
;
; The 2-D clippers move one end of a segment along it by a search that halves its step at
; every move, with no division: positions are 8.8 longs that start half a pixel in, the
; clipped coordinate P has the step s (never negative), the other coordinate Q the signed
; step t. The search assumes the segment crosses the border; callers test the result.
;
; Registers of the 2-D searches: d0 and d1 the positions (column, row), d4 = s, d5 = t.

; Set-up of a row search from the end d0/d1 towards d2/d3: P = row (d1), Q = column (d0),
; t = dx * 256 in d5, d4 = dy with the flags of its sign.
ClipRowSetUp macro
        ext.l   d0
        ext.l   d1
        move.w  d2,d5
        ext.l   d5
        sub.l   d0,d5
        asl.l   #8,d5
        move.w  d3,d4
        ext.l   d4
        sub.l   d1,d4
        asl.l   #8,d0
        add.l   #128,d0
        asl.l   #8,d1
        add.l   #128,d1
        tst.l   d4
        endm

; Column then row of the end d0/d1, moved towards d2/d3 into the 320 x 168 view. Changes
; d0, d1, and d4, d5 only when it clips.
ClipLineToView:
        cmp.w   #ScreenWidth,d0
        blo.s   ClipLineRows
        ext.l   d0
        ext.l   d1
        move.w  d2,d4
        ext.l   d4
        sub.l   d0,d4                   ; dx
        move.w  d3,d5
        ext.l   d5
        sub.l   d1,d5
        asl.l   #8,d5                   ; t = dy * 256
        asl.l   #8,d0
        add.l   #128,d0
        asl.l   #8,d1
        add.l   #128,d1
        tst.l   d4
        bmi.s   .right
        asl.l   #8,d4                   ; left of the view: forward increases P
.lfwd:  lsr.l   #1,d4
        asr.l   #1,d5
        add.l   d4,d0
        add.l   d5,d1
.ltest: cmp.l   #64,d4
        blo.s   .cdone
        cmp.l   #64,d0
        blt.s   .lfwd
        lsr.l   #1,d4
        asr.l   #1,d5
        sub.l   d4,d0
        sub.l   d5,d1
        bra.s   .ltest
.right: neg.l   d4
        asl.l   #8,d4                   ; right of the view: forward decreases P
.rfwd:  lsr.l   #1,d4
        asr.l   #1,d5
        sub.l   d4,d0
        add.l   d5,d1
.rtest: cmp.l   #64,d4
        blo.s   .cdone
        cmp.l   #81856,d0
        bge.s   .rfwd
        lsr.l   #1,d4
        asr.l   #1,d5
        add.l   d4,d0
        sub.l   d5,d1
        bra.s   .rtest
.cdone: asr.l   #8,d0
        asr.l   #8,d1

ClipLineRows:
        cmp.w   #ViewLines,d1
        blo.s   ClipReturn
        ClipRowSetUp
        bpl.s   ClipSearchTop
        neg.l   d4
        asl.l   #8,d4                   ; below the view: forward decreases P
.bfwd:  lsr.l   #1,d4
        asr.l   #1,d5
        sub.l   d4,d1
        add.l   d5,d0
.btest: cmp.l   #64,d4
        blo.s   ClipRowDone
        cmp.l   #42944,d1
        bge.s   .bfwd
        lsr.l   #1,d4
        asr.l   #1,d5
        add.l   d4,d1
        sub.l   d5,d0
        bra.s   .btest

; Above the view (shared with ClipEdgeToViewHeight): forward increases P.
ClipSearchTop:
        asl.l   #8,d4
.tfwd:  lsr.l   #1,d4
        asr.l   #1,d5
        add.l   d4,d1
        add.l   d5,d0
.ttest: cmp.l   #64,d4
        blo.s   ClipRowDone
        cmp.l   #64,d1
        blt.s   .tfwd
        lsr.l   #1,d4
        asr.l   #1,d5
        sub.l   d4,d1
        sub.l   d5,d0
        bra.s   .ttest
ClipRowDone:
        asr.l   #8,d0
        asr.l   #8,d1
ClipReturn:
        rts

; The row of the end d0/d1 moved towards d2/d3 into rows 0 to 168 (168 counts as inside);
; the column follows along the edge. Registers as ClipLineToView.
ClipEdgeToViewHeight:
        cmp.w   #169,d1
        blo.s   ClipReturn
        ClipRowSetUp
        bpl.s   ClipSearchTop
        neg.l   d4
        asl.l   #8,d4                   ; below: the border is crossed strictly above 168.75
.efwd:  lsr.l   #1,d4
        asr.l   #1,d5
        sub.l   d4,d1
        add.l   d5,d0
.etest: cmp.l   #64,d4
        blo.s   ClipRowDone
        cmp.l   #43200,d1
        bgt.s   .efwd
        lsr.l   #1,d4
        asr.l   #1,d5
        add.l   d4,d1
        sub.l   d5,d0
        bra.s   .etest

; The screen point of the segment from d0-d2 (x, y, z behind the near plane) to d3-d5 (in
; front) next to z = 64: searched by halving steps, scaled by 4 and clamped to +-7936 along
; the direction from the view centre. Out: d0.w column, d1.w row. Changes d0-d5.
ClipSegmentToNearPlane:
        sub.l   d0,d3
        sub.l   d1,d4
        sub.l   d2,d5
.fwd:   asr.l   #1,d3
        asr.l   #1,d4
        lsr.l   #1,d5
        beq.s   .scale                  ; no step left: the search ends without a move
        add.l   d3,d0
        add.l   d4,d1
        add.l   d5,d2
.next:  cmp.l   #64,d2
        ble.s   .fwd
        asr.l   #1,d3
        asr.l   #1,d4
        lsr.l   #1,d5
        beq.s   .scale
        sub.l   d3,d0
        sub.l   d4,d1
        sub.l   d5,d2
        bra.s   .next
.scale: move.l  d0,d3                   ; x and y times 4 when neither overflows
        asl.l   #2,d3
        move.l  d3,d5
        asr.l   #2,d5
        cmp.l   d0,d5
        bne.s   .clamp
        move.l  d1,d4
        asl.l   #2,d4
        move.l  d4,d5
        asr.l   #2,d5
        cmp.l   d1,d5
        bne.s   .clamp
        move.l  d3,d0
        move.l  d4,d1
.clamp: tst.l   d0
        bmi.s   .xneg
.xpos:  cmp.l   #7936,d0
        blt.s   .y
        asr.l   #1,d0
        asr.l   #1,d1
        bra.s   .xpos
.xneg:  cmp.l   #-7936,d0
        bgt.s   .y
        asr.l   #1,d0
        asr.l   #1,d1
        bra.s   .xneg
.y:     tst.l   d1
        bmi.s   .yneg
.ypos:  cmp.l   #7936,d1
        blt.s   .done
        asr.l   #1,d0
        asr.l   #1,d1
        bra.s   .ypos
.yneg:  cmp.l   #-7936,d1
        bgt.s   .done
        asr.l   #1,d0
        asr.l   #1,d1
        bra.s   .yneg
.done:  add.w   #160,d0
        neg.w   d1
        add.w   #84,d1
        rts

; Offsets in the 50 bytes that the caller reserves just below its return address before it
; calls SetupBezierSteps (from the caller's a7; 4 more inside the routine).
bezSavedP1      equ     0
bezSavedP2      equ     4
bezSavedP3      equ     8
bezSecondDiff   equ     12
bezCurvePoint   equ     20
bezFirstDiff    equ     28
bezThirdDiff    equ     36
bezStepsLeft    equ     44
bezStepShift    equ     46
bezCurveSize    equ     48
BezierStepAreaSize equ  50

; One coordinate's forward differences. \1 = the register of P0's coordinate (d0 x, d1 y),
; \2 = 0 for x, 2 for y (offset of the saved words), \3 = 0 for x, 4 for y (of the longs).
; d7 = k, log2 of the step count. Terms are 16.16 longs, shifted right by k, 2k and 3k.
BezierAxis macro
        move.w  4+bezSavedP1+\2(a7),d2  ; c = 3 (x1 - x0)
        sub.w   \1,d2
        move.w  d2,d3
        add.w   d3,d3
        add.w   d3,d2
        move.w  4+bezSavedP2+\2(a7),d3  ; b = 3 (x0 - 2 x1 + x2)
        add.w   \1,d3
        sub.w   4+bezSavedP1+\2(a7),d3
        sub.w   4+bezSavedP1+\2(a7),d3
        move.w  d3,d4
        add.w   d4,d4
        add.w   d4,d3
        move.w  4+bezSavedP1+\2(a7),d4  ; a = x3 - x0 + 3 (x1 - x2)
        sub.w   4+bezSavedP2+\2(a7),d4
        move.w  d4,d5
        add.w   d5,d5
        add.w   d5,d4
        add.w   4+bezSavedP3+\2(a7),d4
        sub.w   \1,d4
        swap    d2
        clr.w   d2
        swap    d3
        clr.w   d3
        swap    d4
        clr.w   d4
        asr.l   d7,d2                   ; c h
        move.w  d7,d5
        add.w   d5,d5
        asr.l   d5,d3                   ; b h^2
        add.w   d7,d5
        asr.l   d5,d4                   ; a h^3
        move.l  d4,d5
        add.l   d5,d5
        move.l  d5,d6
        add.l   d6,d6
        add.l   d6,d5                   ; 6 a h^3
        move.l  d5,4+bezThirdDiff+\3(a7)
        move.l  d3,d6
        add.l   d6,d6
        add.l   d5,d6
        move.l  d6,4+bezSecondDiff+\3(a7)
        add.l   d3,d2
        add.l   d4,d2
        move.l  d2,4+bezFirstDiff+\3(a7)
        move.w  \1,d2
        swap    d2
        clr.w   d2
        move.l  d2,4+bezCurvePoint+\3(a7)
        endm

; Forward differences of the cubic Bezier curve through the control points d0/d1, d2/d3,
; d4/d5, d6/d7 (x, y words) for 4, 8, 16 or 32 steps, chosen by the size of the control
; polygon, into the area the caller reserved (a7 lowered by 50 just before the call).
; Changes d0-d7.
SetupBezierSteps:
        movem.w d2-d7,4+bezSavedP1(a7)
        add.w   d2,d4                   ; size: |mean x - x0| + |mean y - y0|
        add.w   d6,d4
        add.w   d0,d4
        asr.w   #2,d4
        sub.w   d0,d4
        bpl.s   .xpos
        neg.w   d4
.xpos:  add.w   d3,d5
        add.w   d7,d5
        add.w   d1,d5
        asr.w   #2,d5
        sub.w   d1,d5
        bpl.s   .ypos
        neg.w   d5
.ypos:  add.w   d5,d4
        move.w  d4,4+bezCurveSize(a7)
        moveq   #2,d7
        cmp.w   #4,d4
        blo.s   .steps
        moveq   #3,d7
        cmp.w   #30,d4
        blo.s   .steps
        moveq   #4,d7
        cmp.w   #25000,d4
        blo.s   .steps
        moveq   #5,d7
.steps: moveq   #1,d6
        lsl.w   d7,d6
        subq.w  #1,d6
        move.w  d6,4+bezStepsLeft(a7)
        moveq   #16,d6
        sub.w   d7,d6
        move.w  d6,4+bezStepShift(a7)
        BezierAxis d0,0,0
        BezierAxis d1,2,4
        rts
