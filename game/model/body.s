; The body primitive: a planet, moon or star seen from anywhere between far space and its
; surface, drawn as one span-list node. The node's edges are the sphere's outline (mask 0),
; then closed curves on the sphere (surface regions, the terminator and the twilight circles),
; each with an XOR mask; the XOR of the masks left of a pixel picks one of up to sixteen
; colours. The geometry is worked in mantissa-exponent numbers (model/floats.s), then brought
; to one integer scale for the curves on the surface (model/bodycurves.s); the node and its
; colours are model/bodynode.s.
;
; Operands after the opcode word (its bits 5 to 15 = N, the words that follow the first long):
;   long    radius word R (R x 2^(e - 8) view units, e = mrfModelScaleExponent), a spare
;           byte, the centre's vertex (signed byte)
;   words   W0 (bits 12 to 15 the options, 0 to 11 colour 0), colours 1 to 3
;           bit 12: a selector (a ModelOperandSpec in its low byte) and seven more groups
;           bits 12 and 14 clear: the second group, four words
;   words   the halo list: the sky colour F, then (F not 0) pairs of a Q14 band scale and a
;           colour, ended by a scale word 0
;   bytes   the surface regions (BodySurfaceRegions), ended by a mask byte 0, padded even
; A body not drawn is passed over by N; a drawn one by reading its operands to the end.

; The work record, SphereBodyContext, 214 bytes on the stack below the interpreter's return
; (a3 in the opcode and every helper). Fields are offsets from a3 under the prefix sb.
SphereBodyContextSize   equ     214
sbMaskColourTable       equ     0       ; 16 colour words, word k for the mask value 4k
sbOperandSkipBytes      equ     32      ; 2N
sbOutlineOpen           equ     34      ; -1 once a region's boundary has begun
sbCentreX               equ     36      ; WordFloats (mantissa, exponent) in view units
sbCentreY               equ     40
sbCentreZ               equ     44
sbBodyRadius            equ     48
sbAxisDistance          equ     52      ; rho = sqrt(x^2 + y^2)
sbCurveStart            equ     56      ; long: the write pointer at a curve's first point
sbDepthSqMinusRadiusSq  equ     60      ; E = z^2 - r^2
sbTangentLength         equ     64      ; t = sqrt(x^2 + y^2 + z^2 - r^2)
sbArcEndOffset          equ     68      ; pixels, the large-body arc
sbArcEndDistance        equ     70
sbArcInnerOffset        equ     72
sbArcInnerDistance      equ     74
sbRadialCos             equ     76      ; Q15: the view-plane direction of the centre
sbRadialSin             equ     78
sbDepthSquaredWide      equ     80      ; LongFloats: mantissa long, exponent long
sbRadiusSquaredWide     equ     88
sbArcDepth              equ     96      ; pixels: 42, 10 or 5 by the eye's nearness
sbEllipseNearPoint      equ     98      ; pixel pairs: the outline's control points
sbEllipseNearControl    equ     102
sbEllipseFarControl     equ     106
sbEllipseFarPoint       equ     110
sbApexPoint             equ     114     ; screen x, y
sbArcMiddleDistance     equ     118
sbScaledRadius          equ     120     ; the common scale: every word below $4000
sbScaledCentre          equ     122     ; 3 words
sbCircleRadius          equ     128     ; the length each direction is scaled to
sbFeatureRadius         equ     130     ; 1.0215 x scaledRadius
sbCircleCentreOffset    equ     132     ; 3 words
sbCircleAxes            equ     138     ; u.x, u.y, w.x, w.y, w.z
sbPreviousPoint         equ     148     ; a point: direction (3 words), code, screen x, y
sbFirstPoint            equ     160
sbSubdivisionLevel      equ     172     ; the budget: an even offset into SegmentThresholdTable
sbFeatureRoughness      equ     174
sbLeftCrossingRow       equ     176
sbLeftCrossingDir       equ     178
sbLeftCrossingCount     equ     180
sbRightCrossingRow      equ     182
sbRightCrossingDir      equ     184
sbRightCrossingCount    equ     186
sbCoverFlag             equ     188
sbBodyFlags             equ     190     ; W0 as read
sbScaleShift            equ     192
sbResumePointer         equ     194     ; long: just after the first operand long
sbBelowCrossingX        equ     198
sbLightCircleMode       equ     200
sbBandScale             equ     202
sbShadeWord             equ     204
sbNearnessClass         equ     206
sbSkyColour             equ     208
sbSingleColourMode      equ     210     ; byte
sbBottomMask            equ     212

