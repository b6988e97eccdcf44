; The dialogues the port services page's rows open: a gift of money, a person who wants a
; post on the ship, an enquiry about a person. Each keeps its opening row in menuPageContext
; (the layouts in docs/menus.md) and reads it back in its actions.

DonationRows            equ     6
StandingGift            equ     1000    ; a gift from this raises the standing by one
TopStandingGift         equ     10000   ; from this, the standing is the top at once
LargeGift               equ     100000
TopStanding             equ     5
LenientStanding         equ     -9
HandOverCost            equ     8
WageEntryBytes          equ     6
MaxWageEntries          equ     20
DeliveryBytes           equ     16
MaxDeliveries           equ     60
DeliveryNoHandOverBit   equ     5       ; of the record's byte +2 (its flags' bit 13)
DeliveryNameSeed        equ     12
DeliveryUnits           equ     3
UncountedUnits          equ     28      ; a low byte that holds no places
DialoguePictureFlags    equ     0
FlaggedKindMask         equ     $80

; The dialogue's zones, title and the picture of the seed in d0, drawn after the usual wait.
; Keeps every register but a0.
SetDialoguePicture:
        movem.l d0-d7/a1-a4,-(a7)
        jsr     svcSetDefaultClickZones(a5)
        lea     DetailPageClickZones,a0
        jsr     svcAddClickZones(a5)
        movem.l (a7)+,d0-d7/a1-a4
        move.l  d0,menuPictureCode(a6)
        move.w  #PictureDelay,menuPictureCountdown(a6)
        move.w  #DialoguePictureFlags,menuPictureFlags(a6)
        move.w  #txtConcourseTitle,menuTitleText(a6)
        bset    #ServicesDialogueBit,menuPanelFlags(a6)
        rts

; ---- The services page (page 4) -----------------------------------------------------------

; The docked port's notices as rows: each entry's code its row's code and action, its index
; the row's extra word; removed entries (code 0) take no row. The scroll kept in
; savedPage4Top, lowered (and the page's top with it) when the list has become shorter.
BuildPortServicesPage:
        bsr     ResetMenu
        move.w  savedPage4Top(a6),menuTopIndex(a6)
        move.w  #txtServicesTitle,menuTitleText(a6)
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),d0
        ror.l   #3,d0
        move.l  d0,menuPictureCode(a6)
        move.w  #PictureDelay,menuPictureCountdown(a6)
        move.w  #DockedPictureFlags,menuPictureFlags(a6)
        bsr     FindMenuPortRecord
        move.w  #txtNoServices,d0
        move.w  prBulletinCount(a1),d7
        beq     .show
        cmp.w   #MaxBulletins,d7
        bls     .count
        moveq   #MaxBulletins,d7
.count: lea     prBulletins(a1),a1
        moveq   #0,d5
.entry: move.w  (a1),d0
        beq     .skip
        moveq   #0,d2
        move.w  2(a1),d2
        move.w  4(a1),d3
        ext.l   d3
        move.w  6(a1),d4
        ext.l   d4
        move.l  8(a1),d1
        movea.l 12(a1),a0
        bsr     AddMenuItem
.skip:  lea     BulletinBytes(a1),a1
        addq.w  #1,d5
        cmp.w   d7,d5
        blt     .entry
        move.w  menuItemCount(a6),d0
        cmp.w   savedPage4Top(a6),d0
        bge     .window
        move.w  d0,savedPage4Top(a6)
        move.w  d0,menuTopIndex(a6)
.window:
        move.w  #txtServicesWindow,d0
.show:  bra     ShowMenuPage4WithTitle

; The dealer's row: the trade page of flagged goods only, the low byte of its value 2 the
; trap, its context the picture.
OpenTradePage:
        move.l  a2,d1
        moveq   #0,d0
        move.b  #FlaggedKindMask,d0
        exg     d2,d3
        move.w  #txtDealerTitle,d2
        bra     OpenTradePageWith

; A buyer's row (d2 the kind's text, d3 his price, a2 the picture): the sale page, whose way
; out comes back here.
OpenHeldItemSale:
        bset    #ServicesDialogueBit,menuPanelFlags(a6)
        bra     OfferHeldItemSale

; A dialogue's way out: back to the services page when the dialogue came from one of its
; rows, else the docked menu's second page.
LeaveDialogue:
        btst    #ServicesDialogueBit,menuPanelFlags(a6)
        beq     OpenDockedSubMenu

