; The dated offers of the place (docs/ports.md): offerList, 25 OfferRecords in the order they
; were made, the first zero long ending it. Filled at an arrival, each day one expired offer
; removed and three draws; the menus list them and take them off when taken.

OfferBytes              equ     24
MaxOffers               equ     25
OfferExpiryMargin       equ     4       ; an offer due within 4 days is withdrawn
DailyOfferDraws         equ     3
OfferDrawRange          equ     25      ; a day's draw makes an offer when RandomBelow(25) <= the limit
LocalOfferToken         equ     $9853
LocalDescriptions       equ     $9957   ; the local offers' descriptions, 8 + 4 + 4
LocalOfferLevel         equ     3       ; the least area level a local offer is sent to
PowersFunction          equ     2       ; module 6: the powers' presences and the standings
LevelFunction           equ     1       ; module 6: the level, trade row, type and item flags
NearbyPlaceFunction     equ     1       ; module 2: a place near a place

; d1 = the place: the list emptied, the rating and the draw limit from its area, then the
; limit + 1 draws. Changes d0 to d7, a0 to a3.
SetUpOffers:
        clr.l   offerList(a6)
        moveq   #PowersFunction,d0
        CallModule 6
        move.w  d6,offerRatingB(a6)
        lsl.w   #3,d2
        addq.w  #8,d2
        move.w  d2,offerDrawLimit(a6)
        move.w  d7,offerRatingA(a6)
        move.w  d2,d6
.draw:  bsr     GenerateOffer
        dbf     d6,.draw
        rts

; A new day: the first offer due by today + 4 withdrawn (the later ones moved down, the end
; long with them), then three draws. Changes d0 to d7, a0 to a3.
RefreshOffers:
        move.l  gameClockDay(a6),d1
        addq.l  #OfferExpiryMargin,d1
        lea     offerList(a6),a0
.walk:  tst.l   (a0)
        beq     .draws
        cmp.l   8(a0),d1
        bcc     .due
        lea     OfferBytes(a0),a0
        bra     .walk
.due:   lea     OfferBytes(a0),a1
.shift: tst.l   (a1)
        beq     .end
        moveq   #OfferBytes/4-1,d2
.copy:  move.l  (a1)+,(a0)+
        dbf     d2,.copy
        bra     .shift
.end:   clr.l   (a0)
.draws: moveq   #DailyOfferDraws-1,d6
.draw:  moveq   #OfferDrawRange,d0
        jsr     svcRandomBelow(a5)
        cmp.w   offerDrawLimit(a6),d0
        bhi     .next
        bsr     GenerateOffer
.next:  dbf     d6,.draw
        rts

; At most one offer, by a generator of OfferGeneratorTable drawn at random; d7.w the rating
; r (offerRatingA - offerRatingB, 0 when below). Keeps d6; changes d0 to d5, d7, a0 to a3.
GenerateOffer:
        move.l  d6,-(a7)
        jsr     svcNextRandom(a5)
        and.w   #30,d0
        move.w  offerRatingA(a6),d7
        sub.w   offerRatingB(a6),d7
        bcc     .rated
        moveq   #0,d7
.rated: add.w   d0,d0
        lea     OfferGeneratorTable,a0
        movea.l 0(a0,d0.w),a0
        jsr     (a0)
        move.l  (a7)+,d6
        rts

; The regional offers (G1 to G3): a1 = their constants (RegionalOfferG1 ...), d7.w = r.
OfferG1:
        lea     RegionalOfferG1,a1
        bra     RegionalOffer
OfferG2:
        lea     RegionalOfferG2,a1
        bra     RegionalOffer
OfferG3:
        lea     RegionalOfferG3,a1
; When r is above the threshold and the region has a base place: a place near the base of at
; least the least level, an index i from a draw, the deadline 14 to 77 days on, the value of
; entry i, the description base + i.
RegionalOffer:
        cmp.w   roThreshold(a1),d7
        bls     .none
        cmp.w   #LastRegion,currentRegion(a6)
        bhi     .none                   ; no base place
        bsr     PickOfferPlace
        cmp.b   roLeastLevel+1(a1),d0
        bcs     .none
        move.l  d1,d5
        jsr     svcNextRandom(a5)
        movea.l d0,a0                   ; the seed
        and.w   #14,d1
        move.w  d1,d3                   ; 2i
        jsr     svcNextRandom(a5)
        moveq   #63,d2
        and.l   d1,d2
        add.l   #14,d2
        add.l   gameClockDay(a6),d2
        moveq   #0,d4
        move.w  d3,d4
        lsr.w   #1,d4
        add.w   roDescription(a1),d4
        movea.l roValues(a1),a2
        moveq   #0,d1
        move.w  0(a2,d3.w),d1
        move.l  d1,d3
        moveq   #0,d0
        move.w  roToken(a1),d0
        move.l  d5,d1
        bra     AppendOffer
