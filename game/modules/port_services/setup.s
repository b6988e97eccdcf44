; The module's life: a new game, a new place (message 2) and a new day (message 15). The
; place's area record gives the area values; each port's record is set up from them at an
; arrival and refreshed each day. The random draws come in one order (docs/ports.md), so a
; game started from one state makes the same ports.

NewPlaceMessage         equ     2
JumpShipState           equ     8       ; ShipStateByte while a jump is under way
FollowUpSeedCount       equ     4
BulletinChance          equ     7       ; a day's notice turnover: RandomBelow(7) < areaLevel
KindSupplyChance        equ     9       ; a day's ship of kind 0 or 1: RandomBelow(9) < its supply
TraderChance            equ     27      ; a day's trader: RandomBelow(27) < portCount

; Slot 0: d0.b = the phase. Phase 1 of a new game: the seeds cleared, the list and the
; records made for the start place. Keeps every register.
Module7Init:
        cmp.b   #1,d0
        bne     .done
        movem.l d0-d7/a0-a4,-(a7)
        clr.l   followUpSeeds(a6)
        clr.l   followUpSeeds+4(a6)
        clr.l   followUpSeeds+8(a6)
        clr.l   followUpSeeds+12(a6)
        bsr     RebuildPortList
        move.l  CurrentPlaceId(a6),d1
        bsr     SetUpPortTables
        movem.l (a7)+,d0-d7/a0-a4
.done:  rts

; Slot 2: d0.w = a message. 2: the list rebuilt, the seeds aged one place (the oldest
; dropped), the records set up; 15: the day's refresh, unless a jump is under way. d0 and
; every other register kept (the broadcast hands them to the next module).
Module7Message:
        movem.l d0-d7/a0-a4,-(a7)
        cmp.w   #NewPlaceMessage,d0
        beq     .place
        cmp.w   #NewDayMessage,d0
        bne     .done
        cmp.b   #JumpShipState,ShipStateByte(a6)
        beq     .done
        bsr     RefreshPortsDaily
        bra     .done
.place: bsr     RebuildPortList
        move.l  followUpSeeds+8(a6),followUpSeeds+12(a6)
        move.l  followUpSeeds+4(a6),followUpSeeds+8(a6)
        move.l  followUpSeeds(a6),followUpSeeds+4(a6)
        clr.l   followUpSeeds(a6)
        move.l  CurrentPlaceId(a6),d1
        bsr     SetUpPortTables
.done:  movem.l (a7)+,d0-d7/a0-a4
        rts

; d1 = the place: the area values from its area record (module 6), then each listed port's
; record: its items, its notices, whether it orbits, its ships; then the offers. Changes
; d0 to d7, a0 to a4.
SetUpPortTables:
        move.l  d1,-(a7)
        moveq   #0,d0                   ; the area's values
        CallModule 6
        move.w  d0,areaDevelopment(a6)
        move.w  d3,shipSupplyKind0(a6)
        move.w  d4,watchLevel(a6)
        move.w  d5,shipSupplyKind1(a6)
        lsr.w   #6,d7
        move.w  d7,currentRegion(a6)
        move.l  (a7),d1
        moveq   #1,d0                   ; its level, trade and item flags
        CallModule 6
        move.w  d0,areaLevel(a6)
        move.w  d1,areaTradeIndex(a6)
        lea     AreaItemFlags(a6),a1
        moveq   #ItemKinds-1,d0
.flags: move.b  (a0)+,(a1)+
        dbf     d0,.flags
        lea     portRecords(a6),a0
        move.w  portCount(a6),d6
        bra     .next
.port:  moveq   #0,d7
        bsr     PortItemsStep
        bsr     SetUpPortBulletins
        move.l  a0,-(a7)
        move.b  prPortId(a0),d0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        btst    #NotOrbitingBit,objectFlags(a0)
        movea.l (a7)+,a0
        bne     .ships
        bset    #NoticeOrbitingBit,prNoticeFlags(a0)
.ships: bsr     SetUpPortShips
        lea     PortRecordBytes(a0),a0
.next:  subq.w  #1,d6
        bcc     .port
        move.l  (a7)+,d1
        bra     SetUpOffers

