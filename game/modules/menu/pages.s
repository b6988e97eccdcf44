; The docked pages and the two menus of the hot key: a page drawn whole over the view, its
; rows and markers, its refresh after a day; the flight menu's items; the focus notices.

; Page 0, the docked menu's list drawn again (not rebuilt).
ShowDockedMainPage:
        moveq   #PageDockedMain,d0
        bra     PresentMenuPage

; The port services page with a title window in the caller's registers (OpenMenuPage's).
ShowMenuPage4WithTitle:
        bsr     OpenMenuPage
ShowMenuPage4:
        moveq   #PageServices,d0

; d0.w = the page: the menus' palettes, the view blue, the title and rows, the picture (or
; its wait), the status line, and the new screen shown.
PresentMenuPage:
        move.w  d0,-(a7)
        lea     MenuPalettePair,a0
        jsr     svcSetPalettePair(a5)
        jsr     svcFillViewAreaBlue(a5)
        move.w  (a7)+,d0
        bsr     DrawMenuPage
        bsr     RedrawIfPanelFlag
        bsr     DrawStatusLine
        jmp     svcFlipScreensHidingPointer(a5)

; d0.w = the page: menuPageId, the title (the picture's code in a2, the port's name in a3),
; the rows from menuTopIndex, and the more-items row when the list is longer than the page.
DrawMenuPage:
        move.w  d0,menuPageId(a6)
        move.w  menuTitleText(a6),d0
        movea.l menuPictureCode(a6),a2
        movea.l ReferenceObject(a6),a3
        lea     objectName(a3),a3
        moveq   #TitleColour,d4
        moveq   #TitleX,d5
        moveq   #TitleY,d6
        moveq   #TitleWidth,d7
        jsr     svcDrawFormattedTextShadowed(a5)
        move.w  menuPageId(a6),d5
        lea     MenuPageRowsTable,a0
        move.w  0(a0,d5.w),d7
        move.w  menuTopIndex(a6),d0
        mulu    #MenuItemSize,d0
        lea     menuItemList(a6),a1
        adda.l  d0,a1
        moveq   #FirstRowY,d6
.row:   tst.w   miTextId(a1)
        beq     .rows
        movem.l (a1)+,d0-d4/a2
        bsr     DrawMenuRow
        lea     MenuPageRowStepTable,a0
        add.w   0(a0,d5.w),d6
        dbf     d7,.row
.rows:  move.w  menuItemCount(a6),d0
        subq.w  #1,d0
        lea     MenuPageRowsTable,a0
        cmp.w   0(a0,d5.w),d0
        ble     .done
        move.l  #txtMoreItems,d0
        moveq   #MoreRowPage,d5
        move.w  #MoreRowY,d6
        bra     DrawMenuRow
.done:  rts

; d0 = an item's first long, d1-d4 its values, a2 its context, d5.w = the page (-2 the
; more-items row), d6.w = y: the row's marker (two on the two-column pages 6 to 12; the
; more-items row's markers by the scroll), then its text. Keeps every register but a0.
DrawMenuRow:
        movem.l d0-d7/a1-a3,-(a7)
        move.w  d6,d1
        subq.w  #1,d1
        move.w  #MarkerX,d0
        tst.w   d5
        bmi     .more
        lea     RowMarker,a0
        jsr     svcBlitBitmap(a5)
        cmp.w   #PageTrade,d5
        blt     .text
        cmp.w   #PageShipModel,d5
        bgt     .text
        move.w  #SecondMarkerX,d0
        jsr     svcBlitBitmap(a5)
        bra     .text
.more:  move.w  menuPageId(a6),d2
        lea     MenuPageVisibleRowsTable,a0
        move.w  0(a0,d2.w),d2
        add.w   menuTopIndex(a6),d2
        cmp.w   menuItemCount(a6),d2
        bge     .above
        lea     MoreBelowMarker,a0
        jsr     svcBlitBitmap(a5)