.none:  rts

; Out d0 = the area level of a place near the region's base place (by a step of RandomBelow(3)),
; d1 = the place; d0 = 0 when module 2 refuses. Keeps d5 to d7, a0 and a1.
PickOfferPlace:
        movem.l d5-d7/a0-a1,-(a7)
        move.w  currentRegion(a6),d0
        add.w   d0,d0
        add.w   d0,d0
        lea     OfferBasePlaces,a0
        move.l  0(a0,d0.w),d1
        moveq   #3,d0
        jsr     svcRandomBelow(a5)
        moveq   #0,d2
        move.w  d0,d2
        moveq   #NearbyPlaceFunction,d0
        CallModule 2
        beq     .refused
        move.l  d0,d1
        move.l  d1,-(a7)
        moveq   #LevelFunction,d0
        CallModule 6
        move.l  (a7)+,d1
        and.l   #$ff,d0
        bra     .done
.refused:
        moveq   #0,d0
.done:  movem.l (a7)+,d5-d7/a0-a1
        rts

; The local offers (G4 to G6): 8 descriptions for every rating, 4 more above 16 and 4 more
; above 81.
OfferG4:
        moveq   #8,d0
        move.w  #LocalDescriptions,d4
        bra     ComposeLocalOffer
OfferG5:
        cmp.w   #16,d7
        bls     OfferNone
        moveq   #4,d0
        move.w  #LocalDescriptions+8,d4
        bra     ComposeLocalOffer
OfferG6:
        cmp.w   #81,d7
        bls     OfferNone
        moveq   #4,d0
        move.w  #LocalDescriptions+12,d4
; d0.w = the descriptions (8 or 4), d4.w = the first: description i of them, a place near this
; one by a step k (0 to 2) of level 3 or more in this region, the deadline 10 to 23 days on,
; the value (the description's place in the 16 + 2k + 3) x 50.
ComposeLocalOffer:
        jsr     svcRandomBelow(a5)
        add.w   d0,d4
        moveq   #3,d0
        jsr     svcRandomBelow(a5)
        moveq   #0,d3
        move.w  d0,d3                   ; k
        moveq   #0,d2
        move.w  d0,d2
        move.l  CurrentPlaceId(a6),d1
        moveq   #NearbyPlaceFunction,d0
        movem.l d3-d4,-(a7)
        CallModule 2
        movem.l (a7)+,d3-d4             ; the flags kept
        beq     OfferNone
        move.l  d0,d5
        move.l  d0,d1
        moveq   #LevelFunction,d0
        movem.l d3-d5,-(a7)
        CallModule 6
        movem.l (a7)+,d3-d5
        cmp.b   #LocalOfferLevel,d0
        bcs     OfferNone
        lsr.w   #6,d2
        cmp.w   currentRegion(a6),d2
        bne     OfferNone
        jsr     svcNextRandom(a5)
        movea.l d0,a0                   ; the seed
        moveq   #14,d0
        jsr     svcRandomBelow(a5)
        moveq   #10,d2
        add.w   d0,d2
        add.l   gameClockDay(a6),d2
        move.w  d4,d0
        sub.w   #LocalDescriptions,d0
        add.w   d3,d0
        add.w   d3,d0
        addq.w  #3,d0
        mulu    #50,d0
        move.l  d0,d3
        and.l   #$ffff,d4
        move.l  d5,d1
        move.l  #LocalOfferToken,d0
; d0.w = the token, d1 = the place, d2 = the deadline, d3 = the value, d4 = the description,
; a0 = the seed: an OfferRecord in the first free place and the end long after it, Z set;
; when 25 are listed nothing changes, Z clear. Keeps d4.
AppendOffer:
        movem.l d5/a1,-(a7)
        lea     offerList(a6),a1
        moveq   #MaxOffers-1,d5
.scan:  tst.l   (a1)
        beq     .store
        lea     OfferBytes(a1),a1
        dbf     d5,.scan
        movem.l (a7)+,d5/a1             ; Z clear from the last test
        rts
.store: and.l   #$ffff,d0
        move.l  d0,(a1)+
        move.l  d1,(a1)+
        move.l  d2,(a1)+
        move.l  d3,(a1)+
        move.l  d4,(a1)+
        move.l  a0,(a1)+
        clr.l   (a1)                    ; Z set
        movem.l (a7)+,d5/a1
        rts
OfferNone:
        rts