; A new day: the offers, then each record's items a quarter of the way to fresh values,
; one notice turned over by chance, and its ships. Changes d0 to d7, a0 to a4.
RefreshPortsDaily:
        bsr     RefreshOffers
        lea     portRecords(a6),a0
        move.w  portCount(a6),d6
        bra     .next
.port:  moveq   #-1,d7
        bsr     PortItemsStep
        bsr     TurnOverPortBulletin
        bsr     TurnOverPortShips
        lea     PortRecordBytes(a0),a0
.next:  subq.w  #1,d6
        bcc     .port
        rts

; a0 = a PortRecord, d7.w = 0 at a set-up (each entry := its fresh value) or -1 on a day
; (each entry := (fresh + 3 x old) / 4 on longs, floored). For each item kind i, with d4.b
; its area flags, d3.w = 2 x (flags & 7), d0.w = 2 x areaLevel and d1.w = 2 x
; areaTradeIndex: the price word by ComputeItemEntry, then the stock word by
; ComputeItemStock (each gives d2.w, a4 the item's row). Changes d0 to d5, a1 to a4.
PortItemsStep:
        move.w  areaLevel(a6),d0
        add.w   d0,d0
        move.w  areaTradeIndex(a6),d1
        add.w   d1,d1
        lea     prItems(a0),a1
        lea     AreaItemFlags(a6),a2
        lea     itemMarketTable,a4
        moveq   #ItemKinds-1,d5
.item:  move.b  (a2)+,d4
        moveq   #7,d3
        and.w   d4,d3
        add.w   d3,d3
        bsr     ComputeItemEntry
        lea     2(a1),a3
        bsr     .store
        bsr     ComputeItemStock
        movea.l a1,a3
        bsr     .store
        addq.l  #4,a1
        addq.l  #8,a4
        dbf     d5,.item
        rts
; d2.w = the fresh value of the word at a3.
.store: tst.w   d7
        beq     .set
        ext.l   d2
        move.l  d0,-(a7)
        move.w  (a3),d0
        ext.l   d0
        add.l   d0,d2
        add.l   d0,d2
        add.l   d0,d2
        asr.l   #2,d2
        move.l  (a7)+,d0
.set:   move.w  d2,(a3)
        rts

; a0 = a PortRecord: no notices, then 4 x areaLevel + 1 calls of GenerateBulletin, each of
; which may add one at a1 (a1 moving past it). Changes d0 to d5, a1 to a3.
SetUpPortBulletins:
        clr.w   prBulletinCount(a0)
        clr.b   prNoticeFlags(a0)
        lea     prBulletins(a0),a1
        move.w  areaLevel(a6),d5
        add.w   d5,d5
        add.w   d5,d5
.draw:  bsr     GenerateBulletin
        dbf     d5,.draw
        rts

; a0 = a PortRecord: by RandomBelow(7) < areaLevel one notice, drawn from those listed (the
; first when there are none), is taken down, its flag bit cleared, and GenerateBulletin
; offered its place while the count is one less; the count then is what it was, so a notice
; made takes the place of the one taken down and none made leaves it empty. Changes d0 to d5, a1 to a3.
TurnOverPortBulletin:
        moveq   #BulletinChance,d0
        jsr     svcRandomBelow(a5)
        cmp.w   areaLevel(a6),d0
        bge     .done
        move.w  prBulletinCount(a0),d0
        jsr     svcRandomBelow(a5)
        lsl.w   #4,d0
        lea     prBulletins(a0),a1
        adda.w  d0,a1
        move.w  (a1),d0
        cmp.w   #NoticeWantedCode,d0
        bne     .second
        moveq   #NoticeWantedBit,d1
        tst.w   2(a1)
        bpl     .clear
        moveq   #NoticeOfferedBit,d1
        bra     .clear
.second:
        moveq   #NoticeSecondBit,d1
        cmp.w   #NoticeSecondCode,d0
        beq     .clear
        moveq   #NoticeThirdBit,d1
        cmp.w   #NoticeThirdCode,d0
        bne     .empty
.clear: bclr    d1,prNoticeFlags(a0)
.empty: clr.w   (a1)
        move.w  prBulletinCount(a0),-(a7)
        subq.w  #1,prBulletinCount(a0)
        bsr     GenerateBulletin
        move.w  (a7)+,prBulletinCount(a0)
.done:  rts
