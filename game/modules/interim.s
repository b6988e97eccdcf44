; Least forms of other modules' services that the ship module calls (docs/kernel.md), each
; replaced where its module is written: module 16's ArriveAtPlace makes module 2's
; destination (the start place at a new game) the current place, and its fuel check lets
; every jump go; module 7's markets, notices and offers are empty.

; Module 16, slot 7: d0.w = the function. 0, ArriveAtPlace: the place module 2 gives becomes
; the current one (the history moves on); its bodies are generated and made into objects in
; an emptied table (until the jump empties it before an arrival), and the counts the modules
; read at the place are taken from them. The other functions do nothing yet.
Module16Main:
        cmp.w   #1,d0
        beq     .fuel
        cmp.w   #3,d0
        beq     .ranges
        tst.w   d0
        bne     .done
        movem.l d0-d7/a0-a4,-(a7)
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcInitObjectSlots(a5)
        moveq   #0,d0
        CallModule 2                    ; GetDestinationBodyParams
        move.l  gameClock(a6),d4
        move.l  gameClockDay(a6),d5
        move.l  PlaceHistory+4(a6),PlaceHistory(a6)
        move.l  PreviousPlaceId(a6),PlaceHistory+4(a6)
        move.l  CurrentPlaceId(a6),PreviousPlaceId(a6)
        move.l  d6,CurrentPlaceId(a6)
        lea     -BodyListSize(a7),a7
        movea.l a7,a0
        movem.l d0-d7/a0/a2-a4,-(a7)
        moveq   #0,d2                   ; the list
        movea.l ModuleTable+8*0(a6),a1
        jsr     SlotService(a1)         ; GenerateBodies
        moveq   #0,d0
        move.b  sizedTemplateCount(a6),d0
        move.w  d0,flaggedPortCount(a6)
; The chance of the objects module 3 adds near the last slot's body: none from 12 classified
; bodies up, fewer the fewer the draw's high word gives.
        moveq   #0,d1
        moveq   #12,d0
        sub.b   classifiedBodyCount(a6),d0
        bls.s   .quota
        lsl.w   #3,d0                   ; t = (12 - n) x 8
        move.w  bodySeed(a6),d2
        mulu    d2,d0
        swap    d0
        mulu    d2,d0
        swap    d0
        move.w  d0,d1
.quota: move.b  d1,NearbySpawnLimit(a6)
        clr.b   HomePortSlot(a6)
        movem.l (a7)+,d0-d7/a0/a2-a4
        moveq   #1,d2                   ; the objects
        movea.l ModuleTable+8*0(a6),a1
        jsr     SlotService(a1)
        lea     BodyListSize(a7),a7
        movem.l (a7)+,d0-d7/a0-a4
.done:  rts
; Function 3, ListJumpRanges: no figures yet (seven zeros).
.ranges:
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        moveq   #0,d6
        moveq   #0,d7
        rts
; Function 1, the fuel check: until the jump module, every jump needs no fuel and the range is
; the ship's as it stands.
.fuel:  moveq   #1,d0
        moveq   #0,d4
        move.w  JumpRange(a6),d5
        rts

; Module 7's steps that the markets, notices and offers fill (docs/ports.md has where their
; draws go): each item entry 0 (d2.w), no notice written, no offer.
; ComputeItemEntry, ComputeItemStock: a0 = the record, d0.w / d1.w the level's and trade's
; rows, d3.w the item's factor row, d4.b its area flags: d2.w = the price / the stock.
; Until the markets' issue: kind i (d5.w = 30 - i) at its base price, 40 units of each.
ComputeItemEntry:
        moveq   #ItemKinds-1,d2
        sub.w   d5,d2
        add.w   d2,d2
        move.w  .prices(pc,d2.w),d2
        rts
.prices:
        dc.w    24,40,65,90,12,150,210,30,55,18,120,260,80,45,170,35
        dc.w    300,140,95,15,60,110,75,190,50,230,20,130,85,-5,-2
ComputeItemStock:
        moveq   #40,d2
        rts
; GenerateBulletin: a0 = the record, a1 = the next BulletinRecord: adds none.
GenerateBulletin:
; SetUpOffers (d1 = the place), RefreshOffers: the dated offers of the place.
SetUpOffers:
RefreshOffers:
        rts