; The fields of a point (previousPoint, firstPoint).
ptCode                  equ     6
ptScreenX               equ     8
ptScreenY               equ     10

; The options of W0.
BodyVariantsBit         equ     12
BodyExtraBandBit        equ     13
BodyGradedBit           equ     14
BodyDayNightBit         equ     15

bodySurfaceSeed         equ     118     ; the drawn object's long: the regions' random state
BodyKeyDepthFloor       equ     40000000 ; a body nearer than this sorts as if at it

; The room the node may take. Every edge, toggle and band node is written only while what
; it takes and the node's completion still end at or below the interpreter's guard line,
; DrawBufferMargin below the interpreter's stack (218 bytes above a3); the outline itself
; and the completion always fit once the node is open. A band leaves room for the whole
; node after it, so no band is drawn without its body. Whatever is left out sets
; drawBufferFullFlag.
BodyCompletionBytes     equ     40      ; a toggle, the draw command and 16 slots
BodyNodeReserve         equ     12+2+20+24+BodyCompletionBytes  ; header, kind, outline
BandNodeSize            equ     62
BodyRoomBase            equ     DrawBufferMargin-SphereBodyContextSize-4

; Branches to \4 unless \1 (an address register) + \2 bytes end at or below the guard line.
; Changes \3 (an address register).
BodyRoom macro
        lea     \2+BodyRoomBase(\1),\3
        cmpa.l  a3,\3
        bhi     \4
        endm

; \1 = |\1| (a data register, word).
AbsWord macro
        tst.w   \1
        bpl.s   .pos\@
        neg.w   \1
.pos\@:
        endm

; The opcode: d6.w = its word, a5 after it, a4 the vertex cache, a6 the frame, (a7) the
; interpreter's loop. Leaves a5 after its operands (BodyPrimitiveExit, or the node's
; completion) with a4 and a6 kept; d0-d7 and a0-a3 changed.
DrawSphereBodyOp:
        lea     -SphereBodyContextSize(a7),a7
        movea.l a7,a3
        move.w  d6,d0
        lsr.w   #4,d0
        and.w   #$fffe,d0
        move.w  d0,sbOperandSkipBytes(a3)
        move.l  (a5)+,d7                ; R, a spare byte, the centre's vertex
        move.l  a5,sbResumePointer(a3)
        moveq   #16,d0
        add.w   GVB+detailShiftDouble,d0
        move.w  d0,sbSubdivisionLevel(a3)
        tst.l   d7
        bmi     BodyPrimitiveExit       ; a radius word with bit 15: outside the data
        move.b  d7,d0
        ext.w   d0
        lsl.w   #5,d0
        lea     0(a4,d0.w),a0
        move.w  cacheState(a0),d5
        cmp.b   mrfVertexStamp(a6),d5
        beq.s   .centre
        movem.l d7/a3/a5,-(a7)
        jsr     ProjectVertex
        movem.l (a7)+,d7/a3/a5
