; Orientations of child models and texts, and the auxiliary matrix. A child frame's matrix is
; the parent's with its rows put in another order by AxisPermutationTable, any of them
; reversed; entry 6 takes the parent's auxMatrix instead, which two opcodes build: a
; permutation of the frame's own matrix turned by an angle in the plane of two of its rows,
; or a fixed matrix, or two rows turned towards the light. mirrorFlag (auxMirrorParity for
; auxMatrix) has its sign set when the matrix is a mirror image of the object's.

AuxMatrixEntry          equ     6       ; the entry that names the parent's auxMatrix
NoLightBit              equ     14      ; of a child's parameter word: no light or eye

; Entry e: the parity mask (its sign set for an odd order of the rows), then the offsets at
; which rows 0, 1 and 2 of the source are stored. The six orders of three rows, and entries
; 6 and 7 the rows as they are (entry 6 means the auxiliary matrix to a child).
AxisPermutationTable:
        dc.w    $0000,0,6,12            ; 0 x y z
        dc.w    $ffff,6,0,12            ; 1 y x z: x and y exchanged
        dc.w    $ffff,0,12,6            ; 2 x z y: y and z exchanged
        dc.w    $ffff,12,6,0            ; 3 z y x: x and z exchanged
        dc.w    $0000,6,12,0            ; 4 the rows moved on one: x to y, y to z, z to x
        dc.w    $0000,12,0,6            ; 5 the rows moved back one: x to z, y to x, z to y
        dc.w    $0000,0,6,12            ; 6 (a child: the auxiliary matrix)
        dc.w    $0000,0,6,12            ; 7

; d7.w = a child's parameter word (bits 8 to 10 the entry, 13, 12, 11 reverse the parent's
; rows 0, 1, 2, bit 14 no light), a3 = the parent's frame, a6 = the child's. The child's
; matrix, mirrorFlag and shade colours, and unless bit 14 is set its light and its eye and
; light in model axes. Changes d0-d6, a0-a2, a4.
SelectAxisPermutation:
        move.w  d7,d0
        lsr.w   #5,d0
        and.w   #$0038,d0               ; 8e
        lea     AxisPermutationTable,a4
        adda.w  d0,a4
        cmp.w   #8*AuxMatrixEntry,d0
        beq     .aux
        movea.l a4,a0
        lea     mrfModelToViewMatrix(a3),a1
        lea     mrfModelToViewMatrix(a6),a2
        move.w  mrfMirrorFlag(a3),d0
        move.w  d7,d1
        moveq   #13,d2                  ; the reversal bit of row 0
        move.l  a3,-(a7)
        bsr     PermuteRows
        movea.l (a7)+,a3
        move.w  d0,mrfMirrorFlag(a6)
        CopyShadeColours
        btst    #NoLightBit,d7
        bne     .done
        move.l  mrfLightVectorView(a3),mrfLightVectorView(a6)
        move.w  mrfLightVectorView+4(a3),mrfLightVectorView+4(a6)
        jmp     ComputeModelEyeAndLight ; beyond a branch; its return ends this routine
.aux:   lea     mrfAuxMatrix(a3),a0
        lea     mrfModelToViewMatrix(a6),a1
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.w  (a0),(a1)
        move.w  mrfAuxMirrorParity(a3),mrfMirrorFlag(a6)
        move.l  mrfLightVectorView(a3),mrfLightVectorView(a6)
        move.w  mrfLightVectorView+4(a3),mrfLightVectorView+4(a6)
        CopyShadeColours
        btst    #NoLightBit,d7
        bne     .done
        jmp     ComputeModelEyeAndLight
.done:  rts

; a0 = an AxisPermutationTable entry, a1 = a matrix, a2 = the matrix to fill, d0.w = the
; first's parity, d1.w = a word whose bits d2, d2 - 1 and d2 - 2 reverse rows 0, 1 and 2: each
; row stored where the entry puts it, negated when its bit is set. Out d0.w = the parity of
; the new matrix. Changes d2-d5, a0, a1, a3.
PermuteRows:
        move.w  d6,-(a7)
        move.w  (a0)+,d3
        eor.w   d3,d0
        moveq   #3-1,d6
.row:   movem.w (a1)+,d3-d5
        btst    d2,d1
        beq     .keep
        neg.w   d3
        neg.w   d4
        neg.w   d5
        not.w   d0
.keep:  movea.w (a0)+,a3
        adda.l  a2,a3
        move.w  d3,(a3)+
        move.w  d4,(a3)+
        move.w  d5,(a3)
        subq.w  #1,d2
        dbf     d6,.row
        move.w  (a7)+,d6
        rts

