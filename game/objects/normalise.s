; Word vectors scaled to the unit length of matrix columns, 2^30 / 33025 (32513, just under
; 2^15, so that a Q15 product of two columns cannot overflow its doubling), and matrices
; rebuilt from two of their columns after small turns have let them drift.

; \1 = the component \1 (a data register, its low word) times 2^14 / S, S in d0.w: the word
; moved into the upper half over the register's old upper word, quartered, divided. A
; quotient that does not fit a word leaves the dividend (the processor's overflow rule).
ScaleByLength macro
        swap    \1
        asr.l   #2,\1
        divs    d0,\1
        endm

; d0.w, d1.w, d2.w = a vector. Out: d3.w, d4.w, d5.w = the vector of about unit length in
; its direction (the upper words hold the remainders), d0.w = S, the length times 0.50392;
; a vector of length 0 or 1 comes back as it was. d1, d2 are left holding the squares of y
; and z. NormaliseVectorD3D5 scales d3-d5 by the length of d0-d2 (callers pass one vector
; in both). Keeps d6, d7, a0-a6.
NormaliseVector16:
        move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
NormaliseVectorD3D5:
        bsr     VectorLength3
        mulu    #33025,d0
        swap    d0                      ; S = L * 33025 / 65536
        tst.w   d0
        beq     .done
        ScaleByLength d3
        ScaleByLength d4
        ScaleByLength d5
.done:  rts

; \1 = the Q15 cross-product component a b' - a' b: the difference of the two signed
; products, doubled, its upper word (in \1's low word). Changes d6, d7.
CrossTerm macro
        move.w  \2,\1
        muls    \3,\1
        move.w  \4,d7
        muls    \5,d7
        sub.l   d7,\1
        add.l   \1,\1
        swap    \1
        endm

; a0 = a matrix (an ObjectRecord's, at +0). Rebuilt as a right-handed set of unit columns:
; column 2 keeps its direction, column 1 becomes column 2 x column 0 normalised, and column 0
; column 1 x column 2. A zero column 2, or a column 0 along it, leaves every word 0 (the
; upper words of d3-d5 are cleared first, so that no remainder the caller left enters a
; quotient). Changes d0-d7; keeps a0-a6.
OrthonormaliseMatrix:
        move.l  a1,-(a7)
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        move.w  0(a0),d0
        move.w  6(a0),d1
        move.w  12(a0),d2
        bsr     NormaliseVector16       ; u
        movem.w d3-d5,-(a7)
        move.w  4(a0),d0
        move.w  10(a0),d1
        move.w  16(a0),d2
        bsr     NormaliseVector16       ; w, the new column 2
        move.w  d3,4(a0)
        move.w  d4,10(a0)
        move.w  d5,16(a0)
        movem.w (a7)+,d0-d2
        lea     2(a0),a1
        bsr     CrossIntoColumn         ; w x u
        move.w  2(a0),d0
        move.w  8(a0),d1
        move.w  14(a0),d2
        bsr     NormaliseVector16       ; the new column 1
        move.w  d3,2(a0)
        move.w  d4,8(a0)
        move.w  d5,14(a0)
        move.w  4(a0),d0
        move.w  10(a0),d1
        move.w  16(a0),d2
        movea.l a0,a1
        bsr     CrossIntoColumn         ; column 1 x column 2, the new column 0
        movea.l (a7)+,a1
        rts

; (d3, d4, d5) x (d0, d1, d2), words, into the column at a1 (its words 6 bytes apart).
; Changes d6, d7.
CrossIntoColumn:
        CrossTerm d6,d4,d2,d1,d5
        move.w  d6,(a1)
        CrossTerm d6,d5,d0,d2,d3
        move.w  d6,6(a1)
        CrossTerm d6,d3,d1,d0,d4
        move.w  d6,12(a1)
        rts