.centre:
        ; The radius (rm, re) = R x 2^(e - 8).
        swap    d7
        move.w  d7,d0
        moveq   #7,d1
        add.w   mrfModelScaleExponent(a6),d1
        bsr     NormaliseWordMantissa
        move.w  d0,sbBodyRadius(a3)
        move.w  d1,sbBodyRadius+2(a3)
        ; The common scale: the least shift s that brings |z|, |x|, |y| below $4000
        ; (magnitudes unsigned, so that -2^31 is reduced too), the radius by the same.
        movem.l viewX(a0),d0-d2
        ShiftBelow4000
        moveq   #31,d5
        add.w   d6,d5
        sub.w   sbBodyRadius+2(a3),d5   ; c = 31 + s - re
        moveq   #0,d4
        move.w  sbBodyRadius(a3),d4
        swap    d4
        asr.l   d5,d4                   ; rm x 65536 >> c, the count modulo 64
        beq     BodyPrimitiveExit       ; below one unit of the scale, or beyond the shifts
        move.w  d5,sbScaleShift(a3)
        movem.w d0-d2,sbScaledCentre(a3)
        move.l  d4,d0
        bsr     FitScaledRadius
        move.w  sbScaledRadius(a3),d0
        neg.w   d0
        cmp.w   sbScaledCentre+4(a3),d0
        bge     BodyPrimitiveExit       ; z + r <= 0: wholly behind the eye plane
        move.w  #42,sbArcDepth(a3)
        ; The centre as WordFloats and the squares.
        move.l  viewX(a0),d0
        bsr     ToWordFloat
        movem.w d0-d1,sbCentreX(a3)
        move.l  viewY(a0),d0
        bsr     ToWordFloat
        movem.w d0-d1,sbCentreY(a3)
        move.l  viewZ(a0),d0
        bsr     ToWordFloat
        movem.w d0-d1,sbCentreZ(a3)
        bsr     SquareToLongFloat
        move.l  d0,sbDepthSquaredWide(a3)
        ext.l   d1
        move.l  d1,sbDepthSquaredWide+4(a3)
        movem.w sbBodyRadius(a3),d0-d1
        bsr     SquareToLongFloat
        move.l  d0,sbRadiusSquaredWide(a3)
        ext.l   d1
        move.l  d1,sbRadiusSquaredWide+4(a3)
        movem.w sbCentreY(a3),d0-d1
        bsr     SquareToLongFloat
        move.l  d0,d6
        move.w  d1,d7                   ; Y2
        movem.w sbCentreX(a3),d0-d1
        bsr     SquareToLongFloat
        move.l  d6,d2
        move.w  d7,d3
        bsr     AddLongFloat            ; P2 = x^2 + y^2
        ext.l   d1
        movem.l d0-d1,-(a7)             ; kept until the axis distance
        bsr     BodyTangentSquare       ; H2 = P2 + z^2 - r^2
        tst.l   d0
        ble.s   .near                   ; the eye on or inside the sphere
        move.w  sbRadiusSquaredWide+6(a3),d2
        sub.w   d1,d2                   ; k = the exponent of r^2 less that of H2
        move.w  d2,sbNearnessClass(a3)
        cmp.w   #7,d2
        blt.s   .tangent
        move.w  #10,sbArcDepth(a3)
        cmp.w   #8,d2
        blt.s   .tangent
        ; Near the surface or inside: drawn as if the eye were just outside, the radius
        ; r^2 = |c|^2 (1 - 2^-12), the squares and the tangent made again with it.
.near:  move.w  #16,sbNearnessClass(a3)
        move.w  #5,sbArcDepth(a3)
        move.l  sbRadiusSquaredWide(a3),d2
        move.w  sbRadiusSquaredWide+6(a3),d3
        bsr     AddLongFloat            ; |c|^2
        move.l  d0,d2
        moveq   #12,d3
        lsr.l   d3,d2
        sub.l   d2,d0
        move.l  d0,sbRadiusSquaredWide(a3)
        ext.l   d1
        move.l  d1,sbRadiusSquaredWide+4(a3)
        jsr     FloatSquareRoot
        move.w  sbBodyRadius+2(a3),d2
        movem.w d0-d1,sbBodyRadius(a3)
        ; The scaled radius from the new mantissa, by the shift of the scale and the change
        ; of exponent (so that it stays the new radius in the scale of the centre).
        sub.w   d1,d2
        add.w   sbScaleShift(a3),d2
        swap    d0
        clr.w   d0
        lsr.l   d2,d0
        bsr     FitScaledRadius
        bsr     BodyTangentSquare