; The services page built again, under the docked menu's zones.
BackToPortServices:
        jsr     svcSetDefaultClickZones(a5)
        lea     DockedMenuClickZones,a0
        jsr     svcAddClickZones(a5)
        bra     BuildPortServicesPage

; ---- Gifts -----------------------------------------------------------------------------

; A gift row: d0 its first long, d1-d4 its values (d2 the cause's text), d5, a2 its context
; (the collector's picture). Six amount rows and the way out.
OpenDonationPage:
        movem.l d0-d5/a2,menuPageContext(a6)
        bsr     ResetMenu
        move.l  a2,d0
        bsr     SetDialoguePicture
        movem.l menuPageContext(a6),d0-d5/a2
        lea     DonationAmounts,a3
        moveq   #DonationRows-1,d7
        suba.l  a0,a0
.row:   move.w  #txtDonationItem,d0
        move.l  (a3)+,d3
        bsr     AddMenuItem
        dbf     d7,.row
        move.w  #txtLeaveItem,d0
        moveq   #0,d3
        bsr     AddMenuItem
        movem.l menuPageContext+4(a6),d1-d2
        move.l  #LargeGift,d3
        move.w  #txtDonationWindow,d0
        bsr     OpenMenuPage
        bra     ShowDialoguePage

DonationAmounts:
        dc.l    1,10,100,1000,10000,100000

; d3 = the amount, a1 = its row: paid when the money covers it, the standing raised by a
; gift of 1,000 or more (to the top by 10,000), and thanks; the rows stay for another gift.
Donate:
        sub.l   d3,MoneyBalance(a6)
        bcc     .paid
        add.l   d3,MoneyBalance(a6)
        move.w  #txtMoneyShort,d0
        bra     OpenMenuPage
.paid:  cmp.l   #StandingGift,d3
        bcs     .thanks
        cmp.l   #TopStandingGift,d3
        bcc     .top
        cmp.w   #TopStanding,PlayerStanding(a6)
        bge     .top
        addq.w  #1,PlayerStanding(a6)
        bra     .thanks
.top:   move.w  #TopStanding,PlayerStanding(a6)
.thanks:
        movea.w #txtGiftThanks,a3
        cmp.l   #LargeGift,d3
        bcs     .shown
        movea.w #txtLargeGiftThanks,a3
.shown: bsr     ShowValueMessage
        bra     ShowDialoguePage

; ---- Crew --------------------------------------------------------------------------------

; A person's row (a2 their seed): the crew page for a standing of 0 or more, or of -9 or
; more; else the refusal with the way out alone.
OpenCrewPage:
        tst.w   PlayerStanding(a6)
        bmi     RefuseCrewPage
        bra     ShowCrewPage
OpenCrewPageLenient:
        cmp.w   #LenientStanding,PlayerStanding(a6)
        blt     RefuseCrewPage

; d0 the row's first long, d1-d4 its values, a2 the seed, a1 the row: the context (the row's
; first long, values 2 to 4, its index, the seed, the row), the person's two questions, the
; four wages and the way out.
ShowCrewPage:
        move.l  d0,d5
        swap    d5
        movea.l a1,a3
        movem.l d1-d3,-(a7)
        movem.l d0/d2-d5/a2-a3,menuPageContext(a6)
        bsr     ResetMenu
        move.l  a2,d0
        bsr     SetDialoguePicture
        move.w  #txtCrewAskHistory,d0
        moveq   #txtOfferWage200-txtCrewAskHistory,d7
        movea.l a2,a0
        movem.l (a7),d1-d3
.item:  bsr     AddMenuItem
        addq.w  #1,d0
        dbf     d7,.item
        move.w  #txtLeaveItem,d0
        bsr     AddMenuItem
        movem.l (a7)+,d1-d3
        movem.l menuPageContext+20(a6),a2-a3
        move.w  #txtCrewWindow,d0
        bsr     OpenMenuPage
        bra     ShowDialoguePage

RefuseCrewPage:
        bsr     ResetMenu
        move.w  #txtLeaveItem,d0
        bsr     AddContextItem
        move.w  #txtCrewRefused,d0
        bsr     OpenMenuPage
        bra     ShowDialoguePage

; The person's past (bit 15 of the seed picks one of two) and their reason (bits 13 to 15,
; one of eight), with the seed in d1.
ShowCrewMessageA:
        bsr     ReloadCrewContext
        move.l  a2,d1
        movea.w #txtCrewHistory0,a3
        tst.w   d1
        bpl     ShowValueMessage
        movea.w #txtCrewHistory1,a3
        bra     ShowValueMessage
