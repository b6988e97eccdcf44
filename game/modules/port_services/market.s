; Every port's market: a price and a stock word for each of the 31 item kinds, from the
; item's row of itemMarketTable, its area flags byte and the place's level and trade row
; (docs/ports.md). The factors are Q15: q(f, v) = f x v / 32768, floored.

PriceListString         equ     31      ; module 7's string 31: a port's price list
PriceListLeft           equ     45      ; the columns of the list, in 2-pixel units
PriceListRight          equ     90
PriceListRightValue     equ     125
TextColumnCode          equ     30      ; the text system's x position, the column after it
TextLineEnd             equ     13
DecimalFormatter        equ     $3004   ; d1 as a signed decimal
UnlawfulBit             equ     7
SwingTurnedBit          equ     3

; a4 = the item's row of itemMarketTable, d0.w = 2 x areaLevel, d1.w = 2 x areaTradeIndex,
; d3.w = 2 x (flags & 7), d4.b = the item's area flags. Out d2.w = the price: the swing by
; the level and the flags, against the base (turned by bit 3), doubled when unlawful, by
; the trade row, then 0.97 to 1.03 of that by a draw; 32767 on an overflow. Changes d2.
ComputeItemEntry:
        movem.l d0-d1/a1,-(a7)
        move.w  2(a4),d2
        lea     priceLevelFactors,a1
        muls    0(a1,d0.w),d2
        add.l   d2,d2
        swap    d2
        lea     itemFlagFactors,a1
        muls    0(a1,d3.w),d2
        add.l   d2,d2
        swap    d2
        btst    #SwingTurnedBit,d4
        beq     .dear
        neg.w   d2                      ; sold here: the swing lowers the price
.dear:  add.w   (a4),d2
        tst.b   d4
        bpl     .lawful
        add.w   d2,d2
.lawful:
        lea     priceTradeFactors,a1
        muls    0(a1,d1.w),d2
        add.l   d2,d2
        swap    d2
        add.w   d2,d2
        bvc     .drawn
        move.w  #32767,d2
.drawn: jsr     svcNextRandom(a5)
        and.w   #$3ff,d0
        add.w   #$3e00,d0
        muls    d0,d2
        asl.l   #2,d2
        bvc     .price
        move.l  #$7fffffff,d2
.price: swap    d2
        movem.l (a7)+,d0-d1/a1
        rts

; As ComputeItemEntry: out d2.w = the stock, never negative. The swing by the flags (added
; where the place sells the item), by the level, an eighth when unlawful, by the trade row,
; then raised by 50 to 100 % by a draw; a negative stock is 0. Changes d2.
ComputeItemStock:
        movem.l d0-d1/a1,-(a7)
        move.w  6(a4),d2
        lea     itemFlagFactors,a1
        muls    0(a1,d3.w),d2
        add.l   d2,d2
        swap    d2
        btst    #SwingTurnedBit,d4
        bne     .sold
        neg.w   d2
.sold:  add.w   4(a4),d2
        lea     stockLevelFactors,a1
        muls    0(a1,d0.w),d2
        add.l   d2,d2
        swap    d2
        tst.b   d4
        bpl     .lawful
        asr.w   #3,d2                   ; arithmetic: a shortfall stays one
.lawful:
        lea     stockTradeFactors,a1
        muls    0(a1,d1.w),d2
        add.l   d2,d2
        swap    d2
        jsr     svcNextRandom(a5)
        and.w   #$3fff,d0
        add.w   #$4000,d0
        move.w  d2,d1
        bpl     .size
        neg.w   d1
.size:  muls    d0,d1
        add.l   d1,d1
        swap    d1
        add.w   d1,d2
        bpl     .stock
        moveq   #0,d2
.stock: movem.l (a7)+,d0-d1/a1
        rts

; Slot 9: d0.w = twice the string's number, a0 = the buffer; for string 31 a2 = the
; PortRecord whose price list is wanted. Strings 0 to 30 are the item names.
Module7GetText:
        and.w   #$3fe,d0
        cmp.w   #2*PriceListString,d0
        beq     BuildItemPriceList
        lea     ModuleTexts7,a1
        jmp     svcCopyIndexedString(a5)

; a0 = the buffer, a2 = a PortRecord: every lawful item, two a line, the names at x 0 and
; 180, the prices at x 90 and 250. a0 ends one past the final 0. Changes d0.
BuildItemPriceList:
        movem.l d1-d7/a1-a4,-(a7)
        lea     AreaItemFlags(a6),a3
        moveq   #0,d6
        lea     prItems(a2),a2
.line:  moveq   #PriceListLeft,d2
        move.w  2(a2),d1
        bsr     AppendItemColumn
        beq     .end
        move.b  #TextColumnCode,-1(a0)
        move.b  #PriceListRight,(a0)+
        moveq   #PriceListRightValue,d2
        move.w  2(a2),d1
        bsr     AppendItemColumn
        move.b  #TextLineEnd,-1(a0)
        cmp.w   #ItemKinds,d6
        bne     .line
.end:   clr.b   (a0)+
        movem.l (a7)+,d1-d7/a1-a4
        rts

; d6.w = an item kind, a2 = its entry, d1.w = its price, d2.w = the price's column, a3 =
; the area flags: the first lawful item from d6 on, its name, the column and its price (a0
; past the price's 0), d6 and a2 one past it. Z set when d6 reaches 31. Changes d0, d1.
AppendItemColumn:
.skip:  tst.b   0(a3,d6.w)
        bpl     .name
        addq.w  #1,d6
        addq.l  #4,a2
        move.w  2(a2),d1
        cmp.w   #ItemKinds,d6
        bne     .skip
        rts
.name:  movem.l d1-d2/d6/a2-a3,-(a7)
        move.w  d6,d0
        add.w   d0,d0
        lea     ModuleTexts7,a1
        jsr     svcCopyIndexedString(a5)
        movem.l (a7),d1-d2/d6/a2-a3
        move.b  #TextColumnCode,-1(a0)
        move.b  d2,(a0)+
        ext.l   d1
        move.w  #DecimalFormatter,d0
        jsr     svcGetTextById(a5)
        movem.l (a7)+,d1-d2/d6/a2-a3
        addq.w  #1,d6
        addq.l  #4,a2
        cmp.w   #ItemKinds,d6
        rts
