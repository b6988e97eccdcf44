; Module 15, OffenceRecordModule: the tally of the player's offences, their witnesses, the
; armed response of the port that saw them and the cargo inspection (docs/offences.md).
; Other modules raise an offence event 0 to 10 through slot 7 (Module15Main).

        include "modules/offence_record/eventrules.s"

OffenceFlagModule       equ     15      ; its own table entry, whose flag bytes it switches
OffenceHook             equ     ModuleTable+8*OffenceFlagModule+FlagFrameHook
OffenceSubscriptions    equ     ModuleTable+8*OffenceFlagModule+FlagSubscriptions
OffenceHeaderSubs       equ     SubMessages     ; the header's subscriptions byte
ResponseTickBit         equ     0       ; of the subscriptions: Module15ClockTick every second
ReserveCountingUp       equ     1       ; the frame hook's states (0: the clock tick acts)
ReserveCountingDown     equ     255
ReserveTop              equ     65535

OffenceMenuModule       equ     12      ; its slot 7 shows the message window
OffenceWindowCode       equ     58      ; framed, under the port's name
OffenceSample           equ     21
OffenceSampleChannel    equ     1
OffenceEjectedEvent     equ     8       ; message 17: cargo dumped
OffenceCargoEvent       equ     7       ; the inspection found unlawful cargo
UnlawfulItemBit         equ     7       ; of an AreaItemFlags byte
OffenceItemKinds        equ     31

