; Random numbers and 64-bit arithmetic. The random state is shared by the whole program and
; read at its absolute address, so these routines do not rely on a6. 64-bit values in
; registers are written high:low (d3:d2 is d3 the high long, d2 the low long).

; Adds d6 << 16 to d1:d0. Changes d6, d7.
Add64At16 macro
        move.l  d6,d7
        swap    d7
        clr.w   d7
        clr.w   d6
        swap    d6
        add.l   d7,d0
        addx.l  d6,d1
        endm

; The component \1 times m (d2.w) as a signed 64-bit product, shifted right by 2 and left by
; d3.w, negated when bit 31 of d7 is set; pushed as low long then high long. \1 becomes
; scratch; changes d0, d1.
ScaleComponent macro
        move.l  \1,d1
        swap    d1
        muls    d2,d1                   ; upper half (signed) * m, at bit 16
        move.w  \1,d0
        mulu    d2,d0                   ; lower half (unsigned) * m
        move.l  d1,\1
        swap    \1
        clr.w   \1
        swap    d1
        ext.l   d1
        add.l   \1,d0
        moveq   #0,\1
        addx.l  \1,d1
        asr.l   #1,d1
        roxr.l  #1,d0
        asr.l   #1,d1
        roxr.l  #1,d0
        move.w  d3,\1
        bra.s   .count\@
.left\@:
        add.l   d0,d0
        addx.l  d1,d1
.count\@:
        dbf     \1,.left\@
        tst.l   d7
        bpl.s   .push\@
        neg.l   d0
        negx.l  d1
.push\@:
        movem.l d0-d1,-(a7)
        endm

; Out d0 = a random long (its sign an even chance), d1 = a second one; N and Z from d0,
; X the carry of the state's sum. Changes d0, d1.
NextRandom:
        move.l  GVB+randomState+4,d1
        eor.l   #$1234567f,d1
        ror.l   #7,d1                   ; t
        move.l  GVB+randomState,d0
        add.l   d1,GVB+randomState      ; S0 = a + t
        ror.l   #3,d0
        swap    d0
        move.l  d0,GVB+randomState+4    ; S1 = u
        rts

; d0.w = n (unsigned). Out d0.w = a random number 0 to n - 1 (0 for n = 0), the low half of
; the product in the high word. Changes d0 only.
RandomBelow:
        movem.l d1-d2,-(a7)
        move.l  GVB+randomState,d1
        move.l  GVB+randomState+4,d2
        add.l   d2,d1
        rol.l   #5,d2
        add.l   d2,d1
        swap    d1
        move.l  d1,GVB+randomState
        move.l  d2,GVB+randomState+4
        mulu    d1,d0
        swap    d0
        movem.l (a7)+,d1-d2
        rts

; d0.w = n, d1 and d2 = the caller's seed. Out d0.w = 0 to n - 1, d1 and d2 = the next seed;
; the same seed gives the same numbers. N and Z from d0.w.
NextSeededRandom:
        add.l   d2,d1
        rol.l   #5,d2
        add.l   d2,d1
        swap    d1
        mulu    d1,d0
        swap    d0
        tst.w   d0
        rts

; d3:d2 = a negative value, d4 = k. Out d1:d0 = -((-(d3:d2)) * k * 8).
Negate64:
        neg.l   d2
        negx.l  d3
        bsr.s   Multiply64By32
        neg.l   d0
        negx.l  d1
        rts

; d3:d2 = A, d1:d0 = B (signed), d4 = k (unsigned). Out d1:d0 = (A - B) * k * 8, the
; product taken on the magnitude. Changes d0 to d7.
Subtract64:
        sub.l   d0,d2
        subx.l  d1,d3
        bmi.s   Negate64

; d3:d2 = X (unsigned), d4 = k (unsigned). Out d1:d0 = X * k * 8 (mod 2^64), from 16 x 16-bit
; parts; the parts of a zero quarter of X are skipped. Changes d0 to d7.
Multiply64By32:
        move.l  d2,d0
        mulu    d4,d0                   ; x0 k0
        moveq   #0,d1
        move.l  d4,d5
        swap    d5                      ; k1
        move.w  d2,d6
        mulu    d5,d6                   ; x0 k1, at bit 16
        Add64At16
        swap    d2
        tst.w   d2
        beq.s   .highLong
        move.w  d2,d6
        mulu    d4,d6                   ; x1 k0, at bit 16
        Add64At16
        move.w  d2,d6
        mulu    d5,d6                   ; x1 k1, at bit 32
        add.l   d6,d1
.highLong:
        tst.l   d3
        beq.s   .times8
        move.w  d3,d6
        mulu    d4,d6                   ; x2 k0, at bit 32
        add.l   d6,d1
        move.w  d3,d6
        mulu    d5,d6                   ; x2 k1, at bit 48
        swap    d6
        clr.w   d6
        add.l   d6,d1
        swap    d3
        move.w  d3,d6
        mulu    d4,d6                   ; x3 k0, at bit 48
        swap    d6
        clr.w   d6
        add.l   d6,d1
.times8:
        add.l   d0,d0
        addx.l  d1,d1
        add.l   d0,d0
        addx.l  d1,d1
        add.l   d0,d0
        addx.l  d1,d1
        rts

; d4, d5, d6 = velocity (signed longs), d3:d2 = time step T (signed). Out the displacement
; about v * T / 512 in d3:d0 (x), d4:d1 (y), d5:d2 (z). T is brought below 2^32 by halving
; (c times, undone after), then to at most 15 bits of T / 128 (s more halvings, undone
; after); a negative T is handled on its magnitude, always halved at least once.
; Changes d0 to d7.
ScaleVectorByTimeStep:
        moveq   #0,d7                   ; bit 31: negate the results; low word: c
        tst.l   d3
        bpl.s   .positive
        bset    #31,d7
        neg.l   d2
        negx.l  d3
        bra.s   .halve                  ; not zero: halved at least once
.positive:
        tst.l   d3
        beq.s   .core
.halve: lsr.l   #1,d3
        roxr.l  #1,d2
        addq.w  #1,d7
        tst.l   d3
        bne.s   .halve
.core:  lsr.l   #7,d2                   ; m = T / 128
        moveq   #0,d3                   ; s
.fit:   cmp.l   #$7fff,d2
        bls.s   .fits
        lsr.l   #1,d2
        addq.w  #1,d3
        bra.s   .fit
.fits:  add.w   d7,d3                   ; every left shift, s + c
        ScaleComponent d4
        ScaleComponent d5
        ScaleComponent d6
        movem.l (a7)+,d2/d5
        movem.l (a7)+,d1/d4
        movem.l (a7)+,d0/d3
        rts
