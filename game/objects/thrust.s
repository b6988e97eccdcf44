; Steering into thrust and thrust and gravity into velocity: vectors brought into word range
; and into an object's own axes, a steering vector limited by the model, and a time span's
; worth of thrust or of the parent's pull added to objectVelocity with its fractions
; (velocityFraction), a 16.16 number per axis.

UnlimitedThrustSpan     equ     $4014   ; T / 8 up to this adds fractional thrust without limits

; The magnitude of \1 (a long; -2^31 stays negative) shifted right by \2, while it is $4000
; or more halved and counted in \2. Changes \3.
ReduceMagnitude macro
        move.l  \1,\3
        bpl.s   .p\@
        neg.l   \3
.p\@:   lsr.l   \2,\3
.h\@:   cmp.l   #$4000,\3
        blt.s   .d\@
        addq.w  #1,\2
        lsr.l   #1,\3
        bra.s   .h\@
.d\@:
        endm

; \1, \2, \3 = a vector of longs x, y, z: each shifted right arithmetically by the count \4
; (out), the least that brings every magnitude below $4000, found z, x, y in turn; the
; results lie within -16384..16383 (a component of -2^31 forces no shift). Changes \5.
ReduceVector32 macro
        moveq   #0,\4
        ReduceMagnitude \3,\4,\5
        ReduceMagnitude \1,\4,\5
        ReduceMagnitude \2,\4,\5
        asr.l   \4,\1
        asr.l   \4,\2
        asr.l   \4,\3
        endm

; d3, d4, d5 = a vector of longs, a0 = object. Out: d7 = the shift s, d3-d5 the vector >> s
; (ReduceVector32), and falls into RotateIntoObjectAxes. Changes d6.
NormaliseVector32To16:
        ReduceVector32 d3,d4,d5,d7,d0
; d3.w, d4.w, d5.w = a vector in the axes of a0's position. Out: d0, d1, d2 = the same in
; a0's own axes, the Q15 products with its columns, sign-extended; N and Z from d2. Keeps
; a0; changes d6.
RotateIntoObjectAxes:
        move.l  a0,-(a7)
        bsr     MatrixTransposeTimesVector
        movea.l (a7)+,a0
        swap    d0
        ext.l   d0
        swap    d1
        ext.l   d1
        swap    d2
        ext.l   d2
        rts

; The low word of \1 := upper limit \2 when \1 is above it (a positive long), lower limit \3
; when below it (a negative one). Out: d3, d4 the limits. Changes the flags.
ClampAxis macro
        move.w  modelStatWords+\2(a0),d3
        ext.l   d3
        move.w  modelStatWords+\3(a0),d4
        ext.l   d4
        tst.l   \1
        bmi.s   .n\@
        cmp.l   d3,\1
        ble.s   .d\@
        move.w  d3,\1
        bra.s   .d\@
.n\@:   cmp.l   d4,\1
        bge.s   .d\@
        move.w  d4,\1
.d\@:
        endm

; d0, d1, d2 = a steering vector of longs in a0's own axes. Each low word is limited by the
; model's limits (modelStatWords: upper and lower x, y, z) and the three words become
; localSteerVector. Out: d0-d2 with the limited low words, d3, d4 the z limits.
ClampToObjectRange:
        ClampAxis d0,0,2
        ClampAxis d1,4,6
        ClampAxis d2,8,10
        move.w  d0,localSteerVector(a0)
        move.w  d1,localSteerVector+2(a0)
        move.w  d2,localSteerVector+4(a0)
        rts

; Column \1 (a byte offset, 2j) of the matrix times thrust word d3 into d0-d2: each row's
; element times the span s (d7.w) as a Q15 product, times the thrust. Changes d4.
ThrustColumn macro
        move.w  localSteerVector+\1(a0),d3
        beq.s   .s\@
        ThrustRow \1,d0
        ThrustRow 6+\1,d1
        ThrustRow 12+\1,d2
.s\@:
        endm

ThrustRow macro
        move.w  \1(a0),d4
        muls    d7,d4
        add.l   d4,d4
        swap    d4
        muls    d3,d4
        add.l   d4,\2
        endm

