; The module manager: the table of the 18 program modules, their start-up and new-game
; phases, the per-frame hooks, hot keys, messages and the focus.
;
; A module begins with its ModuleHeader: the ModuleFlags long (hot key, subscriptions,
; frame hook, overlay hook), then entry slots of four bytes, slot k at header + 4 + 4k.
; Kernel loops visit offsets 0, 8, ... up to lastModuleOffset and reload the offset after
; each slot, since a slot may change every register but a6 and a7.

SlotInit                equ     4
SlotActivate            equ     8
SlotMessage             equ     12
SlotFrame               equ     16
SlotOverlay             equ     20
SlotService             equ     32
SlotFocus               equ     36
SlotClockTick           equ     44

; Bytes of flagsCopy within a table entry.
FlagHotKey              equ     4
FlagSubscriptions       equ     5
FlagFrameHook           equ     6
FlagOverlayHook         equ     7

GameUnitsPerSecond      equ     49710

; d0.w the new holder's table offset. The old holder, if any, hears of it in its slot 8.
SetFocusModule:
        move.w  focusModuleOffset(a6),d1
        bne.s   .notify
        move.w  d0,focusModuleOffset(a6)
        rts
.notify:
        move.w  d0,focusModuleOffset(a6)
        lea     ModuleTable(a6),a0
        movea.l (a0,d1.w),a0
        moveq   #0,d0
        jmp     SlotFocus(a0)

