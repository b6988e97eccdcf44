; Turning an object: the turn terms add to pending angles (1/65536 of a turn), and each call
; works off one step of each pending angle by the shift-and-add rotation of two columns
; (a turn by atan(2^-n) from two shifts and two additions a row). Steps of shift 2 to 5 first
; shorten both columns by their cosine; every step wears the matrix by its cost, and a worn
; matrix is rebuilt by OrthonormaliseMatrix.

MinTurnStep             equ     15      ; a pending angle below this makes no step
RebuiltWear             equ     60      ; renormaliseCountdown after a rebuild
HalfLimitModel          equ     58      ; models from here turn with half the step limit
QuarterLimitModel       equ     70      ; and from here with a quarter

; pendingX += the upper word of turn term \1 times the factor in d6.w. Changes d0.
AddTurnTerm macro
        move.w  \1(a0),d0
        muls    d6,d0
        swap    d0
        add.w   d0,\2(a0)
        endm

; One step of the pending angle \1 turning column \2 towards column \3 (byte offsets of
; their first words), wearing the matrix by the costs at \4 (the pending angle not negative)
; or \5 (negative), whose first byte is the cost of shift 2. d7.w = the step limit, kept.
AxisStep macro
        move.w  \1(a0),d5
        move.w  d5,d1
        bpl.s   .m\@
        neg.w   d1                      ; -32768 stays negative: no step
.m\@:   cmp.w   d7,d1
        ble.s   .l\@
        move.w  d7,d1
.l\@:   cmp.w   #MinTurnStep,d1
        blt     .x\@
        bsr     SelectRotationShift
        lea     \4-2,a1
        tst.w   d5
        bpl.s   .p\@
        lea     \5-2,a1
        add.w   d1,\1(a0)
        bra.s   .t\@
.p\@:   sub.w   d1,\1(a0)
.t\@:   move.b  0(a1,d0.w),d2
        lea     \2(a0),a1
        lea     \3(a0),a2
        bsr     TurnColumnPair
        sub.b   d2,renormaliseCountdown(a0)
        bcc.s   .x\@
        move.l  d7,-(a7)
        bsr     OrthonormaliseMatrix
        move.l  (a7)+,d7
        move.b  #RebuiltWear,renormaliseCountdown(a0)
.x\@:
        endm

; a0 = object; d5.w non-zero: add the turn terms first, scaled by the time factor d6 (at most
; $7fff); d7 = the step limit (at most $7fff; halved for models from 58, quartered from 70).
; Makes one step of pitch (column 1 towards 2), roll (0 towards 1) and yaw (2 towards 0),
; each of at most the limit. Changes d0-d7; keeps a0-a6.
ApplyObjectRotations:
        movem.l a1-a2,-(a7)
        cmp.w   #HalfLimitModel,modelNumber(a0)
        blo.s   .limit
        lsr.l   #1,d7
        cmp.w   #QuarterLimitModel,modelNumber(a0)
        blo.s   .limit
        lsr.l   #1,d7
.limit: tst.w   d5
        beq.s   .clamp
        cmp.l   #$7fff,d6
        blo.s   .terms
        move.w  #$7fff,d6
.terms: AddTurnTerm pitchTurnTerm,pendingPitch
        AddTurnTerm rollTurnTerm,pendingRoll
        AddTurnTerm yawTurnTerm,pendingYaw
.clamp: cmp.l   #$7fff,d7
        blo.s   .steps
        move.w  #$7fff,d7
.steps: AxisStep pendingPitch,2,4,PitchCostsUp,PitchCostsDown
        AxisStep pendingRoll,0,2,RollCostsUp,RollCostsDown
        AxisStep pendingYaw,4,0,YawCostsUp,YawCostsDown
        movem.l (a7)+,a1-a2
        rts

; The word \1 less itself shifted right by d1. Changes d3, d4.
Shorten macro
        move.w  \1,d3
        move.w  d3,d4
        asr.w   d1,d4
        sub.w   d4,d3
        move.w  d3,\1
        endm

; Row \1 of P (a1) and Q (a2): P \2 (Q asr n), Q \3 (P asr n), both from the old values.
TurnRow macro
        move.w  \1(a1),d3
        move.w  \1(a2),d4
        asr.w   d0,d4
        \2.w    d4,\1(a1)
        asr.w   d0,d3
        \3.w    d3,\1(a2)
        endm

; a1, a2 = the first words of columns P and Q (rows 6 bytes apart), d0 = shift n, d5.w = the
; sense (negative: P turns away from Q). P turns towards Q by atan(2^-n): P + (Q asr n),
; Q - (P asr n); for n up to 5 both are first shortened by e asr (2n + 1), the cosine of the
; step, which the shift-and-add would otherwise lengthen by as much. Changes d1, d3, d4.
TurnColumnPair:
        cmp.w   #5,d0
        bgt.s   .turn
        move.w  d0,d1
        add.w   d1,d1
        addq.w  #1,d1
        Shorten 0(a1)
        Shorten 6(a1)
        Shorten 12(a1)
        Shorten 0(a2)
        Shorten 6(a2)
        Shorten 12(a2)
.turn:  tst.w   d5
        bmi.s   .back
        TurnRow 0,add,sub
        TurnRow 6,add,sub
        TurnRow 12,add,sub
        rts
.back:  TurnRow 0,sub,add
        TurnRow 6,sub,add
        TurnRow 12,sub,add
        rts

; A row of the step table: from \1 up, shift \2 and the step \1.
ShiftRow macro
        cmp.w   #\1,d1
        blt.s   .b\@
        moveq   #\2,d0
        if      \1<128
        moveq   #\1,d1
        else
        move.w  #\1,d1
        endif
        rts
.b\@:
        endm

; d1.w = a turn m (15 or more). Out: d0.l = the shift n, d1 = the step atan(2^-n) in turn
; units (the low word; the whole long for the three smallest), the largest step not above
; m, or the smallest.
SelectRotationShift:
        ShiftRow 2555,2
        ShiftRow 1297,3
        ShiftRow 651,4
        ShiftRow 326,5
        ShiftRow 163,6
        ShiftRow 82,7
        ShiftRow 41,8
        moveq   #9,d0
        moveq   #20,d1
        rts
