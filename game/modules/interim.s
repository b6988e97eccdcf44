; Least forms of other modules' services that the ship module calls (docs/kernel.md), each
; replaced where its module is written: module 7's markets, notices and offers are empty.

; Module 7's steps that the markets, notices and offers fill (docs/ports.md has where their
; draws go): each item entry 0 (d2.w), no notice written, no offer.
; ComputeItemEntry, ComputeItemStock: a0 = the record, d0.w / d1.w the level's and trade's
; rows, d3.w the item's factor row, d4.b its area flags: d2.w = the price / the stock.
ComputeItemEntry:
ComputeItemStock:
        moveq   #0,d2
        rts
; GenerateBulletin: a0 = the record, a1 = the next BulletinRecord: adds none.
GenerateBulletin:
; SetUpOffers (d1 = the place), RefreshOffers: the dated offers of the place.
SetUpOffers:
RefreshOffers:
        rts

