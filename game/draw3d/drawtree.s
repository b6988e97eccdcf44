; The draw tree: every node the 3-D view draws in a frame, keyed by depth and drawn from the
; largest key to the smallest (painter's order). A DrawNode is +0 depthKey (unsigned), +4
; leftLink (keys less or equal), +8 rightLink (keys greater), +12 kindWord (the handler's
; distance from DrawNodeHandlers), then the payload of its kind. Nodes are packed upwards
; in the draw buffer from drawTreeBase; nothing is freed within a frame.

DrawBufferBelowStack    equ     65434   ; the buffer starts this far below SetDrawNodeBuffer's a7
DrawNodeHead            equ     14      ; key, links and kind word
KernelDrawBuffer        equ     StackTop-4-DrawBufferBelowStack

; The draw list's globals. Until SetDrawNodeBuffer runs the tree is where the kernel's call
; puts it, so a reset before it writes its sentinel into the buffer all the same.
drawNodeAllocPtr:
        dc.l    KernelDrawBuffer        ; the next free byte
drawTreeBase:
        dc.l    KernelDrawBuffer        ; the frame's RootSentinel, where the walk starts
drawTreeRoot:
        dc.l    KernelDrawBuffer        ; the tree InsertDrawNode links into
savedDrawTreeRoots:
        dc.l    KernelDrawBuffer,KernelDrawBuffer,KernelDrawBuffer ; most recent first
commandListPtr:
        dc.l    0                       ; a command list's place across a filler call
openListCode:
        dc.w    0                       ; non-zero while a ListNode is open
listEntryLength:
        dc.w    0                       ; bytes of the list entry just drawn, kind word included
drawBufferFullFlag:
        dc.b    0                       ; $ff once the model interpreter ran out of room
        dc.b    0
drawFrameCount:
        dc.w    0                       ; one up at every ResetDrawTree: the frames models are drawn in

; a1 node, d4.l key. Links the node under drawTreeRoot: right of every node with a smaller
; key, left of the others, so that equal keys are drawn in the order they came. Writes the
; key and clears both links. Out: a1 = the node's kind word, a0 = the node it hangs from,
; d4 = d5 = 0, Z set and N clear.
InsertDrawNode:
        movea.l drawTreeRoot,a0
.down:  cmp.l   (a0),d4
        bhi.s   .right
        move.l  4(a0),d5
        beq.s   .left
        movea.l d5,a0
        bra.s   .down
.right: move.l  8(a0),d5
        beq.s   .rightEnd
        movea.l d5,a0
        bra.s   .down
.left:  move.l  a1,4(a0)
        bra.s   .node
.rightEnd:
        move.l  a1,8(a0)
.node:  move.l  d4,(a1)+
        clr.l   (a1)+
        clr.l   (a1)+
        moveq   #0,d4
        rts

; Empties the tree at the start of a frame (the sentinel only, every saved root the frame's
; own) and resets the frame's colour state: an empty extended-palette list, the grey $0AAA
; at slot 252 with value 60 (palette index 15), the colour-14 value in both pending
; palettes. Out: a0 = drawTreeBase + 14, d0 = d1 = d2 = 0; other registers kept.
ResetDrawTree:
        clr.b   drawBufferFullFlag
        addq.w  #1,drawFrameCount
        movea.l drawTreeBase,a0
        move.l  a0,drawTreeRoot
        move.l  a0,savedDrawTreeRoots
        move.l  a0,savedDrawTreeRoots+4
        move.l  a0,savedDrawTreeRoots+8
        moveq   #0,d0
        move.l  d0,(a0)+
        move.l  d0,(a0)+
        move.l  d0,(a0)+
        move.w  #RootSentinel,(a0)+
        move.l  a0,drawNodeAllocPtr
        move.w  #4,ExtPaletteList
        clr.l   ExtPaletteList+2
        move.b  #252,ColourSlotTable+$aaa
        move.w  #60,$140.w
        move.w  GVB+colour14Value,GVB+pendingPalettes+28
        move.w  GVB+colour14Value,GVB+pendingPalettes+32+28
        moveq   #0,d1
        moveq   #0,d2
        rts

; Places the draw buffer 65,434 bytes below the caller's a7 (which points at the return
; address): a0 and the three tree pointers. The tree needs a ResetDrawTree before use.
SetDrawNodeBuffer:
        movea.l a7,a0
        suba.l  #DrawBufferBelowStack,a0
        move.l  a0,drawNodeAllocPtr
        move.l  a0,drawTreeBase
        move.l  a0,drawTreeRoot
        rts

; Draws the frame's tree, largest key first, calling each node's handler with a0 = the node
; and the node also at 4(a7). The walk keeps a5 and a6 (restored when the sentinel, drawn
; last, ends it); the handlers may change every other register.
;
; The walk needs no stack of its own: it goes down right links, and before it takes a
; node's right subtree it threads the smallest node of that subtree (the last one drawn
; in it) back to the node through that smallest node's empty left link. When the walk
; comes back along a thread it cuts it and draws the node. Every thread is cut before the
; sentinel is drawn, so the tree is left as it was. A chain of rising keys thus costs no
; stack, and a filler's work area (a span list's 21,912 bytes) can never reach nodes not
; yet drawn, however the keys came.
RenderDrawTree:
        movea.l drawTreeBase,a0
        bra.s   WalkDrawTree

; The handler of a SubTreeNode: the nested tree at node + 14 drawn in the node's place.
SubTreeNodeHandler:
        lea     DrawNodeHead(a0),a0
WalkDrawTree:
        movem.l a5-a6,-(a7)
.node:  move.l  8(a0),d0
        bne.s   .right
.draw:  move.l  a0,-(a7)
        move.w  12(a0),d0
        lea     DrawNodeHandlers,a1
        jsr     0(a1,d0.w)
        movea.l (a7)+,a0
        movea.l 4(a0),a0                ; the left subtree, or back along a thread
        bra.s   .node
.right: movea.l d0,a1                   ; the smallest node of the right subtree
.least: move.l  4(a1),d1
        beq.s   .thread
        cmpa.l  d1,a0
        beq.s   .back
        movea.l d1,a1
        bra.s   .least
.thread:
        move.l  a0,4(a1)
        movea.l d0,a0
        bra.s   .node
.back:  clr.l   4(a1)                   ; the right subtree is drawn
        bra.s   .draw
