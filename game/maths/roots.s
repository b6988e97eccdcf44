; Square roots from SquareRootTable (sqrt(j * 2^21)), vector lengths, roots of mantissa and
; exponent values, and rescaling a vector of longs to a length.

; \1 := the high long of c * c for the long \1 = c, from the 16-bit halves h and l of |c|:
; h * h + (2 * l * h) >> 16. Changes \2 (a data register).
HighSquareOf macro
        tst.l   \1
        bpl.s   .pos\@
        neg.l   \1
.pos\@:
        move.l  \1,\2
        swap    \2
        mulu    \2,\1
        lsr.l   #8,\1
        lsr.l   #7,\1
        mulu    \2,\2
        add.l   \2,\1
        endm

; Adds to d0 the high long of c * c for the component \1 (HighSquareOf). Changes d1, d2.
HighSquare macro
        move.l  \1,d1
        HighSquareOf d1,d2
        add.l   d1,d0
        endm

; The component \1 becomes |c| * 2^32 / r, halved and given the sign of c (r in d7).
FractionOfLength macro
        move.l  \1,d1
        bpl.s   .pos\@
        neg.l   d1
.pos\@:
        bsr     DivideFraction32
        lsr.l   #1,d2
        tst.l   \1
        bpl.s   .sign\@
        neg.l   d2
.sign\@:
        move.l  d2,\1
        endm

; The component \1 becomes 2 * ((|q| * d6) >> 32, from 16 x 16-bit parts), with the sign
; of q. Changes d0, d1, d2, d7.
TimesScale macro
        move.l  \1,d0
        bpl.s   .pos\@
        neg.l   d0
.pos\@:
        move.l  d0,d1
        swap    d1
        move.w  d6,d2
        mulu    d1,d2
        move.l  d6,d7
        swap    d7
        mulu    d7,d0
        add.l   d2,d0
        clr.w   d0
        swap    d0
        mulu    d7,d1
        add.l   d1,d0
        add.l   d0,d0
        tst.l   \1
        bpl.s   .sign\@
        neg.l   d0
.sign\@:
        move.l  d0,\1
        endm

; d0.l = long mantissa m (below 2^31) and d1.w = exponent e of m * 2^(e - 31). Out d0.w,
; d1.w = mantissa and exponent of the root as r * 2^(e - 15), r normalised into
; 0x4000..0x7FFF (0 for a zero root). Changes d0 and d1.w.
FloatSquareRoot:
        add.l   d0,d0
        asr.w   #1,d1
        bcc.s   .even
        lsr.l   #1,d0                   ; odd exponent: the mantissa stays, e rounds up
        addq.w  #1,d1
.even:  bsr.s   SquareRoot32
        lsr.w   #1,d0
        beq.s   .done
.up:    subq.w  #1,d1
        add.w   d0,d0
        bpl.s   .up
        addq.w  #1,d1
        lsr.w   #1,d0
.done:  rts

; d0.w = word mantissa m (below 0x8000) of m * 2^(e - 15), d1.w = e; the high word of d0
; joins the radicand below m. Out d0.w, d1.w = the root's mantissa and exponent, not
; normalised. Changes d0 and d1.w.
FloatSquareRootWord:
        add.w   d0,d0
        asr.w   #1,d1
        bcc.s   .even
        lsr.w   #1,d0
        addq.w  #1,d1
.even:  swap    d0
        bsr.s   SquareRoot32
        lsr.w   #1,d0
        rts

; d0.w, d1.w, d2.w = a vector of signed words. Out d0.w = its length (unsigned), d1.l = y * y,
; d2.l = z * z. Falls into SquareRoot32.
VectorLength3:
        muls    d0,d0
        muls    d1,d1
        muls    d2,d2
        add.l   d1,d0
        add.l   d2,d0

