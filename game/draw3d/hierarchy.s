; Objects placed relative to their parents: world positions through the parent chain,
; positions of one object relative to another, orientations composed with the parent's.
; The world position and the composed matrix are cached once a frame, stamped with
; frameCounter (never 0, so a stamp of 0 is never current).

MaxParentLevels         equ     114     ; more than any chain of the 114 slots can hold

; \2:\1 = \1 shifted right arithmetically by d7 as a 64-bit value.
ScaleLongDown macro
        move.l  \1,\2
        asr.l   d7,\1
        add.l   \2,\2
        subx.l  \2,\2
        endm

; \2:\1 = \1 shifted left by d7 as a 64-bit value (d6 = 32 - d7).
ScaleLongUp macro
        move.l  \1,\2
        lsl.l   d7,\1
        asr.l   d6,\2
        endm

; d0, d1, d2 = three longs t (twice the Q15 sums of a turn of words), d7.w = the exponent e
; of the words: d3:d0, d4:d1, d5:d2 = t x 2^(e - 16), the turned vector in the units of the
; vector the words came from (e at most 48). Changes d6, d7.
ExpandVector64 macro
        sub.w   #16,d7
        bgt.s   .up\@
        neg.w   d7
        ScaleLongDown d0,d3
        ScaleLongDown d1,d4
        ScaleLongDown d2,d5
        bra.s   .done\@
.up\@:  moveq   #32,d6
        sub.w   d7,d6
        ScaleLongUp d0,d3
        ScaleLongUp d1,d4
        ScaleLongUp d2,d5
.done\@:
        endm

; The magnitude of \2:\1 (its complement when negative) ORed into d7:d6.
MagnitudeInto macro
        tst.l   \2
        bpl.s   .p\@
        not.l   \1
        not.l   \2
        or.l    \1,d6
        or.l    \2,d7
        not.l   \1
        not.l   \2
        bra.s   .d\@
.p\@:   or.l    \1,d6
        or.l    \2,d7
.d\@:
        endm

; \2 = bits 31 to 17 of \1, sign-extended.
WordOfBits17 macro
        swap    \1
        asr.w   #1,\1
        ext.l   \1
        move.l  \1,\2
        endm

; Row \1 (a byte offset) of the composed matrix: the parent's row times the object's matrix.
ComposedRow macro
        movem.w \1(a1),d3-d5
        movea.l a2,a0
        bsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        move.w  d0,viewMatrixCache+\1(a2)
        move.w  d1,viewMatrixCache+\1+2(a2)
        move.w  d2,viewMatrixCache+\1+4(a2)
        endm

; a0 = object. Out: d0-d2 the low longs, d3-d5 the high longs of its world position; the
; position and the frame's stamp stored in its cache, and in that of every parent that had
; to be worked out. An object with a parent is worked out once a frame, one without on every
; call. The chain is followed up to 114 parents; one further up counts as having none, so a
; chain that loops ends. Keeps a0, a1, a3-a6; changes d6, d7 and a2 (the parent).
GetObjectWorldPosition:
        move.w  #MaxParentLevels,d7
; The same with d7.w = the parents that may still be followed.
WorldPositionOf:
        tst.b   parentSlot(a0)
        beq.s   .top
        move.b  worldPositionStamp(a0),d6
        cmp.b   GVB+frameCounter,d6
        beq.s   .cached
        subq.w  #1,d7
        bmi.s   .top
        move.l  a0,-(a7)
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        bsr     ObjectAddressToA0FromBase
        bsr.s   WorldPositionOf
        movea.l a0,a2
        movea.l (a7)+,a0
        tst.b   inParentFrame(a0)
        bne.s   .turned
        Position64 add,relativePosition,a0
        bra.s   .store
.turned:
        bsr     AddOffsetInParentAxes
        bra.s   .store
.top:   movem.l relativePosition(a0),d0-d5
.store: movem.l d0-d5,worldPositionCache(a0)
        move.b  GVB+frameCounter,worldPositionStamp(a0)
        rts
.cached:
        movem.l worldPositionCache(a0),d0-d5
        rts

; d3:d0, d4:d1, d5:d2 = the parent's world position, a2 = the parent, a0 = the object: adds
; the object's offset turned by the parent's orientation. Changes d6, d7.
AddOffsetInParentAxes:
        movem.l d0-d5/a0,-(a7)
        movem.l relativePosition(a0),d0-d5
        bsr     RotateVector64ByRows
        Position64 add,0,a7
        movea.l 24(a7),a0
        lea     28(a7),a7
        rts

