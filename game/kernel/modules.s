; The module manager: the table of the 18 program modules, their start-up and new-game
; phases, the per-frame hooks, hot keys, messages and the focus.
;
; A module begins with its ModuleHeader: the ModuleFlags long (hot key, subscriptions,
; frame hook, overlay hook), then entry slots of four bytes, slot k at header + 4 + 4k.
; Kernel loops visit offsets 0, 8, ... up to lastModuleOffset and reload the offset after
; each slot, since a slot may change every register but a6 and a7.

SlotInit                equ     4       ; slot 0: start-up and new-game phases
SlotActivate            equ     8       ; slot 1: hot key, or a direct call
SlotMessage             equ     12      ; slot 2: a broadcast message
SlotFrame               equ     16      ; slot 3: every frame (frameHook)
SlotOverlay             equ     20      ; slot 4: every frame, over the picture (overlayHook)
SlotObjectUpdate        equ     24      ; slot 5: an object it controls, every update
SlotObjectTick          equ     28      ; slot 6: an object it controls, every second
SlotService             equ     32      ; slot 7: other modules' requests
SlotFocus               equ     36      ; slot 8: the focus moves
SlotText                equ     40      ; slot 9: a text of its own
SlotClockTick           equ     44      ; slot 10: whole seconds elapsed
SlotObjectEvent         equ     48      ; slot 11: an object removed or hit (modules 3, 11, 17)

; Bytes of flagsCopy within a table entry.
FlagHotKey              equ     4
FlagSubscriptions       equ     5
FlagFrameHook           equ     6
FlagOverlayHook         equ     7

; The subscription bits of ModuleFlags byte 1.
SubClockTick            equ     $01     ; slot 10
SubMessages             equ     $02     ; slot 2, every message but 15, 16, 18 and 23
SubObjectEvents         equ     $04     ; slot 11
SubNewDay               equ     $08     ; message 15
SubNewWeek              equ     $10     ; message 16
SubMessage23            equ     $20
SubMessage18            equ     $40
NoSubscriptions         equ     0
; The frame and overlay hook bytes.
NoHook                  equ     0
Hooked                  equ     1
NoHotKey                equ     0

; ModuleHeader n,hotKey,subscriptions,frameHook,overlayHook: the label ModuleHeader<n> and
; the ModuleFlags long. The slots follow in order, four bytes each: Slot k,routine, or
; NoSlot k. Each carries the label .slot<k>, since the kernel enters slots by computed calls.
ModuleHeader macro
ModuleHeader\1:
        dc.b    \2,\3,\4,\5
        endm

Slot macro
.slot\1:
        bra.w   \2
        endm

NoSlot macro
.slot\1:
        rts
        nop
        endm

; A header whose every slot returns at once, for a table entry whose module is to do nothing
; (the harness and the benchmarks quiet the modules a test does not run with it).
QuietModuleHeader:
        dc.b    NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        NoSlot  7
        NoSlot  8
        NoSlot  9
        NoSlot  10
        NoSlot  11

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

