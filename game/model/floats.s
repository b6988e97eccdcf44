; Mantissa-exponent numbers of the body primitive, whose distances run from a few units to
; billions. A WordFloat is a mantissa word m and an exponent word e standing for
; m x 2^(e - 15), normalised so that bit 15 of m differs from bit 14 (0 for zero); a LongFloat
; is a mantissa long M and an exponent word for M x 2^(e - 31). Each operation is written
; once here and called; the results are exact to the bit, including where they truncate.
;
; Registers: a WordFloat travels in d0.w/d1.w (the first operand, and the result) and
; d2.w/d3.w (the second); a LongFloat in d0.l/d1.w and d2.l/d3.w. Nothing else changes.

; d0.l = a signed integer. Out d0.w, d1.w = it as a WordFloat: shifted left until bits 31
; and 30 differ, the high word kept, exponent 31 less the shifts; 0 gives (0, -7).
ToWordFloat:
        moveq   #-7,d1
        tst.l   d0
        beq.s   .done
        moveq   #31,d1
.shift: add.l   d0,d0
        bvs.s   .back
        subq.w  #1,d1
        bra.s   .shift
.back:  roxr.l  #1,d0                   ; the shift that overflowed, undone
        swap    d0
.done:  rts

; d0.w = an unsigned word R below $8000, d1.w = a start exponent s. Out d0.w, d1.w = R x
; 2^(s - 15) as a WordFloat (R = 0 gives (0, s)). Only R below $8000 ends.
NormaliseWordMantissa:
        tst.w   d0
        beq.s   .done
.up:    subq.w  #1,d1
        add.w   d0,d0
        bpl.s   .up
        lsr.w   #1,d0
        addq.w  #1,d1
.done:  rts

; d0.w, d1.w = a WordFloat. Out d0.l, d1.w = its square as a LongFloat: 2 m^2 with the
; exponent 2e, brought up until bits 31 and 30 differ. -$8000 squares to 2^31, which is
; ($40000000, 2e + 1).
SquareToLongFloat:
        muls    d0,d0
        add.w   d1,d1
        add.l   d0,d0
        beq.s   .done
        bmi.s   .full
.norm:  btst    #30,d0
        bne.s   .done
        add.l   d0,d0
        subq.w  #1,d1
        bra.s   .norm
.full:  lsr.l   #1,d0
        addq.w  #1,d1
.done:  rts

; Brings the mantissa \2 (a data register, not 0; \1 its size, l or w) up until its top two
; bits differ, counting the exponent word \3 down.
NormaliseMantissa macro
.up\@:  add.\1   \2,\2
        bvs.s   .back\@
        subq.w  #1,\3
        bra.s   .up\@
.back\@:
        roxr.\1  #1,\2
        endm

; The addition of AddLongFloat (\1 = l) and AddWordFloat (\1 = w) on d0/d1 and d2/d3.
AddFloats macro
        cmp.w   d1,d3
        ble.s   .ordered\@
        exg     d0,d2
        exg     d1,d3
.ordered\@:
        neg.w   d3
        add.w   d1,d3                   ; the difference of the exponents
        asr.\1   d3,d2
        add.\1   d2,d0
        bvs.s   .over\@
        beq.s   .done\@
        NormaliseMantissa \1,d0,d1
.done\@:
        rts
.over\@:
        roxr.\1  #1,d0
        addq.w  #1,d1
        rts
        endm

; d0.l, d1.w plus d2.l, d3.w (LongFloats). Out d0.l, d1.w: the operand with the smaller
; exponent shifted right by the difference (arithmetic, the count taken modulo 64 as the
; 68000 takes it), the sum's overflow halved back with its carry as bit 31 and the exponent
; one up, a zero sum kept with the larger exponent, any other sum normalised. Changes d2, d3.
AddLongFloat:
        AddFloats l

; d0.l, d1.w less d2.l, d3.w: the mantissa of the second negated, then AddLongFloat.
SubtractLongFloat:
        neg.l   d2
        bra.s   AddLongFloat

; d0.w, d1.w plus d2.w, d3.w (WordFloats), by the rules of AddLongFloat on words. Changes
; d2, d3.
AddWordFloat:
        AddFloats w

; d0.w, d1.w less d2.w, d3.w.
SubtractWordFloat:
        neg.w   d2
        bra.s   AddWordFloat

; d0.w, d1.w times d2.w, d3.w. Out d0.w = the high word of twice the signed product (not
; normalised), d1.w = the sum of the exponents.
MultiplyWordFloat:
        muls    d2,d0
        add.l   d0,d0
        swap    d0
        add.w   d3,d1
        rts

; d0.w, d1.w divided by d2.w, d3.w (a normalised divisor, or 0). Out d0.w, d1.w: the signed
; quotient of m1 x 2^14 by m2 (truncated), doubled with the exponent one down while it lies
; within +-$4000, the exponent e1 - e2 + 1. A divisor of 0 passes the dividend through with
; the same steps after the division.
DivideWordFloat:
        tst.w   d2
        beq.s   .scale
        swap    d0
        clr.w   d0
        asr.l   #2,d0                   ; m1 x 2^14
        divs    d2,d0
        sub.w   d3,d1
.scale: cmp.w   #$4000,d0
        bge.s   .done
        cmp.w   #-$4000,d0
        ble.s   .done
        add.w   d0,d0
        subq.w  #1,d1
.done:  addq.w  #1,d1
        rts

; d0.w, d1.w = a WordFloat, d2.w = a shift parameter P. Out d0.w = the value x 2^(15 + P) as
; a word: m shifted right arithmetically by -(e + P) (count modulo 64), held at $7FFF or
; -$8000 when that count is negative, 0 for a zero mantissa. Changes d1.
WordFloatToFixed:
        add.w   d2,d1
        neg.w   d1
        tst.w   d0
        beq.s   .done
        tst.w   d1
        bmi.s   .held
        asr.w   d1,d0
.done:  rts
.held:  tst.w   d0
        bmi.s   .low
        move.w  #$7fff,d0
        rts
.low:   move.w  #-$8000,d0
        rts
