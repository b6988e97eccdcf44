; The opcodes that make a program conditional and compute: five skips (by facing, depth,
; a bit of a value, projected size) that move a5 by the signed word count in bits 15 to 5 of
; their word when their condition holds (a count of 0 ends the program), and the arithmetic
; opcode on the byte-code variables. Operands are ModelOperandSpec bytes (DecodeModelOperand).

; d0 = the detail-scaled distance of a distance test p (d0.w >= 0): p << (drawExponent +
; detailShift, or detailShiftDouble for an odd p), counted modulo 64; V set when it does not
; fit a long. Changes d1.
DetailDistance macro
        move.w  GVB+detailShift,d1
        btst    #0,d0
        beq.s   .shift\@
        move.w  GVB+detailShiftDouble,d1
.shift\@:
        add.w   mrfModelScaleExponent(a6),d1
        ext.l   d0
        asl.l   d1,d0
        endm

; The facing test of normal p & 255 (d0.w = p): its NormalShadeCache word (computed when
; still unknown) tested, N set when the face is hidden. The cache is at 12(a7) here (one
; call deeper than the handler). Changes d0-d5, a0, a1.
FacingTest:
        and.w   #$ff,d0
        add.w   d0,d0
        lea     12(a7,d0.w),a0
        EnsureFaceShade
        tst.w   (a0)
        rts

; The conditional opcodes: d6.w = the word, a5 at the operands. A true condition goes to
; SkipByteCodeDistance with d6 as it came; otherwise the next opcode.

; p < 0: skip when normal p & 255 faces away. p >= 0: skip when the model's origin lies
; farther than p model units, scaled by the detail setting (never when it lies behind the
; eye, or when the scaled distance passes a long).
SkipIfFacingAwayOrFarOp:
        move.w  (a5)+,d0
        bpl.s   .distance
        bsr     FacingTest
        bmi     SkipByteCodeDistance
        rts
.distance:
        move.l  mrfViewOrigin+8(a6),d2
        bmi.s   .keep
        DetailDistance
        bvs.s   .keep
        cmp.l   d0,d2
        bgt     SkipByteCodeDistance
.keep:  rts

; The exact complement: skip when the face can be seen, or when the origin lies behind the
; eye, the scaled distance passes a long, or the origin is at most that far.
SkipIfFacingOrNearOp:
        move.w  (a5)+,d0
        bpl.s   .distance
        bsr     FacingTest
        bpl     SkipByteCodeDistance
        rts
.distance:
        move.l  mrfViewOrigin+8(a6),d2
        bmi     SkipByteCodeDistance
        DetailDistance
        bvs     SkipByteCodeDistance
        cmp.l   d0,d2
        ble     SkipByteCodeDistance
        rts

; The bytes k and s at a5: d0 = the value of s (zero-extended), d1.w = k - 1 when k is 1 to
; 128 (a bit of the value: 16 up lie outside the word and read clear), -1 when k is 0 or 129
; up (the value itself). Z from the value. Changes a0.
BitTestOperands:
        moveq   #0,d1
        move.b  (a5)+,d1
        move.b  (a5)+,d0
        bsr     DecodeModelOperand
        and.l   #$ffff,d0
        subq.w  #1,d1
        bmi.s   .value                  ; k = 0
        cmp.w   #$80,d1
        bhs.s   .value                  ; k = 129 up
        cmp.w   #16,d1
        blo.s   .bit
        moveq   #16,d1                  ; outside the word: bit 16 of the value, clear
        bra.s   .bit
.value: moveq   #-1,d1
.bit:   tst.w   d0
        rts

; Skip when the value is 0, or bit k - 1 of it is clear.
SkipUnlessBitSetOp:
        bsr     BitTestOperands
        beq     SkipByteCodeDistance
        tst.w   d1
        bmi.s   .keep
        btst    d1,d0
        beq     SkipByteCodeDistance
.keep:  rts

; Skip when the value is not 0 and (k 0) or bit k - 1 of it is set.
SkipIfBitSetOp:
        bsr     BitTestOperands
        beq.s   .keep
        tst.w   d1
        bmi     SkipByteCodeDistance
        btst    d1,d0
        bne     SkipByteCodeDistance
.keep:  rts