ShowCrewMessageB:
        bsr     ReloadCrewContext
        move.l  a2,d1
        and.w   #$e000,d1
        rol.w   #3,d1
        add.w   #txtCrewReason0,d1
        movea.w d1,a3
        bra     ShowValueMessage

; d0 the row's first long, d2-d5 values 2 to 4 and the index, a2 the seed, a3 the row.
ReloadCrewContext:
        movem.l menuPageContext(a6),d0/d2-d5/a2-a3
        rts

; The four offers: the wage and the highest seed word (exclusive) that takes it.
OfferWage50:
        moveq   #50,d3
        move.l  #$4000,d2
        bra     OfferWage
OfferWage100:
        moveq   #100,d3
        move.l  #$6000,d2
        bra     OfferWage
OfferWage150:
        move.l  #150,d3
        move.l  #$e000,d2
        bra     OfferWage
OfferWage200:
        move.l  #200,d3
        moveq   #-1,d2

; d2.w = the limit, d3 = the wage: refused while the ship (or the list of 20) is full, or
; when the seed's low word is not below the limit; taken, the person joins the weekly
; payments and leaves the port's list, and the dialogue ends.
OfferWage:
        move.l  d3,menuPageContext+8(a6)
        movem.l menuPageContext+12(a6),d4-d5/a2-a3
        move.w  PaymentEntries(a6),d0
        cmp.w   PaymentsDue(a6),d0
        bge     .full
        cmp.w   #MaxWageEntries,d0
        bcc     .full
        move.l  a2,d1
        cmp.w   d2,d1
        bcs     .taken
        bsr     ReloadCrewContext
        movea.w #txtWageRefused,a3
        bra     ShowValueMessage
.full:  move.w  #txtCrewFull,d0
        bra     OpenMenuPage
.taken: mulu    #WageEntryBytes,d0
        lea     WeeklyPaymentList(a6),a0
        adda.l  d0,a0
        move.l  a2,(a0)+
        move.w  d3,(a0)
        addq.w  #1,PaymentEntries(a6)
        movea.w #txtCrewHired,a3
        bsr     ShowValueMessage
        bsr     ReloadCrewContext
        bsr     ClearRecordWord126
        bra     EndDialogue

; d5.w = a service entry's index: its code cleared in the docked port's record, so the
; page's next building leaves it out. An index past the entries changes nothing. Keeps every
; register.
ClearRecordWord126:
        cmp.w   #MaxBulletins,d5
        bcc     .done
        movem.l d5/a0,-(a7)
        movea.l menuPortRecord(a6),a0
        lsl.w   #4,d5
        clr.w   prBulletins(a0,d5.w)
        movem.l (a7)+,d5/a0
.done:  rts

; ---- Enquiries ---------------------------------------------------------------------------

; A person asked after (a2 their seed; d3 the reward in tens, d4 1 when they are from this
; port): the context (values 1 to 4, the index, the seed, the row); refused at a negative
; standing; else the answers: the passenger handed over, each of the last three places left
; (to the first that is none, with the seed noted there), from here, nothing known, leave.
ShowEnquiryPage:
        move.l  d0,d5
        swap    d5
        movea.l a1,a3
        movem.l d1-d5/a2-a3,menuPageContext(a6)
        move.l  a2,d0
        ror.l   #4,d0
        bsr     SetDialoguePicture
        bsr     ReloadEnquiryContext
        tst.w   PlayerStanding(a6)
        bpl     .open
        move.w  #txtEnquiryRefused,d0
        bsr     OpenMenuPage
        bra     EndDialogue
.open:  move.w  #txtEnquiryWindow,d0
        bsr     OpenMenuPage
        bsr     ResetMenu
        bsr     ReloadEnquiryContext
        movea.l a2,a0
        move.w  #txtEnquiryHandOver,d0
        bsr     AddMenuItem
        lea     PreviousPlaceId+4(a6),a1
        lea     followUpSeeds+4(a6),a3
        moveq   #2,d7