.above: tst.w   menuTopIndex(a6)
        beq     .text
        move.w  #SecondMarkerX,d0
        lea     MoreAboveMarker,a0
        jsr     svcBlitBitmap(a5)
.text:  movem.l (a7),d0-d6
        swap    d4
        movea.w d4,a3                   ; the high word of value4
        lea     MenuRowTextXTable+2,a0
        move.w  0(a0,d5.w),d5
        moveq   #RowColour,d4
        move.l  #RowWidth,d7
        jsr     svcDrawFormattedTextShadowed(a5)
        movem.l (a7)+,d0-d7/a1-a3
        rts

; The page on show built or drawn again by its own routine (messages 15 and 25).
RefreshMenuPage:
        move.w  menuPageId(a6),d0
        cmp.w   #LastPageId,d0
        bhi     ShowDockedMainPage
        move.w  RefreshTable(pc,d0.w),d0
        jmp     RefreshTable(pc,d0.w)
RefreshTable:
        dc.w    ShowDockedMainPage-RefreshTable         ; 0 the docked menu
        dc.w    ShowDialoguePage-RefreshTable           ; 2 a dialogue
        dc.w    BuildPortServicesPage-RefreshTable      ; 4 the port's services
        dc.w    BuildTradePage-RefreshTable             ; 6 trade
        dc.w    RedrawEquipmentPage-RefreshTable        ; 8 equipment
        dc.w    RefreshShipOffersPage-RefreshTable      ; 10 ships for sale
        dc.w    RefreshShipModelPage-RefreshTable       ; 12 a ship for sale
        dc.w    ShowOfferBoard-RefreshTable             ; 14 the offer board
        dc.w    ShowRepairYardPage-RefreshTable         ; 16 the repair yard

; Page 12 drawn again from its own row, the list's first.
RefreshShipModelPage:
        lea     menuItemList(a6),a1
        bra     ShowShipModelPage

; Slot 1, the hot key: docked (states 84, 96) the docked menu, else the flight menu: its
; zones once an opening, then the rows by the scene (docs/menus.md).
OpenTopMenu:
        move.b  ShipStateByte(a6),d0
        cmp.b   #StateDockedAfter,d0
        beq     OpenDockedMenu
        cmp.b   #StateDocked,d0
        beq     OpenDockedMenu
        btst    #FlightMenuBit,menuFlags(a6)
        bne     .zoned
        lea     FlightMenuClickZones,a0
        jsr     svcAddClickZones(a5)
.zoned: bsr     StartFlightMenu
        movea.l mainObjectAreaBase(a6),a4
        move.w  #txtOwnShipItem,d0
        movea.l playerObject(a6),a0
        bsr     AddContextItem
        moveq   #0,d0
        move.b  TargetSlot(a6),d0
        beq     .parent
        jsr     svcObjectAddressToA0(a5)
        cmp.b   #KindPlayerShip,kindByte(a0)
        beq     .parent
        btst    #PortPermitBit,objectFlags(a0)
        bne     .contact
        move.w  modelNumber(a0),d0
        sub.w   #FirstPortShipModel,d0
        cmp.w   #LastPortShipModel-FirstPortShipModel,d0
        bhi     .parent
.contact:
        move.w  #txtContactItem,d0
        bsr     AddContextItem
.parent:
        movea.l playerObject(a6),a0
        moveq   #0,d2
        move.b  parentSlot(a0),d2
        beq     .near
        move.w  d2,d0
        jsr     svcObjectAddressToA0(a5)
        btst    #PortPermitBit,objectFlags(a0)
        beq     .near
        move.w  #txtDockItem,d0
        bsr     AddContextItem
        bra     .penalty
.near:  lea     AddNearbyDockItem,a3
        jsr     svcForEachObject(a5)
.penalty:
        move.l  PenaltyTotal(a6),d3
        beq     .contacted
        move.w  #txtPayPenaltyItem,d0
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d4
        moveq   #0,d5
        suba.l  a0,a0
        bsr     AddMenuItem
