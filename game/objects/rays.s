; Rays through the object world. TraceRayFromObject casts a ray from a point near one object
; (the caster) along a direction up to a length, tests every object that can be hit and that
; is near enough in the hierarchy to be placed cheaply (siblings, the parent and its siblings,
; the grandparent, children of siblings, children and grandchildren), and reports the nearest
; hit with, on request, its normal and point. The ray is kept in two forms, relative to the
; caster's parent P: the outer form in the axes of positions that are not in a parent's turned
; frame, and the frame form in P's turned axes (outer = M frame, M = P's matrix); the frame
; form is made only for a caster in P's frame or for the first candidate that needs it. The
; tests of one candidate are in raytest.s.

; Option bits of rayOptions (its first byte).
RayCentreDistanceBit    equ     0       ; an object with a hit script: the distance of its centre
RayHitPointBit          equ     1
RayHitPointOuterBit     equ     2
RayHitNormalBit         equ     3
RayNormalToCasterBit    equ     4       ; with bit 3: rayHitNormal from an outer-form normal
RayNormalToOuterBit     equ     5       ; with bit 3: rayHitNormalOuter from a frame-form normal
RayAllSpheresBit        equ     6       ; every object tested as a sphere
RayHitBit               equ     7       ; of rayHitFlags
InsideTag               equ     30      ; rayHitPrevTag: the ray began inside what it hit

; \2 := the record of the slot whose number is the byte \1, in the table at a4. Changes \3.
RecordOfSlot macro
        moveq   #0,\3
        move.b  \1,\3
        add.w   \3,\3
        lea     ObjectOffsetTable,\2
        move.w  0(\2,\3.w),\3
        lea     0(a4,\3.w),\2
        endm

; d3:d0, d4:d1, d5:d2 negated.
Negate64 macro
        neg.l   d0
        negx.l  d3
        neg.l   d1
        negx.l  d4
        neg.l   d2
        negx.l  d5
        endm

; ---- The two forms.

; \3's direction and origin into \4's: the direction by \1 (MatrixTimesVector or its
; transpose), each doubled sum's upper word, the origin by \2 (RotateVector64ByRows or
; ByColumns); the new origin left in d0-d5 as well. Keeps a0, a1, a3-a6; changes d6, d7, a2.
RotateRayForm macro
        move.l  a0,-(a7)
        movea.l rayFrameObject(a6),a0
        movem.w \3Direction(a6),d3-d5
        bsr     \1
        swap    d0
        swap    d1
        swap    d2
        movem.w d0-d2,\4Direction(a6)
        movea.l rayFrameObject(a6),a2
        movem.l \3Origin(a6),d0-d5
        bsr     \2
        movem.l d0-d5,\4Origin(a6)
        movea.l (a7)+,a0
        rts
        endm

; The outer form from the frame form (M frame).
RotateRayDirection:
        RotateRayForm MatrixTimesVector,RotateVector64ByRows,rayFrame,rayOuter

; The frame form from the outer form (M-transpose outer).
RotateRayDirectionBack:
        RotateRayForm MatrixTransposeTimesVector,RotateVector64ByColumns,rayOuter,rayFrame

; a1 = an object in its parent's turned frame, a4 = its table. Out: d3:d0, d4:d1, d5:d2 =
; its offset from the parent in the axes of positions outside turned frames: the parent's
; matrix times relativePosition, as GetObjectWorldPosition turns it; a2 = the parent. Keeps
; a0, a1, a3-a6; changes d6, d7.
NormaliseRotateVector:
        RecordOfSlot parentSlot(a1),a2,d7
        movem.l relativePosition(a1),d0-d5
        bra     RotateVector64ByRows

