; One object as seen from another: the exact 64-bit difference of their positions, the same
; as three words and an exponent for 16 x 16 products, the vector to a point off the target
; (its station), and the velocity of one object relative to another, estimated from the
; orbit for a body that orbits.

BodyModule              equ     1       ; the module whose slot 5 moves the orbiting bodies
OrbitLookAhead          equ     $82c00  ; clock units over which a body's velocity is measured
OrbitVelocityShift      equ     10      ; the displacement over that time, / 1024

; a0 = A, a1 = B. Out: d0-d2 the low longs, d3-d5 the high longs of B - A; a3 = B. A's world
; position is brought up to date first, which GetRelativePosition relies on. Keeps a0, a1;
; changes d6, d7 and a2.
RelativePosition64:
        bsr     GetObjectWorldPosition
        movea.l a1,a3
        exg     a0,a3
        bsr     GetRelativePosition
        exg     a0,a3
        rts

; a0 = A, a1 = B. Out: d0.w, d1.w, d2.w = B - A as words and d7.w their exponent (below);
; a3 = B. Keeps a0, a1; changes d3-d6 and a2.
RelativePositionVector:
        bsr.s   RelativePosition64
        exg     a0,a3
; d3:d0, d4:d1, d5:d2 = a 64-bit vector. Out: d0-d2 its words (sign-extended) and d7.w the
; exponent e, vector about words x 2^e: below 2^31 the words lie within -8192..8191, above
; it within -16384..16383 with e at least 18 (the rule of ReduceVector64). a0 and a3 are
; exchanged. Changes d3-d6.
RelativeVectorToWords:
        NormaliseVector64
        exg     a0,a3
        rts

; d3:d0, d4:d1, d5:d2 += the word \1 of a3's targetOffset times 1024, sign-extended.
; Changes d6, d7.
AddTargetOffset macro
        move.w  targetOffset+\1(a3),d6
        swap    d6
        clr.w   d6
        asr.l   #6,d6
        move.l  d6,d7
        add.l   d7,d7
        subx.l  d7,d7
        add.l   d6,\2
        addx.l  d7,\3
        endm

; a0 = P, a3 = Q (as GetRelativePosition: Q's world position current). Out: d3:d0, d4:d1,
; d5:d2 = P - Q + Q's targetOffset x 1024, the vector from Q to its station by P. Keeps
; a0-a6; changes d6, d7.
OffsetRelativePosition:
        bsr     GetRelativePosition
        AddTargetOffset 0,d0,d3
        AddTargetOffset 2,d1,d4
        AddTargetOffset 4,d2,d5
        rts

; a0 = A, a1 = B, a4 = its table. Out: d0.w-d2.w and d7.w as RelativePositionVector, of the
; vector from A to its station by B (B + A's targetOffset x 1024), in the axes A is steered
; in: for A in its parent's axes and B not, turned into the axes of A's parent. a3 = B.
; Keeps a0, a1; changes d3-d6 and a2.
SteerPointVector:
        bsr     GetObjectWorldPosition
        movea.l a1,a3
        exg     a0,a3
        bsr     OffsetRelativePosition
        tst.b   inParentFrame(a3)
        beq     RelativeVectorToWords
        tst.b   inParentFrame(a0)
        bne     RelativeVectorToWords
        bsr     RelativeVectorToWords
        move.l  a0,-(a7)
        move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
        move.b  parentSlot(a0),d0
        bsr     ObjectAddressToA0
        bsr     MatrixTransposeTimesVector
        swap    d0
        swap    d1
        swap    d2
        movea.l (a7)+,a0
        rts

; a0 = A, a1 = B. Out: d0, d1, d2 = B's velocity relative to A: for B A's parent, or B of
; another parent, A's velocity negated; for siblings the difference of their velocities.
; Keeps a0, a1, d7; changes d3-d6, a2, a3.
RelativeVelocityOfObject:
        move.b  parentSlot(a0),d0
        cmp.b   ownSlot(a1),d0
        beq.s   .parent
        cmp.b   parentSlot(a1),d0
        bne.s   .parent
        bsr.s   GetObjectVelocity
        movem.l objectVelocity(a0),d3-d5
        sub.l   d3,d0
        sub.l   d4,d1
        sub.l   d5,d2
        rts
.parent:
        movem.l objectVelocity(a0),d0-d2
        neg.l   d0
        neg.l   d1
        neg.l   d2
        rts

; a1 = object. Out: d0, d1, d2 = its velocity: objectVelocity, except for a body that the
; body module moves, which keeps none: zero when it does not orbit, else its displacement
; along the orbit over OrbitLookAhead clock units from its last update, / 1024. The orbit is
; evaluated on a copy on the stack; the body is not changed. Keeps d7, a0, a1; changes
; d1-d6, a2, a3 and what the module's slot 5 changes.
GetObjectVelocity:
        cmp.b   #BodyModule,controllerModule(a1)
        bne.s   .own
        btst    #NotOrbitingBit,objectFlags(a1)
        bne.s   .still
        movem.l d7/a0-a1,-(a7)
        lea     -ObjectRecordSize(a7),a7
        movea.l a1,a0
        movea.l a7,a1
        moveq   #0,d1
        bsr     InitObjectFromTemplate
        movea.l a7,a0
        movem.l relativePosition(a0),d0-d5
        movem.l d0-d5/a0,-(a7)
        move.l  creationTime(a0),d2
        add.l   #OrbitLookAhead,d2
        move.l  creationTime+4(a0),d3
        moveq   #0,d4
        addx.l  d4,d3
        movea.l ModuleTable+8*BodyModule(a6),a2
        jsr     SlotObjectUpdate(a2)
        movem.l (a7)+,d0-d5/a0
        sub.l   relativePosition(a0),d0
        sub.l   relativePosition+4(a0),d1
        sub.l   relativePosition+8(a0),d2
        neg.l   d0
        neg.l   d1
        neg.l   d2
        moveq   #OrbitVelocityShift,d3
        asr.l   d3,d0
        asr.l   d3,d1
        asr.l   d3,d2
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,d7/a0-a1
        rts
.own:   movem.l objectVelocity(a1),d0-d2
        rts
.still: moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        rts