; d6.w = the opcode word: bits 7 to 9 an entry, bits 12, 11, 10 reverse rows 0, 1, 2, bits 5
; and 6 a row pair, bit 15 no permutation; then an angle word. auxMatrix = this frame's
; matrix through the entry (with auxMirrorParity), then turned by the angle in the plane of
; the pair (an angle of 0 turns nothing, but with bit 15 it is a turn by 0). Changes d0-d7,
; a0-a2.
PermuteAuxMatrixOp:
        move.w  (a5)+,d7
        tst.w   d6
        bmi     RotateAuxMatrix
        move.w  d6,d0
        lsr.w   #4,d0
        and.w   #$0038,d0
        lea     AxisPermutationTable,a0
        adda.w  d0,a0
        lea     mrfModelToViewMatrix(a6),a1
        lea     mrfAuxMatrix(a6),a2
        move.w  mrfMirrorFlag(a6),d0
        move.w  d6,d1
        moveq   #12,d2                  ; the reversal bit of row 0
        bsr     PermuteRows
        move.w  d0,mrfAuxMirrorParity(a6)
        tst.w   d7
        bne     RotateAuxMatrix
        rts

; d6.w = the opcode word (bits 5 and 6 the row pair), d7.w = an angle word w: bit 7 clear, an
; immediate angle, w turned left by 9 bits (so the low byte gives the angle's high bits);
; bit 7 set, the angle is byte-code variable w & 63 (bit 6 set) or object word w & 63. The
; pair of rows of auxMatrix turned by the angle.
RotateAuxMatrix:
        tst.b   d7
        bmi     .operand
        moveq   #9,d0
        rol.w   d0,d7
        bra     .angle
.operand:
        moveq   #$3f,d0
        and.w   d7,d0
        add.w   d0,d0
        btst    #6,d7
        bne     .variable
        movea.l mrfObjectRecordPtr(a6),a0
        move.w  modelParamWords(a0,d0.w),d7
        bra     .angle
.variable:
        move.w  mrfByteCodeVariables(a6,d0.w),d7
.angle: bsr     AuxRowPair
        lea     SineTable,a0
        move.w  d7,d6
        add.w   #$4000,d6
        Sine    d6,a0                   ; cos
        Sine    d7,a0                   ; sin
; d6.w = a cosine c, d7.w = a sine s (Q15), a1.w, a2.w = the offsets of rows A and B of
; auxMatrix: A = c A + s B, B = c B - s A, component by component (Q15 products, the sums
; rounded down). Changes d0-d3, a0, a1.
RotateAuxMatrixRows:
        lea     mrfAuxMatrix(a6,a1.w),a0
        lea     mrfAuxMatrix(a6,a2.w),a1
        TurnPair 0
        TurnPair 2
        TurnPair 4
        rts

; a1.w, a2.w = the row offsets of the pair of opcode bits 5 and 6 (d6.w); d0.w = 2 x the pair.
AuxRowPair:
        move.w  d6,d0
        lsr.w   #4,d0
        and.w   #6,d0
        lea     AuxRowPairTable,a0
        movea.w 0(a0,d0.w),a1
        movea.w 2(a0,d0.w),a2
        rts

; d6.w = the opcode word, no operands. Bit 15 set: auxMatrix = the reset matrix (its parity
; as it was). Otherwise rows A and B of the pair of bits 5 and 6 turned towards the light:
; A along the light's part in their plane (lightInModel's components of A and B), B across.
; Changes d0-d7, a0-a2.
AlignAuxMatrixOp:
        tst.w   d6
        bpl     AlignAuxToLight
; auxMatrix = the reset matrix.
ResetAuxMatrix:
        lea     AuxResetMatrix,a0
        lea     mrfAuxMatrix(a6),a1
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.w  (a0),(a1)
        rts
; Rows A and B of the pair turned towards the light.
AlignAuxToLight:
        bsr     AuxRowPair
        lea     LightComponentOrder,a0
        move.w  0(a0,d0.w),d1           ; o1: A's component
        move.w  0(a0,d1.w),d2           ; o2: B's
        move.w  mrfLightInModel(a6,d1.w),d3     ; u
        move.w  mrfLightInModel(a6,d2.w),d4     ; v
        move.w  d3,d0
        muls    d3,d0
        move.w  d4,d1
        muls    d4,d1
        add.l   d1,d0
        jsr     SquareRoot32            ; beyond a branch
        mulu    #$8101,d0
        swap    d0                      ; q = len x 0.504
        tst.w   d0
        bne     .divide
        ; The light along the third row: u and v are turns of a unit or less.
        lea     SineTable,a0
        move.w  d3,d6
        add.w   #$4000,d6
        Sine    d6,a0
        move.w  d4,d7
        Sine    d7,a0
        bra     RotateAuxMatrixRows
.divide:
        move.w  d3,d6
        ext.l   d6
        moveq   #14,d1
        asl.l   d1,d6
        HeldQuotient d6                 ; c = 16384 u / q, held within a word
        move.w  d4,d7
        ext.l   d7
        asl.l   d1,d7
        HeldQuotient d7                 ; s
        bra     RotateAuxMatrixRows

; The matrix ResetAuxMatrix loads: the model's own axes.
AuxResetMatrix:
        dc.w    $7fff,0,0
        dc.w    0,$7fff,0
        dc.w    0,0,$7fff
; By the byte offset 2 x pair: the component of the light in model axes that belongs to row A
; of the pair, and (taken again through the table from that) to row B.
LightComponentOrder:
        dc.w    2,4,0
; Pair p (0, 2, 4): rows A and B at the words p and p + 2: y and z (a turn about x), z and x
; (about y), x and y (about z).
AuxRowPairTable:
        dc.w    6,12,0,6