; a1 = a candidate. Out: d3:d0, d4:d1, d5:d2 = minus its offset from its parent in the outer
; axes (NormaliseRotateVector when it is in its parent's frame), a2 = the parent. Changes d6,
; d7.
CandidateOffsetNegated:
        tst.b   inParentFrame(a1)
        beq.s   .plain
        bsr     NormaliseRotateVector
        Negate64
        rts
.plain: RecordOfSlot parentSlot(a1),a2,d7
        movem.l relativePosition(a1),d0-d5
        Negate64
        rts

; Out: d3:d0, d4:d1, d5:d2 = the frame form's origin, made now (once a ray) when only the
; outer form held the ray. Changes d6, d7, a2.
FrameFormOrigin:
        bset    #7,rayFrameFormValid(a6)
        beq     RotateRayDirectionBack
        movem.l rayFrameOrigin(a6),d0-d5
        rts

; ---- The trace.

; \1 := the word d - k of the reflection, k = the upper word of 4 (n x s), s in d0.w; \2 =
; the component's byte offset. Sign-extended.
ReflectedWord macro
        move.w  rayHitNormal+\2(a6),\1
        muls    d0,\1
        asl.l   #2,\1
        swap    \1
        neg.w   \1
        add.w   rayDirection+\2(a6),\1
        ext.l   \1
        endm

; TraceReflectedRay (entry 138) continues the last ray test with its reflection: d0 = a shift
; count; a0, a2, a4 as for TraceRayFromObject. The length left (rayLength - rayBestDistance;
; a negative one returns at once with no hit) is shifted right d0 times (d0 of 1 to 65536;
; 0 or less keeps it), the direction is reflected about rayHitNormal (d - 2 (d . n) n), and
; the ray starts from rayHitPoint (the caster's position + rayHitPoint - rayOrigin) with no
; slot skipped. It needs rayHitNormal and rayHitPoint of the last test (option bits 3 and 1).
TraceReflectedRay:
        clr.l   rayHitFlags(a6)
        move.l  rayLength(a6),d7
        move.l  rayLength+4(a6),d6
        move.l  rayBestDistance+4(a6),d5
        sub.l   rayBestDistance(a6),d7
        subx.l  d5,d6
        bmi     TraceRayExit
        subq.l  #1,d0
        bmi.s   .reflect
        moveq   #0,d5
        move.w  d0,d5                   ; shifts - 1
        cmp.w   #63,d5
        bhs.s   .none                   ; 64 or more leave nothing
.halve: lsr.l   #1,d6
        roxr.l  #1,d7
        dbf     d5,.halve
        bra.s   .reflect
.none:  moveq   #0,d6
        moveq   #0,d7
.reflect:
        movea.l d6,a3
        move.w  rayDirection(a6),d0
        muls    rayHitNormal(a6),d0
        move.w  rayDirection+2(a6),d1
        muls    rayHitNormal+2(a6),d1
        add.l   d1,d0
        move.w  rayDirection+4(a6),d1
        muls    rayHitNormal+4(a6),d1
        add.l   d1,d0
        add.l   d0,d0
        swap    d0                      ; s = d . n
        ReflectedWord d3,0
        ReflectedWord d4,2
        ReflectedWord d5,4
        move.l  rayHitPoint(a6),d0
        sub.l   rayOrigin(a6),d0
        move.l  rayHitPoint+4(a6),d1
        sub.l   rayOrigin+4(a6),d1
        move.l  rayHitPoint+8(a6),d2
        sub.l   rayOrigin+8(a6),d2
        moveq   #-1,d6

; a0 = the caster, a4 = the table searched, d0, d1, d2 = the offset of the ray's start from
; the caster (signed longs), d3.w-d5.w = the direction (Q15, in the axes of the caster's
; position), d6.b = a slot not tested (0 and $ff: none), a3:d7 = the length (unsigned 64
; bits), a2.w = rayOptions. Out: d0.b = rayHitFlags (N: a hit; V and C clear), d2/d3 = the
; low and high long of the hit distance (the length without a hit); with a hit a1 = the
; object and d1.b its slot. Keeps a0, a4-a6; changes the rest.
TraceRayFromObject:
        clr.l   rayHitFlags(a6)
        move.w  a2,rayOptions(a6)
        movem.w d3-d5,rayDirection(a6)
        move.b  d6,raySkipSlot(a6)
        move.l  d7,rayLength(a6)
        move.l  a3,rayLength+4(a6)
        move.l  d7,rayBestDistance(a6)
        move.l  a3,rayBestDistance+4(a6)
        ; P, the parent: slot 0's record for a caster without one (InitObjectSlots clears
        ; it and no slot 0 is ever made, so it is a zero matrix and position, parent 0).
        RecordOfSlot parentSlot(a0),a1,d6
        move.l  a1,rayFrameObject(a6)
        move.b  parentSlot(a1),rayGrandparentSlot(a6)
        SignExtended64
        Position64 add,relativePosition,a0
        movem.l d0-d5,rayOrigin(a6)
        tst.b   inParentFrame(a0)
        beq.s   .outer
        movem.l d0-d5,rayFrameOrigin(a6)
        move.l  rayDirection(a6),rayFrameDirection(a6)
        move.w  rayDirection+4(a6),rayFrameDirection+4(a6)
        move.w  #$ffff,rayFrameFormValid(a6)
        bsr     RotateRayDirection
        bra.s   .walk
.outer: movem.l d0-d5,rayOuterOrigin(a6)
        move.l  rayDirection(a6),rayOuterDirection(a6)
        move.w  rayDirection+4(a6),rayOuterDirection+4(a6)
        move.w  #$00ff,rayFrameFormValid(a6)
.walk:  moveq   #LastObjectSlot,d0
.next:  btst    #StatusCollides,0(a4,d0.w)
        beq     .skip
        cmp.b   raySkipSlot(a6),d0
        beq     .skip
        move.w  d0,d1
        add.w   d1,d1
        lea     ObjectOffsetTable,a1
        move.w  0(a1,d1.w),d1
        lea     0(a4,d1.w),a1           ; K
        tst.b   updateCountdown(a1)
        bne     .skip
        move.w  d0,-(a7)
        ; Where K stands from the caster (s), its parent P (p) and grandparent (g); Q is K's
        ; parent. The first case that holds decides.
        move.b  parentSlot(a1),d1
        cmp.b   parentSlot(a0),d1
        beq.s   .sibling
        cmp.b   rayGrandparentSlot(a6),d1
        beq   .uncle
        cmp.b   ownSlot(a0),d1
        beq   .child
        RecordOfSlot d1,a2,d2
        move.b  parentSlot(a2),d2       ; Q's parent
        cmp.b   parentSlot(a0),d2
        beq   .nephew
        cmp.b   rayGrandparentSlot(a6),d0
        beq   .grandparent
        cmp.b   ownSlot(a0),d2
        beq   .grandchild
        bra     .tested                 ; farther: not tested
.sibling:
        tst.b   inParentFrame(a1)
        beq.s   .sibOuter
        bsr     FrameFormOrigin
        Position64 sub,relativePosition,a1
        bra   .inFrame
.sibOuter:
        movem.l rayOuterOrigin(a6),d0-d5
        Position64 sub,relativePosition,a1
        bra   .inOuter
.uncle: cmp.b   parentSlot(a0),d0
        beq.s   .parent
        bsr     CandidateOffsetNegated
        Position64 add,rayOuterOrigin,a6
        movea.l rayFrameObject(a6),a2
        Position64 add,relativePosition,a2
        bra   .inOuter
.parent:
        tst.b   inParentFrame(a0)
        beq.s   .parentOuter
        movem.l rayFrameOrigin(a6),d0-d5
        bra   .inFrame
.parentOuter:
        movem.l rayOuterOrigin(a6),d0-d5
        bra   .inOuter
.child: bsr     CandidateOffsetNegated  ; from the caster's centre
        bra   .inOuter
.nephew:
        bsr     CandidateOffsetNegated
        Position64 add,rayOuterOrigin,a6
        Position64 sub,relativePosition,a2
        bra.s   .inOuter
.grandparent:
        movem.l rayOuterOrigin(a6),d0-d5
        movea.l rayFrameObject(a6),a2
        Position64 add,relativePosition,a2
        bra.s   .inOuter
.grandchild:
        bsr     CandidateOffsetNegated
        Position64 sub,relativePosition,a2
        bra.s   .inOuter
.inFrame:
        st      rayTestInFrame(a6)
        lea     rayFrameDirection(a6),a3
        bsr     TestObjectInRayBox
        bra.s   .tested
.inOuter:
        clr.b   rayTestInFrame(a6)
        lea     rayOuterDirection(a6),a3
        bsr     TestObjectInRayBox
.tested:
        move.w  (a7)+,d0
.skip:  dbf     d0,.next
        btst    #RayHitBit,rayHitFlags(a6)
        beq.s   TraceRayExit
        bsr     RayHitResults
        movea.l rayHitObject(a6),a1
        move.b  ownSlot(a1),d1
        move.b  d1,rayHitSlot(a6)
TraceRayExit:
        move.l  rayBestDistance(a6),d2
        move.l  rayBestDistance+4(a6),d3
        move.b  rayHitFlags(a6),d0
        rts


; ---- The results of a hit.

; d0.w-d2.w := the matrix at \1 times d0.w-d2.w (each doubled sum's upper word); \2 the
; product, MatrixTimesVector or MatrixTransposeTimesVector. Changes d3-d6, a0.
TurnNormal macro
        move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
        movea.l \1,a0
        bsr     \2
        swap    d0
        swap    d1
        swap    d2
        endm

; \3 := the point at the hit distance (rayHitMantissa x 2^rayHitExponent) along the direction
; \1 from the origin \2 (all a6 offsets): each component d x mantissa >> (15 - exponent), the
; 68000's register shift (a count of 32 to 63 leaves the sign), added to the 64-bit origin.
; Changes d0-d2, d7.
HitPointAlong macro
        moveq   #15,d7
        sub.w   rayHitExponent(a6),d7
        HitPointAxis \1,\2,\3,0
        HitPointAxis \1,\2,\3,1
        HitPointAxis \1,\2,\3,2
        endm

HitPointAxis macro
        move.w  \1+2*\4(a6),d0
        muls    rayHitMantissa(a6),d0
        asr.l   d7,d0
        move.l  d0,d1
        add.l   d1,d1
        subx.l  d1,d1
        add.l   \2+4*\4(a6),d0
        move.l  \2+12+4*\4(a6),d2
        addx.l  d1,d2
        move.l  d0,\3+4*\4(a6)
        move.l  d2,\3+12+4*\4(a6)
        endm

; a0 = the caster, after a hit. The results the options ask for, in this order: the normal
; (bit 3, with bits 4 and 5; none when the ray began inside what it hit), rayHitPoint (bit 1),
; rayHitPointOuter (bit 2). A frame-form normal (a frame hit of a sphere or of a turned
; object) goes to rayHitNormal, an outer one to rayHitNormalOuter, each turned into the other
; field on request. Keeps a0, a4-a6; changes d0-d7, a2.
RayHitResults:
        move.l  a0,-(a7)
        btst    #RayHitNormalBit,rayOptions(a6)
        beq     .point
        cmp.b   #InsideTag,rayHitPrevTag(a6)
        beq     .point
        tst.b   rayHitShape(a6)
        beq.s   .model
        ; A sphere: from the direction in the form it was tested in, the hit distance and the
        ; origin's offset from the centre.
        lea     rayOuterDirection(a6),a2
        tst.b   rayHitInFrame(a6)
        beq.s   .sphere
        lea     rayFrameDirection(a6),a2
.sphere:
        movem.w (a2),d0-d2
        bsr     ScaleDirectionByDistance
        tst.b   rayHitInFrame(a6)
        bne   .frame
        bra.s   .outer
        ; A box or model hit: its surface vector turned by the object's matrix.
.model: movea.l rayHitObject(a6),a2
        movem.w rayHitSurfaceVector(a6),d0-d2
        tst.b   inParentFrame(a2)
        beq.s   .own
        tst.b   rayHitInFrame(a6)
        bne.s   .ownFrame
        lea     viewMatrixCache(a2),a2
        TurnNormal a2,MatrixTimesVector
        bra.s   .outer
.ownFrame:
        TurnNormal a2,MatrixTimesVector
        bra.s   .frame
.own:   TurnNormal a2,MatrixTimesVector
.outer: movem.w d0-d2,rayHitNormalOuter(a6)
        btst    #RayNormalToCasterBit,rayOptions(a6)
        beq.s   .point
        movea.l (a7),a0
        tst.b   inParentFrame(a0)
        beq.s   .same
        TurnNormal rayFrameObject(a6),MatrixTransposeTimesVector
.same:  movem.w d0-d2,rayHitNormal(a6)
        bra.s   .point
.frame: movem.w d0-d2,rayHitNormal(a6)
        btst    #RayNormalToOuterBit,rayOptions(a6)
        beq.s   .point
        TurnNormal rayFrameObject(a6),MatrixTimesVector
        movem.w d0-d2,rayHitNormalOuter(a6)
.point: btst    #RayHitPointBit,rayOptions(a6)
        beq.s   .pointOuter
        HitPointAlong rayDirection,rayOrigin,rayHitPoint
.pointOuter:
        btst    #RayHitPointOuterBit,rayOptions(a6)
        beq.s   .done
        HitPointAlong rayOuterDirection,rayOuterOrigin,rayHitPointOuter
.done:  movea.l (a7)+,a0
        rts

; \1 := the upper word of q + (offset \2 >> 1), q = the direction word \1 times the sphere's
; hit distance D (d6) / 2^16 as 16 x 16 products, with the word's sign: half the hit point's
; offset from the centre. Changes d3-d5.
ScaledByDistance macro
        move.w  \1,d3
        bpl.s   .p\@
        neg.w   d3
.p\@:   move.w  d3,d4
        mulu    d6,d4
        clr.w   d4
        swap    d4
        move.l  d6,d5
        swap    d5
        mulu    d3,d5
        add.l   d5,d4
        tst.w   \1
        bpl.s   .q\@
        neg.l   d4
.q\@:   move.l  \2(a6),d5
        asr.l   #1,d5
        add.l   d5,d4
        swap    d4
        move.w  d4,\1
        endm

; d0.w, d1.w, d2.w = a direction. Out: the same = the normal of the last sphere hit: half of
; the hit distance D along the direction (read as a fraction of 2^15) plus half the origin's
; offset from the centre (the hit point's offset from the centre, halved so that it fits),
; both in the sphere test's working scale, normalised (NormaliseVector16). N and Z from
; d2.w. Changes d3-d7.
ScaleDirectionByDistance:
        move.l  raySphereDistance(a6),d6
        ScaledByDistance d0,raySphereOffset
        ScaledByDistance d1,raySphereOffset+4
        ScaledByDistance d2,raySphereOffset+8
        moveq   #0,d3                   ; no low bits below the words in the quotients
        moveq   #0,d4
        moveq   #0,d5
        bsr     NormaliseVector16
        move.w  d3,d0
        move.w  d4,d1
        move.w  d5,d2
        rts