.tangent:
        jsr     FloatSquareRoot
        movem.w d0-d1,sbTangentLength(a3)
        movem.l (a7)+,d0-d1
        jsr     FloatSquareRoot
        movem.w d0-d1,sbAxisDistance(a3)
        ; The view-plane direction of the centre: (x, y) / rho, or (1, 0) on the axis.
        move.w  #$7fff,sbRadialCos(a3)
        clr.w   sbRadialSin(a3)
        tst.w   d0
        beq.s   BodyColourTable
        movem.w sbCentreX(a3),d0-d1
        bsr     BodyOverRho
        move.w  d0,sbRadialCos(a3)
        movem.w sbCentreY(a3),d0-d1
        bsr     BodyOverRho
        move.w  d0,sbRadialSin(a3)

; The colour table from the colour words (a5 after the operand long): group 0 the body's
; colours (or the variant the selector picks), the other groups a second group or group 0
; plus the light record's shade words; graded bodies large enough take band colours.
BodyColourTable:
        movem.w (a5)+,d0-d3             ; W0 to W3
        move.w  d0,sbBodyFlags(a3)
        btst    #BodyVariantsBit,d0
        beq.s   .group
        move.w  (a5)+,d4                ; the selector
        lea     56(a5),a5
        movem.l d0-d3/a0,-(a7)
        move.w  d4,d0
        jsr     DecodeModelOperand
        moveq   #7,d4
        and.w   d0,d4
        movem.l (a7)+,d0-d3/a0
        tst.w   d4
        beq.s   .group
        lsl.w   #3,d4
        movem.w -64(a5,d4.w),d0-d3      ; variant group g, 8 (g - 1) bytes after the selector
.group: and.w   #$0fff,d0
        movem.w d0-d3,sbMaskColourTable(a3)
        move.w  sbBodyFlags(a3),d7
        btst    #BodyGradedBit,d7
        bne.s   .graded
        btst    #BodyVariantsBit,d7
        beq.s   .second
        movem.w d0-d3,sbMaskColourTable+8(a3)
        bra.s   .dayNight
.second:
        move.l  (a5)+,sbMaskColourTable+8(a3)
        move.l  (a5)+,sbMaskColourTable+12(a3)
.dayNight:
        tst.w   d7
        bpl.s   BodyOutline
        move.w  mrfShadeColours+8(a6),d4        ; L4 on both groups: the day side
        lea     sbMaskColourTable(a3),a1
        moveq   #8-1,d5
.day:   move.w  (a1)+,d6
        add.w   d4,d6
        move.w  d6,14(a1)
        dbf     d5,.day
        bra.s   BodyOutline
.graded:
        move.w  mrfShadeColours+8(a6),d4
        moveq   #sbMaskColourTable+24,d5
        bsr.s   GroupPlusShade
        moveq   #sbMaskColourTable+8,d5
        bsr.s   GroupPlusShade
        moveq   #7,d0
        sub.w   GVB+detailShiftDouble,d0
        move.w  sbScaledRadius(a3),d1
        lsr.w   d0,d1                   ; the size measure
        moveq   #sbMaskColourTable+16,d5
        cmp.w   #48,d1
        bls.s   .plain
        move.w  mrfShadeColours+12(a6),d4       ; L6
        btst    #BodyExtraBandBit,d7
        beq.s   .plain
        cmp.w   #96,d1
        blo.s   .plain
        move.w  mrfShadeColours+10(a6),d4       ; L5 for the band between
        moveq   #sbMaskColourTable+8,d5
        bsr.s   GroupPlusShade
        move.w  mrfShadeColours+14(a6),d4       ; L7
        moveq   #sbMaskColourTable+16,d5
