; The offence module's part of the check a saved game passes before it changes the running
; game: the response writes into the object reportingObject names every second and every
; frame, so that must be a live record of the main table, and a port while the response
; runs; the module's flag bytes must be states it can be in.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table (its status bytes first, laid out as the main one). Out: d0 = 0 with Z set
; when the module's fields can be taken, else d0 = the offset of the first field refused
; with Z clear. Changes d1; keeps every other register.
CheckOffenceSaveState:
        movem.l d2-d3/a0/a4,-(a7)
        move.l  #OffenceSubscriptions,d0
        move.b  OffenceSubscriptions(a0),d1
        bclr    #ResponseTickBit,d1
        cmp.b   #OffenceHeaderSubs,d1
        bne     .refused
        move.l  #OffenceHook,d0
        move.b  OffenceHook(a0),d1
        beq     .hook
        cmp.b   #ReserveCountingUp,d1
        beq     .hook
        cmp.b   #ReserveCountingDown,d1
        bne     .refused
.hook:  move.l  #reportingObject,d0
        move.l  reportingObject(a0),d2
        bne     .object
        tst.b   OffenceHook(a0)         ; nothing recorded: nothing may run
        bne     .refused
        btst    #ResponseTickBit,OffenceSubscriptions(a0)
        bne     .refused
        bra     .taken
.object:
        sub.l   mainObjectAreaBase(a6),d2       ; its offset in the table
        moveq   #0,d3
        move.b  OffenceHook(a0),d3
        btst    #ResponseTickBit,OffenceSubscriptions(a0)
        sne     d1
        or.b    d1,d3                   ; non-zero: the response runs
        movea.l a1,a4
        moveq   #LastObjectSlot,d1
.slot:  move.b  0(a4,d1.w),d0
        beq     .next
        btst    #StatusTransient,d0
        bne     .next
        move.w  d1,d0
        jsr     svcObjectAddressToA0(a5)
        move.l  a0,d0
        sub.l   a4,d0
        cmp.l   d2,d0
        beq     .found
.next:  subq.w  #1,d1
        bne     .slot
        move.l  #reportingObject,d0
        bra     .refused
.found: tst.b   d3
        beq     .taken
        move.l  #reportingObject,d0
        cmp.b   #BodyModule,controllerModule(a0)
        bne     .refused
        btst    #PortPermitBit,objectFlags(a0)
        beq     .refused
.taken: moveq   #0,d0
        bra     .done
.refused:
        tst.l   d0                      ; the field's offset: Z clear
.done:  movem.l (a7)+,d2-d3/a0/a4
        rts
