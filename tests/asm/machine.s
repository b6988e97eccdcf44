; Routines that exercise the machine: calls, returns, computed transfers, stack tricks,
; exceptions and host calls. Tests call them one at a time through the harness.

Entry:
        jmp     EntryMain

; Returns through the harness's sentinel when a test program ends.
Finish  macro
        movea.l #$fffffff0,a0
        jmp     (a0)
        endm

EntryMain:
        lea     $f0000,a7
        moveq   #7,d0
        bsr     Double
        move.l  d0,Result
        bsr     InstallHandler
        moveq   #20,d0                  ; a waiting loop: the test raises from its host call
.wait:  hcall   31
        subq.l  #1,d0
        bne     .wait
        Finish

Double: add.l   d0,d0
        rts

Result: dc.l    0

; ---------------------------------------------------------------- calls of every length
CallForms:
        moveq   #0,d7
        bsr.s   AddOne                  ; 2 bytes
        bsr.w   AddOne                  ; 4 bytes
        jsr     AddOne                  ; 6 bytes, absolute long
        lea     AddOne,a0
        jsr     (a0)                    ; 2 bytes, computed
        jsr     0(a0)                   ; 4 bytes, computed
        moveq   #AddTen-JumpBase,d0
        jsr     JumpBase(pc,d0.w)       ; 4 bytes, computed through the pc
        rts
JumpBase:
AddOne: addq.l  #1,d7
        move.l  (a7),d6                 ; the return address this call pushed
        rts
AddTen: add.l   #10,d7
        rts

; ---------------------------------------------------------------- a dispatch loop
; A handler table entered with the loop head pushed as the return address; the last
; handler drops it and returns to the loop's caller.
RunCommands:
        lea     Commands,a1
        moveq   #0,d5
.loop:  pea     .loop
        move.b  (a1)+,d1
        ext.w   d1
        add.w   d1,d1
        move.w  CommandTable(pc,d1.w),d1
        jmp     CommandTable(pc,d1.w)
CommandTable:
        dc.w    CmdAdd-CommandTable
        dc.w    CmdDouble-CommandTable
        dc.w    CmdEnd-CommandTable
CmdAdd: addq.l  #3,d5
        rts
CmdDouble:
        add.l   d5,d5
        rts
CmdEnd: addq.l  #4,a7                   ; drop the pushed loop head
        rts

Commands:
        dc.b    0,0,1,0,1,2
        even

; ---------------------------------------------------------------- return through a register
; Leaves a work area reserved in the caller's stack; ReleaseArea gives it back.
ReserveArea:
        movea.l (a7)+,a5
        lea     -1000(a7),a7
        movea.l a7,a6
        move.l  #$12345678,(a6)
        jmp     (a5)

ReleaseArea:
        movea.l (a7)+,a6
        lea     1000(a7),a7
        jmp     (a6)

UseArea:
        move.l  a7,d4
        bsr     ReserveArea
        move.l  a7,d3
        move.l  (a7),d2                 ; the area's first long
        bsr     ReleaseArea
        sub.l   a7,d4                   ; 0 when the stack is balanced again
        rts

; ---------------------------------------------------------------- dropping a return address
Outer:  bsr     Inner
        moveq   #-1,d0                  ; never reached: Inner returns to Outer's caller
        rts
Inner:  addq.l  #4,a7
        moveq   #42,d0
        rts

; ---------------------------------------------------------------- bad dispatches
; a0 holds the destination.
JumpVia:
        jmp     (a0)

; ---------------------------------------------------------------- faults
ReadVia:
        move.l  (a0),d0
        rts

; Copies longs from a0 to a1 until an access leaves the image: a loop whose registers the
; compiler may keep in host registers, so the report must still name the access that failed.
CopyUntilFault:
        move.l  (a0)+,d0
        move.l  d0,(a1)+
        addq.l  #1,d1
        bra.s   CopyUntilFault

DivVia: divu    d1,d0
        rts

HaltHere:
        bra     HaltHere

; ---------------------------------------------------------------- exceptions
; Installs the handler, then loops with a taken bne until the handler has run d1 times.
Handler:
        addq.l  #1,HandlerRuns
        hcall   31                      ; tests may raise again from here
        move.l  d0,-(a7)
        move.l  #0,d0                   ; changes the flags; rte must restore them
        move.l  (a7)+,d0
        rte

InstallHandler:
        moveq   #0,d0
        lea     Handler,a0
        hcall   0
        rts

; Counts down d0 with a bne loop; each taken bne may enter the handler.
CountLoop:
.loop:  subq.l  #1,d0
        bne     .loop
        rts

; A dbf loop with no conditional branch: no exception is served inside it.
DbfLoop:
        move.w  #99,d0
.loop:  addq.l  #1,d2
        dbf     d0,.loop
        move.l  HandlerRuns,d3          ; runs seen when the loop ended
        tst.l   d2
        bne     .out                    ; taken: the pending exception is served here
.out:   rts

; Flags across an exception: the handler clears them, rte brings them back.
FlagsKept:
        moveq   #-1,d1                  ; N set, Z clear
        bra     .test
