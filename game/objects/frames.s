; An object moved into its parent's turning axes and back out into world axes: its offset,
; orientation and velocity turned by the parent's matrix B (B-transpose into the parent's
; axes, B out of them), with the steps every such turn shares: ReduceVector64, the matrix
; products MatrixTransposeTimesVector and MatrixTimesVector, ExpandVector64, and for
; velocities ReduceVector32. Every step floors, so a move there and back is not exact.

; objectVelocity of a0 turned at word precision by \1 (MatrixTransposeTimesVector or
; MatrixTimesVector) with the matrix at a1: reduced by s (ReduceVector32), turned, each
; doubled sum's upper word sign-extended and shifted back by s. Changes d0-d7.
RotateVelocity32 macro
        movem.l objectVelocity(a0),d3-d5
        ReduceVector32 d3,d4,d5,d7,d0
        move.l  a0,-(a7)
        movea.l a1,a0
        bsr     \1
        movea.l (a7)+,a0
        WordShiftedBack d0
        WordShiftedBack d1
        WordShiftedBack d2
        movem.l d0-d2,objectVelocity(a0)
        endm

WordShiftedBack macro
        swap    \1
        ext.l   \1
        asl.l   d7,\1
        endm

; Row \1 of the transposed matrix (a column of A) := B-transpose times it.
RowIntoParentAxes macro
        movem.w \1(a0),d3-d5
        move.l  a0,-(a7)
        movea.l a1,a0
        bsr     MatrixTransposeTimesVector
        movea.l (a7)+,a0
        swap    d0
        swap    d1
        swap    d2
        movem.w d0-d2,\1(a0)
        endm

; a0 = object, a1 = its parent. Into the parent's axes: the offset becomes B-transpose v, the
; orientation B-transpose A (each element floored from its Q15 sum), the velocity B-transpose
; u; inParentFrame := $ff and viewMatrixStamp := 0, so the composed matrix is made again.
; Keeps a0, a1, a3-a6; changes d0-d7, a2.
RotateRelativePosition:
        movea.l a1,a2
        movem.l relativePosition(a0),d0-d5
        bsr     RotateVector64ByColumns
        movem.l d0-d5,relativePosition(a0)
        bsr     TransposeObjectMatrix
        RowIntoParentAxes 0
        RowIntoParentAxes 6
        RowIntoParentAxes 12
        bsr     TransposeObjectMatrix
        clr.b   viewMatrixStamp(a0)
        st      inParentFrame(a0)
        RotateVelocity32 MatrixTransposeTimesVector
        rts

; a0 = object in its parent's axes, a1 = the parent (the record of its parentSlot). Back into
; world axes: the offset becomes B v, the orientation the composed matrix P A
; (ComputeObjectViewMatrix, this frame's if it was made already), the velocity B u;
; inParentFrame := 0. Keeps a0, a1, a3-a6; changes d0-d7, a2.
RotateRelativePositionBack:
        movea.l a1,a2
        movem.l relativePosition(a0),d0-d5
        bsr     RotateVector64ByRows
        movem.l d0-d5,relativePosition(a0)
        move.l  a1,-(a7)
        bsr     ComputeObjectViewMatrix
        movem.l viewMatrixCache(a0),d0-d3
        move.w  viewMatrixCache+16(a0),d4
        movem.l d0-d3,orientationMatrix(a0)
        move.w  d4,orientationMatrix+16(a0)
        movea.l (a7)+,a1
        clr.b   inParentFrame(a0)
        RotateVelocity32 MatrixTimesVector
        rts

; a0 = a 3 x 3 word matrix: transposed in place. Keeps a0, a1, a3-a6; changes d0-d7 and a2
; (the last word, sign-extended).
TransposeObjectMatrix:
        movem.w (a0),d0-d7/a2
        exg     d1,d3
        exg     d2,d6
        exg     d5,d7
        movem.w d0-d7/a2,(a0)
        rts

; Row \1: (m0, m1, m2) := (-m0, m2, m1).
AdjustRow macro
        movem.w \1(a0),d0-d2
        neg.w   d0
        exg     d1,d2
        movem.w d0-d2,\1(a0)
        endm

; a0 = a 3 x 3 word matrix: each row (m0, m1, m2) becomes (-m0, m2, m1), the matrix times
; the half turn that negates axis 0 and exchanges axes 1 and 2, so a rotation stays one;
; twice restores it. Changes d0-d2.
AdjustObjectMatrix:
        AdjustRow 0
        AdjustRow 6
        AdjustRow 12
        rts
