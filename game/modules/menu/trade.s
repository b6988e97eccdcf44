; The trade page (page 6): a row for each item kind the port trades, with its price, the
; port's stock and the player's holding; a row's first button buys, its second sells. A trap
; dealer's page (tradeMode) catches the first trade. And the sale of one kind to one buyer.

; The ordinary trade page of the docked port: every kind but the flagged goods.
OpenPortTradePage:
        moveq   #0,d0
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),d1
        rol.l   #6,d1
        move.w  #txtTradeTitle,d2
        moveq   #0,d3

; d0.w = the kind mask, d1 = the picture's code, d2.w = the title, d3.b = the mode (0
; ordinary, else a trap dealer's).
OpenTradePageWith:
        move.w  d0,tradeKindMask(a6)
        move.l  d1,menuPictureCode(a6)
        move.w  #PictureDelay,menuPictureCountdown(a6)
        clr.w   menuPictureFlags(a6)
        move.w  d2,menuTitleText(a6)
        move.b  d3,tradeMode(a6)

; The page built: the port's record found again, a row each kind whose flag bit 7, against
; the mask's, is clear (0: ordinary goods; $80: flagged goods only).
BuildTradePage:
        jsr     svcSetDefaultClickZones(a5)
        lea     ListPageClickZones,a0
        jsr     svcAddClickZones(a5)
        move.w  #txtTradeWindow,d0
        bsr     OpenMenuPage
        bsr     ResetMenu
        bsr     FindMenuPortRecord
        moveq   #0,d6
.kind:  lea     AreaItemFlags(a6),a0
        move.b  0(a0,d6.w),d0
        move.w  tradeKindMask(a6),d5
        eor.b   d5,d0
        bmi     .skip
        move.w  d6,d0
        lsl.w   #2,d0
        move.w  prPrice(a1,d0.w),d1
        ext.l   d1
        moveq   #0,d2
        move.w  prStock(a1,d0.w),d2
        moveq   #0,d4
        move.w  d6,d4
        add.w   d4,d4
        lea     HeldItemCounts(a6),a0
        moveq   #0,d3
        move.w  0(a0,d4.w),d3
        movea.w #ItemTextBase,a0
        adda.w  d6,a0
        move.w  #TradeRowCode,d0
        bsr     AddMenuItem
.skip:  addq.w  #1,d6
        cmp.w   #TradeKinds,d6
        blt     .kind

; The page drawn again from its rows (its scroll target).
RedrawTradePage:
        move.w  #txtTradeHeading,d0
        moveq   #PageTrade,d1
        bra     RedrawMenu

; The docked port's PortRecord (module 7, function 0): into menuPortRecord and a1.
FindMenuPortRecord:
        movea.l ReferenceObject(a6),a0
        move.b  ownSlot(a0),d0
        moveq   #PortRecordOf,d1
        CallModule 7
        move.l  a1,menuPortRecord(a6)
        rts

