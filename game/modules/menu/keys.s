; The keys and clicks of the menus: slot 3 for the docked pages (and the delayed picture),
; slot 4 for the flight menu drawn over the view (then the window's timer). A key a menu
; does not use goes back for the modules after it.

; Slot 3, while a docked page shows: one key or held click, then the picture's countdown.
HandleMenuModuleKeys:
        jsr     svcReadKeyFromQueue(a5)
        beq     PollMenuClick
        clr.w   menuClickWord(a6)
        cmp.b   #FirstRowKey,d0
        bcs     .other
        cmp.b   #LastRowKey,d0
        bhi     .other
        sub.b   #FirstRowKey,d0
        moveq   #0,d7
        move.b  d0,d7
        or.b    #FirstZoneCode,d7       ; a digit is its row's first column
        cmp.w   #PageShipOffers,menuPageId(a6)
        beq     .second
        cmp.w   #PageShipModel,menuPageId(a6)
        bne     .row
.second:
        or.b    #SecondColumnCode,d7    ; no key buys a ship
.row:   bsr     SelectMenuRow
        bra     TickMenuPicture
.other: cmp.b   #ScrollDownCode,d0
        beq     ScrollMenuDown
        cmp.b   #DefaultActionCode,d0
        beq     RunPageDefaultAction
        cmp.b   #ScrollUpCode,d0
        beq     ScrollMenuUp
        tst.w   menuPageId(a6)
        beq     PutMenuKeyBack          ; page 0's zones give the digits
; d0.b = a key: a row's zone (d7 = the code, bit 4 the second column) picks its row; any
; other key goes back.
MenuZoneStep:
        cmp.b   #FirstZoneCode,d0
        bcs     PutMenuKeyBack
        cmp.b   #LastZoneCode,d0
        bhi     PutMenuKeyBack
        moveq   #0,d7
        move.b  d0,d7
        bsr     SelectMenuRow
        bra     TickMenuPicture
PutMenuKeyBack:
        jsr     svcUngetKey(a5)
        bra     TickMenuPicture

; d7.b = a row's code (its row in the low four bits): that row's item, if there is one.
SelectMenuRow:
        moveq   #ZoneRowMask,d0
        and.w   d7,d0
        add.w   menuTopIndex(a6),d0
        cmp.w   menuItemCount(a6),d0
        bge     .none
        bra     SelectMenuItem
.none:  rts

; No key: a click held more than 20 vertical blanks repeats as its zone's key; its hold
; count is kept for the pages' repeating buttons.
PollMenuClick:
        tst.w   menuPageId(a6)
        beq     TickMenuPicture
        jsr     svcReadClickEvent(a5)
        beq     TickMenuPicture
        move.w  d1,menuClickWord(a6)
        cmp.w   #HeldClickRepeat,d1
        bhi     MenuZoneStep
        bra     TickMenuPicture

; The delayed picture: its countdown loses the frame's game ticks; at its end the page on
; show gets its picture. Page 12 steps its ship model instead.
TickMenuPicture:
        cmp.w   #PageShipModel,menuPageId(a6)
        beq     DrawPanelModelFrame
        moveq   #0,d0
        move.w  menuPictureCountdown(a6),d0
        beq     .done
        sub.l   frameGameTicks(a6),d0
        ble     .draw
        move.w  d0,menuPictureCountdown(a6)
        rts
.draw:  clr.w   menuPictureCountdown(a6)
        jsr     svcCopyFrontToBackScreen(a5)
        bsr     CallPanelService252     ; the wait label goes with the backdrop
        bsr     CallModule13WithClock
        jmp     svcFlipScreensHidingPointer(a5)
.done:  rts

ScrollMenuUp:
        moveq   #-1,d0
        bra     ScrollMenu
ScrollMenuDown:
        moveq   #1,d0

; d0.w = -1 or 1: the list one row towards its start or its end, inside the page, and the
; page drawn again as itself.
ScrollMenu:
        add.w   menuTopIndex(a6),d0
        bmi     .done
        move.w  menuItemCount(a6),d1
        move.w  menuPageId(a6),d2
        cmp.w   #LastPageId,d2
        bhi     .done
        lea     MenuPageVisibleRowsTable,a0
        sub.w   0(a0,d2.w),d1
        cmp.w   d1,d0
        bgt     .done
        move.w  d0,menuTopIndex(a6)
        cmp.w   #PageServices,d2
        bne     .redraw
        move.w  d0,savedPage4Top(a6)
.redraw:
        move.w  ScrollTable(pc,d2.w),d2
        jmp     ScrollTable(pc,d2.w)
.done:  rts
ScrollTable:
        dc.w    ShowDockedMainPage-ScrollTable          ; 0
        dc.w    ShowDialoguePage-ScrollTable            ; 2
        dc.w    ShowMenuPage4-ScrollTable               ; 4
        dc.w    RedrawTradePage-ScrollTable             ; 6
        dc.w    RedrawEquipmentPage-ScrollTable         ; 8
        dc.w    RedrawShipOffersPage-ScrollTable        ; 10
        dc.w    RefreshShipModelPage-ScrollTable        ; 12
        dc.w    RedrawOfferBoard-ScrollTable            ; 14
        dc.w    ShowRepairYardPage-ScrollTable          ; 16

; The offer board drawn again as it stands.
RedrawOfferBoard:
        move.w  #txtDialogueHeading,d0
        moveq   #PageOfferBoard,d1
        bra     RedrawMenu

; Slot 4, while the flight menu or a window is up: the flight menu's key and rows (closed
; once ship control has lost the view, or after its time), then the window's timer.
HandleMenuNumberKeys:
        btst    #FlightMenuBit,menuFlags(a6)
        beq     TickMenuWindow
        tst.b   ShipFrameHook(a6)
        bmi     .keys
        bsr     DeactivateMenu
        bra     TickMenuWindow
