; The ray against one candidate (TraceRayFromObject's TestObjectInRayBox): an object without
; a hit script, or every object when the options ask, is a sphere of radiusA; one with a hit
; script passes a box round the ray's reach and a line test first, then its script runs in a
; ray context on the stack (intervals.s), each volume clipping the ray against its faces and
; applying the interval to the list; the first stop node is the hit. A hit is recorded only
; when it is nearer than rayBestDistance, so the trace ends with the nearest.

CentreTag               equ     29      ; a centre-distance hit's tags
SphereTag               equ     28
SphereOutsideTag        equ     31

; The box test of one axis: \1 the low long, \2 the high long (becomes the magnitude's low
; long; a negative component counts as its complement). Out to .out unless the high part is
; 0 and the magnitude below the reach in d6.
RayBoxAxis macro
        tst.l   \2
        bpl.s   .p\@
        not.l   \2
        bne     .out
        move.l  \1,\2
        not.l   \2
        bra.s   .c\@
.p\@:   bne     .out
        move.l  \1,\2
.c\@:   cmp.l   \2,d6
        bls     .out
        endm

; Out to .out unless |\1 x (\2 of a3) - \3 x (\4 of a3)| is below a2 (unsigned). Changes d3, d4.
RayLineAxis macro
        move.w  \1,d3
        muls    \2(a3),d3
        move.w  \3,d4
        muls    \4(a3),d4
        sub.l   d4,d3
        bpl.s   .p\@
        neg.l   d3
.p\@:   cmp.l   a2,d3
        bhs     .out
        endm

; a1 = a candidate, d3:d0, d4:d1, d5:d2 = the ray's origin less the candidate's position, a3
; = the direction words, in the candidate's axes of position; rayTestInFrame, rayFrameObject,
; rayBestDistance and rayOptions set. Records the hit when it is nearer than rayBestDistance.
; The reach (radiusA + rayBestDistance) is saturated at 2^32 - 1, so that a long ray cannot
; wrap it; an offset of 2^31 or more on an axis goes to the sphere test, which is not bound
; to 31 bits. Keeps a0, a3-a6 and the stack; changes d0-d7, a2.
TestObjectInRayBox:
        btst    #HasHitScriptBit,objectFlags(a1)
        beq     TestRayAgainstSphere
        btst    #RayAllSpheresBit,rayOptions(a6)
        bne     TestRayAgainstSphere
        movem.l d0-d5,SphereTestSaved(a6)
        move.l  radiusA(a1),d6
        tst.l   rayBestDistance+4(a6)
        bne.s   .full
        add.l   rayBestDistance(a6),d6
        bcc.s   .box
.full:  moveq   #-1,d6
.box:   RayBoxAxis d2,d5
        RayBoxAxis d1,d4
        RayBoxAxis d0,d3
        move.l  d3,d7
        or.l    d4,d7
        or.l    d5,d7
        bmi     .far
        moveq   #0,d6                   ; n: the magnitudes >> n at most $3fff
.scale: cmp.l   #$3fff,d7
        bls.s   .scaled
        lsr.l   #1,d7
        addq.w  #1,d6
        bra.s   .scale
.scaled:
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        movem.w d0-d2,RayScaledOffset(a6)
        move.w  d6,RayScaledOffset+6(a6)
        ; The line: its distance from the centre against radiusA, both x 2^(15 - n).
        move.l  radiusA(a1),d7
        beq   .out
        moveq   #15,d3
        sub.w   d6,d3
        bmi.s   .wide
        asl.l   d3,d7
        bvs.s   .wide
        movea.l d7,a2
        RayLineAxis d1,4,d2,2
        RayLineAxis d0,2,d1,0
        RayLineAxis d2,0,d0,4
.wide:  btst    #RayCentreDistanceBit,rayOptions(a6)
        beq     TestRayAgainstModel
        jsr     VectorLength3           ; (beyond a branch)
        move.w  RayScaledOffset+6(a6),d7
        ext.l   d0
        move.w  d0,d6
        asl.l   d7,d0
        bvs.s   .out
        moveq   #CentreTag,d1
        moveq   #CentreTag,d2
        movem.w (a3),d3-d5
        bra.s   RecordRayHit
.far:   movem.l SphereTestSaved(a6),d0-d5
        bra     TestRayAgainstSphere
.out:   rts

; a1 = the candidate, d0 = the hit distance (unsigned), d1.b, d2.b = the tags of the hit and
; of the segment before it, d3.w-d5.w = the surface vector, d6.w = the distance's mantissa,
; d7.w its exponent. Recorded when nearer than all 64 bits of rayBestDistance.
RecordRayHit:
        tst.l   rayBestDistance+4(a6)
        bne.s   .nearer
        cmp.l   rayBestDistance(a6),d0
        bhs.s   .out
.nearer:
        move.b  rayTestInFrame(a6),rayHitInFrame(a6)
        move.l  d0,rayBestDistance(a6)
        clr.l   rayBestDistance+4(a6)
        move.w  d6,rayHitMantissa(a6)
        move.w  d7,rayHitExponent(a6)
        move.b  d1,rayHitTag(a6)
        move.b  d2,rayHitPrevTag(a6)
        movem.w d3-d5,rayHitSurfaceVector(a6)
        move.l  a1,rayHitObject(a6)
        clr.b   rayHitShape(a6)
        bset    #RayHitBit,rayHitFlags(a6)
.out:   rts

; TestObjectInRayBox's model test: the ray in the model's axes and units in a context on the
; stack, the hit script run, the first stop node the hit (none at the end node or past 31
; bits).
TestRayAgainstModel:
        movea.l modelTableBase(a6),a2
        move.w  modelNumber(a1),d0
        ModelOfTable d0,a2
        movem.l a4-a5,-(a7)
        lea     -RayHitContextSize(a7),a7
        movea.l a7,a4
        movem.l a0-a1,-(a7)
        bsr     SetUpRayContext
        ; The units: a context unit is 2^max(n, exponent - 7), so that a point's byte scaled
        ; to it stays within 16384.
        movem.w RayScaledOffset(a6),d0-d3
        move.w  rhcScaleExponent(a4),d4
        subq.w  #7,d4
        sub.w   d3,d4
        ble.s   .units
        asr.w   d4,d0
        asr.w   d4,d1
        asr.w   d4,d2
        add.w   d4,d3
.units: move.w  d3,rhcScaleShift(a4)
        ; The axes: already the candidate's for the frame form of the frame object itself;
        ; else its matrix transposed, or its composed matrix for the outer form of an object
        ; in its parent's frame.
        tst.b   rayTestInFrame(a6)
        beq.s   .turn
        cmpa.l  rayFrameObject(a6),a1
        bne.s   .turn
        movem.w d0-d2,rhcOrigin(a4)
        move.l  (a3),rhcDirection(a4)
        move.w  4(a3),rhcDirection+4(a4)
        bra.s   .run
.turn:  movea.l a1,a2
        tst.b   rayTestInFrame(a6)
        bne.s   .matrix
        tst.b   inParentFrame(a1)
        beq.s   .matrix
        movem.l d0-d2,-(a7)
        movea.l a1,a0
        bsr     ComputeObjectViewMatrix
        movem.l (a7)+,d0-d2
        movea.l 4(a7),a1
        lea     viewMatrixCache(a1),a2
.matrix:
        move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
        movea.l a2,a0
        bsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        movem.w d0-d2,rhcOrigin(a4)
        movem.w (a3),d3-d5
        movea.l a2,a0
        bsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        movem.w d0-d2,rhcDirection(a4)
.run:   move.l  a1,RayTestObject(a6)
        bsr     RunModelHitScript
        movem.l (a7)+,a0-a1
        ; The first node that stops the ray, and the tag of the one before it.
        moveq   #HeadNode,d2
        moveq   #InsideTag,d6
.scan:  btst    #NodeStopBit,nState(a4,d2.w)
        bne.s   .found
        move.b  nTag(a4,d2.w),d6
        move.w  nNext(a4,d2.w),d2
        bra.s   .scan
.found: movem.w nVector(a4,d2.w),d3-d5
        move.b  nTag(a4,d2.w),d1
        move.w  nKey(a4,d2.w),d0
        move.b  d6,d2
        move.w  rhcScaleShift(a4),d7
        lea     RayHitContextSize(a4),a7
        movem.l (a7)+,a4-a5
        move.w  d0,d6
        ext.l   d0
        bmi.s   .none                   ; the end node: no hit
        asl.l   d7,d0
        bvs.s   .none
        bra     RecordRayHit
.none:  rts

; a2 = a ModelHeader, a4 = a context. Its tables, scale exponent and initial list, nesting
; depth 0; a5 := the model's hit script.
SetUpRayContext:
        movea.l a2,a5
        adda.w  mhNormalTableOffset(a2),a5
        move.l  a5,rhcFaceTable(a4)
        movea.l a2,a5
        adda.w  mhVertexTableOffset(a2),a5
        move.l  a5,rhcPointTable(a4)
        move.w  mhScaleExponent(a2),rhcScaleExponent(a4)
        clr.w   rhcPlacement(a4)
        InitialIntervalList
        movea.l a2,a5
        adda.w  mhHitTestOffset(a2),a5
        rts

; ---- The hit script.

; a4 = a context with its ray and list set up, a5 = a hit script, RayTestObject = the
; candidate (its modelParamWords are the conditions' words). Each step clips the ray against
; its faces and applies the interval: a solid restricts (a miss ends the script), a hole
; covers, a region stops; a sub-model runs in a context of its own, nested at most
; HitNestingLimit deep, and its list is merged into this one. Out: a5 past the script's end.
; Keeps a3, a4, a6; changes d0-d7, a0-a2.
RunModelHitScript:
.step:  moveq   #0,d0
        move.b  (a5)+,d0
        beq     .end
        move.b  (a5)+,rhcStepWord(a4)
        move.b  d0,rhcStepByte(a4)
        btst    #5,d0
        beq.s   .run
        moveq   #0,d1
        move.b  (a5)+,d1                ; the word's index
        move.b  (a5)+,d2                ; its bit, and in bit 7 whether it must be set
        movea.l RayTestObject(a6),a0
        add.w   d1,d1
        move.w  modelParamWords(a0,d1.w),d1
        btst    d2,d1
        sne     d1
        eor.b   d2,d1
        bpl.s   .run
        move.b  d0,d1                   ; not to run: passed over
        and.b   #$c0,d1
        cmp.b   #$80,d1
        bne.s   .pass
        addq.l  #4,a5
        bra.s   .step
.pass:  tst.b   (a5)+
        bne.s   .pass
        bra.s   .step
.run:   move.b  d0,d1
        and.b   #$c0,d1
        beq.s   .solid
        cmp.b   #$40,d1
        beq.s   .hole
        cmp.b   #$80,d1
        beq     .sub
        ; A region: the ray stops at its surface.
        bsr     ClipRayToFaceList
        move.w  a0,d1
        bmi.s   .step
        move.w  a1,d0
        bpl.s   .region
        moveq   #0,d0
.region:
        cmp.w   d0,d1
        beq.s   .step
        movem.w BoundingFaceNormal(a6),d3-d5
        movea.w rhcStepWord(a4),a0
        bsr     InsertStopNode
        bra.s   .step
.solid: bsr     ClipRayToFaceList
        move.w  a0,d1
        bmi.s   .end                    ; the ray misses the solid: the script ends
        move.w  a1,d0
        bpl.s   .inside
        moveq   #1,d0
.inside:
        cmp.w   d0,d1                   ; an exit at the origin, before the entry of 1: nothing
        ble     .step                   ; to restrict to, passed over as an empty one is
        movem.w BoundingFaceNormal(a6),d3-d5
        movea.w rhcStepWord(a4),a0
        bsr     RestrictToInterval
        bra     .step
.hole:  bsr     ClipRayToFaceListReversed
        move.w  a0,d1
        bmi     .step
        move.w  a1,d0
        ext.l   d0
        subq.l  #2,d0
        bpl.s   .near
        moveq   #0,d0
.near:  cmp.w   d0,d1
        beq     .step
        movem.w BoundingFaceNormal(a6),d3-d5
        movea.w rhcStepWord(a4),a0
        bsr     InsertIntervalNode
        bra     .step
.end:   rts
        ; A sub-model: model number (a word), placement code c, point v.
.sub:   cmp.b   #HitNestingLimit,rhcPlacement(a4)
        bhs   .deep
        move.l  a3,-(a7)
        lea     -RayHitContextSize(a7),a7
        movea.l a4,a3
        movea.l a7,a4
        move.l  a3,-(a7)
        moveq   #0,d0
        move.b  (a5)+,d0
        lsl.w   #8,d0
        move.b  (a5)+,d0
        moveq   #0,d7
        move.b  (a5)+,d7
        moveq   #0,d6
        move.b  (a5)+,d6
        move.l  a5,-(a7)
        movea.l modelTableBase(a6),a2
        add.w   d0,d0
        ModelOfTable d0,a2
        bsr     SetUpRayContext
        move.w  rhcScaleShift(a3),rhcScaleShift(a4)
        move.b  rhcPlacement(a3),d1
        addq.b  #1,d1
        move.b  d1,rhcPlacement(a4)
        move.b  d7,rhcPlacement+1(a4)
        ; The point it is placed at, in the parent's context units; the origin less it and
        ; the direction in the sub-model's axes.
        ScaledModelVertex d6,a3,d0,d1,d2,d3,rhcPointTable,rhcScaleExponent,rhcScaleShift
        neg.w   d0
        add.w   rhcOrigin(a3),d0
        neg.w   d1
        add.w   rhcOrigin+2(a3),d1
        neg.w   d2
        add.w   rhcOrigin+4(a3),d2
        movem.w rhcDirection(a3),d3-d5
        move.w  d7,d6
        lea     rhcOrigin(a4),a3
        bsr     PlaceInSubModelAxes
        move.w  d3,d0
        move.w  d4,d1
        move.w  d5,d2
        move.w  d7,d6
        lea     rhcDirection(a4),a3
        bsr     PlaceInSubModelAxes
.child: bsr     RunModelHitScript
        movea.l (a7)+,a5
        movea.l a4,a3
        movea.l (a7)+,a4
        bsr     MergeSubModelList
        lea     RayHitContextSize(a7),a7
        movea.l (a7)+,a3
        bra     .step
.deep:  addq.l  #4,a5                   ; nested too deep: passed over
        bra     .step

; a3 = a sub-model's finished context, a4 = its parent's. The sub-model's list into the
; parent's, from its head: a covered segment as a hole (with the normal where it ends), the
; first stop segment as a region (with its own normal), each normal turned back into the
; parent's axes; nothing after the stop. Changes d0-d7, a0-a2.
MergeSubModelList:
        movea.w rhcPlacement(a3),a2     ; the placement code in its low byte
        suba.l  a1,a1
.node:  move.w  a1,d2
        move.b  nState(a3,d2.w),d6
        move.w  nNext(a3,d2.w),d7
        cmp.b   #NodeCovered,d6
        beq.s   .cover
        cmp.b   #NodeOpenStop,d6
        beq.s   .stop
        cmp.b   #NodeStop,d6
        beq.s   .stop
        cmp.b   #NodeEnd,d6
        beq.s   .done
        movea.w d7,a1
        bra.s   .node
.cover: move.w  nKey(a3,d2.w),d0
        move.w  nKey(a3,d7.w),d1
        movea.w nFlags(a3,d2.w),a0
        movea.w d7,a1
        cmp.w   d0,d1
        beq.s   .node
        movem.w nVector(a3,d7.w),d3-d5
        bsr     PermuteVectorAxes
        bsr     InsertIntervalNode
        bra.s   .node
.stop:  move.w  nKey(a3,d2.w),d0
        move.w  nKey(a3,d7.w),d1
        cmp.w   d0,d1
        beq.s   .done
        movea.w nFlags(a3,d2.w),a0
        movem.w nVector(a3,d2.w),d3-d5
        bsr     PermuteVectorAxes
        bra     InsertStopNode
.done:  rts

; ---- Faces.

; d0 = a face number (1 to 255), a4 = a context. Out: d0.w = t, where the ray crosses the
; face's plane (in context units along the unit direction; +-32767/-32768 when it does not
; fit or the ray runs parallel), d4.w = the scaled denominator (negative: the ray enters
; through the plane), d1.w-d3.w = the face normal (bytes x 256; an odd number is the x-mirror
; of the even one, point and normal). Changes d5, d6, a2 and d0's upper word.
ComputeRayFaceCrossing:
        movea.l rhcFaceTable(a4),a2
        add.w   d0,d0
        bclr    #1,d0
        sne     d6                      ; $ff for an odd face
        move.w  -4(a2,d0.w),d1          ; w1: the point and its mirror flag, nx
        move.w  -2(a2,d0.w),d2          ; w2: ny, nz
        move.w  d1,d5
        lsl.w   #8,d1
        move.w  d2,d3
        lsl.w   #8,d3
        clr.b   d2
        tst.b   d6
        beq.s   .even
        neg.w   d1
.even:  lsr.w   #8,d5                   ; the point, bit 0 its mirror
        and.w   #1,d6
        eor.w   d6,d5                   ; mirrored once more for an odd face
        ScaledModelVertex d5,a4,d0,d4,d5,d6,rhcPointTable,rhcScaleExponent,rhcScaleShift
        sub.w   rhcOrigin(a4),d0
        muls    d1,d0
        sub.w   rhcOrigin+2(a4),d4
        muls    d2,d4
        add.l   d4,d0
        sub.w   rhcOrigin+4(a4),d5
        muls    d3,d5
        add.l   d5,d0                   ; num = n . (p - origin)
        move.w  rhcDirection(a4),d4
        muls    d1,d4
        move.w  rhcDirection+2(a4),d5
        muls    d2,d5
        add.l   d5,d4
        move.w  rhcDirection+4(a4),d5
        muls    d3,d5
        add.l   d5,d4
        add.l   d4,d4
        swap    d4                      ; den = n . direction
        tst.w   d4
        beq.s   .saturate
        divs    d4,d0
        bvs.s   .saturate
        rts
.saturate:
        move.l  d0,d5
        swap    d5
        eor.w   d4,d5
        bmi.s   .low
        move.w  #$7fff,d0
        rts
.low:   move.w  #$8000,d0
        rts


; The clip of a face list: faces whose denominator \1 (bpl: not negative) are left through,
; the others entered; \2 = 1: the entering face that sets a1 leaves its normal, 0: the
; leaving face that sets a0.
ClipFaces macro
        movea.w #$7fff,a0
        movea.w #$8000,a1
.next\@: moveq   #0,d0
        move.b  (a5)+,d0
        beq.s   .done\@
        bsr     ComputeRayFaceCrossing
        tst.w   d4
        \1.s   .leave\@
        cmp.w   a0,d0
        bgt.s   .miss\@
        cmp.w   a1,d0
        blt.s   .next\@
        movea.w d0,a1
        if \2
        movem.w d1-d3,BoundingFaceNormal(a6)
        endif
        bra.s   .next\@
.leave\@: cmp.w   a1,d0
        blt.s   .miss\@
        cmp.w   a0,d0
        bgt.s   .next\@
        movea.w d0,a0
        if 1-\2
        movem.w d1-d3,BoundingFaceNormal(a6)
        endif
        tst.w   d0
        bpl.s   .next\@
.miss\@: movea.w #$8000,a0
.skip\@: tst.b   (a5)+
        bne.s   .skip\@
.done\@: rts
        endm

; a5 = a face list (ended by 0), a4 = a context. Out: a1.w = the entering parameter (the
; largest crossing of the faces the ray enters through), a0.w = the leaving one (the
; smallest of the others), or a0.w = -32768 for a miss (an entry beyond the exit, or the
; whole interval behind the origin); BoundingFaceNormal = the normal of the face that set
; a1; a5 past the list's 0. Changes d0-d6, a2.
ClipRayToFaceList:
        ClipFaces bpl,1

; As ClipRayToFaceList with the roles exchanged (a hole's faces face inwards): the ray
; enters through the faces it would leave a solid by; BoundingFaceNormal = the normal of the
; face that set a0.
ClipRayToFaceListReversed:
        ClipFaces bmi,0

; ---- The sphere.

; The box test of one axis, from SphereTestSaved + \3: \1, \2 := the low and high long of
; the component's magnitude (complement for a negative one); out to .out unless it is
; below the reach d6:d7 (64 bits, unsigned).
SphereBoxAxis macro
        move.l  SphereTestSaved+\3(a6),\1
        move.l  SphereTestSaved+12+\3(a6),\2
        bpl.s   .p\@
        not.l   \1
        not.l   \2
.p\@:   cmp.l   \2,d6
        bhi.s   .in\@
        blo     .out
        cmp.l   \1,d7
        bls     .out
.in\@:
        endm

; d6 += the component \1 (a long, working scale) times the direction word \2(a3) / 65536,
; the magnitudes' product in 16-bit halves with the sign of the product. Changes d4, d5, d7,
; a2.
SphereProjection macro
        move.w  \2(a3),d5
        move.l  \1,d7
        swap    d7
        eor.w   d5,d7
        movea.w d7,a2                   ; bit 15: the signs differ
        move.l  \1,d4
        bpl.s   .p\@
        neg.l   d4
.p\@:   tst.w   d5
        bpl.s   .q\@
        neg.w   d5
.q\@:   move.w  d4,d7
        mulu    d5,d7
        clr.w   d7
        swap    d7
        swap    d4
        mulu    d5,d4
        add.l   d7,d4
        move.w  a2,d7
        bpl.s   .r\@
        neg.l   d4
.r\@:   add.l   d4,d6
        endm

; d0 := d0 x d1 >> 31 (unsigned longs, the result below 2^32): the 64-bit product from
; 16-bit halves. Changes d1, d2, d4, d5, d7.
MulShift31 macro
        move.l  d0,d2
        swap    d2
        move.l  d1,d4
        swap    d4
        move.w  d0,d7
        mulu    d1,d7                   ; lo x lo
        move.w  d0,d5
        mulu    d4,d5                   ; lo x hi
        mulu    d2,d1                   ; hi x lo
        mulu    d4,d2                   ; hi x hi
        move.l  d5,d4
        clr.w   d4
        swap    d4
        add.l   d4,d2
        swap    d5
        clr.w   d5
        add.l   d5,d7
        bcc.s   .a\@
        addq.l  #1,d2
.a\@:   move.l  d1,d4
        clr.w   d4
        swap    d4
        add.l   d4,d2
        swap    d1
        clr.w   d1
        add.l   d1,d7
        bcc.s   .b\@
        addq.l  #1,d2
.b\@:   add.l   d7,d7
        addx.l  d2,d2
        move.l  d2,d0
        endm

; TestObjectInRayBox's sphere of radiusA about the candidate (none below 1000): the same
; registers. The offset and radius are scaled together below 2^30 (a common exponent e), the
; ray's closest approach and half chord give the entry distance (Newton's root from above),
; and a hit nearer than rayBestDistance is recorded with the working values that the normal
; needs. The scale takes the whole magnitude of the offset, so offsets of 2^46 and more (a
; long obstacle ray's) scale as the smaller ones do. Keeps a0, a3-a6; changes d0-d7, a2.
TestRayAgainstSphere:
        movem.l d0-d5,SphereTestSaved(a6)
        tst.w   radiusA+4(a1)
        bne.s   .big
        cmp.l   #1000,radiusA(a1)
        blo     .out
.big:   move.l  rayBestDistance+4(a6),d6
        move.w  radiusA+4(a1),d0
        ext.l   d0
        move.l  radiusA(a1),d7
        add.l   rayBestDistance(a6),d7
        addx.l  d0,d6                   ; the reach, radius + best
        SphereBoxAxis d2,d5,8
        SphereBoxAxis d1,d4,4
        SphereBoxAxis d0,d3,0
        ; The scale.
        move.l  d3,d6
        or.l    d4,d6
        or.l    d5,d6
        moveq   #0,d7
        move.w  radiusA+4(a1),d7
        or.l    d7,d6
        bne.s   .high
        move.l  d0,d6
        or.l    d1,d6
        or.l    d2,d6
        or.l    radiusA(a1),d6
        beq.s   .two
        bmi.s   .two
        btst    #30,d6
        bne.s   .one
        moveq   #0,d7                   ; up until bit 29 is the highest
.up:    btst    #29,d6
        bne.s   .left
        add.l   d6,d6
        addq.w  #1,d7
        bra.s   .up
.left:  movem.l SphereTestSaved(a6),d0-d2
        lsl.l   d7,d0
        lsl.l   d7,d1
        lsl.l   d7,d2
        move.l  radiusA(a1),d3
        lsl.l   d7,d3
        neg.w   d7
        bra.s   .store
.two:   moveq   #2,d7
        bra.s   .down
.one:   moveq   #1,d7
        bra.s   .down
.high:  moveq   #2,d7                   ; 2 + the bit length of the high parts
.bits:  addq.w  #1,d7
        lsr.l   #1,d6
        bne.s   .bits
.down:  movem.l SphereTestSaved(a6),d0-d5
        move.w  d7,d6
        subq.w  #1,d6
.shr:   asr.l   #1,d3
        roxr.l  #1,d0
        asr.l   #1,d4
        roxr.l  #1,d1
        asr.l   #1,d5
        roxr.l  #1,d2
        dbf     d6,.shr
        moveq   #0,d3
        move.w  radiusA+4(a1),d3
        move.l  radiusA(a1),d4
        move.w  d7,d6
        subq.w  #1,d6
.rad:   lsr.l   #1,d3
        roxr.l  #1,d4
        dbf     d6,.rad
        move.l  d4,d3
.store: movem.l d0-d3,SphereTestScaled(a6)
        move.w  #$ffff,SphereTestScaled+16(a6)
        move.w  d7,SphereTestScaled+18(a6)
        ; In front? S = origin . direction / 2^16 must be negative; P = -S.
        moveq   #0,d6
        SphereProjection d0,0
        SphereProjection d1,2
        SphereProjection d2,4
        tst.l   d6
        bpl     .out
        neg.l   d6
        ; Along the direction's own length L: the game's unit vectors are 32,513 long, and
        ; read as if they were 2^15 the projection falls 0.8% short, which misses a sphere
        ; farther than eight radii dead centre. So P' = P 2^15 / L is the half projection,
        ; and the discriminant takes P^2 2^30 / L^2 (the factors kept to 31 bits, on the
        ; stack: F = 2^61 / L^2, P', P); a direction far from unit length is taken as it is.
        move.l  d6,-(a7)
        move.l  d6,-(a7)
        move.l  #$80000000,-(a7)
        movem.w (a3),d0-d2
        muls    d0,d0
        muls    d1,d1
        muls    d2,d2
        add.l   d1,d0
        add.l   d2,d0                   ; L^2
        cmp.l   #$20000000,d0
        bls.s   .given
        cmp.l   #$7fffffff,d0
        bhi.s   .given
        move.l  d0,d7
        move.l  #$20000000,d1
        jsr     DivideFraction32        ; 2^61 / L^2 (beyond a branch)
        move.l  d2,(a7)
        lsr.l   #2,d7
        move.l  d7,d0
        jsr     NewtonSquareRoot        ; d7 = (L / 2) 2^16
        move.l  #$20000000,d1
        jsr     DivideFraction32        ; 2^46 / L
        move.l  d2,d1
        move.l  8(a7),d0
        MulShift31
        move.l  d0,4(a7)
.given: move.l  8(a7),d6
        movem.l SphereTestScaled(a6),d0-d3
        ; Inside: radius^2 above the origin's.
        HighSquareOf d3,d7
        HighSquareOf d0,d7
        sub.l   d0,d3
        HighSquareOf d1,d7
        sub.l   d1,d3
        HighSquareOf d2,d7
        sub.l   d2,d3
        bgt     .zeroPop
        move.l  d6,d0
        HighSquareOf d0,d7
        move.l  (a7),d1
        MulShift31
        add.l   d0,d0
        asr.l   #1,d3
        add.l   d0,d3                   ; D, the half discriminant
        ble     .outPop
        move.l  d3,d0
        jsr     NewtonRootOfDouble      ; x = sqrt(2^31 D), beyond a branch
        move.l  d7,d5
        move.l  4(a7),d4
        lea     12(a7),a7
        sub.l   d5,d4                   ; E = P' - x
        bmi.s   .zero
        add.l   d4,d4                   ; 2E, the working distance
        moveq   #0,d2                   ; W = 2E x 2^e, 64 bits in d2:d3
        move.l  d4,d3
        move.w  SphereTestScaled+18(a6),d7
        move.w  d7,d6
        bmi.s   .wdown
        beq.s   .near
        subq.w  #1,d6
.wup:   add.l   d3,d3
        addx.l  d2,d2
        dbf     d6,.wup
        bra.s   .near
.wdown: neg.w   d6
        lsr.l   d6,d3
        bra.s   .near
.zeroPop:
        lea     12(a7),a7
.zero:  moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        ; Nearer than the best?
.near:  move.l  rayBestDistance+4(a6),d0
        cmp.l   d2,d0
        bhi.s   .record
        blo     .out
        cmp.l   rayBestDistance(a6),d3
        bhs     .out
.record:
        moveq   #InsideTag,d1
        moveq   #0,d5
        moveq   #0,d6
        move.l  d2,d0
        or.l    d3,d0
        beq.s   .short
        moveq   #SphereOutsideTag,d1
        move.l  d4,d5
        move.w  d7,d6
.mant:  cmp.l   #$3fff,d5
        bls.s   .mexp
        lsr.l   #1,d5
        addq.w  #1,d6
        bra.s   .mant
.mexp:  tst.w   d6
        bpl.s   .short
        neg.w   d6
        lsr.l   d6,d5
        moveq   #0,d6
.short: move.b  rayTestInFrame(a6),rayHitInFrame(a6)
        move.l  d3,rayBestDistance(a6)
        move.l  d2,rayBestDistance+4(a6)
        move.w  d5,rayHitMantissa(a6)
        move.w  d6,rayHitExponent(a6)
        move.b  #SphereTag,rayHitTag(a6)
        move.b  d1,rayHitPrevTag(a6)
        move.l  SphereTestScaled(a6),SphereHitRecord(a6)
        move.l  SphereTestScaled+4(a6),SphereHitRecord+4(a6)
        move.l  SphereTestScaled+8(a6),SphereHitRecord+8(a6)
        move.l  SphereTestScaled+12(a6),SphereHitRecord+12(a6)
        move.l  SphereTestScaled+16(a6),SphereHitRecord+16(a6)
        move.l  d4,raySphereDistance(a6)
        move.l  a1,rayHitObject(a6)
        st      rayHitShape(a6)
        bset    #RayHitBit,rayHitFlags(a6)
.out:   rts
.outPop:
        lea     12(a7),a7
        rts
