; List nodes and nested draw trees. While a ListNode is open (openListCode not 0) the
; primitives append their entries to it instead of making nodes, and the list is drawn in
; byte-code order at its own depth; a SubTreeNode makes every node until its pop go into a
; tree of its own, drawn at the sub-tree node's place.

; The ListEnd word at drawNodeAllocPtr, past which it moves. Changes a0.
AppendListEndWord macro
        movea.l drawNodeAllocPtr,a0
        move.w  #ListEnd,(a0)+
        move.l  a0,drawNodeAllocPtr
        endm

; The bias word at a5 in view units: sign-extended, shifted left by modelScaleExponent, into
; d1. Changes d2.
BiasWord macro
        move.w  (a5)+,d1
        ext.l   d1
        move.w  mrfModelScaleExponent(a6),d2
        lsl.l   d2,d1
        endm

; A ListNode keyed $FFFFFFFF, drawn behind everything.
OpenBackmostListNode:
        moveq   #-1,d4
; A ListNode keyed d4 at drawNodeAllocPtr; the entries that follow are its own.
OpenListNodeKeyed:
        movea.l drawNodeAllocPtr,a1
        bsr     InsertDrawNode
        move.w  #ListNode,(a1)+
        move.l  a1,drawNodeAllocPtr
        rts

AppendListEnd:
        AppendListEndWord
        rts

; The list opcode: the open list closed, then g = W >> 5 (W = d6.w) opens the next: 0 none,
; 2046 backmost, 2047 keyed by the model origin, 2045 by (0, 0, bias); otherwise by vertex v
; (g's low byte), by v with its depth moved by a bias (bits 8, 9 and 10 set), or by the
; farthest (bit 8) or the nearest (bits 8 and 9) of v and the vertices of the list words that
; follow (bit 15 of each: another follows). Changes d0-d7, a0, a1.
OpenListNodeOp:
        tst.w   openListCode
        beq.s   OpenListNode
        AppendListEndWord
OpenListNode:
        lsr.w   #5,d6
        move.w  d6,openListCode
        beq.s   AppendListEnd           ; closed only (an end word past the list's)
        cmp.w   #2046,d6
        beq.s   OpenBackmostListNode
        bhi.s   .origin
        cmp.w   #2045,d6
        beq.s   .fixed
        move.b  d6,d0
        ext.w   d0
        bsr     GetVertexViewPos
        btst    #8,d6
        beq.s   .keyed
        btst    #9,d6
        beq.s   .walk
        btst    #10,d6
        beq.s   .walk
        BiasWord
        move.l  viewZ(a0),d2
        add.l   d1,d2
        move.l  d2,-(a7)
        move.l  viewY(a0),-(a7)
        move.l  viewX(a0),-(a7)
        bra.s   .point
.fixed: BiasWord
        move.l  d1,-(a7)
        clr.l   -(a7)
        clr.l   -(a7)
.point: lea     -4(a7),a0               ; a record whose +4, +8, +12 are the point
        bsr     VertexDepthKey
        lea     12(a7),a7
        bra     OpenListNodeKeyed
.origin:
        lea     mrfViewOrigin-4(a6),a0
.keyed: bsr     VertexDepthKey
        bra     OpenListNodeKeyed
        ; The farthest or nearest key of the list (compared signed; a tie takes the later).
.walk:  bsr     VertexDepthKey
        move.l  d4,d7
.next:  move.w  (a5)+,d0
        movea.w d0,a1
        ext.w   d0
        bsr     GetVertexViewPos
        bsr     VertexDepthKey
        btst    #9,d6
        bne.s   .nearest
        cmp.l   d7,d4
        blt.s   .kept
        move.l  d4,d7
        bra.s   .kept
.nearest:
        cmp.l   d7,d4
        bgt.s   .kept
        move.l  d4,d7
.kept:  move.w  a1,d0
        bmi.s   .next
        move.l  d7,d4
        bra     OpenListNodeKeyed

; The sub-tree opcode: an open list closed first (a node among its entries would break it);
; then bit 15 of d6.w pops a tree, or vertex v (bits 5 to 12) keys a SubTreeNode whose
; embedded RootSentinel becomes the tree nodes go into, the old root saved. Changes d0-d6,
; a0-a2.
SubTreeNodeOp:
        tst.w   openListCode
        beq.s   .noList
        AppendListEndWord
        clr.w   openListCode
.noList:
        tst.w   d6
        bmi.s   PopDrawTreeRoot
        lsr.w   #5,d6
        move.b  d6,d0
        ext.w   d0
        bsr     GetVertexViewPos
        movea.l drawNodeAllocPtr,a1
        bsr     InsertAtVertexDepth
        move.w  #SubTreeNode,(a1)+
        lea     savedDrawTreeRoots,a0
        move.l  4(a0),8(a0)
        move.l  (a0),4(a0)
        move.l  drawTreeRoot,(a0)
        move.l  a1,drawTreeRoot
        clr.l   (a1)+
        clr.l   (a1)+
        clr.l   (a1)+
        move.w  #RootSentinel,(a1)+
        move.l  a1,drawNodeAllocPtr
        rts

; The tree before the last sub-tree made current again; the oldest saved root becomes the
; frame's own. Changes a0.
PopDrawTreeRoot:
        lea     savedDrawTreeRoots,a0
        move.l  (a0),drawTreeRoot
        move.l  4(a0),(a0)
        move.l  8(a0),4(a0)
        move.l  drawTreeBase,8(a0)
        rts