.keys:  jsr     svcReadKeyFromQueue(a5)
        beq     .rows
        cmp.b   #NextRowsKey,d0
        beq     NextFlightMenuRows
        cmp.b   #FirstRowKey,d0
        bcs     .back
        cmp.b   #LastRowKey,d0
        bhi     .back
        moveq   #0,d1
        move.b  d0,d1
        sub.w   #FirstRowKey,d1
        add.w   menuTopIndex(a6),d1
        cmp.w   menuItemCount(a6),d1
        bge     .rows
        move.w  d1,d0
        moveq   #0,d7
        bsr     SelectMenuItem
        bra     TickMenuWindow
.back:  jsr     svcUngetKey(a5)
.rows:  bsr     DrawFlightMenuRows
        move.l  frameRealTicks(a6),d0
        sub.l   d0,flightMenuTimer(a6)
        bpl     TickMenuWindow
        bsr     DeactivateMenu
        bra     TickMenuWindow

; Up to four rows from menuTopIndex over the view (each with its context's name in a2), and
; the more-items line when more follow.
DrawFlightMenuRows:
        move.w  menuTopIndex(a6),d0
        mulu    #MenuItemSize,d0
        lea     menuItemList(a6),a1
        adda.l  d0,a1
        moveq   #FlightRowY,d6
        moveq   #FlightRows-1,d0
.row:   tst.l   (a1)
        beq     .done
        movem.w d0/d6,-(a7)
        movem.l (a1),d0-d3
        movea.l miContext(a1),a2
        lea     objectName(a2),a2
        moveq   #FlightRowColour,d4
        moveq   #FlightRowX,d5
        moveq   #0,d7
        jsr     svcDrawFormattedTextShadowed(a5)
        movem.w (a7)+,d0/d6
        lea     MenuItemSize(a1),a1
        add.w   #FlightRowStep,d6
        dbf     d0,.row
        tst.l   (a1)
        beq     .done
        move.w  #txtFlightMoreItems,d0
        moveq   #FlightRowColour,d4
        moveq   #FlightRowX,d5
        move.w  #FlightMoreY,d6
        moveq   #0,d7
        jmp     svcDrawFormattedTextShadowed(a5)
.done:  rts

; Key '5': the next four rows (from the first again after the last), seven seconds more.
NextFlightMenuRows:
        move.w  menuTopIndex(a6),d0
        addq.w  #FlightRows,d0
        cmp.w   menuItemCount(a6),d0
        blt     .set
        moveq   #0,d0
.set:   move.w  d0,menuTopIndex(a6)
        move.l  #FlightMenuTime,flightMenuTimer(a6)
        rts

; The flight menu closed, its five zones taken away; the list stays.
DeactivateMenu:
        bclr    #FlightMenuBit,menuFlags(a6)
        moveq   #FirstRowKey,d0
.zone:  move.w  d0,-(a7)
        jsr     svcRemoveClickZone(a5)
        move.w  (a7)+,d0
        addq.w  #1,d0
        cmp.w   #NextRowsKey,d0
        bls     .zone
        rts
