; The item list, the message service with its queue and timer, and the messages the module
; hears: the docking fee (5), the daily fee (15), a refresh (25) and a loaded game (3).

; Slot 0, every phase: no list, no hooks (they are the module's own), no window, no queue,
; no penalty.
ClearMenuState:
        clr.l   menuItemList(a6)
        clr.w   menuPageShown(a6)       ; and menuFlags
        clr.w   menuWindowRequest+2(a6)
        clr.w   menuQueueBytes(a6)
        clr.w   savedPage4Top(a6)
        clr.l   PenaltyTotal(a6)
        rts

; The list emptied, and a click waiting for the old rows dropped. Keeps every register.
ResetMenu:
        clr.l   menuItemList(a6)
        clr.w   menuItemCount(a6)
        clr.w   menuTopIndex(a6)
        clr.b   heldKey(a6)
        rts

; The flight menu on for seven seconds, its list emptied.
StartFlightMenu:
        bset    #FlightMenuBit,menuFlags(a6)
        move.l  #FlightMenuTime,flightMenuTimer(a6)
        bra     ResetMenu

; d0.w = the code (a text id), d5.w = the extra word, d1-d4 = the values, a0 = the context:
; one MenuItem at the end of the list, the next slot's first long cleared; a 46th is
; dropped. Out: d0 = the item's first long (d5.w:d0.w). Keeps every other register.
AddMenuItem:
        movem.l d6/a1,-(a7)
        swap    d0
        move.w  d5,d0
        swap    d0
        lea     menuItemList(a6),a1
        moveq   #MenuItemSlots-1,d6
.find:  tst.l   (a1)
        beq     .found
        lea     MenuItemSize(a1),a1
        dbf     d6,.find
        bra     .done
.found: move.l  d0,(a1)+
        movem.l d1-d4/a0,(a1)
        clr.l   MenuItemSize-4(a1)      ; the next slot's first long (the end long for the 45th)
        addq.w  #1,menuItemCount(a6)
.done:  movem.l (a7)+,d6/a1
        rts

; d0.w = a code, a0 = its context: an item with no values.
AddContextItem:
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        bra     AddMenuItem

; Slot 7: d0.w = the message's text, d1-d3 its values, d7.w the layout (docs/menus.md), a0
; an object (the framed layout shows its name), a2 a further value. Game time back to normal
; (but in a jump); then QueueMenuMessage. Keeps every register.
MenuServiceEntry:
        cmp.b   #StateJump,ShipStateByte(a6)
        beq     QueueMenuMessage
        move.l  a3,-(a7)
        CallModule 10                   ; ResetTimeStep: keeps every other register
        movea.l (a7)+,a3

; The message without the time step's reset: nothing while the ship is lost; the message's
; sound unless it is plain; shown at once when no window is up, else queued (four wait, a
; fifth is dropped). Keeps every register.
QueueMenuMessage:
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .lost
        movem.l d0-d7/a0-a4,-(a7)
        tst.w   d7
        bmi     .quiet
        movem.l d0-d1,-(a7)
        moveq   #MessageSample,d0
        moveq   #0,d1
        jsr     svcPlaySoundEffect(a5)
        movem.l (a7)+,d0-d1
.quiet: bset    #WindowUpBit,menuFlags(a6)
        bne     .queue
        bsr     ShowMenuWindow
        bra     .back
.queue: move.w  menuQueueBytes(a6),d6
        cmp.w   #MessageQueueBytes,d6
        bcc     .back
        lea     menuMessageQueue(a6),a1
        adda.w  d6,a1
        movem.l d0-d3/d7/a0/a2,(a1)
        add.w   #MessageRequestSize,menuQueueBytes(a6)
.back:  movem.l (a7)+,d0-d7/a0-a4
.lost:  rts

; Slot 4's second step: the window's time runs down by the frame's real time, twice as fast
; while others wait; at its end the next request is shown, or the window closes.
TickMenuWindow:
        btst    #WindowUpBit,menuFlags(a6)
        beq     .done
        move.l  frameRealTicks(a6),d0
        tst.w   menuQueueBytes(a6)
        beq     .step
        add.l   d0,d0
.step:  sub.l   d0,menuWindowTimer(a6)
        bpl     .done
        tst.w   menuQueueBytes(a6)
        beq     .close
        movem.l menuMessageQueue(a6),d0-d3/d7/a0/a2
        bsr     ShowMenuWindow
        lea     menuMessageQueue(a6),a0
        moveq   #(MessageQueueBytes-MessageRequestSize)/4-1,d0
.up:    move.l  MessageRequestSize(a0),(a0)+
        dbf     d0,.up
        sub.w   #MessageRequestSize,menuQueueBytes(a6)
        rts
.close: clr.w   menuWindowRequest+2(a6)
        bclr    #WindowUpBit,menuFlags(a6)
        bra     ReleaseMenuPanel
.done:  rts

; Slot 2: d0.w = the message. Keeps every register: the broadcast hands d0 and a0-a3 on,
; and keeps its own count in d6 and d7.
HandleMenuMessage:
        movem.l d0-d7/a0-a4,-(a7)
        cmp.w   #MenuDockedMessage,d0
        bne     .day
        bsr     ChargeDockingFee
        bra     .back
.day:   cmp.w   #NewDayMessage,d0
        bne     .refresh
        bsr     ChargeDailyFee
        bra     .back
.refresh:
        cmp.w   #RefreshMessage,d0
        bne     .restart
        tst.b   menuPageShown(a6)
        beq     .back
        bsr     RefreshMenuPage
        bra     .back
.restart:
        cmp.w   #RestartMessage,d0
        bne     .back
        bsr     CloseMenusAfterLoad
.back:  movem.l (a7)+,d0-d7/a0-a4
        rts

; Message 5, the ship docked: the flight menu closes; the docking fee by the place's
; development is paid, or owed when the money is short.
ChargeDockingFee:
        bsr     DeactivateMenu
        lea     DockingFeeTable,a0
        bsr     FeeByDevelopment
        move.w  #txtDockingFeePaid,d0
        sub.l   d3,MoneyBalance(a6)
        bcc     PostPortFee
        add.l   d3,MoneyBalance(a6)
        move.w  #txtDockingFeeOwed,d0
        bsr     AddUnpaidFee
; d0.w = the fee's text, d3 = the fee: the message, in the port's name.
PostPortFee:
        moveq   #PortMessageKind,d7
        movea.l ReferenceObject(a6),a0
        bra     MenuServiceEntry

; Message 15, a new day, in port only: with a penalty outstanding the game ends; else the
; day's fee, paid or owed, and the page on show drawn again.
ChargeDailyFee:
        move.b  ShipStateByte(a6),d0
        cmp.b   #StateDockedAfter,d0
        beq     .docked
        cmp.b   #StateDocked,d0
        bne     .done
.docked:
        clr.w   savedPage4Top(a6)
        tst.l   PenaltyTotal(a6)
        bne     ShowNoticeAndAdvanceClock
        lea     DailyFeeTable,a0
        bsr     FeeByDevelopment
        move.w  #txtDailyFeePaid,d0
        sub.l   d3,MoneyBalance(a6)
        bcc     .charged
        add.l   d3,MoneyBalance(a6)
        move.w  #txtDailyFeeOwed,d0
        bsr     AddUnpaidFee
.charged:
        tst.b   menuPageShown(a6)
        beq     PostPortFee
        movem.l d0/d3,-(a7)
        bsr     RefreshMenuPage
        movem.l (a7)+,d0/d3
        bra     PostPortFee
.done:  rts

; d3 = an unpaid fee: added to PenaltyTotal, unless the total would turn negative (a total
; that can never be paid).
AddUnpaidFee:
        add.l   d3,PenaltyTotal(a6)
        bpl     .kept
        sub.l   d3,PenaltyTotal(a6)
.kept:  rts

; a0 = four fee words: d3.l = the one for areaDevelopment (below 179, 204, 238, or above).
FeeByDevelopment:
        moveq   #0,d3
        move.w  areaDevelopment(a6),d0
        lea     DevelopmentSteps,a1
        moveq   #2,d1
.step:  cmp.w   (a1)+,d0
        blt     .found
        addq.l  #2,a0
        dbf     d1,.step
.found: move.w  (a0),d3
        rts

; Message 3, a game loaded: its list, queue and window request hold addresses nothing can
; vouch for. The flight menu, the window, the queue and any page close; the list is empty.
CloseMenusAfterLoad:
        bsr     DeactivateMenu
        clr.w   menuPageShown(a6)       ; and menuFlags
        clr.w   menuWindowRequest+2(a6)
        clr.w   menuQueueBytes(a6)
        clr.w   menuPictureCountdown(a6)
        bra     ResetMenu