.plain: bsr.s   GroupPlusShade
        bra.s   BodyOutline

; d4.w = a shade word, d5.w = a record offset: the four words there = group 0 + d4 (plain
; word additions). Changes d0-d3, a1.
GroupPlusShade:
        movem.w sbMaskColourTable(a3),d0-d3
        add.w   d4,d0
        add.w   d4,d1
        add.w   d4,d2
        add.w   d4,d3
        lea     0(a3,d5.w),a1
        movem.w d0-d3,(a1)
        rts

; The outline. A sphere wholly in front of the eye plane projects to an ellipse whose major
; axis runs along the radial direction from u- = (rho z - r t) / E to u+ = (rho z + r t) / E
; (pixels, 256 a unit of the image plane), half as wide as (4/3) r / sqrt(E) would make its
; Bezier handles. Far off the centre or partly behind the eye it is the large-body arc.
; a5 = the halo list, a0 = the centre's record.
BodyOutline:
        movem.w sbAxisDistance(a3),d0-d1
        movem.w sbCentreZ(a3),d2-d3
        bsr     MultiplyWordFloat
        move.w  d0,d4
        move.w  d1,d5                   ; A = rho z
        movem.w sbBodyRadius(a3),d0-d1
        movem.w sbTangentLength(a3),d2-d3
        bsr     MultiplyWordFloat
        move.w  d0,d6
        move.w  d1,d7                   ; B = r t
        move.w  d4,d0
        move.w  d5,d1
        move.w  d6,d2
        move.w  d7,d3
        bsr     SubtractWordFloat
        bsr     OverDepthTerm           ; u-
        move.w  d0,sbEllipseNearPoint(a3)
        cmp.w   #178,d0
        bge     BodyOffScreenTail       ; the whole outline at least 178 pixels out
        move.w  d4,d0
        move.w  d5,d1
        move.w  d6,d2
        move.w  d7,d3
        bsr     AddWordFloat
        bsr     OverDepthTerm           ; u+
        move.w  d0,d1
        move.w  sbEllipseNearPoint(a3),d0
        tst.w   sbDepthSqMinusRadiusSq(a3)
        ble     EmitCurvedShapeNodes    ; no ellipse: the sphere reaches the eye plane
        move.w  d1,sbEllipseFarPoint(a3)
        ext.l   d1
        move.w  d0,d2
        ext.l   d2
        add.l   d2,d1                   ; u- + u+, twice the ellipse centre's distance
        cmp.l   #1536,d1
        bge     EmitCurvedShapeNodes
        cmp.l   #409,d1
        bge     EmitCurvedShapeNodesKept
        ; h = (4/3) r / sqrt(E) in pixels.
        movem.w sbDepthSqMinusRadiusSq(a3),d0-d1
        jsr     FloatSquareRootWord
        move.w  d0,d2
        move.w  d1,d3
        movem.w sbBodyRadius(a3),d0-d1
        bsr     DivideWordFloat
        muls    #$5555,d0
        add.l   d0,d0
        swap    d0
        addq.w  #1,d1
        moveq   #-7,d2
        bsr     WordFloatToFixed
        ; Turned into the radial direction (c, s): P- and P+ on the axis, C1 and C2 beside
        ; them by the handle (-s, c) h.
        movem.w sbRadialCos(a3),d4-d5
        move.w  d0,d6
        move.w  d0,d7
        Q15     d7,d5                   ; hs
        Q15     d6,d4                   ; hc
        move.w  sbEllipseNearPoint(a3),d0
        move.w  d0,d1
        Q15     d0,d4
        Q15     d1,d5
        move.w  d0,d2
        sub.w   d7,d2
        move.w  d1,d3
        add.w   d6,d3
        movem.w d0-d3,sbEllipseNearPoint(a3)    ; P-, C1
        move.w  sbEllipseFarPoint(a3),d2
        move.w  d2,d3
        Q15     d2,d4
        Q15     d3,d5
        move.w  d2,sbEllipseFarPoint(a3)
        move.w  d3,sbEllipseFarPoint+2(a3)
        sub.w   d7,d2
        add.w   d6,d3
        move.w  d2,sbEllipseFarControl(a3)
        move.w  d3,sbEllipseFarControl+2(a3)
        movea.l drawNodeAllocPtr,a1
        BodyRoom a1,BodyNodeReserve,a2,BodyNodeNoRoomExit
        movem.w sbEllipseNearPoint(a3),d0-d7
        bsr     OpenDepthSortedNode
        ; The second half back from P+ to P-: the handles mirrored through the axis.
        movem.w sbEllipseNearPoint(a3),d0-d7
        exg     d0,d6
        exg     d1,d7
        exg     d2,d4
        exg     d3,d5
        neg.w   d2
        add.w   d0,d2
        add.w   d0,d2
        neg.w   d3
        add.w   d1,d3
        add.w   d1,d3
        neg.w   d4
        add.w   d6,d4
        add.w   d6,d4
        neg.w   d5
        add.w   d7,d5
        add.w   d7,d5
        bsr     EmitOutlineBezier
        ; The halo list is the large body's: passed over.
        tst.w   (a5)+
        beq.s   BodySurfaceRegions
        addq.l  #2,a5
