; A row picked: SelectMenuItem loads it and runs the action of its code through
; MenuActionTable; the actions of the flight menu and of the docked menu's own rows.
;
; An action gets d0 = the item's first long (the extra word in the high half; the low half
; is scratch), d1-d4 = its values, a2 = its context, a1 = the item, d7 = the click code as
; SelectMenuItem had it.

; d0.w = the item's index, d7 = the click code: game time back to normal, the click, the
; item in the registers, its action.
SelectMenuItem:
        cmp.l   #NormalTimeStep,gameTicksPerVbl(a6)
        beq     .normal
        move.l  a3,-(a7)
        CallModule 10                   ; ResetTimeStep: keeps every other register
        movea.l (a7)+,a3
.normal:
        mulu    #MenuItemSize,d0
        lea     menuItemList(a6),a1
        adda.l  d0,a1
        moveq   #SelectSample,d0
        moveq   #0,d1
        jsr     svcPlaySoundEffect(a5)
        movem.l (a1),d0-d4/a2

; d0.w = a code: its action with the registers as they are. A code outside the table (the
; ports module's price row among them) does nothing.
RunMenuAction:
        cmp.w   #FirstActionCode,d0
        bcs     NoMenuAction
        cmp.w   #LastActionCode,d0
        bhi     NoMenuAction
        sub.w   #FirstActionCode,d0
        add.w   d0,d0
        move.w  MenuActionTable(pc,d0.w),d0
        jmp     MenuActionTable(pc,d0.w)

; The action of each code $9800 to $9872 (docs/menus.md): codes no row carries yet, and the
; port's price row, do nothing.
MenuAction macro
        dc.w    \1-MenuActionTable
        endm
MenuActionTable:
        MenuAction AskPortPermission            ; $9800 docking at a port
        MenuAction AskPortPermission            ; $9801 landing on a pad
        MenuAction OpenObjectMenu               ; $9802 the selected object
        MenuAction OpenPlayerShipMenu           ; $9803 the player's own ship
        MenuAction HailObject                   ; $9804
        MenuAction QueryObject                  ; $9805
        MenuAction SignalObject                 ; $9806
        MenuAction PlayReplySound               ; $9807 the registration sent
        MenuAction PlayReplySound               ; $9808 the beacon pulse
        MenuAction PayPenaltyInFlight           ; $9809
        MenuAction OpenEquipmentPage            ; $980a
        MenuAction BuildPortServicesPage        ; $980b
        MenuAction OpenDockedSubMenu            ; $980c
        MenuAction OpenShipOffersPage           ; $980d
        MenuAction OpenRepairYard               ; $980e
        MenuAction ShowPenaltyDesk              ; $980f
        MenuAction RequestDeparture             ; $9810
        MenuAction SelectShipOffer              ; $9811 a ship for sale
        MenuAction RepairEquipmentBit           ; $9812 the repair yard's rows
        MenuAction RepairHullPoint              ; $9813
        MenuAction RestoreLimitWord             ; $9814
        MenuAction ServiceShip                  ; $9815
        MenuAction ServiceDrive                 ; $9816
        MenuAction ServiceEquipment             ; $9817
        MenuAction OpenPortTradePage            ; $9818
        rept    $981c-$9819
        MenuAction NoMenuAction                 ; $9819 to $981b
        endr
        MenuAction ShowEnquiryPage              ; $981c, $981d a person asked after
        MenuAction ShowEnquiryPage
        rept    $9822-$981e
        MenuAction ShowPortShipContractOffer    ; $981e to $9821 a ship contract
        endr
        MenuAction OpenCrewPage                 ; $9822 to $9825 a person who wants a post
        MenuAction OpenCrewPage
        MenuAction OpenCrewPageLenient
        MenuAction OpenCrewPageLenient
        MenuAction OpenOfferBoardA              ; $9826, $9827 the offer boards
        MenuAction OpenOfferBoardB
        MenuAction OpenTradePage                ; $9828 the dealer
        MenuAction OpenHeldItemSale             ; $9829 a buyer
        MenuAction IgnoreServiceRow             ; $982a
        MenuAction OpenDonationPage             ; $982b, $982c a collection
        MenuAction OpenDonationPage
        MenuAction NoMenuAction                 ; $982d, $982e
        MenuAction NoMenuAction
        MenuAction SelectContactedObject        ; $982f
        MenuAction BuyPortDetails               ; $9830
        MenuAction TradeItem                    ; $9831 a trade row
        rept    $983e-$9832
        MenuAction NoMenuAction                 ; $9832 to $983d
        endr
        MenuAction LeaveDialogue                ; $983e a dialogue's leave row
        MenuAction SellHeldItemUnit             ; $983f
        MenuAction ShowCrewMessageA             ; $9840 to $9845 the crew page's rows
        MenuAction ShowCrewMessageB
        MenuAction OfferWage50
        MenuAction OfferWage100
        MenuAction OfferWage150
        MenuAction OfferWage200
        MenuAction HandOverPassenger            ; $9846 to $9849 the enquiry's answers
        MenuAction NamePreviousPlace
        MenuAction ConfirmEnquiry
        MenuAction DeclineEnquiry
        MenuAction PayPenalty                   ; $984a the penalty desk's rows
        MenuAction ShowPenaltyMessage           ; $984b an appeal
        MenuAction AddPenaltySurcharge          ; $984c a protest
        MenuAction OfferBribeSmall              ; $984d
        MenuAction OfferBribeMedium             ; $984e
        MenuAction OfferBribeLarge              ; $984f
        MenuAction ShowPenaltyMessage           ; $9850 time asked for
        MenuAction LeavePenaltyDesk             ; $9851
        rept    $986d-$9852
        MenuAction NoMenuAction                 ; $9852 to $986c
        endr
        MenuAction Donate                       ; $986d a gift
        MenuAction SelectEquipmentItem          ; $986e an equipment row
        MenuAction PickEquipmentPosition0       ; $986f to $9872 the weapon's position
        MenuAction PickEquipmentPosition1
        MenuAction PickEquipmentPosition2
        MenuAction PickEquipmentPosition3
MenuActionTableEnd:

; IgnoreServiceRow: a notice that asks nothing of the player.
NoMenuAction:
IgnoreServiceRow:
        rts

; a2 = a port: its permission asked for (ship control's berth at the old port given back
; first in states 72 and 76); granted, it becomes ReferenceObject. The flight menu closes.
AskPortPermission:
        movea.l a2,a1
        move.b  ShipStateByte(a6),d0
        cmp.b   #StateClimbing,d0
        beq     .release
        cmp.b   #StateRising,d0
        bne     .ask
.release:
        tst.b   NoBerthToRelease(a6)
        bne     .ask
        movem.l a0-a2,-(a7)
        moveq   #PortRelease,d1
        move.b  playerSlot(a6),d0
        movea.l ReferenceObject(a6),a1
        CallModule 7
        movem.l (a7)+,a0-a2
.ask:   movea.l playerObject(a6),a0
        move.b  ownSlot(a0),d0
        moveq   #PortRequest,d1
        move.l  a1,-(a7)
        CallModule 7                    ; RequestPortPermission: Z set, granted
        movem.l (a7)+,a1
        bne     .refused
        move.l  a1,ReferenceObject(a6)
        move.b  ownSlot(a1),ReferenceSlot(a6)
        clr.b   ShipSecondsCounter(a6)
.refused:
        bra     DeactivateMenu


; The penalty paid in flight, when the money covers it; the flight menu closes.
PayPenaltyInFlight:
        bsr     SettlePenalty
        bne     .short
        move.w  #txtPenaltyPaidInFlight,d0
        bra     .shown
.short: move.w  #txtMoneyShort,d0
.shown: bsr     OpenMenuPage
        bra     DeactivateMenu

; The flight menu of the player's own ship.
OpenPlayerShipMenu:
        bsr     StartFlightMenu
        movea.l playerObject(a6),a0
        lea     OwnShipRows,a2
        bra     AddObjectRows

; a2 = an object: the flight menu about it, a port's rows or another object's.
OpenObjectMenu:
        movea.l a2,a0
        bsr     StartFlightMenu
        lea     ObjectRows,a2
        btst    #PortPermitBit,objectFlags(a0)
        beq     AddObjectRows
        lea     PortRows,a2

; a0 = a context, a2 = codes ended by 0: an item of each with that context.
AddObjectRows:
.next:  move.w  (a2)+,d0
        beq     .done
        bsr     AddContextItem
        bra     .next
.done:  rts

; a2 = an object: its answer to a hail, by its kind, whether it is held at a port and its
; size.
HailObject:
        movea.l a2,a0
        move.b  kindByte(a0),d1
        move.w  #txtPatrolReply,d0
        cmp.b   #PoliceKind,d1
        beq     ShowObjectReply
        cmp.b   #TraderKind,d1
        beq     .ship
        cmp.b   #MerchantKind,d1
        beq     .ship
        cmp.b   #ContractKind,d1
        beq     .ship
        move.w  #txtNoReply,d0
        bra     ShowObjectReply
.ship:  move.w  #txtLargeShipReply,d0
        cmp.b   #DockedAiSt,aiState(a0)
        bne     .size
        move.w  #txtLargeShipDockedReply,d0
.size:  cmp.w   #SmallShipModel,modelNumber(a0)
        bhi     ShowObjectReply
        addq.w  #1,d0                   ; the small craft's answer follows
        bra     ShowObjectReply

; a2 = an object: its answer to where it is bound (the port's name in a2).
QueryObject:
        movea.l a2,a0
        move.b  kindByte(a0),d1
        move.w  #txtNoReply,d0
        cmp.b   #PursuitKind,d1
        beq     ShowObjectReply
        cmp.b   #KindBountyShip,d1
        beq     ShowObjectReply
        move.w  #txtPatrolReply,d0
        cmp.b   #PoliceKind,d1
        beq     ShowObjectReply
        moveq   #0,d0
        move.b  aiPortId(a0),d0
        beq     .unbound
        movea.l a0,a1
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        lea     objectName(a0),a2
        movea.l a1,a0
        move.w  #txtBoundReply,d0
        bra     ShowObjectReply
.unbound:
        move.w  #txtUnboundReply,d0
        cmp.b   #DockedAiSt,aiState(a0)
        bne     ShowObjectReply
        move.w  #txtStayingReply,d0
        bra     ShowObjectReply

; a2 = an object: a port takes the threat as an offence (module 15's event 10); another
; object answers.
SignalObject:
        movea.l a2,a0
        btst    #PortPermitBit,objectFlags(a0)
        beq     .answer
        moveq   #OffenceAtPort,d0
        CallModule 15
        rts
.answer:
        move.w  #txtThreatReply,d0

; d0.w = an answer, a0 = the object answering: its sound, the object becomes the last
; contact, and its message framed with its name (its seed in d3).
ShowObjectReply:
        bsr     PlayReplySound
        move.b  ownSlot(a0),PickedObjectSlot(a6)
        move.l  NameSeed(a0),d3
        moveq   #0,d7
        bra     MenuServiceEntry


; a2 = a port: its price list for 10, shown as a one-row flight menu for 30 seconds.
BuyPortDetails:
        moveq   #PortDetailsPrice,d3
        cmp.l   MoneyBalance(a6),d3
        bhi     .short
        sub.l   d3,MoneyBalance(a6)
        bsr     StartFlightMenu
        move.b  ownSlot(a2),d0
        moveq   #PortRecordOf,d1
        CallModule 7                    ; a1 = the port's PortRecord
        lea     -objectName(a1),a0      ; its row's text sees the record in a2
        move.w  #PortDetailsCode,d0
        bsr     AddContextItem
        move.l  #PortDetailsTime,flightMenuTimer(a6)
        bra     PlayReplySound
.short: move.w  #txtMoneyShort,d0
        bsr     OpenMenuPage
        bra     DeactivateMenu


; An answer's sound (sample 21 on channel 1). Keeps every register.
PlayReplySound:
        movem.l d0-d1,-(a7)
        moveq   #ReplySample,d0
        moveq   #1,d1
; d0 = a sample, d1 = its channel, the caller's d0 and d1 on the stack: the sound, and the
; caller's d0 and d1 back.
PlaySampleKeeping:
        jsr     svcPlaySoundEffect(a5)
        movem.l (a7)+,d0-d1
        rts

; The last object that answered becomes the target.
SelectContactedObject:
        move.b  PickedObjectSlot(a6),TargetSlot(a6)
        movem.l d0-d1,-(a7)
        moveq   #ContactSample,d0
        moveq   #0,d1
        bra     PlaySampleKeeping

; Departure from ReferenceObject: refused with a penalty outstanding (the game ends), with no
; drive, with payments due or by the port; granted, the ship leaves through the port's
; launch sequence (state 52) unless the port sets it down, and ship control takes the view.
RequestDeparture:
        tst.l   PenaltyTotal(a6)
        bne     ShowNoticeAndAdvanceClock
        movea.l playerObject(a6),a0
        move.w  #txtNoDriveToDepart,d0
        tst.b   driveClass(a0)
        beq     PostDepartureMessage
        move.w  #txtPaymentsOutstanding,d0
        move.w  PaymentEntries(a6),d1
        cmp.w   PaymentsDue(a6),d1
        bne     PostDepartureMessage
        movea.l ReferenceObject(a6),a1
        move.b  playerSlot(a6),d0
        moveq   #PortGrant,d1
        CallModule 7                    ; GrantPortPermission: Z set, refused
        bne     .granted
        move.w  #txtPermissionRefused,d0
        bra     PostDepartureMessage
.granted:
        movea.l ReferenceObject(a6),a0
        btst    #PortSetDownBit,objectFlags(a0)
        bne     .leave
        move.b  #StateLaunchFirst,ShipStateByte(a6)
        move.l  #LaunchBerthTime,StateTimer(a6)
.leave: move.b  #1,RestingEntryFlag(a6)
        clr.b   NoBerthToRelease(a6)
        moveq   #DepartureMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        movea.l ReferenceObject(a6),a0
        moveq   #ShipStatus,d0
        jsr     svcSetObjectSlotStatus(a5)
        CallModuleSlot 3,SlotActivate   ; ship control takes the view
        move.w  #txtDepartureGranted,d0

; d0.w = a departure message: framed in the port's name, without the time step's reset.
PostDepartureMessage:
        movea.l ReferenceObject(a6),a0
        move.l  NameSeed(a0),d3
        moveq   #PortMessageKind,d7
        bra     QueueMenuMessage


; The docked menu's second page: ships, repairs, the penalty desk, departure.
OpenDockedSubMenu:
        bsr     ResetMenu
        jsr     svcSetDefaultClickZones(a5)
        lea     DockedMenuClickZones,a0
        jsr     svcAddClickZones(a5)
        move.w  #txtSubMenuTitle,menuTitleText(a6)
        moveq   #32-5,d1                ; the seed rotated left 5
        moveq   #SubMenuPictureFlags,d2
        bsr     SetPortPicture
        move.w  #PictureDelay,menuPictureCountdown(a6)
        lea     DockedSubMenuRows,a2
        bsr     AddRowsFor
        move.w  #txtDockedWindow,d0
        bsr     OpenMenuPage
        bra     ShowDockedMainPage

