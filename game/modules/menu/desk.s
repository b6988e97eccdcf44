; The module's texts, the value messages of the pages, the penalty desk and the notice that
; ends a game over a penalty left unpaid.

; Slot 9: d0.w = twice the text's number, a0 = the buffer. A number past the texts reads as
; the empty text.
Module12GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts12,a1
        jmp     svcCopyIndexedString(a5)

; a3.w = a message, a1 = a long (an action's item: its first long): the message in the
; value frame ($9916) as the page's title window, with d2 = the long and d1, d3, a2 as they
; are.
ShowValueMessage:
        move.l  (a1),d2
        move.w  #txtValueFrame,d0
        bra     OpenMenuPage

; The penalty desk: with nothing owed, only the way out; else the seven answers and the way
; out.
ShowPenaltyDesk:
        moveq   #0,d3
        move.w  #txtDeskLeave,d0
        moveq   #0,d7
        move.w  #txtNothingOwed,d1
        tst.l   PenaltyTotal(a6)
        beq     OpenPenaltyDialog
        move.w  #txtDeskPay,d0
        moveq   #txtDeskLeave-txtDeskPay,d7
        move.w  #txtPenaltyDue,d1
        bra     OpenPenaltyDialog

; A trade with a dealer who is a trap: the offence reported, and the desk with a fine of
; 5,000 and no way out but to settle.
CatchIllegalTrade:
        moveq   #OffenceTrapTrade,d0
        movea.l ReferenceObject(a6),a1
        CallModule 15
        move.w  #txtDeskPay,d0
        moveq   #txtDeskLeave-txtDeskPay-1,d7
        move.w  #txtPenaltyDue,d1
        move.w  #TrapFine,d3

; d0.w = the first row's code, d7.w = the rows less one, d1.w = the message, d3.w = a fine:
; the dialogue's zones and picture, the fine added to PenaltyTotal (unless the sum is
; negative; the message shows the sum anyway), the message, the rows (each with the port's
; name as its context) and the dialogue page.
OpenPenaltyDialog:
        bclr    #ServicesDialogueBit,menuPanelFlags(a6)  ; its way out is the docked menu's
        movem.w d0/d7,-(a7)
        movem.w d1/d3,-(a7)
        jsr     svcClearClickZones(a5)
        lea     DetailPageClickZones,a0
        jsr     svcAddClickZones(a5)
        moveq   #4,d1
        moveq   #DeskPictureFlags,d2
        bsr     SetPortPicture
        move.w  #ShortPictureDelay,menuPictureCountdown(a6)
        movem.w (a7)+,d0/d3
        add.l   PenaltyTotal(a6),d3
        bmi     .shown
        move.l  d3,PenaltyTotal(a6)
.shown: bsr     OpenMenuPage            ; a0 = the port's name
        bsr     ResetMenu
        movem.w (a7)+,d0/d7
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
.row:   bsr     AddMenuItem
        addq.w  #1,d0
        dbf     d7,.row
        bra     ShowDialoguePage


; The penalty paid when the money covers it; either way the dialogue ends.
PayPenalty:
        bsr     SettlePenalty
        bne     .short
        movea.w #txtPenaltyPaid,a3
        bra     .shown
.short: movea.w #txtPenaltyUnpaid,a3
.shown: bsr     ShowValueMessage
        bra     EndDialogue

; d3 = PenaltyTotal, paid from the money when the money covers it: Z set, the penalty
; gone; else Z clear and nothing changed (the total is above the money, so not 0).
SettlePenalty:
        move.l  PenaltyTotal(a6),d3
        cmp.l   MoneyBalance(a6),d3
        bhi     .short
        sub.l   d3,MoneyBalance(a6)
        clr.l   PenaltyTotal(a6)
        moveq   #0,d0
        rts
.short: tst.l   d3
        rts

; A protest: 2,500 more, unless the total would turn negative (then nothing at all).
AddPenaltySurcharge:
        move.l  PenaltyTotal(a6),d3
        add.l   #Surcharge,d3
        bmi     .none
        move.l  d3,PenaltyTotal(a6)
        movea.w #txtSurchargeAdded,a3
        bra     ShowValueMessage
.none:  rts

; The officer's answer to an appeal or a plea for time (d3 = what is owed).
ShowPenaltyMessage:
        move.l  PenaltyTotal(a6),d3
        movea.w #txtPenaltyStands,a3
        bra     ShowValueMessage

OfferBribeSmall:
        moveq   #100,d3
        moveq   #20,d0
        bra     OfferBribe
OfferBribeMedium:
        move.l  #500,d3
        moveq   #6,d0
        bra     OfferBribe
OfferBribeLarge:
        move.l  #2500,d3
        moveq   #2,d0

; d3 = the amount, d0.w = the odds against: the answer drawn from the row's context (the
; port's name address), so the same port answers an amount alike. Taken: paid (if the money
; covers it) and the penalty dropped; refused: 20,000 more (unless the total would turn
; negative: nothing at all) and the offence reported.
OfferBribe:
        move.l  a2,d1
        move.l  d1,d2
        swap    d2
        movem.l d3/a1,-(a7)
        jsr     svcNextSeededRandom(a5)
        movem.l (a7)+,d3/a1
        bne     .refused
        sub.l   d3,MoneyBalance(a6)
        bcs     .short
        clr.l   PenaltyTotal(a6)
        movea.w #txtBribeTaken,a3
        bsr     ShowValueMessage
        bra     EndDialogue
.short: add.l   d3,MoneyBalance(a6)
        move.w  #txtMoneyShort,d0
        bra     OpenMenuPage
.refused:
        move.l  PenaltyTotal(a6),d0
        add.l   #BribeFine,d0
        bmi     .none
        move.l  d0,PenaltyTotal(a6)
        movea.w #txtBribeRefused,a3
        bsr     ShowValueMessage
        moveq   #OffenceBribe,d0
        movea.l ReferenceObject(a6),a1
        CallModule 15
.none:  rts


; The desk left: the docked menu's second page.
LeavePenaltyDesk:
        jsr     svcSetDefaultClickZones(a5)
        lea     DockedMenuClickZones,a0
        jsr     svcAddClickZones(a5)
        bra     OpenDockedSubMenu

; A penalty left unpaid at a new day in port or at departure: the notice over the port's
; picture, a key, then 365 to 11,314 days on, the closing sequence and the title. The game
; is over; this never returns.
ShowNoticeAndAdvanceClock:
        CallModule 10                   ; ResetTimeStep
        clr.w   menuPictureCountdown(a6)        ; the picture at once, not a wait for ever
        jsr     svcClearScreenHidingPointer(a5)
        bset    #5,modeFlags(a6)
        lea     MenuPalettePair,a0
        jsr     svcSetPalettePair(a5)
        moveq   #6,d1
        moveq   #DeskPictureFlags,d2
        bsr     SetPortPicture
        movem.w EndNoticePlacement,d0/d4-d7
        jsr     svcDrawFormattedText(a5)
        bsr     FinishPageRedraw
.wait:  hcall   hcIdle
        jsr     svcReadKeyFromQueue(a5)
        beq     .wait
        move.w  #NoticeYearsSpread,d0
        jsr     svcRandomBelow(a5)
        and.l   #$ffff,d0
        add.l   #NoticeLeastDays,d0
        add.l   d0,gameClockDay(a6)
        moveq   #1,d0
        jmp     svcRunTimedSequence(a5)

