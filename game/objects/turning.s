; Turn terms from what a module wants: towards or away from a direction, by a steering
; vector in the object's own axes, level with its parent body, or into line with another
; object. A positive pitch term turns column 1 towards column 2 (the facing towards -y), a
; positive roll term column 0 towards column 1, a positive yaw term column 2 towards column
; 0 (ApplyObjectRotations). They write only the turn terms.

HardTurn                equ     $4000   ; the term of a turn as hard as the routines make

; \1 = the Q15 product of a0's column \2 (a byte offset, 2j) with the three words at
; \3(\4): the products summed, doubled, the upper word in \1's low word. Changes \5.
ColumnDot macro
        move.w  \2(a0),\1
        muls    \3(\4),\1
        move.w  6+\2(a0),\5
        muls    \3+2(\4),\5
        add.l   \5,\1
        move.w  12+\2(a0),\5
        muls    \3+4(\4),\5
        add.l   \5,\1
        add.l   \1,\1
        swap    \1
        endm

; \1 = the Q15 product of a0's column \2 with a1's column \3 (byte offsets). \4 is changed.
ColumnsDot macro
        move.w  \2(a0),\1
        muls    \3(a1),\1
        move.w  6+\2(a0),\4
        muls    6+\3(a1),\4
        add.l   \4,\1
        move.w  12+\2(a0),\4
        muls    12+\3(a1),\4
        add.l   \4,\1
        add.l   \1,\1
        swap    \1
        endm

; a0 = object. Yaw := localSteerVector x asr 3, pitch := -(y asr 2). Changes d0, d1.
SteeringTermsA:
        move.w  localSteerVector(a0),d0
        asr.w   #3,d0
        move.w  d0,yawTurnTerm(a0)
        move.w  localSteerVector+2(a0),d1
        asr.w   #2,d1
        neg.w   d1
        move.w  d1,pitchTurnTerm(a0)
        rts

; Turn term \1 := -HardTurn when it is negative, else HardTurn. Changes d0.
HardTermLike macro
        move.w  #HardTurn,d0
        tst.w   \1(a0)
        bpl.s   .p\@
        neg.w   d0
.p\@:   move.w  d0,\1(a0)
        endm

; Turn term \1 := (\1 asr 8) eor $3fff. Changes d0.
HardTermAway macro
        move.w  \1(a0),d0
        asr.w   #8,d0
        eor.w   #HardTurn-1,d0
        move.w  d0,\1(a0)
        endm

; a0 = object. Terms that turn its facing towards steerDirection d: pitch := -(column 1 . d),
; yaw := column 0 . d, roll := 0; for d behind (column 2 . d below 0) both turn hard in the
; sense they had (a zero term positively). Changes d0-d2.
TurnTermsFromDirection:
        ColumnDot d0,2,steerDirection,a0,d2
        neg.w   d0
        move.w  d0,pitchTurnTerm(a0)
        ColumnDot d1,0,steerDirection,a0,d2
        move.w  d1,yawTurnTerm(a0)
        clr.w   rollTurnTerm(a0)
        bsr     FacingSum
        bpl.s   .done
        HardTermLike pitchTurnTerm
        HardTermLike yawTurnTerm
.done:  rts

; a0 = object. Terms that turn its facing away from steerDirection d: pitch := column 1 . d,
; yaw := -(column 0 . d), roll := 0; for d ahead each term t becomes (t asr 8) eor $3fff, a
; hard turn of its sign, the harder the straighter ahead. Changes d0-d2.
TurnTermsFromDirectionB:
        ColumnDot d0,2,steerDirection,a0,d2
        move.w  d0,pitchTurnTerm(a0)
        ColumnDot d1,0,steerDirection,a0,d2
        neg.w   d1
        move.w  d1,yawTurnTerm(a0)
        clr.w   rollTurnTerm(a0)
        bsr     FacingSum
        bmi.s   .done
        HardTermAway pitchTurnTerm
        HardTermAway yawTurnTerm
.done:  rts

; d2 = the sum of the three products of a0's column 2 with steerDirection (not doubled), N
; and Z from it: not negative when the direction is ahead. Changes d0.
FacingSum:
        move.w  4(a0),d2
        muls    steerDirection(a0),d2
        move.w  10(a0),d0
        muls    steerDirection+2(a0),d0
        add.l   d0,d2
        move.w  16(a0),d0
        muls    steerDirection+4(a0),d0
        add.l   d0,d2
        rts

; a0 = object, a6 = the global block. Roll := -((column 0 . parentUpVector) asr 2): rolls
; the x axis level with the surface below while column 1 points away from the parent body.
; Changes d3, d4.
RollTermFromGlobalVector:
        ColumnDot d3,0,parentUpVector,a6,d4
        asr.w   #2,d3
        neg.w   d3
        move.w  d3,rollTurnTerm(a0)
        rts

; a0 = object, a1 = another, d7.w = 0 for the roll term alone. Terms that turn a0 into line
; with a1 facing the other way, the same way up: roll := -((a0 column 0 . a1 column 1) asr
; 1), pitch := (a0 column 1 . a1 column 2) asr 1, yaw := (a0 column 2 . a1 column 0) asr 1;
; when a1 is a0's parent and a0 is in its axes, a1's axes are the unit axes. Objects with
; neither the same parent nor one the parent of the other are left alone. Changes d3-d5.
TurnTermsToFaceObject:
        move.b  parentSlot(a0),d3
        cmp.b   ownSlot(a1),d3
        bne.s   .siblings
        tst.b   inParentFrame(a0)
        beq.s   .general
        move.w  6(a0),d3
        asr.w   #1,d3
        neg.w   d3
        move.w  d3,rollTurnTerm(a0)
        tst.w   d7
        beq.s   .done
        move.w  14(a0),d3
        asr.w   #1,d3
        move.w  d3,pitchTurnTerm(a0)
        move.w  4(a0),d3
        asr.w   #1,d3
        move.w  d3,yawTurnTerm(a0)
.done:  rts
.siblings:
        cmp.b   parentSlot(a1),d3
        bne.s   .done
.general:
        ColumnsDot d3,0,2,d4
        asr.w   #1,d3
        neg.w   d3
        move.w  d3,rollTurnTerm(a0)
        tst.w   d7
        beq.s   .done
        ColumnsDot d3,2,4,d4
        asr.w   #1,d3
        move.w  d3,pitchTurnTerm(a0)
        ColumnsDot d3,4,0,d4
        asr.w   #1,d3
        move.w  d3,yawTurnTerm(a0)
        rts