; d3:d0, d4:d1, d5:d2 = a 64-bit vector v, a2 = a matrix B. Out: the same registers = B v
; (ByRows) or B-transpose v (ByColumns): v reduced to words (ReduceVector64, shift s), turned
; (MatrixTimesVector or MatrixTransposeTimesVector) and scaled back by s, exactly for
; vectors below 2^62 but for the s low bits the reduction drops and the products' floors.
; Keeps a0-a6; changes d6, d7.
RotateVector64 macro
        bsr     ReduceVector64
        move.l  a0,-(a7)
        movea.l a2,a0
        bsr     \1
        movea.l (a7)+,a0
        ExpandVector64
        rts
        endm

RotateVector64ByRows:
        RotateVector64 MatrixTimesVector
RotateVector64ByColumns:
        RotateVector64 MatrixTransposeTimesVector

; d3:d0, d4:d1, d5:d2 a 64-bit vector. Out: d3, d4, d5 its components shifted right
; arithmetically by s and d7.w = s, the least shift that brings twice the largest magnitude
; (a negative component counted as its complement) below 2^14 while that fits a long, or
; else the one that leaves each component's bits 31 to 17 (s = 17 + the bits of the high
; part). The words then lie within -8192..8191, or -16384..16383 on the long path. Changes
; d0-d2, d6.
ReduceVector64:
        moveq   #0,d6
        moveq   #0,d7
        MagnitudeInto d0,d3
        MagnitudeInto d1,d4
        MagnitudeInto d2,d5
        add.l   d6,d6
        addx.l  d7,d7
        tst.l   d7                      ; addx leaves Z of the low long
        bne.s   .long
.halve: cmp.l   #$4000,d6
        blo.s   .small
        lsr.l   #1,d6
        addq.w  #1,d7
        bra.s   .halve
.small: asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        move.l  d0,d3
        move.l  d1,d4
        move.l  d2,d5
        rts
.long:  moveq   #0,d6
.shift: asr.l   #1,d3
        roxr.l  #1,d0
        asr.l   #1,d4
        roxr.l  #1,d1
        asr.l   #1,d5
        roxr.l  #1,d2
        addq.w  #1,d6
        lsr.l   #1,d7
        bne.s   .shift
        WordOfBits17 d0,d3
        WordOfBits17 d1,d4
        WordOfBits17 d2,d5
        moveq   #17,d7
        add.w   d6,d7
        rts

; a0 = object A, a3 = reference object B. Out: d0-d2 the low longs, d3-d5 the high longs of
; A - B, by the cheapest path: siblings in the same axes give the difference of their
; offsets, a child B its offset negated, anything else the difference of world positions,
; for which B's cache must be current this frame. Keeps a0-a6; changes d6, d7.
GetRelativePositionOfA4:
        movea.l a4,a0
GetRelativePosition:
        move.b  parentSlot(a3),d6
        cmp.b   parentSlot(a0),d6
        bne.s   .child
        move.b  inParentFrame(a0),d6
        cmp.b   inParentFrame(a3),d6
        bne.s   .world
        movem.l relativePosition(a0),d0-d5
        Position64 sub,relativePosition,a3
        rts
.child: cmp.b   ownSlot(a0),d6
        bne.s   .world
        movem.l relativePosition(a3),d0-d5
        neg.l   d0
        negx.l  d3
        neg.l   d1
        negx.l  d4
        neg.l   d2
        negx.l  d5
        rts
.world: move.l  a2,-(a7)
        bsr     GetObjectWorldPosition
        movea.l (a7)+,a2
        Position64 sub,worldPositionCache,a3
        rts

; a0 = an object with a parent. Its orientation composed with the parent's (P x M, each
; element floored from the Q15 products) in viewMatrixCache, once a frame. Keeps a0; when
; the cache is current changes only d6.b, otherwise d0-d6, a1 (the parent) and a2.
ComputeObjectViewMatrix:
        move.b  GVB+frameCounter,d6
        cmp.b   viewMatrixStamp(a0),d6
        beq.s   .done
        movea.l a0,a2
        moveq   #0,d0
        move.b  parentSlot(a2),d0
        bsr     ObjectAddressToA0FromBase
        movea.l a0,a1
        ComposedRow 0
        ComposedRow 6
        ComposedRow 12
        movea.l a2,a0
        move.b  GVB+frameCounter,viewMatrixStamp(a0)
.done:  rts
