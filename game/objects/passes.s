; The object passes: each frame every updated object to its controller's slot 5, each whole
; second every ticked one to its slot 6, and the walks that hand objects to a routine of the
; caller's. All go from slot 114 down and read each status byte as they reach it, so an
; object a controller makes above the counter waits for the next pass, one below it is
; visited, and one it removes is not.

TimeStepRefusedBit      equ     1       ; of npcModuleFlags

; a0 = a record: d0 = 8 x its controllerModule, a1 = that module's header. Z from the module.
ControllerOf macro
        moveq   #0,d0
        move.b  controllerModule(a0),d0
        lsl.w   #3,d0
        movea.l ModuleTable(a6,d0.w),a1
        endm

; a4 = the table, d2 and d3 = the clock to hand on (gameClock's longs). The table becomes the
; current one; each object with status bit 0 whose updateCountdown has run out is handed to
; its controller's slot 5 (a0 = it, a1 = the header, d0 = 8 x the module, d2, d3 the clock)
; and waits updatePeriod frames before the next; one still counting counts down.
UpdateAllObjects:
        move.l  a4,objectAreaBase(a6)
        movem.l d2-d3,-(a7)
        moveq   #LastObjectSlot,d0
.next:  NextSlotWith StatusUpdated,.end
        move.w  d0,-(a7)
        bsr     ObjectAddressToA0Word
        tst.b   updateCountdown(a0)
        beq     .due
        subq.b  #1,updateCountdown(a0)
        bra     .after
.due:   move.b  updatePeriod(a0),updateCountdown(a0)
        ControllerOf
        movem.l 2(a7),d2-d3
        jsr     SlotObjectUpdate(a1)
.after: move.w  (a7)+,d0
        dbf     d0,.next
.end:   addq.l  #8,a7
        rts

; a4 = the table, d1 = the whole seconds elapsed. The table becomes the current one, the
; time-step refusal of the last second ends, and each object with status bit 1 and a
; controller (module 0 ticks nothing) goes to its slot 6 with d1 the seconds.
TickAllObjects:
        move.l  a4,objectAreaBase(a6)
        bclr    #TimeStepRefusedBit,npcModuleFlags(a6)
        move.l  d1,-(a7)
        moveq   #LastObjectSlot,d0
.next:  NextSlotWith StatusTicked,.end
        move.w  d0,-(a7)
        bsr     ObjectAddressToA0Word
        ControllerOf
        beq     .after
        move.l  2(a7),d1
        jsr     SlotObjectTick(a1)
.after: move.w  (a7)+,d0
        dbf     d0,.next
.end:   addq.l  #4,a7
        rts

; a4 = the table. Every object becomes due for its next update, and the light is chosen
; afresh at the next scene pass. Leaves a3 at ClearUpdateCountdown.
ClearObjectMarks:
        clr.w   lightCountdown(a6)
        lea     ClearUpdateCountdown,a3

; a3 = a routine, a4 = the table. The routine is called for every live object that is not
; transient, with a0 = the record, d0.w = twice its slot and d1.b = its status byte; it
; must keep a3, a4, a6 and the stack. Keeps d0 around each call.
ForEachObject:
        moveq   #LastObjectSlot,d0
.next:  move.b  0(a4,d0.w),d1
        beq     .skip
        btst    #StatusTransient,d1
        bne     .skip
        move.w  d0,-(a7)
        bsr     ObjectAddressToA0Word
        jsr     (a3)
        move.w  (a7)+,d0
.skip:  dbf     d0,.next
        rts

; As ForEachObject for the drawn objects (status bit 3) that are not transient and whose
; screen position lies in x -3..312, y 4..162 (not off the screen): the routine gets d1 =
; x + 3 and d2 = y - 4 besides a0 and d0.
ForEachObjectOnScreen:
        moveq   #LastObjectSlot,d0
.next:  move.b  0(a4,d0.w),d1
        btst    #StatusDrawn,d1
        beq     .skip
        btst    #StatusTransient,d1
        bne     .skip
        move.w  d0,-(a7)
        bsr     ObjectAddressToA0Word
        move.w  screenPosition(a0),d1
        ext.l   d1
        move.w  screenPosition+2(a0),d2
        ext.l   d2
        subq.w  #4,d2
        cmp.w   #159,d2
        bhs     .off
        addq.w  #3,d1
        cmp.w   #316,d1
        bhs     .off
        jsr     (a3)
.off:   move.w  (a7)+,d0
.skip:  dbf     d0,.next
        rts