; a0 = object, d7 = a time span T (unsigned clock units). Out: d0, d1, d2 = the thrust
; localSteerVector turned into the axes of a0's position, times s = T / 8 (doubled sums of
; Q15 products, so the increment with 16 fraction bits when s fits a word); d7.w = s; d6.w
; = the shift k that makes whole units of them when T / 8 had to be halved to fit a word
; (16 less the halvings), else -1; N from k. Changes d3, d4.
ThrustIncrement:
        lsr.l   #3,d7
        moveq   #-1,d6
        cmp.l   #$7fff,d7
        bls.s   .terms
        moveq   #15,d6
.halve: lsr.l   #1,d7
        cmp.l   #$7fff,d7
        dbls    d6,.halve
.terms: moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        ThrustColumn 0
        ThrustColumn 2
        ThrustColumn 4
        add.l   d0,d0
        add.l   d1,d1
        add.l   d2,d2
        tst.w   d6
        rts

; a0 = object, d7 = time span T. objectVelocity += the thrust over T, (M t) T / 2^18 with M
; the matrix and t localSteerVector, as 16.16 with the fractions for a T below 2^18, else in
; whole units. Out: flags of the addition into the z long. Changes d0-d7.
ApplyThrustToVelocity:
        bsr     ThrustIncrement
        bmi     AddVelocity1616
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        add.l   d0,objectVelocity(a0)
        add.l   d1,objectVelocity+4(a0)
        add.l   d2,objectVelocity+8(a0)
        rts

; \1 = a 16.16 increment: its low word into fraction word \2 (the carry in X), its upper word
; sign-extended; \3 := \3 + \1 + X.
AddFraction macro
        add.w   \1,velocityFraction+\2(a0)
        swap    \1
        ext.l   \1
        addx.l  \1,\3
        endm

; The same, the whole part of increment \1 first limited on its own side by \4: a positive
; one to below \4 when \4 is not negative, a negative one to above it when it is (compared
; as unsigned longs). Returns at once, with V set, when the addition overflows.
AddLimitedFraction macro
        add.w   \1,velocityFraction+\2(a0)
        swap    \1
        ext.l   \1
        bmi.s   .n\@
        cmp.l   \4,\1
        blo.s   .a\@
        move.l  \4,\1
        bra.s   .a\@
.n\@:   cmp.l   \4,\1
        bhi.s   .a\@
        move.l  \4,\1
.a\@:   addx.l  \1,\3
        bvs     .overflow
        endm

; Whole-unit increment \1 kept between 0 and the limit \2 (compared as unsigned longs: a
; limit c lets 0..c-1 pass for c >= 0 and c+1..-1 for c < 0; beyond the limit on its side
; the increment becomes c, on the other side 0). Changes d7.
LimitIncrement macro
        tst.l   \2
        bmi.s   .n\@
        cmp.l   \2,\1
        blo.s   .k\@
        bra.s   .c\@
.n\@:   cmp.l   \2,\1
        bhi.s   .k\@
.c\@:   move.l  \1,d7
        eor.l   \2,d7
        bmi.s   .z\@
        move.l  \2,\1
        bra.s   .k\@
.z\@:   moveq   #0,\1
.k\@:
        endm

; a0 = object, d0, d1, d2 = 16.16 increments. objectVelocity and velocityFraction grow by
; them. Out: d3-d5 the new velocity.
AddVelocity1616:
        movem.l objectVelocity(a0),d3-d5
        AddFraction d0,0,d3
        AddFraction d1,2,d4
        AddFraction d2,4,d5
        movem.l d3-d5,objectVelocity(a0)
        rts

; a0 = object, d7 = time span T. As ApplyThrustToVelocity, each component limited by the
; change of velocity steering still wants (velocityCorrection): for T / 8 up to $4014 as
; 16.16 without a limit, to $7fff as 16.16 limited on the side of the limit's sign, beyond
; in whole units kept between 0 and the limit. An overflowing addition stores no velocity
; and returns with V set. Changes d0-d7, a2.
ApplyLimitedThrustToVelocity:
        bsr     ThrustIncrement
        bpl.s   .whole
        cmp.w   #UnlimitedThrustSpan,d7
        ble     AddVelocity1616
        movem.l velocityCorrection(a0),d6-d7/a2
        movem.l objectVelocity(a0),d3-d5
        AddLimitedFraction d0,0,d3,d6
        AddLimitedFraction d1,2,d4,d7
        AddLimitedFraction d2,4,d5,a2
        movem.l d3-d5,objectVelocity(a0)
