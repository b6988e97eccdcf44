; The module manager's loops: start-up and new-game phases, per-frame hooks, hot keys and
; messages (the slot and flag names are in modules.s).

InitModuleTable:
        clr.w   focusModuleOffset(a6)
        move.l  #$12345678,randomState(a6)
        move.l  #$89abcdef,randomState+4(a6)
        lea     ModuleHeaderList,a0
        lea     ModuleTable(a6),a1
        moveq   #17,d0
.fill:  move.l  (a0)+,(a1)
        addq.l  #8,a1
        dbf     d0,.fill
        move.w  #136,lastModuleOffset(a6)
        clr.w   -(a7)                   ; the start word: phase 0
        bsr     InitModulePass
        addq.l  #2,a7
        rts

; Slot 0 of every module with d0.w = the word above the return address; the flags are
; taken again from each header.
InitModulePass:
        moveq   #0,d1
.next:  move.w  d1,currentModuleOffset(a6)
        lea     ModuleTable(a6),a0
        movea.l (a0,d1.w),a4
        move.l  (a4),4(a0,d1.w)
        move.w  4(a7),d0
        jsr     SlotInit(a4)
        move.w  currentModuleOffset(a6),d1
        addq.w  #8,d1
        cmp.w   lastModuleOffset(a6),d1
        ble.s   .next
        rts

; d0.w the start word, kind << 8 | first phase. Kinds below 4 reseed the random state.
ResetModules:
        move.w  d0,-(a7)
        cmp.w   #$400,d0
        bhs.s   .seeded
        move.l  #$12345678,randomState(a6)
        move.l  #$89abcdef,randomState+4(a6)
.seeded:
        clr.w   focusModuleOffset(a6)
        move.l  #$80000000,gameClock(a6)        ; noon
        move.l  #$0011d5a0,gameClockDay(a6)     ; the first day of the year 3200
        move.l  #-1,targetClockDay(a6)
        clr.l   lastSecondMark(a6)
.phase: bsr     InitModulePass
        cmp.b   #4,1(a7)                ; the next phase is below 5, without the wrap of 127
        bge.s   .last
        addq.w  #1,(a7)
        bra.s   .phase
.last:
        addq.l  #2,a7
        rts

TickModuleClocks:
        and.b   #$e3,modeFlags(a6)      ; the signals of the last frame
        moveq   #0,d0
.frame: lea     ModuleTable(a6),a0
        tst.b   FlagFrameHook(a0,d0.w)
        beq.s   .noframe
        movea.l (a0,d0.w),a4
        move.w  d0,currentModuleOffset(a6)
        jsr     SlotFrame(a4)
        move.w  currentModuleOffset(a6),d0
.noframe:
        addq.w  #8,d0
        cmp.w   lastModuleOffset(a6),d0
        ble.s   .frame
        ; Whole seconds since the mark, modulo 2^32 so that midnight is crossed exactly.
        move.l  gameClock(a6),d0
        sub.l   lastSecondMark(a6),d0
        cmp.l   #GameUnitsPerSecond,d0
        blo.s   .done
        move.l  d0,d1                   ; 32 by 16 bits in two steps: S may pass 65535
        clr.w   d1
        swap    d1
        divu    #GameUnitsPerSecond,d1
        move.w  d1,d2
        swap    d2
        clr.w   d2
        move.w  d0,d1
        divu    #GameUnitsPerSecond,d1
        move.w  d1,d2                   ; d2 = S
        clr.w   d1
        swap    d1                      ; the remainder stays pending
        sub.l   d1,d0
        add.l   d0,lastSecondMark(a6)
        move.l  d2,-(a7)
        moveq   #0,d1
.tick:  lea     ModuleTable(a6),a0
        btst    #0,FlagSubscriptions(a0,d1.w)
        beq.s   .notick
        movea.l (a0,d1.w),a4
        move.w  d1,currentModuleOffset(a6)
        move.l  (a7),d0
        jsr     SlotClockTick(a4)
        move.w  currentModuleOffset(a6),d1
.notick:
        addq.w  #8,d1
        cmp.w   lastModuleOffset(a6),d1
        ble.s   .tick
        move.l  (a7)+,d1
        movea.l mainObjectAreaBase(a6),a4
        bra     TickAllObjects
.done:  rts

BroadcastModuleSlot4:
        moveq   #0,d0
.next:  lea     ModuleTable(a6),a0
        tst.b   FlagOverlayHook(a0,d0.w)
        beq.s   .skip
        movea.l (a0,d0.w),a4
        move.w  d0,currentModuleOffset(a6)
        jsr     SlotOverlay(a4)
        move.w  currentModuleOffset(a6),d0
.skip:  addq.w  #8,d0
        cmp.w   lastModuleOffset(a6),d0
        ble.s   .next
        rts

; The key read goes to the first module whose hot key it is, else back to the queue.
DispatchModuleHotKey:
        btst    #0,modeFlags(a6)
        bne.s   .done
        jsr     svcReadKeyFromQueue(a5)
        beq.s   .done
        moveq   #0,d1
        moveq   #0,d2
        lea     ModuleTable(a6),a0
.find:  cmp.b   FlagHotKey(a0,d1.w),d0
        beq.s   .found
        addq.w  #8,d1
        cmp.w   lastModuleOffset(a6),d1
        ble.s   .find
        jmp     svcUngetKey(a5)         ; nobody's, so a later reader gets it
.found: tst.b   keyClickEnabled(a6)
        beq.s   .activate
        movem.l d0-d1,-(a7)
        moveq   #0,d0
        moveq   #0,d1
        jsr     svcPlaySoundEffect(a5)  ; the click
        movem.l (a7)+,d0-d1
.activate:
        lea     ModuleTable(a6),a0
        movea.l (a0,d1.w),a4
        moveq   #0,d2
        jmp     SlotActivate(a4)
.done:  rts

; d0.w the message number. d0 and a0-a3 go from receiver to receiver as each leaves them.
BroadcastModuleMessage:
        movem.l a0-a4,-(a7)
        moveq   #0,d7
        moveq   #3,d6
        cmp.w   #15,d0
        beq.s   .loop
        moveq   #4,d6
        cmp.w   #16,d0
        beq.s   .loop
        moveq   #5,d6
        cmp.w   #23,d0
        beq.s   .loop
        moveq   #6,d6
        cmp.w   #18,d0
        beq.s   .loop
        moveq   #1,d6
.loop:  lea     ModuleTable(a6),a4
        btst    d6,FlagSubscriptions(a4,d7.w)
        beq.s   .skip
        movea.l (a4,d7.w),a4
        move.w  d6,-(a7)
        move.w  d7,-(a7)
        jsr     SlotMessage(a4)
        move.w  (a7)+,d7
        ext.l   d7
        move.w  (a7)+,d6
        ext.l   d6
.skip:  addq.w  #8,d7
        cmp.w   lastModuleOffset(a6),d7
        ble.s   .loop
        movem.l (a7)+,a0-a4
        rts

ModuleHeaderList:
        dc.l    ModuleHeader0,ModuleHeader1,ModuleHeader2,ModuleHeader3,ModuleHeader4
        dc.l    ModuleHeader5,ModuleHeader6,ModuleHeader7,ModuleHeader8,ModuleHeader9
        dc.l    ModuleHeader10,ModuleHeader11,ModuleHeader12,ModuleHeader13,ModuleHeader14
        dc.l    ModuleHeader15,ModuleHeader16,ModuleHeader17