.contacted:
        tst.b   PickedObjectSlot(a6)
        beq     .done
        move.w  #txtTargetContactItem,d0
        suba.l  a0,a0
        bra     AddContextItem
.done:  rts

; ForEachObject's callback: a0 = an object, d2.b = the player's parent. A dock beside the
; player (objectFlags bit 4, the same parent, drawn this near) becomes a docking row, or a
; landing row for a pad (bit 5). Keeps d2, a3, a4.
AddNearbyDockItem:
        btst    #PortPermitBit,objectFlags(a0)
        beq     .skip
        cmp.b   parentSlot(a0),d2
        bne     .skip
        cmp.b   #NearDockSizeClass,drawSizeClass(a0)
        bhi     .skip
        move.w  #txtDockItem,d0
        btst    #PortPadBit,objectFlags(a0)
        beq     .add
        move.w  #txtLandItem,d0
.add:   move.l  d2,-(a7)
        bsr     AddContextItem
        move.l  (a7)+,d2
.skip:  rts

; The docked menu: the focus, the console's gauge page, the page's frame hook and zones, the
; port's picture, the four rows, the title window and the page.
OpenDockedMenu:
        moveq   #MenuModuleOffset,d0
        jsr     svcSetFocusModule(a5)
        moveq   #4,d0
        move.w  #txtDockedGauges,d2
        CallModule 4                    ; ShowPanelPage: the gauge page
        st      menuPageShown(a6)
        bsr     ResetMenu
        lea     DockedMenuClickZones,a0
        jsr     svcAddClickZones(a5)
        clr.b   menuShipChanged(a6)
        move.w  #txtDockedTitle,menuTitleText(a6)
        moveq   #0,d1
        moveq   #DockedPictureFlags,d2
        bsr     SetPortPicture
        move.w  #PictureDelay,menuPictureCountdown(a6)
        lea     DockedMenuRows,a2
        bsr     AddRowsFor
        move.w  #txtDockedWindow,d0
        bsr     OpenMenuPage
        bra     ShowDockedMainPage


; d1 = a rotation, d2.w = the picture's flags: the port's picture, its code the port's name
; seed rotated right by d1 (one port, a picture for each page, alike at every visit). Out:
; a0 = the port, a2 = its name. Changes d0.
SetPortPicture:
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),d0
        ror.l   d1,d0
        move.l  d0,menuPictureCode(a6)
        move.w  d2,menuPictureFlags(a6)
        lea     objectName(a0),a2
        rts

; a2 = a list of codes ended by 0: each an item whose context is ReferenceObject.
AddRowsFor:
        movea.l ReferenceObject(a6),a0
.next:  move.w  (a2)+,d0
        beq     .done
        bsr     AddContextItem
        bra     .next
.done:  rts

; Slot 8, d0.w: 0 another module took the focus (the page goes, the default zones and
; palettes come back, the middle is given back, message 18 after a purchase); negative,
; another module took the console's middle; positive, module 4 offers it back: taken, with
; the window drawn again, while a window is up (d0 = 1, Z clear), else d0 = 0, Z set.
FinishMenuInput:
        tst.w   d0
        bmi     .taken
        bne     .offer
        clr.b   menuPageShown(a6)
        jsr     svcSetDefaultClickZones(a5)
        bsr     ReleaseMenuPanel
        tst.b   menuShipChanged(a6)
        beq     .palettes
        moveq   #ShipChangedMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
.palettes:
        jmp     svcSetDefaultPalettes(a5)
.taken: bset    #PanelTakenBit,menuPanelFlags(a6)
        rts
.offer: btst    #WindowUpBit,menuFlags(a6)
        beq     .refuse
        bsr     RedrawMenuWindow
        moveq   #1,d0
        rts
.refuse:
        moveq   #0,d0
        rts
