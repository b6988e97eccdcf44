; Tubes: a cylinder or truncated cone between two model vertices, its end circles in the
; planes across one axis normal. The curved side is one outline of the near halves of the
; two end ellipses and the silhouette lines between their extreme points, drawn flat or cut
; along the light terminator into an unlit and a lit part; either end disc is drawn over it
; when it faces the eye. Everything goes into one PolygonNode keyed by the middle of the
; axis. The cut needs its point on each near half while the node is built, so those halves
; are stepped here (StepCurveEdge); the flat side and the caps are curves the filler steps.

; The opcode's frame words (the opcode scratch of the frame).
tubeSideColour          equ     mrfPrimitiveColour      ; the side's colour field, then Cs
tubeOperands            equ     -148    ; operand words 0 to 2
tubeCapColours          equ     -142    ; operand words 3 and 4 (the long form's)
tubeLitColour           equ     -138    ; Cs + the shade of the terminator's slant
tubeFraction            equ     -136    ; f: the cut's place along a half, of 65536

TubeFlatSlant           equ     $1000   ; |nv x L| below this: the axis lies along the light
TubeCacheAbove          equ     122     ; the NormalShadeCache from circle 1's area

; Of the 50-byte stepping area at 4(a7) (SetupBezierSteps has filled it), with a2 the write
; pointer and a5 a count c: steps the curve, an EdgeToCommand to each point, until c steps
; are left (0: to its end). Out: a2 past the commands, the area's counter less the steps,
; d0-d7 the state after them (D2, P, D1, D3 in the order of the area's longs from +12), to
; be stored back for the rest. A counter below 0 takes no step and changes no register.
StepCurveEdge:
        tst.w   4+bezStepsLeft(a7)
        bmi.s   .done
        movem.l 4+bezSecondDiff(a7),d0-d7
.step:  add.l   d4,d2
        add.l   d5,d3
        add.l   d0,d4
        add.l   d1,d5
        add.l   d6,d0
        add.l   d7,d1
        move.w  #EdgeToCommand,(a2)+
        swap    d2
        move.w  d2,(a2)+
        swap    d2
        swap    d3
        move.w  d3,(a2)+
        swap    d3
        subq.w  #1,4+bezStepsLeft(a7)
        cmpa.w  4+bezStepsLeft(a7),a5
        ble.s   .step
.done:  rts

; A half of the circle at \1(a3) (four points) stepped to the cut: the area reserved and set
; up, c = f >> its shift in a5, the first part written, the state stored back for the rest.
CutHalf macro
        lea     -BezierStepAreaSize(a7),a7
        movem.w \1(a3),d0-d7
        bsr     SetupBezierSteps
        moveq   #0,d0
        move.w  tubeFraction(a6),d0
        move.w  bezStepShift(a7),d1
        lsr.w   d1,d0
        movea.l d0,a5
        bsr     StepCurveEdge
        movem.l d0-d7,bezSecondDiff(a7)
        endm

; The circle of the centre record \1 and the radius byte at \2(a6) (in model units) across
; the axis d3-d5, projected into a new area of 104 bytes on the stack; Z set when a point of
; it lies behind the near plane. Changes d0-d7.
TubeCircle macro
        movem.l viewX(\1),d0-d2
        moveq   #0,d6
        move.b  \2(a6),d6
        move.w  mrfModelScaleExponent(a6),d7
        lsl.w   d7,d6
        lea     -104(a7),a7
        bsr     ProjectCircleOutlineFromNormal
        endm

; \1.l = circle 1's radius vector r1 (at a3) dotted with the words d3-d5. Changes \2.
RadiusDot macro
        move.w  radiusVector(a3),\1
        muls    d3,\1
        move.w  radiusVector+2(a3),\2
        muls    d4,\2
        add.l   \2,\1
        move.w  radiusVector+4(a3),\2
        muls    d5,\2
        add.l   \2,\1
        endm

; The long form: d6.w = the opcode word (bits 5 to 15 the side's colour field: bit 4
; relative, bit 8 flat), then V1 (low byte) and V2; R1 (high byte), cap 1 (bit 7) and the
; axis normal n; R2, cap 2 and cap 2's normal p; the colours of caps 1 and 2.
DrawTubeOp:
        move.l  (a5)+,tubeOperands(a6)
        move.l  (a5)+,tubeOperands+4(a6)
        move.w  (a5)+,tubeCapColours+2(a6)
        bra.s   TubeBody
; The short form: operand words 0 to 2 only.
DrawTubeShortOp:
        move.l  (a5)+,tubeOperands(a6)
        move.w  (a5)+,tubeOperands+4(a6)
TubeBody:
        lsr.w   #4,d6
        and.w   #$0ffe,d6
        move.w  d6,tubeSideColour(a6)
        move.b  tubeOperands+1(a6),d0
        ext.w   d0
        FetchVertex
        cmp.l   #NearPlane,viewZ(a0)
        ble     .none
        movea.l a0,a2                   ; V1
        move.b  tubeOperands(a6),d0
        ext.w   d0
        FetchVertex
        cmp.l   #NearPlane,viewZ(a0)
        ble     .none
        movea.l a0,a3                   ; V2
        moveq   #$7f,d0
        and.b   tubeOperands+3(a6),d0
        AxisInView
        swap    d0
        swap    d1
        swap    d2
        move.l  a5,-(a7)
        movem.w d0-d2,-(a7)             ; nv
        move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
        TubeCircle a2,tubeOperands+2    ; circle 1 at V1, R1
        beq     .lostFirst
        movem.w 104(a7),d3-d5
        TubeCircle a3,tubeOperands+4    ; circle 2 at V2, R2
        beq     .lostBoth
        ; The node, keyed by the middle of the two centres.
        movem.l viewX(a2),d0-d2
        add.l   viewX(a3),d0
        asr.l   #1,d0
        add.l   viewY(a3),d1
        asr.l   #1,d1
        add.l   viewZ(a3),d2
        asr.l   #1,d2
        movem.l d0-d2,-(a7)
        lea     -viewX(a7),a0
        PlaceEntry
        lea     12(a7),a7
        lea     104(a7),a3              ; circle 1's area; circle 2's lies below it
        movea.l a1,a2
        move.w  #PolygonNode,(a2)+
        move.w  tubeSideColour(a6),d7
        move.w  d7,d6
        CircleColour d6                 ; Cs
        move.w  d6,tubeSideColour(a6)
        btst    #8,d7
        bne     .flat
        ; u = nv x L: across both the axis and the light, along the terminator's radius.
        movem.w 104(a3),d0-d2
        move.w  d1,d3
        muls    mrfLightVectorView+4(a6),d3
        move.w  d2,d4
        muls    mrfLightVectorView+2(a6),d4
        sub.l   d4,d3
        add.l   d3,d3
        swap    d3                      ; ux
        move.w  d2,d4
        muls    mrfLightVectorView(a6),d4
        move.w  d0,d5
        muls    mrfLightVectorView+4(a6),d5
        sub.l   d5,d4
        add.l   d4,d4
        swap    d4                      ; uy
        muls    mrfLightVectorView+2(a6),d0
        muls    mrfLightVectorView(a6),d1
        sub.l   d1,d0
        add.l   d0,d0
        swap    d0
        move.w  d0,d5                   ; uz
        move.w  d3,d0
        move.w  d4,d1
        move.w  d5,d2
        jsr     VectorLength3           ; beyond a branch; keeps d3-d7
        cmp.w   #TubeFlatSlant,d0
        blt     .flat
        move.w  d0,d7
        lsr.w   #8,d7
        lsr.w   #4,d7
        eor.w   #7,d7
        add.w   d7,d7
        move.w  tubeSideColour(a6),d6
        add.w   mrfShadeColours(a6,d7.w),d6
        move.w  d6,tubeLitColour(a6)
        ; The divisor |u| R1 + 3: a radius of 32765 or more would make it negative, which
        ; the flat side takes instead.
        move.w  circleRadius(a3),d1
        mulu    d0,d1
        add.l   d1,d1
        swap    d1
        addq.w  #3,d1
        ble     .flat
        RadiusDot d2,d0                 ; u . r1
        move.w  d1,d0
        HeldQuotient d2                 ; q, about 32768 cos of the angle from r1 to u
        lsr.w   #8,d2
        and.w   #$00fe,d2
        lea     ArcFractionTable,a0
        move.w  0(a0,d2.w),d2
        add.w   d2,d2                   ; f
        movem.w mrfLightVectorView(a6),d3-d5
        RadiusDot d0,d1                 ; L . r1
        add.l   d0,d0
        bpl.s   .sense
        neg.w   d2                      ; the lit part on circle 1's A side
        move.w  tubeSideColour(a6),d0
        move.w  tubeLitColour(a6),tubeSideColour(a6)
        move.w  d0,tubeLitColour(a6)
.sense: move.w  d2,tubeFraction(a6)
        ; The first part: A1 to A2, near 2 to its cut S2, S1 back along near 1 from A1.
        move.w  #EdgeCommand,(a2)+
        move.l  outlinePoints(a3),(a2)+
        move.l  outlinePoints-104(a3),(a2)+
        CutHalf outlinePoints-104
        move.w  #MoveToCommand,(a2)+
        move.l  outlinePoints(a3),(a2)+
        CutHalf outlinePoints
        move.w  #EdgeToCommand,(a2)+
        move.w  BezierStepAreaSize+bezCurvePoint(a7),(a2)+
        move.w  BezierStepAreaSize+bezCurvePoint+4(a7),(a2)+
        move.w  tubeSideColour(a6),d6
        PaletteSlot d6,d0,a0
        move.w  #FillRestartCommand,(a2)+
        move.w  d6,(a2)+
        ; The second part: the terminator S2 to S1, the rest of near 1 to B1, B2, and the rest
        ; of near 2 from S2.
        move.w  #EdgeCommand,(a2)+
        move.w  BezierStepAreaSize+bezCurvePoint(a7),(a2)+
        move.w  BezierStepAreaSize+bezCurvePoint+4(a7),(a2)+
        move.w  bezCurvePoint(a7),(a2)+
        move.w  bezCurvePoint+4(a7),(a2)+
        suba.l  a5,a5
        bsr     StepCurveEdge
        lea     BezierStepAreaSize(a7),a7
        move.w  #EdgeToCommand,(a2)+
        move.l  outlinePoints-104+12(a3),(a2)+
        move.w  #MoveToCommand,(a2)+
        move.w  bezCurvePoint(a7),(a2)+
        move.w  bezCurvePoint+4(a7),(a2)+
        suba.l  a5,a5
        bsr     StepCurveEdge
        lea     BezierStepAreaSize(a7),a7
        move.w  tubeLitColour(a6),d6
        bra.s   .fill
        ; The flat side: near 1, B1 to B2, near 2 back (A2 to B2), A1 to A2.
.flat:  move.w  #BezierEdgeCommand,(a2)+
        movem.l outlinePoints(a3),d0-d3
        movem.l d0-d3,(a2)
        lea     16(a2),a2
        move.w  #EdgeToCommand,(a2)+
        move.l  outlinePoints-104+12(a3),(a2)+
        move.w  #BezierEdgeCommand,(a2)+
        movem.l outlinePoints-104(a3),d0-d3
        movem.l d0-d3,(a2)
        lea     16(a2),a2
        move.w  #EdgeCommand,(a2)+
        move.l  outlinePoints(a3),(a2)+
        move.l  outlinePoints-104(a3),(a2)+
        move.w  tubeSideColour(a6),d6
.fill:  PaletteSlot d6,d0,a0
        move.w  #FillEndCommand,(a2)+
        move.w  d6,(a2)+
        ; The caps over the side, each when its bit is set and its normal faces the eye.
        tst.b   tubeOperands+3(a6)
        bpl.s   .second
        moveq   #$7f,d0
        and.b   tubeOperands+3(a6),d0
        move.w  tubeCapColours(a6),d6
        moveq   #0,d7
        bsr.s   TubeCap
.second:
        tst.b   tubeOperands+5(a6)
        bpl.s   .end
        moveq   #$7f,d0
        and.b   tubeOperands+5(a6),d0
        move.w  tubeCapColours+2(a6),d6
        moveq   #-104,d7
        bsr.s   TubeCap
.end:   move.l  a2,drawNodeAllocPtr
        lea     104(a3),a7
        movem.w (a7)+,d0-d2
        movea.l (a7)+,a5
        rts
.lostBoth:
        lea     104(a7),a7
.lostFirst:
        lea     104(a7),a7
        addq.l  #6,a7
        movea.l (a7)+,a5
.none:  rts

; A cap: d0.w = its normal, d6.w = its colour word (bit 4 relative, bit 8 unshaded), d7.w =
; the offset of its circle's area from a3 (circle 1's), a2 the write pointer after the
; primitive's fill. Facing the eye, the fill before it becomes a fill and restart and the
; disc follows with the primitive's end. Changes d0-d6, a0, a1.
TubeCap:
        add.w   d0,d0
        lea     TubeCacheAbove(a3,d0.w),a0
        EnsureFaceShade
        move.w  (a0),d1
        bmi     .away
        ShadeColour d6,d1
        PaletteSlot d6,d0,a0
        move.w  #FillRestartCommand,-4(a2)
        lea     outlinePoints(a3,d7.w),a1
        move.w  #BezierEdgeCommand,(a2)+
        movem.l (a1)+,d0-d3
        movem.l d0-d3,(a2)
        lea     16(a2),a2
        move.w  #BezierEdgeCommand,(a2)+
        movem.l (a1),d0-d3
        movem.l d0-d3,(a2)
        lea     16(a2),a2
        move.w  #FillEndCommand,(a2)+
        move.w  d6,(a2)+
.away:  rts