.overflow:
        rts
.whole: asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        movem.l velocityCorrection(a0),d3-d5
        LimitIncrement d0,d3
        LimitIncrement d1,d4
        LimitIncrement d2,d5
        movem.l objectVelocity(a0),d3-d5
        add.l   d0,d3
        bvs.s   .overflow
        add.l   d1,d4
        bvs.s   .overflow
        add.l   d2,d5
        bvs.s   .overflow
        movem.l d3-d5,objectVelocity(a0)
        rts

; a0 = object, a4 = its table, d7 = time span T (signed). Pulls the object towards its parent
; when the parent has a mass: objectVelocity += -2^12 m 2^x T r / |r|^3 (whole units) with r
; its relativePosition, m and x the parent's massMantissa and massExponent; parentUpVector :=
; r reduced to words. Out: a1 = the parent; no parent: d0.b = 0, Z set, d7 kept. Changes
; d0-d7.
ApplyParentGravity:
        move.b  parentSlot(a0),d0
        beq     .done
        move.l  d7,-(a7)
        bsr     ObjectAddressToA1
        movem.l relativePosition(a0),d0-d5
        NormaliseVector64
        tst.w   massMantissa(a1)
        beq     .drop
        movem.w d0-d2,parentUpVector(a6)
        bsr     VectorLength3
        tst.w   d0
        beq     .drop
; |r| = L 2^e; L is doubled j times to lie within $4000..$7fff, so r / |r|^3 = w / L^3 times
; 2^(3j - 2e) and the cube's exponent must be 2e - 3j (2e + 2 - 3j keeps the scale of the
; pull along an axis below 2^31, where j is 2).
        add.w   d7,d7
        addq.w  #2,d7
.length:
        subq.w  #3,d7
        add.w   d0,d0
        bpl.s   .length
        addq.w  #3,d7
        lsr.w   #1,d0
        move.w  d0,d1
        muls    d0,d1
        add.l   d1,d1
        swap    d1
        muls    d0,d1
        add.l   d1,d1
        swap    d1                      ; L^3 / 2^30
.cube:  subq.w  #1,d7
        add.w   d1,d1
        bpl.s   .cube
        addq.w  #1,d7
        lsr.w   #1,d1                   ; P within $4000..$7fff
        move.w  massExponent(a1),d6
        sub.w   d7,d6                   ; x
        moveq   #0,d5
        move.w  massMantissa(a1),d5
        swap    d5
        asr.l   #2,d5
        divs    d1,d5                   ; q = m 2^14 / P
        cmp.w   #-$4000,d5
        ble.s   .mass
        cmp.w   #$4000,d5
        bge.s   .mass
        add.w   d5,d5
        subq.w  #1,d6
.mass:  addq.w  #1,d6
        move.l  (a7)+,d7
        bmi.s   .past
.span:  cmp.l   #$7fff,d7
        bls.s   .pull
        lsr.l   #1,d7
        addq.w  #1,d6
        bra.s   .span
.past:  asr.l   #1,d7
        addq.w  #1,d6
        cmp.l   #-$7fff,d7
        blt.s   .past
.pull:  muls    d7,d5
        add.l   d5,d5
        swap    d5
        neg.w   d5                      ; g, towards the parent
        movem.w parentUpVector(a6),d0-d2
        muls    d5,d0
        muls    d5,d1
        muls    d5,d2
        neg.w   d6
        bmi.s   .whole
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        bra     AddVelocity1616
.whole: add.w   #16,d6
        bmi.s   .add
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
.add:   add.l   d0,objectVelocity(a0)
        add.l   d1,objectVelocity+4(a0)
        add.l   d2,objectVelocity+8(a0)
        rts
.drop:  addq.l  #4,a7
.done:  rts