.band:  addq.l  #2,a5
        tst.w   (a5)+
        bne.s   .band

; The surface regions, from the list after the halo list: a mask byte (0 ends the list;
; negative: a cap, EmitEllipseOutline), then for an outline region a roughness byte,
; reference points (x, y, z, 0, size) and boundary points (x, y, z; every one after the
; first with x not 0), ended by a 0 byte. a1 = the node's write pointer. The regions' random
; state (a0) is the drawn object's seed, carried on from region to region.
BodySurfaceRegions:
        move.l  a4,-(a7)                ; a4 is scratch until the node is complete
        st      sbSingleColourMode(a3)
        clr.w   sbBottomMask(a3)
        move.b  (a5)+,d7
        beq     BodyRegionsEnd
        clr.w   sbLightCircleMode(a3)
        move.w  sbScaledRadius(a3),d0
        mulu    #33472,d0
        add.l   d0,d0
        swap    d0
        move.w  d0,sbFeatureRadius(a3)
        movea.l mrfObjectRecordPtr(a6),a0
        movea.l bodySurfaceSeed(a0),a0
BodyRegion:
        ext.w   d7
        bmi     EmitEllipseOutline
        clr.w   sbCoverFlag(a3)
        movea.w d7,a2
        clr.w   sbOutlineOpen(a3)
        move.w  sbScaledRadius(a3),sbCircleRadius(a3)
        clr.l   sbCircleCentreOffset(a3)
        clr.w   sbCircleCentreOffset+4(a3)
        move.b  (a5)+,d0
        ext.w   d0
        beq.s   .smooth
        add.w   sbScaleShift(a3),d0
        addq.w  #1,d0
        add.w   d0,d0
.smooth:
        move.w  d0,sbFeatureRoughness(a3)
.point: bsr     BodyDirection
.dispatch:
        tst.w   sbOutlineOpen(a3)
        beq.s   .first
        bsr     ProjectPolylinePoint
        bra.s   .next
.first: tst.b   (a5)
        beq.s   .reference
        bsr     BeginPolyline
        move.w  #-1,sbOutlineOpen(a3)
.next:  tst.b   (a5)
        beq.s   .close
        bsr     BodyDirection
        bra.s   .dispatch
