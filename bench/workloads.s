; Fixed workloads for the machine benchmark. Each routine takes its size in d0.

Entry:  rts

; Recursive Fibonacci: calls and returns.
Fib:    cmp.l   #2,d0
        bcs     .leaf
        move.l  d0,-(a7)
        subq.l  #1,d0
        bsr     Fib
        move.l  (a7),d1
        move.l  d0,(a7)
        move.l  d1,d0
        subq.l  #2,d0
        bsr     Fib
        add.l   (a7)+,d0
.leaf:  rts

; A loop of computed calls through a table of word offsets.
TableCalls:
        moveq   #0,d2
        move.l  d0,d7
.loop:  move.l  d7,d1
        and.w   #3,d1
        add.w   d1,d1
        move.w  .table(pc,d1.w),d1
        jsr     .table(pc,d1.w)
        subq.l  #1,d7
        bne     .loop
        move.l  d2,d0
        rts
.table: dc.w    .h0-.table
        dc.w    .h1-.table
        dc.w    .h2-.table
        dc.w    .h3-.table
.h0:    addq.l  #1,d2
        rts
.h1:    add.l   d2,d2
        rts
.h2:    eor.l   d7,d2
        rts
.h3:    subq.l  #3,d2
        rts

; Copies 32 KiB from $80000 to $90000, d0 times.
Copy:   move.l  d0,d6
.outer: lea     $80000,a0
        lea     $90000,a1
        move.w  #32768/16-1,d1
.inner: move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        move.l  (a0)+,(a1)+
        dbf     d1,.inner
        subq.l  #1,d6
        bne     .outer
        rts

; Multiplies and divides.
MulDiv: move.l  d0,d7
        move.l  #12345,d2
        moveq   #0,d3
.loop:  move.w  d7,d1
        or.w    #1,d1
        muls    d1,d2
        divu    #1000,d2
        and.l   #$ffff,d2
        add.l   d2,d3
        addq.l  #7,d2
        subq.l  #1,d7
        bne     .loop
        move.l  d3,d0
        rts

; Conditional branches on data.
Branches:
        move.l  d0,d7
        moveq   #0,d2
        moveq   #0,d3
.loop:  move.l  d7,d1
        and.w   #7,d1
        cmp.w   #3,d1
        bgt     .big
        beq     .three
        addq.l  #1,d2
        bra     .next
.three: addq.l  #2,d3
        bra     .next
.big:   btst    #0,d1
        bne     .odd
        subq.l  #1,d2
        bra     .next
.odd:   add.l   d1,d3
.next:  subq.l  #1,d7
        bne     .loop
        move.l  d2,d0
        add.l   d3,d0
        rts