OffenceNpcModule        equ     11
PatrolShipKind          equ     10      ; the ships module 11's request 5 makes, and watchers
PatrolRequest           equ     5
OffencePortModule       equ     7
LaunchPlaceFunction     equ     9       ; module 7's GetLaunchOffset
WatchAlwaysAbove        equ     50      ; a threshold above it: every offence is seen
WatchDrawMask           equ     7
PatrolStateRush         equ     124     ; the AI states given to response ships (module 11's)
PatrolStateHunt         equ     4
PlacedLaunchChance      equ     16384   ; of 65,536: a port with set-down places, each second
PlacedLaunchPlaces      equ     4

; ---- Slots 2 and 9 ---------------------------------------------------------------------

; Slot 2: d0.b = the message. The broadcast hands d0 and a0 to a4 on to the next module, so
; every path gives them back as they came.
Module15Message:
        cmp.b   #17,d0
        beq     .ejected
        cmp.b   #1,d0
        beq     ClearOffenceResponse
        cmp.b   #5,d0
        beq     InspectHeldItems
        rts
; Message 17 (the contracts module): cargo dumped, the sender's a1 its object.
.ejected:
        move.l  d0,-(a7)
        moveq   #OffenceEjectedEvent,d0
        bsr     Module15Main
        move.l  (a7)+,d0
        rts

; Message 1, a jump begins: the response stops where it is.
ClearOffenceResponse:
        clr.b   OffenceHook(a6)
        bclr    #ResponseTickBit,OffenceSubscriptions(a6)
        rts

; Message 5 (the ship module, docked): an inspection when a draw 0 to 7 is below watchLevel;
; any unit of an item kind unlawful here (AreaItemFlags bit 7) in the hold is event 7 with the
; port (ReferenceObject). The counts are ORed, not summed, so no hold can add up to 0.
InspectHeldItems:
        movem.l d0-d2/a1-a2,-(a7)
        jsr     svcNextRandom(a5)
        and.w   #WatchDrawMask,d0
        cmp.w   watchLevel(a6),d0
        bge     .done
        lea     AreaItemFlags(a6),a1
        lea     HeldItemCounts+2*OffenceItemKinds(a6),a2
        moveq   #0,d1
        moveq   #OffenceItemKinds-1,d2
.item:  move.w  -(a2),d0
        btst    #UnlawfulItemBit,0(a1,d2.w)
        beq     .next
        or.w    d0,d1
.next:  dbf     d2,.item
        tst.w   d1
        beq     .done
        movea.l ReferenceObject(a6),a1
        moveq   #OffenceCargoEvent,d0
        bsr     Module15Main
.done:  movem.l (a7)+,d0-d2/a1-a2
        rts

; Slot 9: d0.w = the token x 2, a0 = the output.
Module15GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts15,a1
        jmp     svcCopyIndexedString(a5)

; ---- The tally -------------------------------------------------------------------------

; Slot 7: d0.w = an offence event 0 to 10, a1 = the object to record when its row asks for no
; witness. Any other event is ignored (no caller raises one; its row would lie past the
; table). Keeps every register.
Module15Main:
        cmp.w   #OffenceEventCount,d0
        bhs     .ignored
        movem.l d0-d7/a0-a4,-(a7)
        move.w  d0,d6                   ; e
        lea     OffenceEventTable,a2
        lsl.w   #3,d0
        adda.w  d0,a2
        btst    #2,oeFlags+1(a2)        ; OffenceWitnessed
        beq     .record
        move.w  oeWatchBias(a2),d5
        add.w   watchLevel(a6),d5
        bsr     FindReportingObject
        beq     .done                   ; nobody saw it
.record:
        move.l  a1,reportingObject(a6)
        bsr     AddOffencePenalty
        move.w  currentRegion(a6),d2
        add.w   d2,d2
        lea     ShipCountersA(a6),a3
        move.w  oeRegionCount(a2),d1
        add.w   d1,0(a3,d2.w)
        bcc     .counted
        move.w  #$ffff,0(a3,d2.w)       ; the count saturates
.counted:
        lea     regionOffenceBits(a6),a3
        move.w  0(a3,d2.w),d1
        bset    d6,d1
        move.w  d1,0(a3,d2.w)
        btst    #1,oeFlags+1(a2)        ; OffenceTold
        beq     .told
        bsr     TellOffence
.told:  btst    #0,oeFlags+1(a2)        ; OffenceResponds
        beq     .done
        bset    #ResponseTickBit,OffenceSubscriptions(a6)
.done:  movem.l (a7)+,d0-d7/a0-a4
.ignored:
        rts

; a2 = the row: PenaltyTotal += points x 10, unless the signed total would overflow (then it
; stays). Out d4 = the total before. Changes d1, d2.
AddOffencePenalty:
        move.l  PenaltyTotal(a6),d4
        move.w  oePoints(a2),d1
        mulu    #10,d1
        move.l  d4,d2
        add.l   d1,d2
        bvs     .kept
        move.l  d2,PenaltyTotal(a6)
.kept:  rts

; a2 = the row, d6.w = the event, d4 = the total before it: the window from module 12 under the
; recorded object's name (lead line 0 when nothing was owed, else 1; the event's text in d2,
; the row's count in d1 and its points in d3), then the sound.
TellOffence:
        move.l  a2,-(a7)
        movea.l reportingObject(a6),a0
        move.b  ownSlot(a0),PickedObjectSlot(a6)
        move.w  #txtOffenceLeadFirst,d0
        tst.l   d4
        beq     .lead
        move.w  #txtOffenceLeadMore,d0
.lead:  move.w  #txtOffenceEventTexts,d2
        add.w   d6,d2
        move.w  oeRegionCount(a2),d1
        ext.l   d1
        move.w  oePoints(a2),d3
        ext.l   d3
        moveq   #OffenceWindowCode,d7
        movea.l ModuleTable+8*OffenceMenuModule(a6),a3
        jsr     SlotService(a3)
        moveq   #OffenceSample,d0
        moveq   #OffenceSampleChannel,d1
        jsr     svcPlaySoundEffect(a5)
        movea.l (a7)+,a2
        rts

; ---- Witnesses -------------------------------------------------------------------------

; d5.w = the witness threshold. Out: a1 = the nearest port and Z clear when it reports the
; offence, else a1 = 0 and Z set. The nearest watcher (a port or a patrol ship) decides:
; within the threshold it is seen, a threshold above 50 sees everything, else the chance
; falls by an eighth for each step past the threshold. Threshold and size are compared as
; signed words. Keeps d0, d1, d3 to d5; changes d2, a0, a3, a4.
FindReportingObject:
        movem.l d0-d1/d3-d5,-(a7)
        move.w  #$7f7f,nearestWatcherSize(a6)  ; and nearestPortSize
        clr.b   nearestWatcherId(a6)
        clr.l   nearestPort(a6)
        movea.l mainObjectAreaBase(a6),a4
        lea     ScanReportCandidate,a3
        jsr     svcForEachObject(a5)
        move.l  16(a7),d5
        tst.l   nearestPort(a6)
        beq     .none
        move.b  nearestWatcherSize(a6),d2
        ext.w   d2
        cmp.w   d5,d2
        ble     .seen
        cmp.w   #WatchAlwaysAbove,d5
        bgt     .seen
        sub.w   d5,d2                   ; the gap, 1 up
        jsr     svcNextRandom(a5)
        and.w   #WatchDrawMask,d0
        cmp.w   d2,d0
        ble     .none
.seen:  movea.l nearestPort(a6),a1
        movem.l (a7)+,d0-d1/d3-d5
        cmpa.w  #0,a1                   ; Z clear
        rts
.none:  suba.l  a1,a1
        movem.l (a7)+,d0-d1/d3-d5
        cmpa.w  #0,a1                   ; Z set
        rts

; ForEachObject's routine: a0 = an object. Ports (controller 1, objectFlags bit 4) and patrol
; ships (module 11's, kind 10) are watchers; a port also competes for the nearest port. The
; smaller drawSizeClass (signed: a never drawn 255 is -1) is the nearer; on a tie the later,
; lower slot wins. Changes d2.
ScanReportCandidate:
        move.b  drawSizeClass(a0),d2
        cmp.b   #OffenceNpcModule,controllerModule(a0)
        bne     .port
        cmp.b   #PatrolShipKind,kindByte(a0)
        beq     .watcher
        rts
.port:  cmp.b   #BodyModule,controllerModule(a0)
        bne     .skip
        btst    #PortPermitBit,objectFlags(a0)
        beq     .skip
        cmp.b   nearestPortSize(a6),d2
        bgt     .watcher
        move.l  a0,nearestPort(a6)
        move.b  d2,nearestPortSize(a6)
.watcher:
        cmp.b   nearestWatcherSize(a6),d2
        bgt     .skip
        move.b  ownSlot(a0),nearestWatcherId(a6)
        move.b  d2,nearestWatcherSize(a6)
.skip:  rts

; ---- The response ----------------------------------------------------------------------

; Slot 10, every whole second while subscriptions bit 0 is set, on the port reportingObject.
; Nothing while the frame hook counts the port's reserve. A port that launches from its own
; body (no set-down places, objectFlags bit 6 clear) sends up to four ships at once and takes
; its permission, then keeps withdrawing the player's; one with set-down places sends one
; ship a second with a chance of one in four. Either stops when its ships are used up.
Module15ClockTick:
        tst.b   OffenceHook(a6)
        bne     .done
        movea.l reportingObject(a6),a1
        btst    #PortSetDownBit,objectFlags(a1)
        bne     PlacedPortResponds
        tst.w   responseShips(a1)
        bgt     .ships
        move.b  #PermissionReleased,PortPermission(a1)
        bclr    #ResponseTickBit,OffenceSubscriptions(a6)
        clr.w   responseShips(a1)
.done:  rts
.ships: tst.b   PortPermission(a1)
        bne     .withdraw
        moveq   #3,d7
.launch:
        moveq   #PatrolStateRush,d0
        bsr     LaunchResponseShip
        subq.w  #1,responseShips(a1)
        dbeq    d7,.launch
        move.b  #PermissionGranted,PortPermission(a1)
        move.b  #ReserveCountingUp,OffenceHook(a6)
        clr.w   shieldLevel(a1)
        rts
; The permission is the port's own or the player's: the player loses it.
.withdraw:
        move.b  PortHolderSlot(a1),d1
        beq     .take
        cmp.b   playerSlot(a6),d1
        bne     .done
.take:  move.b  #PermissionReleased,PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        rts

; a1 = a port with set-down places.
PlacedPortResponds:
        tst.w   shieldLevel(a1)
        bne     .draw
        move.b  #ReserveCountingUp,OffenceHook(a6)
        rts
.draw:  jsr     svcNextRandom(a5)
        cmp.w   #PlacedLaunchChance,d0
        bcc     .done
        subq.w  #1,responseShips(a1)
        bpl     .launch
        move.b  #ReserveCountingDown,OffenceHook(a6)
        bclr    #ResponseTickBit,OffenceSubscriptions(a6)
        clr.w   responseShips(a1)
.done:  rts
.launch:
        moveq   #PlacedLaunchPlaces,d0
        jsr     svcRandomBelow(a5)
        move.w  d0,d7
        moveq   #PatrolStateHunt,d0
        bra     LaunchResponseShip

; Slot 3, every frame while the frame hook is set: the port's reserve (shieldLevel) moves by a
; quarter of the frame's game ticks, up to 65,535 (hook 1) or down to 0 (hook 255); at the
; end the hook is cleared and the clock tick acts again.
Module15Frame:
        movea.l reportingObject(a6),a1
        move.l  frameGameTicks(a6),d0
        lsr.l   #2,d0
        moveq   #0,d1
        move.w  shieldLevel(a1),d1
        tst.b   OffenceHook(a6)
        bmi     .down
        add.l   d0,d1
        cmp.l   #ReserveTop,d1
        bcs     .store
        move.w  #ReserveTop,shieldLevel(a1)
        clr.b   OffenceHook(a6)
        rts
.down:  sub.l   d0,d1
        bpl     .store
        clr.w   shieldLevel(a1)
        clr.b   OffenceHook(a6)
        rts
.store: move.w  d1,shieldLevel(a1)
        rts

; a1 = the port, d0.b = the new ship's AI state, d7.w = the launch place 0 to 3: a patrol ship
; (module 11's request 5) at the place module 7 gives, heading out. A port on its parent's
; surface (objectFlags bit 5) gives its position, parent, frame and matrix to the ship, which
; leaves along its second axis (and its third, bit 6); another port makes the ship its child
; in its turned frame, leaving along the third axis. When no ship is made the port keeps the
; ship in its count. The main table is made current for the services and the area that was
; current is restored. Keeps d0, d7, a1.
LaunchResponseShip:
        movem.l d0/d7/a1,-(a7)
        move.l  objectAreaBase(a6),-(a7)
        move.l  mainObjectAreaBase(a6),objectAreaBase(a6)
        moveq   #LaunchPlaceFunction,d1
        movea.l ModuleTable+8*OffencePortModule(a6),a3
        jsr     SlotService(a3)
        moveq   #PatrolRequest,d7
        movea.l ModuleTable+8*OffenceNpcModule(a6),a3
        jsr     SlotService(a3)
        beq     .failed
        movea.l a1,a0                   ; the ship
        move.l  4(a7),d0
        move.b  d0,aiState(a0)
        movea.l 12(a7),a1               ; the port
        moveq   #1,d6                   ; the columns: bit 0 the third, bit 1 the second
        btst    #NotOrbitingBit,objectFlags(a1)
        bne     .surface
        move.b  ownSlot(a1),parentSlot(a0)
        st      inParentFrame(a0)
        bra     .velocity
.surface:
        lea     relativePosition(a1),a2
        lea     relativePosition(a0),a3
        moveq   #2,d2
.axis:  move.l  12(a3),d1
        move.l  (a3),d0
        move.l  12(a2),d4
        move.l  (a2)+,d3
        add.l   d3,d0
        addx.l  d4,d1
        move.l  d0,(a3)+
        move.l  d1,8(a3)
        dbf     d2,.axis
        move.b  parentSlot(a1),parentSlot(a0)
        move.b  inParentFrame(a1),inParentFrame(a0)
        lea     orientationMatrix(a1),a2
        lea     orientationMatrix(a0),a3
        moveq   #8,d2
.matrix:
        move.w  (a2)+,(a3)+
        dbf     d2,.matrix
        moveq   #2,d6
        btst    #PortSetDownBit,objectFlags(a1)
        beq     .velocity
        moveq   #3,d6
; objectVelocity, a row each: the chosen columns of the ship's matrix (third >> 5, second
; >> 6), summed as words.
.velocity:
        lea     orientationMatrix(a0),a2
        lea     objectVelocity(a0),a3
        moveq   #2,d2
.row:   moveq   #0,d0
        btst    #0,d6
        beq     .second
        move.w  4(a2),d0
        asr.w   #5,d0
.second:
        btst    #1,d6
        beq     .sum
        move.w  2(a2),d1
        asr.w   #6,d1
        add.w   d1,d0
.sum:   ext.l   d0
        move.l  d0,(a3)+
        addq.l  #6,a2
        dbf     d2,.row
        move.l  (a7)+,objectAreaBase(a6)
        movem.l (a7)+,d0/d7/a1
        rts
.failed:
        move.l  (a7)+,objectAreaBase(a6)
        movem.l (a7)+,d0/d7/a1
        addq.w  #1,responseShips(a1)
        rts

        include "modules/offence_record/events.s"
        include "modules/offence_record/savecheck.s"