.close: addq.l  #1,a5
        bsr     ClosePolyline
        bra.s   BodyRegionNext
        ; A reference point: when the boundary leaves nothing in the view, the region
        ; covers the view if this point lies near the point of the view axis 128 in front.
.reference:
        bsr     ProjectVertexToScreen
        addq.l  #1,a5
        moveq   #0,d3
        move.b  (a5)+,d3                ; the size
        cmp.w   #$1000,sbScaledRadius(a3)
        blt.s   .point
        lsl.w   #8,d3
        muls    sbFeatureRadius(a3),d3
        add.l   d3,d3
        swap    d3                      ; T = featureRadius x size / 128
        add.w   sbScaledCentre(a3),d0
        AbsWord d0
        add.w   sbScaledCentre+2(a3),d1
        AbsWord d1
        add.w   sbScaledCentre+4(a3),d2
        sub.w   #128,d2
        AbsWord d2
        add.w   d1,d0
        add.w   d2,d0
        cmp.w   d3,d0
        bhi     .point
        move.w  #-1,sbCoverFlag(a3)
        bra     .point
; The next mask byte, also where a cap's record returns.
BodyRegionNext:
        move.b  (a5)+,d7
        bne     BodyRegion
BodyRegionsEnd:
        move.l  a5,d0
        addq.l  #1,d0
        and.w   #$fffe,d0
        movea.l d0,a5

; The light: the terminator, the great circle across the light, between the night side
; (mask 0) and the day side (32); graded bodies also the twilight circles at r/4 (mask 48),
; or at r/4 (32) and r/8 (48) with the extra band. Then the start mask of the bottom row, the
; draw command with 8 or 16 colour slots, and the node closed.
BodyLightBands:
        clr.w   sbFeatureRoughness(a3)
        move.w  #-1,sbLightCircleMode(a3)
        move.w  sbBodyFlags(a3),d7
        bpl.s   .slots
        movem.w mrfLightVectorView(a6),d0-d2
        move.w  sbScaledRadius(a3),d3
        moveq   #0,d4
        movea.w #32,a2
        bsr     EmitSphereCircleFacing
        move.w  sbBodyFlags(a3),d7
        btst    #BodyGradedBit,d7
        beq.s   .slots
        btst    #BodyExtraBandBit,d7
        beq.s   .quarter
        bsr.s   .atQuarter
        movea.w #32,a2
        bsr     EmitSphereCircleFacing
        movem.w mrfLightVectorView(a6),d0-d2
        move.w  sbScaledRadius(a3),d4
        lsr.w   #3,d4
        move.w  sbScaledRadius(a3),d3
        muls    #32510,d3               ; sqrt(63/64) r
        add.l   d3,d3
        swap    d3
        bra.s   .last
.quarter:
        bsr.s   .atQuarter
.last:  movea.w #48,a2
        bsr     EmitSphereCircleFacing
.slots: move.w  sbBottomMask(a3),d0
        beq.s   .draw
        move.w  #SpanToggleCommand,(a1)+
        move.w  #ViewLines-1,(a1)+
        move.w  d0,(a1)+
.draw:  move.w  #SpanDrawShortCommand,(a1)+
        moveq   #0,d1
        moveq   #16,d2
        bsr     EmitColourSlots
        tst.w   sbBodyFlags(a3)
        bpl.s   .close
        move.w  #SpanDrawCommand,-18(a1)
        moveq   #16,d1
        moveq   #32,d2
        bsr     EmitColourSlots
.close: move.l  a1,d0
        sub.l   mrfOutlineNodeHandler(a6),d0
        add.l   d0,drawNodeAllocPtr
        movea.l (a7),a4
        lea     SphereBodyContextSize(a3),a7
        rts
; The circle at r/4 from the centre sunward: d0-d2 the light, d3 its radius sqrt(15/16) r,
; d4 its offset.
.atQuarter:
        movem.w mrfLightVectorView(a6),d0-d2
        move.w  sbScaledRadius(a3),d4
        lsr.w   #2,d4
        move.w  sbScaledRadius(a3),d3
        muls    #31727,d3
        add.l   d3,d3
        swap    d3
        rts

