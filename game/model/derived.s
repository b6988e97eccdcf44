; Derived vertices: entries of kinds 3 to 127 define their pair by a rule over other vertices
; of the draw. BuildDerivedVertex is entered from the rotate pass with a0 = the even record,
; d1 = W1 (kind, entryX), d3 = W2 (entryY, entryZ), each sign-extended, d2 = the pass's mode
; and the pass's d6, d7, a0 (the requested record) and a1 on the stack; it leaves through
; the pass's finish or, for the screen-space kinds, returns to the pass's caller itself.
; Operands: A = entryY, B = entryZ, U = entryX (vertex numbers), w = W2 (a vertex number
; word), s = entryX (a shift), b = entryX (a ModelOperandSpec). The odd record takes the
; partners (n XOR 1) of the operands. A record's state is set before its operands are
; fetched, so an operand chain that comes back to it takes it as it stands.

passRequested           equ     8       ; the requested record among the pass's saved registers

; a0 = the record of vertex d0.w with its rotated offset (its own pass run first when the
; draw has not rotated it). Changes d0-d5.
RotatedOperand macro
        lsl.w   #5,d0
        lea     0(a4,d0.w),a0
        tst.w   cacheState(a0)
        bne.s   .have\@
        bsr     RotateProjectVertex
.have\@:
        endm

; d0.w = vertex A (the high byte of d6) or B (its low byte).
OperandA macro
        move.w  d6,d0
        asr.w   #8,d0
        endm
OperandB macro
        move.b  d6,d0
        ext.w   d0
        endm

; A's rotated offset pushed (3 longs), B's in d3-d5.
RotatedAB macro
        OperandA
        RotatedOperand
        movem.l rotatedX(a0),d3-d5
        movem.l d3-d5,-(a7)
        OperandB
        RotatedOperand
        movem.l rotatedX(a0),d3-d5
        endm

; The screen point at \4(\3) = the midpoint of the points of records \1 and \2 (the sums of
; the sign-extended words halved, rounding down), and its viewZ the nearer of theirs.
ScreenMidpoint macro
        move.w  screenX(\1),d0
        ext.l   d0
        move.w  screenX(\2),d1
        ext.l   d1
        add.l   d1,d0
        asr.l   #1,d0
        move.w  d0,\4+screenX(\3)
        move.w  screenY(\1),d0
        ext.l   d0
        move.w  screenY(\2),d1
        ext.l   d1
        add.l   d1,d0
        asr.l   #1,d0
        move.w  d0,\4+screenY(\3)
        move.l  viewZ(\1),d0
        cmp.l   viewZ(\2),d0
        ble.s   .nearer\@
        move.l  viewZ(\2),d0
.nearer\@:
        move.l  d0,\4+viewZ(\3)
        endm

; The state of a screen-space record at \2(\1): ScreenSpaceState with this placement's stamp.
ScreenSpaceRecord macro
        move.b  #ScreenSpaceState>>8,\2+cacheState(\1)
        move.b  mrfVertexStamp(a6),\2+projectionStamp(\1)
        endm

; The magnitude of \1 shifted right by the count d7 so far, and d7 raised until it lies below
; 16384 (compared signed). Changes d0.
GrowInterpolationShift macro
        move.l  \1,d0
        bpl.s   .pos\@
        neg.l   d0
.pos\@: lsr.l   d7,d0
.big\@: cmp.l   #16384,d0
        blt.s   .fits\@
        addq.w  #1,d7
        lsr.l   #1,d0
        bra.s   .big\@
.fits\@:
        endm

; \1 = (\1 >> k) times the factor d6, brought back by 15 - k (d7 = k).
Interpolate macro
        asr.l   d7,\1
        muls    d6,\1
        move.w  d7,d0
        sub.w   #15,d0
        bmi.s   .down\@
        lsl.l   d0,\1
        bra.s   .done\@
.down\@:
        neg.w   d0
        asr.l   d0,\1
.done\@:
        endm

; The next random value shifted right by d7 into \1: t = R0, R0 = R0 + R1, R1 = t with its
; halves exchanged; the value is the new R1. The state is the program's, written back at each
; step. Changes d0.
JitterValue macro
        move.l  GVB+randomState,\1
        move.l  GVB+randomState+4,d0
        add.l   \1,d0
        move.l  d0,GVB+randomState
        swap    \1
        move.l  \1,GVB+randomState+4
        asr.l   d7,\1
        endm