; The long L: vertices A (bits 7 to 0) and B (15 to 8), threshold T (30 to 16), sense (31).
; s = |xB - xA| + |yB - yA| on the screen, its low word compared unsigned: bit 31 clear skips
; when s <= T (small), set when s > T (large). Never when either vertex lies behind the near
; plane.
SkipIfSmallOp:
        move.l  (a5)+,d7
        move.b  d7,d0
        ext.w   d0
        FetchVertex
        cmp.l   #NearPlane,viewZ(a0)
        blt.s   .keep
        movea.l a0,a1                   ; A
        move.w  d7,d0
        asr.w   #8,d0
        FetchVertex                     ; B
        cmp.l   #NearPlane,viewZ(a0)
        blt.s   .keep
        move.w  screenX(a0),d0
        ext.l   d0
        move.w  screenX(a1),d1
        ext.l   d1
        sub.l   d1,d0
        bpl.s   .x
        neg.l   d0
.x:     move.w  screenY(a0),d1
        ext.l   d1
        move.w  screenY(a1),d2
        ext.l   d2
        sub.l   d2,d1
        bpl.s   .y
        neg.l   d1
.y:     add.l   d1,d0                   ; s
        move.l  d7,d1
        swap    d1
        and.w   #$7fff,d1               ; T
        tst.l   d7
        bmi.s   .large
        cmp.w   d1,d0
        bls     SkipByteCodeDistance
        rts
.large: cmp.w   d1,d0
        bhi     SkipByteCodeDistance
.keep:  rts

; The arithmetic opcode: d6.w bits 7 to 4 the operation, 10 to 8 the destination variable 0
; to 7; the word at a5 the operands, A its low byte and B its high (ModelOperandSpec). The
; operation's routine leaves r in d0 and goes on to StoreModelVariable. Changes d0-d2, d7, a0.
ModelArithmeticOp:
        move.w  (a5)+,d7
        move.w  d7,d0
        lsr.w   #8,d0
        bsr     DecodeModelOperand
        move.w  d0,d1                   ; B
        move.w  d7,d0
        bsr     DecodeModelOperand      ; A
        move.w  d6,d2
        lsr.w   #3,d2
        and.w   #$1e,d2
        move.w  ModelArithmeticTable(pc,d2.w),d2
        jmp     ModelArithmeticTable(pc,d2.w)
ModelArithmeticTable:
        ModelArithmeticWords

; The operations: A in d0.w, B in d1.w, r into d0.w.
ArithAdd:
        add.w   d1,d0
        bra     StoreModelVariable
ArithSubtract:
        sub.w   d1,d0
        bra     StoreModelVariable
ArithMultiply:
        mulu    d1,d0                   ; the low word is the low 16 bits of A x B
        bra     StoreModelVariable
; Both unsigned, the remainder dropped; a divisor of 0 gives $ffff.
ArithDivide:
        and.l   #$ffff,d0
        tst.w   d1
        beq.s   .zero
        divu    d1,d0
        bra     StoreModelVariable
.zero:  moveq   #-1,d0
        bra     StoreModelVariable
; Shifts by B modulo 64 (16 places and more leave 0, or the sign for the signed one).
ArithShiftRight:
        lsr.w   d1,d0
        bra     StoreModelVariable
ArithShiftLeft:
        lsl.w   d1,d0
        bra     StoreModelVariable
ArithShiftRightSigned:
        asr.w   d1,d0
        bra     StoreModelVariable
; Compared unsigned: the larger; A below B, else B - 1; A from B up, else 0; A up to B,
; else 0.
ArithMaximum:
        cmp.w   d1,d0
        bhs     StoreModelVariable
        move.w  d1,d0
        bra     StoreModelVariable
ArithBelow:
        cmp.w   d1,d0
        blo     StoreModelVariable
        move.w  d1,d0
        subq.w  #1,d0
        bra     StoreModelVariable
ArithAtLeast:
        cmp.w   d1,d0
        bhs     StoreModelVariable
        moveq   #0,d0
        bra     StoreModelVariable
ArithAtMost:
        cmp.w   d1,d0
        bls     StoreModelVariable
        moveq   #0,d0
        bra     StoreModelVariable
; The object's word 2(A + B) bytes into modelParamWords, the offset a signed word.
ArithObjectWord:
        add.w   d1,d0
        add.w   d0,d0
        movea.l mrfObjectRecordPtr(a6),a0
        move.w  modelParamWords(a0,d0.w),d0
        bra     StoreModelVariable
; A sin B and A cos B as Q15 products (rounded down).
ArithCosine:
        add.w   #$4000,d1
ArithSine:
        lea     SineTable,a0
        Sine    d1,a0
        Q15     d0,d1
        bra     StoreModelVariable
ArithAnd:
        and.w   d1,d0
; d0.w into byte-code variable (d6.w >> 8) & 7; the next opcode.
StoreModelVariable:
        move.w  d6,d2
        lsr.w   #7,d2
        and.w   #$0e,d2
        move.w  d0,mrfByteCodeVariables(a6,d2.w)
        rts