; The exit with the sky colour for a body wholly off the view: a5 at the halo list, whose
; first word is the sky colour (0: none).
BodyOffScreenTail:
        move.w  (a5),sbSkyColour(a3)
        beq.s   BodyPrimitiveExit
        bsr     ShadeFaceColour
; The body's node does not fit below the guard line: the body is dropped, as the
; interpreter's guard drops what does not fit, with drawBufferFullFlag set.
BodyNodeNoRoomExit:
        st      drawBufferFullFlag
; The exit when no node is drawn: the byte code resumes 2N bytes after the first operand
; long, and the record goes (from any depth of the opcode's stack).
BodyPrimitiveExit:
        movea.l sbResumePointer(a3),a5
        adda.w  sbOperandSkipBytes(a3),a5
        lea     SphereBodyContextSize(a3),a7
        rts

; d0.l = the radius in the common scale (unsigned): while it lies above $4000, it and
; scaledCentre are halved and scaleShift rises, so that every word of the common scale stays
; within $4000 however near the eye is to the centre; then scaledRadius = d0.
FitScaledRadius:
.fit:   cmp.l   #$4000,d0
        bls.s   .done
        lsr.l   #1,d0
        asr.w   sbScaledCentre(a3)
        asr.w   sbScaledCentre+2(a3)
        asr.w   sbScaledCentre+4(a3)
        addq.w  #1,sbScaleShift(a3)
        bra.s   .fit
.done:  move.w  d0,sbScaledRadius(a3)
        rts

; z^2 and r^2 from the record, P2 pushed by the caller: depthSqMinusRadiusSq = z^2 - r^2
; (the high word of its mantissa), and out d0.l, d1.w = H2 = P2 + z^2 - r^2. Changes d2, d3.
BodyTangentSquare:
        move.l  sbDepthSquaredWide(a3),d0
        move.w  sbDepthSquaredWide+6(a3),d1
        move.l  sbRadiusSquaredWide(a3),d2
        move.w  sbRadiusSquaredWide+6(a3),d3
        bsr     SubtractLongFloat
        swap    d0
        move.w  d0,sbDepthSqMinusRadiusSq(a3)
        move.w  d1,sbDepthSqMinusRadiusSq+2(a3)
        swap    d0
        movem.l 4(a7),d2-d3
        bra     AddLongFloat

; d0.w, d1.w = a centre coordinate: over rho, as a Q15 word. Changes d1-d3.
BodyOverRho:
        movem.w sbAxisDistance(a3),d2-d3
        bsr     DivideWordFloat
        moveq   #0,d2
        bra     WordFloatToFixed

; d0.w, d1.w over E, in pixels (the quotient's value x 256). Changes d1-d3.
OverDepthTerm:
        movem.w sbDepthSqMinusRadiusSq(a3),d2-d3
        bsr     DivideWordFloat
        moveq   #-7,d2
        bra     WordFloatToFixed

; a5 at three signed bytes x, y, z: out d0.w, d1.w, d2.w = the direction (256x, 256y, 256z)
; in view axes, a5 past them. BodyTurnDirection turns the words d3-d5 the same way: the
; model's matrix rows, the high word of twice each sum. Change d3-d5.
BodyDirection:
        move.b  (a5)+,d3
        lsl.w   #8,d3
        move.b  (a5)+,d4
        lsl.w   #8,d4
        move.b  (a5)+,d5
        lsl.w   #8,d5
BodyTurnDirection:
        movem.l d6/a0,-(a7)
        lea     mrfModelToViewMatrix(a6),a0
        jsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        movem.l (a7)+,d6/a0
        rts

        include "model/bodynode.s"
        include "model/bodycurves.s"