BuildDerivedVertex:
        cmp.w   #$04ff,d1
        ble.s   ScreenMidpointVertex
        cmp.w   #$06ff,d1
        ble     NegatedVertex
        cmp.w   #$08ff,d1
        ble     JitteredVertex
        cmp.w   #$0aff,d1
        ble     PlaneProjectedVertex
        cmp.w   #$14ff,d1
        bgt     RadiusVertex
        ; Kinds 11 to 20 build the requested record alone (a1), an odd one from the partners
        ; of A and B; d6 = the operands, d7 = W1 with bit 15 set for an odd record.
        movea.l passRequested(a7),a1
        move.w  d3,d6
        move.w  d1,d7
        cmpa.l  a0,a1
        beq.s   .even
        eor.w   #$0101,d6
        bset    #15,d7
.even:  cmp.w   #$0cff,d1
        bgt.s   .past12
        move.w  d2,cacheState(a1)
        bra     MidpointVertex
.past12:
        cmp.w   #$0eff,d1
        ble     ScreenMidpointNearVertex
        move.w  d2,cacheState(a1)
        cmp.w   #$10ff,d1
        ble     ParallelogramVertex
        cmp.w   #$12ff,d1
        ble     SumVertex
        bra     InterpolatedVertex

; Kinds 3, 4: the screen midpoints of A and B (of their partners for the odd record), viewZ
; the nearer of theirs; no rotated offset, viewX and viewY left as they are.
ScreenMidpointVertex:
        move.l  a2,-(a7)
        movea.l a0,a2
        ScreenSpaceRecord a2,0
        ScreenSpaceRecord a2,VertexRecordSize
        move.w  d3,d6
        OperandA
        FetchVertex
        movea.l a0,a1
        OperandB
        FetchVertex
        ScreenMidpoint a1,a0,a2,0
        eor.w   #$0101,d6
        OperandA
        FetchVertex
        movea.l a0,a1
        OperandB
        FetchVertex
        ScreenMidpoint a1,a0,a2,VertexRecordSize
        movea.l (a7)+,a2
        movem.l (a7)+,d6-d7/a0-a1
        rts

; Kinds 5, 6: minus the rotated offsets of w and of w XOR 1.
NegatedVertex:
        move.w  d2,cacheState(a0)
        move.w  d2,cacheState+VertexRecordSize(a0)
        movea.l a0,a1
        move.w  d3,d6
        move.w  d6,d0
        bsr.s   .negate
        move.w  d6,d0
        eor.w   #1,d0
        lea     VertexRecordSize(a1),a1
        bsr.s   .negate
        movem.l (a7)+,d6-d7/a0-a1
        bra     FinishRequested
.negate:
        RotatedOperand
        movem.l rotatedX(a0),d3-d5
        neg.l   d3
        neg.l   d4
        neg.l   d5
        movem.l d3-d5,rotatedX(a1)
        rts

; Kinds 7, 8: the rotated offset of w plus three random values r1, r2, r3 shifted right by s
; (modulo 64), and that of w XOR 1 plus r3, r1, r2. Built once a draw.
JitteredVertex:
        move.w  d2,cacheState(a0)
        move.w  d2,cacheState+VertexRecordSize(a0)
        movea.l a0,a1
        move.w  d3,d6
        moveq   #0,d7
        move.b  d1,d7                   ; s
        move.w  d6,d0
        RotatedOperand
        JitterValue d3
        JitterValue d4
        JitterValue d5
        movem.l d3-d5,-(a7)
        movem.l rotatedX(a0),d0-d2
        add.l   d3,d0
        add.l   d4,d1
        add.l   d5,d2
        movem.l d0-d2,rotatedX(a1)
        move.w  d6,d0
        eor.w   #1,d0
        RotatedOperand
        movem.l (a7)+,d3-d5
        movem.l rotatedX(a0),d0-d2
        add.l   d5,d0
        add.l   d3,d1
        add.l   d4,d2
        movem.l d0-d2,rotatedX+VertexRecordSize(a1)
        movem.l (a7)+,d6-d7/a0-a1
        bra     FinishRequested