.place: move.l  -(a1),d1
        beq     .last
        move.l  (a3)+,d2
        move.w  #txtEnquiryPlace,d0
        bsr     AddMenuItem
        dbf     d7,.place
.last:  move.w  #txtEnquiryFromHere,d0
        bsr     AddMenuItem
        move.w  #txtEnquiryDecline,d0
        bsr     AddMenuItem
        move.w  #txtLeaveItem,d0
        bsr     AddMenuItem
        bra     ShowDialoguePage

; d1-d4 the row's values, d5 its index, a2 the seed, a3 the row.
ReloadEnquiryContext:
        movem.l menuPageContext(a6),d1-d5/a2-a3
        rts

; A place named (d2 the seed noted there, a2 the person's): right when they are the same.
NamePreviousPlace:
        movea.w #txtPlaceRight,a3
        cmp.l   a2,d2
        beq     PayEnquiryReward
        movea.w #txtPlaceWrong,a3
        bra     WrongEnquiryAnswer

; "From here": right when the entry's word +6 is 1.
ConfirmEnquiry:
        movea.w #txtConfirmRight,a3
        cmp.w   #1,d4
        beq     PayEnquiryReward
        movea.w #txtConfirmWrong,a3

; a3 = the answer: a point of standing lost, the answer, the dialogue ended (the entry stays).
WrongEnquiryAnswer:
        moveq   #1,d0
        bsr     LowerStanding
        bsr     ShowValueMessage

; The way out alone.
CloseEnquiry:
        bra     EndDialogue

DeclineEnquiry:
        movea.w #txtEnquiryDeclined,a3
        bra     ShowValueMessage

; The first delivery record with the person's seed (a2), unless it may not be handed over:
; its places given back, the record removed, 8 points of standing lost, and the reward.
HandOverPassenger:
        lea     DeliveryList(a6),a0
        move.w  DeliveryCount(a6),d7
        cmp.w   #MaxDeliveries,d7
        bls     .count
        moveq   #MaxDeliveries,d7
.count: bra     .next
.find:  cmpa.l  DeliveryNameSeed(a0),a2
        beq     .found
        lea     DeliveryBytes(a0),a0
.next:  dbf     d7,.find
        bra     .none
.found: btst    #DeliveryNoHandOverBit,2(a0)
        bne     .none
        bsr     DeliveryPlaces
        sub.w   d0,ExtraCapacityUsed(a6)
        bpl     .remove
        clr.w   ExtraCapacityUsed(a6)
.remove:
        lea     DeliveryBytes(a0),a3
        bra     .move
.down:  move.l  (a3)+,(a0)+
        move.l  (a3)+,(a0)+
        move.l  (a3)+,(a0)+
        move.l  (a3)+,(a0)+
.move:  dbf     d7,.down
        subq.w  #1,DeliveryCount(a6)
        moveq   #HandOverCost,d0
        bsr     LowerStanding
        movea.w #txtHandedOver,a3
        bra     PayEnquiryReward
.none:  movea.w #txtNoSuchPassenger,a3
        bra     WrongEnquiryAnswer

; a0 = a delivery record: d0.w = the places of ExtraCapacity it holds ((q >> 2) + 1 for a
; named person without bit 13 whose low byte q is not 28, else none). Keeps the rest.
DeliveryPlaces:
        moveq   #0,d0
        tst.l   DeliveryNameSeed(a0)
        beq     .done
        btst    #DeliveryNoHandOverBit,2(a0)
        bne     .done
        move.b  DeliveryUnits(a0),d0
        cmp.b   #UncountedUnits,d0
        bne     .held
        moveq   #0,d0
        rts
.held:  lsr.w   #2,d0
        addq.w  #1,d0
.done:  rts

; a3 = the answer, a1 = the row: the answer, the reward (value 3 x 10) paid, the entry off
; the port's list, and the way out alone.
PayEnquiryReward:
        bsr     ShowValueMessage
        bsr     ReloadEnquiryContext
        moveq   #0,d0
        move.w  d3,d0
        mulu    #10,d0
        add.l   d0,MoneyBalance(a6)
        bsr     ClearRecordWord126
        bra     EndDialogue

; d0.w = the points: the standing lowered, never below -32,768.
LowerStanding:
        sub.w   d0,PlayerStanding(a6)
        bvc     .done
        move.w  #$8000,PlayerStanding(a6)
.done:  rts
