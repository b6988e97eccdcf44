; The notices a port carries (docs/ports.md): up to 18 BulletinRecords from PortRecord +126,
; their count at +414. GenerateBulletin adds at most one, by one of ten generators drawn from
; bulletinGeneratorTable; module 12's services page makes each record a row whose code is its
; text and its action.

; A BulletinRecord: the code (module 12's text; 0 an empty record), three words, two longs.
nrCode                  equ     0
nrFirst                 equ     2
nrSecond                equ     4
nrThird                 equ     6
nrLong                  equ     8
nrSeed                  equ     12

; The codes (module 12's texts) the generators write.
NoticeTransport         equ     $9819   ; $981A with the seed's bit 12: a client to carry
NoticeEnquiry           equ     $981C   ; $981D for a negative seed: a person asked after
NoticeShipContract      equ     $981E   ; to $9821: a ship contract of the port
NoticeCrew              equ     $9822   ; to $9825: a person who wants a post on the ship
NoticeWantedItem        equ     $9829   ; a buyer of one item kind
NoticeDonation          equ     $982B   ; and $982C: a cause that asks for money
FirstNoticeCode         equ     $9819
LastNoticeCode          equ     $982C
UnwrittenNoticeA        equ     $981B   ; codes of the range that no generator writes
UnwrittenNoticeB        equ     $982A
ContractDescriptions    equ     $999D   ; 16 texts, the entry's word +2 added
DonationCauses          equ     $99C0   ; 8 texts, by the seed's low three bits
DonationCauseCount      equ     8
ContractKinds           equ     16
ItemNameBase            equ     $8E00   ; module 7's item names
FirstGameDay            equ     $0011D5A0
PlaceNoticeLevel        equ     3       ; the least area level of a notice's place
PlacePickTries          equ     4
ContractDeadlineDays    equ     7       ; a contract's least days, 63 more by a draw
EnquiryRewardUnit       equ     40
NoCabinBit              equ     13      ; word +6 of a transport: the client needs no cabin
FollowUpBonus           equ     8       ; a transport's bonus entry from which its seed is kept
WantedItemDraws         equ     12      ; the buyer takes one of the first 12 sold-out kinds

; a0 = a PortRecord, a1 = where a notice goes: one generator of bulletinGeneratorTable, by
; bits 1 to 5 of a draw, with that draw's pair in d0 and d1. Keeps d5 to d7, a0 and a4;
; changes d0 to d4, a2, a3, and a1 (past a stored notice).
GenerateBulletin:
        movem.l d5-d7/a0/a4,-(a7)
        jsr     svcNextRandom(a5)
        moveq   #62,d2
        and.w   d0,d2
        add.w   d2,d2
        lea     bulletinGeneratorTable,a2
        movea.l 0(a2,d2.w),a2
        jsr     (a2)
        movem.l (a7)+,d5-d7/a0/a4
        rts

; a0 = a PortRecord, a1 = the place: d0.w the code, d2.w, d3.w, d4.w the words, d1 and a2 the
; longs written there and a1 moved past them; nothing when the port holds 18 already. Keeps
; every other register.
StoreBulletin:
        cmp.w   #MaxBulletins,prBulletinCount(a0)
        bge     .full
        addq.w  #1,prBulletinCount(a0)
        move.w  d0,(a1)+
        move.w  d2,(a1)+
        move.w  d3,(a1)+
        move.w  d4,(a1)+
        move.l  d1,(a1)+
        move.l  a2,(a1)+
.full:  rts

; Up to four tries of a place near this one by a step of RandomBelow(3) whose area level is
; 3 or more. Out: d1 = the place and d5.l its step, Z clear; Z set when every try failed.
; Keeps d6, d7 and a0.
PickBulletinPlace:
        movem.l d6-d7/a0,-(a7)
        moveq   #PlacePickTries-1,d7
.try:   moveq   #3,d0
        jsr     svcRandomBelow(a5)
        moveq   #0,d5
        move.w  d0,d5
        move.l  d5,d2
        move.l  CurrentPlaceId(a6),d1
        moveq   #NearbyPlaceFunction,d0
        move.l  a1,-(a7)
        CallModule 2                    ; keeps d3 to d7 and a0 alone
        movea.l (a7)+,a1                ; the flags kept
        beq     .next
        move.l  d0,d1
        movem.l d1/d5-d7/a0-a1,-(a7)
        moveq   #LevelFunction,d0
        CallModule 6
        movem.l (a7)+,d1/d5-d7/a0-a1
        cmp.b   #PlaceNoticeLevel,d0
        bcc     .found
.next:  dbf     d7,.try
        moveq   #0,d0                   ; Z set
        bra     .done
.found: moveq   #1,d0                   ; Z clear
.done:  movem.l (a7)+,d6-d7/a0
        rts

; A person seen at an earlier place is asked after here: the oldest seed of followUpSeeds
; (word +6 = 1 when it is the newest, the last place's, else 2). The seed stays where it is,
; so that the enquiry's page can still name the place it came from. None: nothing.
BulletinFollowUp:
        lea     followUpSeeds+4*FollowUpSeedCount(a6),a3
        moveq   #2,d4
        moveq   #FollowUpSeedCount-1,d3
.look:  move.l  -(a3),d0
        bne     .found
        dbf     d3,.look
        rts
.found: tst.w   d3
        bne     BulletinFromSeedPlace
        moveq   #1,d4
        bra     BulletinFromSeedPlace

; A new person asked after (word +6 = 0).
BulletinNewSeed:
        jsr     svcNextRandom(a5)
        moveq   #0,d4
; d0 = the person's seed, d4.w = word +6: a place near this one by step 1 (refused: nothing),
; the code $981C ($981D for a negative seed) and the reward (2 + (seed & 3)) x 40.
BulletinFromSeedPlace:
        move.l  d0,d5
        moveq   #1,d2
        move.l  CurrentPlaceId(a6),d1
        moveq   #NearbyPlaceFunction,d0
        move.l  a1,-(a7)
        CallModule 2                    ; keeps d3 to d7 and a0 alone
        movea.l (a7)+,a1                ; the flags kept
        beq     .none
        move.l  d0,d1
        movea.l d5,a2
        moveq   #3,d3
        and.w   d5,d3
        addq.w  #2,d3
        mulu    #EnquiryRewardUnit,d3
        move.w  #NoticeEnquiry,d0
        tst.l   d5
        bpl     .code
        addq.w  #1,d0
.code:  moveq   #0,d2
        bra     StoreBulletin
.none:  rts

; A client to carry to a place near this one: entry e of PlaceValueEntries by bits 2 to 4 of
; a draw gives word +2 (how many travel) and the rate a step; a bonus k skewed towards 0 and
; the factor of (seed & 7) + areaTradeIndex make the fare. Word +6 = 4e + (k << 9), with
; bit 13 for e = 7 (a client who needs no cabin). A client of bonus 8 or more (e not 7) is
; kept in followUpSeeds for a later place.
BulletinPlaceValue:
        bsr     PickBulletinPlace
        beq     .none
        move.l  d1,d6
        jsr     svcNextRandom(a5)
        movea.l d0,a2                   ; the seed
        moveq   #28,d7
        and.w   d1,d7                   ; 4e
        mulu    d1,d1
        swap    d1
        mulu    d1,d1
        swap    d1
        lsr.w   #8,d1
        lsr.w   #3,d1
        and.w   #30,d1                  ; 2k: bits 12 to 15 of y
        lea     PlaceValueEntries,a3
        move.w  2(a3,d7.w),d3
        addq.w  #3,d5
        mulu    d5,d3
        lea     PlaceValueBonus,a3
        add.w   0(a3,d1.w),d3
        move.l  a2,d0
        and.w   #7,d0
        add.w   areaTradeIndex(a6),d0
        add.w   d0,d0
        lea     PlaceValueFactors,a3
        mulu    0(a3,d0.w),d3
        cmp.w   #2*FollowUpBonus,d1
        bcs     .word
        cmp.w   #28,d7
        beq     .word
        move.l  a2,followUpSeeds(a6)
.word:  move.w  d7,d4
        lsl.w   #8,d1
        add.w   d1,d4
        cmp.w   #28,d7
        bne     .code
        bset    #NoCabinBit,d4
.code:  moveq   #0,d2
        lea     PlaceValueEntries,a3
        move.w  0(a3,d7.w),d2
        move.w  #NoticeTransport,d0
        move.l  a2,d1
        btst    #12,d1
        beq     .store
        addq.w  #1,d0
.store: move.l  d6,d1
        bra     StoreBulletin
.none:  rts

; Z clear when an item kind is unlawful here (AreaItemFlags bit 7). Changes d0 and a3.
HasUnlawfulItem:
        lea     AreaItemFlags+ItemKinds(a6),a3
        moveq   #ItemKinds-1,d0
.item:  tst.b   -(a3)
        bmi     .found
        dbf     d0,.item
        moveq   #0,d0
        rts
.found: moveq   #1,d0
        rts

; A dealer in goods that are banned here, once a port (bit 0, set even when nothing is banned:
; the port is asked again at the next place): word +2 = 0, the longs the port's seed rotated
; left 1, so that the dealer's picture is the port's own.
BulletinContrabandA:
        cmp.w   #MaxBulletins,prBulletinCount(a0)
        bge     .none
        bset    #NoticeWantedBit,prNoticeFlags(a0)
        bne     .none
        bsr     HasUnlawfulItem
        beq     .none
        moveq   #0,d0
        move.b  prPortId(a0),d0
        movea.l mainObjectAreaBase(a6),a4
        move.l  a0,-(a7)
        jsr     svcObjectAddressToA0(a5)
        move.l  NameSeed(a0),d1
        movea.l (a7)+,a0
        rol.l   #1,d1
        moveq   #0,d2
        bra     ContrabandNotice
.none:  rts

; The dealer's trap, once a port and only where something is banned: word +2 = -1, the longs
; a draw.
BulletinContrabandB:
        cmp.w   #MaxBulletins,prBulletinCount(a0)
        bge     .none
        bsr     HasUnlawfulItem
        beq     .none
        bset    #NoticeOfferedBit,prNoticeFlags(a0)
        bne     .none
        jsr     svcNextRandom(a5)
        move.l  d0,d1
        moveq   #-1,d2
        bra     ContrabandNotice
.none:  rts

; d1 = the long of both places, d2.w = word +2.
ContrabandNotice:
        movea.l d1,a2
        moveq   #0,d3
        moveq   #0,d4
        move.w  #NoticeWantedCode,d0
        bra     StoreBulletin

; A buyer of a kind the port has sold out of: going down from kind 30, the (n + 1)-th kind of
; stock 0, n = RandomBelow(12); word +2 its name, word +4 twice its price, the long +8 the kind.
; Fewer such kinds, or a price that doubled would pass 32,767: nothing.
BulletinWantedItem:
        moveq   #WantedItemDraws,d0
        jsr     svcRandomBelow(a5)
        move.w  d0,d3
        moveq   #ItemKinds-1,d1
        lea     prItems+4*ItemKinds(a0),a3
.item:  subq.l  #4,a3
        tst.w   (a3)
        bne     .next
        subq.w  #1,d3
        bmi     .found
.next:  dbf     d1,.item
        rts
.found: move.w  2(a3),d3
        add.w   d3,d3
        bvs     .none
        and.l   #$ffff,d1
        move.w  #ItemNameBase,d2
        add.w   d1,d2
        moveq   #0,d4
        movea.l randomState(a6),a2
        move.w  #NoticeWantedItem,d0
        bra     StoreBulletin
.none:  rts

; The region's offer board, once a port: region 2's (bit 2, code $9826) or region 1's (bit 3,
; $9827); region 0 has none. The long +8 a draw.
BulletinRegional:
        cmp.w   #MaxBulletins,prBulletinCount(a0)
        bge     .none
        moveq   #NoticeSecondBit,d2
        move.w  #NoticeSecondCode,d3
        cmp.w   #2,currentRegion(a6)
        beq     .region
        moveq   #NoticeThirdBit,d2
        move.w  #NoticeThirdCode,d3
        cmp.w   #1,currentRegion(a6)
        bne     .none
.region:
        bset    d2,prNoticeFlags(a0)
        bne     .none
        jsr     svcNextRandom(a5)
        move.l  d0,d1
        move.w  d3,d0
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        suba.l  a2,a2
        bra     StoreBulletin
.none:  rts

; A ship contract of the port for a place near here: entry j of DeadlineEntries (bits 2 to 5
; of the seed's draw) gives the description ($999D + its word +2) and the pay (1,000 x step +
; its word +0); a second draw the code ($981E + its bits 16 and 17) and the deadline, 7 to 70
; days on, counted from the game's first day as a word.
BulletinDeadline:
        bsr     PickBulletinPlace
        beq     .none
        move.l  d1,d6
        jsr     svcNextRandom(a5)
        movea.l d0,a2                   ; the seed
        moveq   #60,d7
        and.w   d1,d7                   ; 4j
        jsr     svcNextRandom(a5)
        moveq   #63,d4
        and.w   d1,d4
        add.w   gameClockDay+2(a6),d4
        sub.w   #FirstGameDay&$FFFF,d4
        addq.w  #ContractDeadlineDays,d4
        swap    d0
        and.w   #3,d0
        add.w   #NoticeShipContract,d0
        lea     DeadlineEntries,a3
        moveq   #0,d2
        move.w  2(a3,d7.w),d2
        add.w   #ContractDescriptions,d2
        mulu    #1000,d5
        move.w  0(a3,d7.w),d3
        add.w   d5,d3
        move.l  d6,d1
        bra     StoreBulletin
.none:  rts

; A person who wants a post on the ship: the code $9822 + bits 16 and 17 of a new seed, the
; long +8 the draw's other half.
BulletinSeedOnly:
        jsr     svcNextRandom(a5)
        movea.l d0,a2
        swap    d0
        and.w   #3,d0
        add.w   #NoticeCrew,d0
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        bra     StoreBulletin

; A cause that asks for a gift: the code $982B + bit 16 of a new seed, word +2 the cause
; ($99C0 + the seed's low three bits), the long +8 the draw's other half.
BulletinSeedText:
        jsr     svcNextRandom(a5)
        movea.l d0,a2
        moveq   #DonationCauseCount-1,d2
        and.w   d0,d2
        add.w   #DonationCauses,d2
        swap    d0
        and.w   #1,d0
        add.w   #NoticeDonation,d0
        moveq   #0,d3
        moveq   #0,d4
        bra     StoreBulletin