; Kinds 9, 10: the entry rotated as a plain vertex for the even record, the x contributions
; taken once for the odd: the point's foot (0, y, z) on the mirror plane.
PlaneProjectedVertex:
        move.w  d2,cacheState(a0)
        move.w  d2,cacheState+VertexRecordSize(a0)
        EntryWords
        RotateEntry
        movem.l d1-d3,rotatedX(a0)
        sub.l   d4,d1
        sub.l   d5,d2
        sub.l   d6,d3
        bra     FinishOddRecord

; Kinds 11, 12: the midpoint of A and B in space.
MidpointVertex:
        RotatedAB
        add.l   (a7)+,d3
        add.l   (a7)+,d4
        add.l   (a7)+,d5
        asr.l   #1,d3
        asr.l   #1,d4
        asr.l   #1,d5
        bra     FinishDerivedOffset

; Kinds 15, 16: U + A - B (U's partner too for the odd record).
ParallelogramVertex:
        RotatedAB
        neg.l   d3
        neg.l   d4
        neg.l   d5
        add.l   (a7)+,d3
        add.l   (a7)+,d4
        add.l   (a7)+,d5
        movem.l d3-d5,-(a7)
        move.b  d7,d0
        ext.w   d0
        tst.w   d7
        bpl.s   .u
        eor.w   #1,d0
.u:     RotatedOperand
        movem.l rotatedX(a0),d3-d5
        add.l   (a7)+,d3
        add.l   (a7)+,d4
        add.l   (a7)+,d5
        bra     FinishDerivedOffset

; Kinds 17, 18: A + B.
SumVertex:
        RotatedAB
        add.l   (a7)+,d3
        add.l   (a7)+,d4
        add.l   (a7)+,d5
; The requested record's rotated offset d3-d5 from a rule of kinds 11 to 20: stored, then
; its view position and projection.
FinishDerivedOffset:
        movem.l (a7)+,d6-d7/a0-a1
        bra     FinishRequestedOffset

; Kinds 19, 20: A + (B - A) f / 32768, f = (the value of b) >> 1 (b as stored, the same for
; both records). B - A is brought below 16384 in every component by a shift k before the
; product and given back after it.
InterpolatedVertex:
        RotatedAB
        sub.l   (a7),d3
        sub.l   4(a7),d4
        sub.l   8(a7),d5                ; D = B - A
        move.b  d7,d0
        bsr     DecodeModelOperand
        move.w  d0,d6
        lsr.w   #1,d6                   ; f
        moveq   #0,d7                   ; k
        GrowInterpolationShift d5
        GrowInterpolationShift d3
        GrowInterpolationShift d4
        Interpolate d3
        Interpolate d4
        Interpolate d5
        add.l   (a7)+,d3
        add.l   (a7)+,d4
        add.l   (a7)+,d5
        bra     FinishDerivedOffset

; Kinds 13, 14: the screen midpoint of A and B, viewX and viewY of B and the nearer viewZ; no
; rotated offset.
ScreenMidpointNearVertex:
        ScreenSpaceRecord a1,0
        move.l  a2,-(a7)
        OperandA
        FetchVertex
        movea.l a0,a2
        OperandB
        FetchVertex
        ScreenMidpoint a2,a0,a1,0
        move.l  viewX(a0),viewX(a1)
        move.l  viewY(a0),viewY(a1)
        movea.l (a7)+,a2
        movem.l (a7)+,d6-d7/a0-a1
        rts

; Kinds 21 to 127: the entry's own direction, turned like a plain vertex, scaled to the
; length R = header +22 x $7F00 >> (23 - e) for the even record, and its negation for the odd.
RadiusVertex:
        move.w  d2,cacheState(a0)
        move.w  d2,cacheState+VertexRecordSize(a0)
        EntryWords
        RotateEntry
        move.l  d3,d5
        move.l  d2,d4
        move.l  d1,d3
        movea.l mrfSavedModelPtr(a6),a1
        moveq   #0,d6
        move.w  mhRadiusMantissaA(a1),d6
        mulu    #$7f00,d6
        moveq   #23,d0
        sub.w   mrfModelScaleExponent(a6),d0
        lsr.l   d0,d6
        bsr     ScaleVector32ToLength   ; keeps a0
        movem.l d3-d5,rotatedX(a0)
        move.l  d3,d1
        move.l  d4,d2
        move.l  d5,d3
        neg.l   d1
        neg.l   d2
        neg.l   d3
        bra     FinishOddRecord
