; The body whose gravity an object feels: its parent. As it travels it moves up into the
; grandparent's frame or across into a sibling body's, when that body is nearer on a log
; scale weighted by each body's frameSizeExponent; the move keeps its world position and
; velocity, and the modules hear of it (message 11).

ParentChangedMessage    equ     11
NoParentWeight          equ     50      ; the weight to beat for an object without a parent

; d7.w := 4 d7.w + 32: the weight of the parent or of one of its siblings.
ParentWeight macro
        add.w   d7,d7
        add.w   d7,d7
        add.w   #32,d7
        endm

; a0 = object, a4 = its table. Chooses its frame: the weighted log distance D to its parent
; (4 (e - size) + 32), grandparent (e - size + 40, winning on a tie), sibling bodies (16 (e -
; size)) and the parent's sibling bodies (4 (e - size) + 32); the smallest wins, and the
; object moves up to the grandparent, or across to the sibling, by one level a call. Its own
; slot is passed over, so that a body never becomes its own parent. Nothing moves for an
; object in its parent's axes (Z clear then). No move: d0.w = d3.w = the parent's slot, d2.w
; its weight. Keeps a0, a4-a6; changes d0-d7, a1-a3.
UpdateGravityFrame:
        tst.b   inParentFrame(a0)
        bne     .done
        moveq   #0,d1
        move.b  parentSlot(a0),d1
        move.w  d1,-(a7)                ; B, the best slot
        bne.s   .parent
        move.w  #NoParentWeight,-(a7)   ; V, its weight
        moveq   #0,d6
        bra.s   .scan
.parent:
        move.w  d1,d0
        bsr     ObjectAddressToA1Word
        bsr     RelativePositionVector
        sub.w   frameSizeExponent(a1),d7
        ParentWeight
        move.w  d7,-(a7)
        moveq   #0,d6
        move.b  parentSlot(a1),d6       ; the grandparent G
        beq.s   .scan
        movem.l d6/a1,-(a7)
        move.w  d6,d0
        bsr     ObjectAddressToA1Word
        bsr     RelativePositionVector
        sub.w   frameSizeExponent(a1),d7
        add.w   #40,d7
        movem.l (a7)+,d6/a1
        cmp.w   (a7),d7
        bgt.s   .scan
        addq.l  #4,a7
        bra     MoveObjectToGrandparentFrame
.scan:  move.w  #LastObjectSlot,d0
.next:  NextSlotWith StatusBody,.end
        move.w  d0,-(a7)                ; k; V at 2(a7), B at 4(a7)
        bsr     ObjectAddressToA1Word
        cmpa.l  a0,a1
        beq.s   .pass
        move.b  parentSlot(a1),d0
        cmp.b   parentSlot(a0),d0
        bne.s   .uncle
        move.w  d6,-(a7)
        bsr     RelativePositionVector
        move.w  (a7)+,d6
        sub.w   frameSizeExponent(a1),d7
        lsl.w   #4,d7
        cmp.w   2(a7),d7
        bge.s   .pass
        move.w  d7,2(a7)
        move.w  (a7),4(a7)
        bra.s   .pass
.uncle: cmp.b   d6,d0
        bne.s   .pass
        move.w  d6,-(a7)
        bsr     RelativePositionVector
        move.w  (a7)+,d6
        sub.w   frameSizeExponent(a1),d7
        ParentWeight
        cmp.w   2(a7),d7
        bge.s   .pass
        addq.l  #6,a7
        move.b  parentSlot(a0),d0
        bsr     ObjectAddressToA1
        bra     MoveObjectToGrandparentFrame
.pass:  move.w  (a7)+,d0
        dbf     d0,.next
.end:   move.w  (a7)+,d2
        move.w  (a7)+,d3
        move.w  d3,d0
        cmp.b   parentSlot(a0),d0
        bne     MoveObjectIntoSiblingFrame
.done:  rts

; Moves a0 by a1's relativePosition and velocity (\1 = add or sub) and tells the modules.
ShiftFrame macro
        movem.l relativePosition(a0),d0-d5
        Position64 \1,relativePosition,a1
        movem.l d0-d5,relativePosition(a0)
        bsr     GetObjectVelocity
        movem.l objectVelocity(a0),d3-d5
        \1.l    d0,d3
        \1.l    d1,d4
        \1.l    d2,d5
        movem.l d3-d5,objectVelocity(a0)
        moveq   #ParentChangedMessage,d0
        jmp     BroadcastModuleMessage      ; the kernel is beyond a branch
        endm

; a0 = object, a1 = its parent P: the object moves up into P's parent's frame.
MoveObjectToGrandparentFrame:
        move.b  parentSlot(a1),parentSlot(a0)
        ShiftFrame add

; a0 = object, d0.b = the slot of a body S with the object's parent: the object moves into
; S's frame. Out: a1 = S.
MoveObjectIntoSiblingFrame:
        move.b  d0,parentSlot(a0)
        bsr     ObjectAddressToA1
        ShiftFrame sub