; A trade row picked: a1 = the row, a2 = its kind's text, d7 = the click (bit 4 sells). A
; held click moves a unit more every 64 vertical blanks, one at a time; a refusal stops the
; units there, and those already moved stay moved. A trap dealer catches the first trade.
TradeItem:
        tst.b   tradeMode(a6)
        bne     CatchIllegalTrade
        st      menuShipChanged(a6)
        move.w  a2,d6
        sub.w   #ItemTextBase,d6
        cmp.w   #TradeKinds,d6
        bcc     RedrawTradePage         ; not a kind (the row is the page's own)
        movea.l menuPortRecord(a6),a3
        move.w  d6,d0
        lsl.w   #2,d0
        adda.w  d0,a3                   ; the port's entry
        move.w  prPrice(a3),d5
        ext.l   d5
        add.w   d6,d6
        lea     HeldItemCounts(a6),a0
        adda.w  d6,a0
        move.w  menuClickWord(a6),d4
        lsr.w   #6,d4                   ; the units less one
        btst    #SecondColumnBit,d7
        bne     .sell
.buy:   move.w  #txtHoldFull,d0
        move.w  HoldUsed(a6),d1
        cmp.w   HoldCapacity(a6),d1
        bge     .stop
        move.w  #txtNoStock,d0
        tst.w   prStock(a3)
        beq     .stop
        tst.l   d5
        bmi     .take                   ; the port pays the player to take it
        move.w  #txtCannotAffordUnit,d0
        cmp.l   MoneyBalance(a6),d5
        bhi     .stop
.take:  sub.l   d5,MoneyBalance(a6)
        subq.w  #1,prStock(a3)
        addq.w  #1,(a0)
        addq.w  #1,HoldUsed(a6)
        subq.l  #1,miValue2(a1)
        addq.l  #1,miValue3(a1)
        dbf     d4,.buy
        move.w  #txtUnitBought,d0
        bra     .done
.sell:  move.w  #txtNoneHeld,d0
        tst.w   (a0)
        beq     .stop
        move.l  d5,d1
        bpl     .give
        neg.l   d1                      ; the player pays to hand it over
        move.w  #txtCannotPayToSell,d0
        cmp.l   MoneyBalance(a6),d1
        bhi     .stop
.give:  add.l   d5,MoneyBalance(a6)
        addq.w  #1,prStock(a3)
        subq.w  #1,(a0)
        subq.w  #1,HoldUsed(a6)
        addq.l  #1,miValue2(a1)
        subq.l  #1,miValue3(a1)
        dbf     d4,.sell
        move.w  #txtUnitSold,d0
.done:  tst.w   menuClickWord(a6)
        bne     RedrawTradePage
.stop:  bsr     OpenMenuPage
        bra     RedrawTradePage

; The sale of one kind to one buyer: d2 = the kind's text, d3 = the price a unit, a2 = the
; page's picture code. Its row sells a unit, its second leaves.
OfferHeldItemSale:
        bsr     ResetMenu
        move.w  #txtConcourseTitle,menuTitleText(a6)
        move.l  a2,menuPictureCode(a6)
        move.w  #PictureDelay,menuPictureCountdown(a6)
        clr.w   menuPictureFlags(a6)
        moveq   #0,d4
        move.w  d2,d4
        sub.w   #ItemTextBase,d4
        cmp.w   #TradeKinds,d4
        bcc     .done                   ; not a kind
        add.w   d4,d4
        lea     HeldItemCounts(a6),a0
        moveq   #0,d1
        move.w  0(a0,d4.w),d1
        suba.l  a0,a0
        moveq   #0,d5
        move.w  #txtSellUnitItem,d0
        bsr     AddMenuItem
        move.w  #txtLeaveItem,d0
        bsr     AddMenuItem
        move.w  #txtSaleWindow,d0
        bsr     OpenMenuPage
        bra     ShowDockedMainPage
.done:  rts

; The sale page's row: d1 = the units held, d2 = the kind's text, d3 = the price, d4 = 2 x
; the kind, a1 = the row. One unit sold, unless none is held or a negative price is more
; than the money.
SellHeldItemUnit:
        move.l  d2,d1
        move.w  #txtNoneHeld,d0
        cmp.w   #2*TradeKinds,d4
        bcc     OpenMenuPage            ; not a kind
        lea     HeldItemCounts(a6),a0
        adda.w  d4,a0
        tst.w   (a0)
        beq     OpenMenuPage
        move.l  d3,d1
        bpl     .sell
        neg.l   d1
        move.w  #txtCannotPayToSell,d0
        cmp.l   MoneyBalance(a6),d1
        bls     .sell
        bsr     OpenMenuPage
        bra     ShowDockedMainPage
.sell:  st      menuShipChanged(a6)
        add.l   d3,MoneyBalance(a6)
        subq.w  #1,(a0)
        subq.w  #1,HoldUsed(a6)
        subq.l  #1,miValue1(a1)
        tst.w   menuClickWord(a6)
        bne     ShowDockedMainPage
        move.w  #txtUnitSold,d0
        bsr     OpenMenuPage
        bra     ShowDockedMainPage