; d0.l = x (unsigned). Out d0.w = sqrt(x) from the leading 11 bits of x: index
; j = x >> (21 - 2s), root = entry >> s. Changes d0 only; its high word is left holding low
; bits of x (0 below 2^18), which a second FloatSquareRootWord takes below its mantissa.
SquareRoot32:
        cmp.l   #$40000,d0
        bcs.s   .below18
        cmp.l   #$400000,d0
        bcs.s   .below22
        cmp.l   #$4000000,d0
        bcs.s   .below26
        cmp.l   #$10000000,d0
        bcs.s   .below28
        cmp.l   #$40000000,d0
        bcs.s   .below30
        swap    d0                      ; j = x >> 21
        lsr.w   #4,d0
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        rts
.below30:
        swap    d0                      ; j = x >> 19
        lsr.w   #2,d0
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        lsr.w   #1,d0
        rts
.below28:
        swap    d0                      ; j = x >> 17
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        lsr.w   #2,d0
        rts
.below26:
        lsl.l   #2,d0                   ; j = x >> 15
        swap    d0
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        lsr.w   #3,d0
        rts
.below22:
        rol.l   #6,d0                   ; j = x >> 11
        swap    d0
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        lsr.w   #5,d0
        rts
.below18:
        lsr.l   #6,d0                   ; j = x >> 7
        and.w   #$fffe,d0
        move.w  SquareRootTable(pc,d0.w),d0
        lsr.w   #7,d0
        rts

        include "squareroottable.s"

; d3.l, d4.l, d5.l = a vector (signed), d6.l = a length L (unsigned). Out d3, d4, d5 = the
; vector scaled to about L. The squares are counted in units of 2^32 (the high long of each,
; short by at most 2), so the estimate of NormaliseVector is the length itself. Changes d0,
; d1, d2, d7 besides the vector.
ScaleVector32ToLength:
        movem.l d3-d5,-(a7)
        moveq   #0,d0
        HighSquare d3
        HighSquare d4
        HighSquare d5
        movem.l (a7)+,d3-d5

; d0.l = S (unsigned, below 2^30), d3.l, d4.l, d5.l = a vector (signed), d6.l = a scale
; (unsigned). Out d3, d4, d5 = c * d6 / (65536 * sqrt(S)): Newton's method for
; r = sqrt(S) * 65536, restoring division for c * 2^31 / r, then the product with d6 as
; 16 x 16-bit parts. Changes d0, d1, d2, d7 besides the vector; d6 is kept.
NormaliseVector:
        move.l  d6,-(a7)                ; d6 counts the division's steps
        bsr     NewtonSquareRoot
        FractionOfLength d3
        FractionOfLength d4
        FractionOfLength d5
        move.l  (a7)+,d6
        TimesScale d3
        TimesScale d4
        TimesScale d5
        rts

; d0.l = S (unsigned). Out d7.l = about sqrt(S * 2^32) (the Newton steps stop once the
; quotient lies no more than 32768 below the estimate). From 2^30 on the doubled S would
; wrap: the root is then twice that of S / 4. Changes d0, d1, d2, d6.
NewtonSquareRoot:
        cmp.l   #$40000000,d0
        bcs.s   .steps
        lsr.l   #2,d0
        bsr.s   .steps
        add.l   d7,d7
        rts
.steps: add.l   d0,d0                   ; D = 2S
; d0.l = D (below 2^31). Out d7.l = about sqrt(D * 2^31), from above by the same steps.
; Changes d1, d2, d6.
NewtonRootOfDouble:
        move.l  d0,d7
        lsr.l   #1,d7
        add.l   #$40000000,d7           ; r starts above the root
.newton:
        move.l  d0,d1
        bsr.s   DivideFraction32        ; D * 2^32 / r
        lsr.l   #1,d2
        add.l   d2,d7
        lsr.l   #1,d7                   ; r = (r + q) / 2
        sub.l   d7,d2
        cmp.l   #-32768,d2              ; until q lies no more than 32768 below r
        blt.s   .newton
        rts

; d1.l / d7.l with 32 quotient bits (the dividend shifted left in turn, bit 31 dropped):
; out d2.l. Changes d1 and d6.
DivideFraction32:
        moveq   #31,d6
        moveq   #0,d2
.step:  add.l   d2,d2
        lsl.l   #1,d1
        cmp.l   d7,d1
        bcs.s   .zero
        sub.l   d7,d1
        addq.l  #1,d2
.zero:  dbf     d6,.step
        rts
