; Rotation matrices of Q15 words (element (r, c) at 6r + 2c) from angles of 65,536 units a
; turn, vectors rotated by a matrix or its transpose, and two axes turned about each other.
; Q15 products are the high word of the doubled signed product.

; \1 = an angle word in a data register, \2 = an address register at SineTable. Leaves
; sin(angle) in the low word of \1: entry (angle & 0x7FFF) >> 4, negated for bit 15.
Sine    macro
        bclr    #15,\1
        bne.s   .neg\@
        lsr.w   #3,\1
        and.w   #$fffe,\1
        move.w  0(\2,\1.w),\1
        bra.s   .done\@
.neg\@: lsr.w   #3,\1
        and.w   #$fffe,\1
        move.w  0(\2,\1.w),\1
        neg.w   \1
.done\@:
        endm

; \1 = \1 * \2 as Q15 words (the high word of twice the product, in the low word of \1).
Q15     macro
        muls    \2,\1
        add.l   \1,\1
        swap    \1
        endm

; \1 = 2 (row . v), the row read through a0 (d3, d4, d5 = v; changes d6).
RowTimesVector macro
        move.w  (a0)+,\1
        muls    d3,\1
        move.w  (a0)+,d6
        muls    d4,d6
        add.l   d6,\1
        move.w  (a0)+,d6
        muls    d5,d6
        add.l   d6,\1
        add.l   \1,\1
        endm

; \1 = 2 (column . v), the column at a0, a0 + 6, a0 + 12 (changes d6; a0 += 2).
ColumnTimesVector macro
        move.w  12(a0),\1
        muls    d5,\1
        move.w  6(a0),d6
        muls    d4,d6
        add.l   d6,\1
        move.w  (a0)+,d6
        muls    d3,d6
        add.l   d6,\1
        add.l   \1,\1
        endm

; Element \1 of u (a0) and v (a1) turned by t (sin t in d7, cos t in d6).
TurnPair macro
        move.w  \1(a0),d0               ; u
        move.w  \1(a1),d1               ; v
        move.w  d0,d2
        muls    d6,d2
        move.w  d1,d3
        muls    d7,d3
        add.l   d3,d2
        add.l   d2,d2
        swap    d2
        move.w  d2,\1(a0)
        muls    d6,d1
        muls    d7,d0
        sub.l   d0,d1
        add.l   d1,d1
        swap    d1
        move.w  d1,\1(a1)
        endm

; d0.w = angle A, d1.w = angle B, a1 = the matrix to fill: P(A) Q(B), the turn by A in the
; plane of axes 0 and 1 after the turn by B in the plane of axes 0 and 2. Out d0.l, d1.l,
; d2.l, d3.l = sin A, sin B, cos A, cos B. Changes d0 to d5; a0 is kept.
AnglesToMatrixA:
        bsr     SinesAndCosines
        move.w  d0,d4
        Q15     d4,d1
        move.w  d4,10(a1)               ; sin A sin B
        move.w  d2,d4
        Q15     d4,d3
        move.w  d4,(a1)                 ; cos A cos B
        move.w  d2,d4
        Q15     d4,d1
        neg.w   d4
        move.w  d4,4(a1)                ; -(cos A sin B)
        move.w  d0,d4
        Q15     d4,d3
        neg.w   d4
        move.w  d4,6(a1)                ; -(sin A cos B)
        move.w  d0,2(a1)
        move.w  d1,12(a1)
        move.w  d2,8(a1)
        move.w  d3,16(a1)
        clr.w   14(a1)
        rts

; As AnglesToMatrixA, the same terms in other places. Out d0.w = -sin A, d1.l = sin B,
; d2.w = -cos A, d3.l = cos B.
AnglesToMatrixB:
        bsr     SinesAndCosines
        move.w  d0,d4
        Q15     d4,d1
        move.w  d4,12(a1)               ; sin A sin B
        move.w  d2,d4
        Q15     d4,d3
        move.w  d4,2(a1)                ; cos A cos B
        move.w  d2,d4
        Q15     d4,d1
        neg.w   d4
        move.w  d4,(a1)                 ; -(cos A sin B)
        move.w  d0,d4
        Q15     d4,d3
        neg.w   d4
        move.w  d4,14(a1)               ; -(sin A cos B)
        neg.w   d0
        move.w  d0,4(a1)
        move.w  d1,8(a1)
        neg.w   d2
        move.w  d2,16(a1)
        move.w  d3,6(a1)
        clr.w   10(a1)
        rts

; d0.w = A, d1.w = B. Out d0.l, d1.l, d2.l, d3.l = sin A, sin B, cos A, cos B (sign-extended).
; a0 is kept; changes d0 to d3.
SinesAndCosines:
        move.l  a0,-(a7)
        lea     SineTable,a0
        move.w  d0,d2
        add.w   #$4000,d2
        Sine    d2,a0
        move.w  d1,d3
        add.w   #$4000,d3
        Sine    d3,a0
        Sine    d0,a0
        Sine    d1,a0
        ext.l   d0
        ext.l   d1
        ext.l   d2
        ext.l   d3
        movea.l (a7)+,a0
        rts

; d0.w = A, d1.w = B. Out the unit direction (-(cos A sin B), sin A sin B, cos B) in d0.w,
; d1.w, d2.w (column 2 of the AnglesToMatrixA matrix) and sin A in d3.w. Changes d0 to d3;
; a0 is left at SineTable.
AnglesToMatrixC:
        lea     SineTable,a0
        move.w  d0,d3
        move.w  d1,d2
        add.w   #$4000,d0
        Sine    d0,a0                   ; cos A
        Sine    d1,a0                   ; sin B
        add.w   #$4000,d2
        Sine    d2,a0                   ; cos B
        Sine    d3,a0                   ; sin A
        Q15     d0,d1
        neg.w   d0
        Q15     d1,d3
        rts

; a0 = matrix M, d3.w, d4.w, d5.w = vector v. Out d0.l, d1.l, d2.l = 2 (M v): the
; components with 16 fraction bits. a0 ends 18 further on; changes d6.
MatrixTimesVector:
        RowTimesVector d0
        RowTimesVector d1
        RowTimesVector d2
        rts

; As MatrixTimesVector with the transpose of M: column c in turn (a0 ends 6 further on).
MatrixTransposeTimesVector:
        ColumnTimesVector d0
        ColumnTimesVector d1
        ColumnTimesVector d2
        rts

; d7.w = angle t, a0 = column u, a1 = column v of a matrix (elements 6 bytes apart).
; u' = u cos t + v sin t, v' = v cos t - u sin t, element by element. Changes d0 to d7;
; a2 is left at SineTable.
RotateMatrixAxes:
        move.w  d7,d6
        lea     SineTable,a2
        Sine    d7,a2
        add.w   #$4000,d6
        Sine    d6,a2
        TurnPair 0
        TurnPair 6
        TurnPair 12
        rts