.test:  tst.l   d1
        bmi     .neg                    ; taken: may enter the handler
        moveq   #0,d2
        rts
.neg:   smi     d2                      ; still N after the handler's rte
        rts

HandlerRuns:
        dc.l    0

; ---------------------------------------------------------------- host calls
CallHost:
        move.l  #$11112222,d1
        move.l  d1,-(a7)
        hcall   1
        addq.l  #4,a7
        tst.l   d1
        rts

; ---------------------------------------------------------------- a little of everything
; Deterministic arithmetic with data-dependent branches, run with and without the
; flag omission to show that it never changes a result.
Workout:
        move.l  #$12345678,d0
        moveq   #0,d1
        moveq   #0,d6
        move.w  #199,d7
.loop:  move.l  d0,d2
        lsl.l   #5,d2
        eor.l   d2,d0
        move.l  d0,d2
        lsr.l   #7,d2
        eor.l   d2,d0
        move.l  d0,d2
        swap    d2
        add.w   d2,d1
        addx.l  d6,d6
        cmp.w   #$4000,d2
        bhi     .hi
        sub.l   d2,d1
        bcc     .next
        neg.l   d1
        bra     .next
.hi:    muls    d2,d3
        divu    #7,d3
        roxl.l  #3,d3
        not.b   d3
        tst.w   d3
        bpl     .next
        asr.l   #1,d1
.next:  move.l  d1,d4
        and.l   #$f0f0f0f0,d4
        or.l    d3,d4
        btst    #3,d4
        seq     d5
        addq.b  #1,d5
        dbf     d7,.loop
        rts

; ---------------------------------------------------------------- return addresses
; The return address replaced: .swap returns to .there, not to its caller.
ReplaceReturn:
        bsr     .swap
        moveq   #-1,d0                  ; skipped
        rts
.there: moveq   #7,d0
        rts
.swap:  move.l  #.there,(a7)
        rts

; Back to the caller's caller, two calls down: .inner drops .mid's return address.
Deep:   bsr     .mid
        addq.l  #1,d0
        rts
.mid:   bsr     .inner
        moveq   #-1,d0                  ; never reached
        rts
.inner: addq.l  #4,a7
        moveq   #41,d0
        rts

; A return address pushed by the program: each state returns to the next one it pushed.
PushedStates:
        moveq   #0,d0
        pea     .third
        pea     .second
        rts                             ; to .second
.second:
        addq.l  #1,d0
        rts                             ; to .third
.third: addq.l  #2,d0
        rts                             ; to the caller

; ---------------------------------------------------------------- a label fallen into
; Mid is called, and FallInto falls into it: d1 counts the passes through Mid.
FallInto:
        moveq   #0,d1
        bsr     Mid                     ; d1 = 1
        moveq   #10,d2
Mid:    addq.l  #1,d1                   ; and here again, falling in: d1 = 2
        rts

CallMid:
        moveq   #0,d1
        moveq   #0,d2
        bsr     Mid
        rts

; ---------------------------------------------------------------- calls without returns
; d0 calls that never return: each callee drops its return address and goes round again,
; calling the host (slot 2) on each pass. Then back to the caller, through a6.
Unbounded:
        movea.l (a7)+,a6
.loop:  subq.l  #1,d0
        beq.s   .done
        bsr     .drop
        moveq   #-1,d1                  ; never reached
.drop:  addq.l  #4,a7
        hcall   2
        bra     .loop
.done:  jmp     (a6)

; The same through computed calls, and states that go round through rts.
UnboundedAt:
        movea.l (a7)+,a6
        lea     .drop(pc),a0
.loop:  subq.l  #1,d0
        beq.s   .done
        jsr     (a0)
        moveq   #-1,d1                  ; never reached
.drop:  addq.l  #4,a7
        pea     .loop
        hcall   2
        rts                             ; to .loop
.done:  jmp     (a6)

; ---------------------------------------------------------------- computed transfers
; Every kind of label as the target of a computed jump or call: each sets d7 and returns.
; JumpVia jumps through a0; CallVia calls through it and adds 100.
CallVia:
        jsr     (a0)
        add.l   #100,d7
        rts

KindStart:                              ; a routine's start
        moveq   #1,d7
        rts
        moveq   #2,d7                   ; after a return, unnamed: KindStart+4
        rts
.local: moveq   #3,d7                   ; a local label
        rts
KindCaller:
        bsr     KindStart
.back:  moveq   #4,d7                   ; a return point: KindCaller.back
        rts
KindFallen:
        moveq   #0,d7
KindEntry:                              ; named and fallen into: another entry of KindFallen
        addq.l  #5,d7
        rts

; Computed jumps to the routine's own labels: each target is fallen into (from a nop that
; never runs), so it stays in JumpInside's function. d7 = (0 + 1) * 2.
JumpInside:
        moveq   #0,d7
        lea     .two(pc),a1
        lea     .one(pc),a0
        jmp     (a0)
        nop
.one:   addq.l  #1,d7
        movea.l a1,a0
        lea     .end(pc),a1
        jmp     (a0)
        nop
.two:   add.l   d7,d7
        movea.l a1,a0
        jmp     (a0)
        nop
.end:   rts
