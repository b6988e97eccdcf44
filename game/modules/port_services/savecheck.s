; The ports' part of the check a saved game passes before it changes the running game: a
; count or an index past its table would send the services through bytes past the records
; and the berth lists, and an id that is no port would hand the menus another object.

LastAreaLevel           equ     9
LastTradeIndex          equ     7
LastRegion              equ     2

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table (its status bytes first). Out: d0 = 0 with Z set when the ports can be taken,
; else d0 = the offset of the first field refused (of the global block, or of the port
; object whose slot is in d1) with Z clear. Changes d1; keeps every other register.
CheckPortSaveState:
        movem.l d2-d5/a2-a4,-(a7)
        move.w  #areaLevel,d0
        cmp.w   #LastAreaLevel,areaLevel(a0)
        bhi     .refused
        move.w  #areaTradeIndex,d0
        cmp.w   #LastTradeIndex,areaTradeIndex(a0)
        bhi     .refused
        move.w  #currentRegion,d0
        cmp.w   #LastRegion,currentRegion(a0)
        bhi     .refused
        move.w  #offerList,d0           ; a zero long ends the offers within 26 places
        lea     offerList(a0),a2
        moveq   #MaxOffers,d2
.offer: tst.l   (a2)
        beq     .offersEnd
        lea     OfferBytes(a2),a2
        dbf     d2,.offer
        bra     .refused
.offersEnd:
        move.w  #portCount,d0
        move.w  portCount(a0),d2
        cmp.w   #MaxPorts,d2
        bhi     .refused
        lea     portRecords(a0),a2
        moveq   #0,d3                   ; the record
        bra     .nextRecord
.record:
        move.w  d3,d0
        mulu    #PortRecordBytes,d0
        add.w   #portRecords+prPortId,d0
        moveq   #0,d1
        move.b  prPortId(a2),d1
        beq     .refused
        cmp.w   #LastObjectSlot,d1
        bhi     .refused
        tst.b   0(a1,d1.w)
        beq     .refused                ; no live object
        movea.l a1,a4
        move.l  d0,d5
        move.w  d1,d0
        move.l  a0,-(a7)
        jsr     svcObjectAddressToA0(a5)
        btst    #PortPermitBit,objectFlags(a0)
        movea.l (a7)+,a0
        exg     d0,d5
        beq     .refused                ; no port
        lea     portRecords+prPortId(a0),a3
        move.w  d3,d4
        bra     .twice
.earlier:
        cmp.b   (a3),d1
        beq     .refused                ; listed twice
        lea     PortRecordBytes(a3),a3
.twice: dbf     d4,.earlier
        sub.w   #prPortId,d0            ; the items: a stock of 0 or more, a price of 1 or more
        moveq   #ItemKinds-1,d4
        movea.l a2,a3
.item:  tst.w   (a3)+
        bmi     .refused
        addq.w  #2,d0
        tst.w   (a3)+
        ble     .refused
        addq.w  #2,d0
        dbf     d4,.item
        add.w   #prPortId-4*ItemKinds,d0
        add.w   #prBulletinCount-prPortId,d0
        cmp.w   #MaxBulletins,prBulletinCount(a2)
        bhi     .refused
        sub.w   #prBulletinCount-prBulletins,d0 ; every notice, listed or not: the page reads them
        lea     prBulletins(a2),a3
        moveq   #MaxBulletins-1,d4
.notice:
        bsr     CheckNoticeRecord
        bne     .badNotice
        lea     BulletinBytes(a3),a3
        add.w   #BulletinBytes,d0
        dbf     d4,.notice
        add.w   #prShipCount-prBulletinCount,d0
        move.w  prShipCount(a2),d4
        cmp.w   #MaxListedShips,d4
        bhi     .refused
        sub.w   #prShipCount-prShipList,d0
        lea     prShipList(a2),a3
        bra     .nextShip
.ship:  move.w  (a3),d1
        bsr     IsRegionalType
        bne     .refused
        addq.l  #4,a3
        addq.w  #4,d0
.nextShip:
        dbf     d4,.ship
        lea     PortRecordBytes(a2),a2
        addq.w  #1,d3
.nextRecord:
        cmp.w   d2,d3
        bcs     .record
        bsr     CheckPortObjects
        bra     .done
.badNotice:
        add.w   d5,d0
.refused:
        ext.l   d0                      ; the field's offset: Z clear
.done:  movem.l (a7)+,d2-d5/a2-a4
        rts

; a3 = a saved BulletinRecord: Z set when its code is 0 or one a generator writes, and the
; words its page takes as an index (an item's name and kind, a contract's description, a
; cause) lie in their ranges; else Z clear and d5.w = the field's offset in the record.
; Changes d1.
CheckNoticeRecord:
        moveq   #nrCode,d5
        move.w  nrCode(a3),d1
        beq     .good
        cmp.w   #FirstNoticeCode,d1
        bcs     .bad
        cmp.w   #LastNoticeCode,d1
        bhi     .bad
        cmp.w   #UnwrittenNoticeA,d1
        beq     .bad
        cmp.w   #UnwrittenNoticeB,d1
        beq     .bad
        cmp.w   #NoticeWantedItem,d1
        bne     .cause
        moveq   #nrFirst,d5
        move.w  nrFirst(a3),d1
        sub.w   #ItemNameBase,d1
        cmp.w   #ItemKinds-1,d1
        bhi     .bad
        moveq   #nrLong,d5
        tst.w   nrLong(a3)
        bne     .bad
        cmp.w   nrLong+2(a3),d1
        bne     .bad                    ; the kind its name gives
        bra     .good
.cause: cmp.w   #NoticeDonation,d1
        bcs     .contract
        moveq   #nrFirst,d5
        move.w  nrFirst(a3),d1
        sub.w   #DonationCauses,d1
        cmp.w   #DonationCauseCount-1,d1
        bhi     .bad
        bra     .good
.contract:
        cmp.w   #NoticeShipContract,d1
        bcs     .good
        cmp.w   #NoticeShipContract+3,d1
        bhi     .good
        moveq   #nrFirst,d5
        move.w  nrFirst(a3),d1
        sub.w   #ContractDescriptions,d1
        cmp.w   #ContractKinds-1,d1
        bhi     .bad
.good:  moveq   #0,d1                   ; Z set
        rts
.bad:   moveq   #1,d1                   ; Z clear
        rts

; d1.w = a model: Z set when a regional list names it. Changes nothing else.
IsRegionalType:
        movem.l d0/a0,-(a7)
        lea     RegionalTypeIndex+RegionalKinds*4,a0
.word:  cmpa.l  #RegionalTypesEnd,a0
        bcc     .none
        cmp.w   (a0)+,d1
        bne     .word
        movem.l (a7)+,d0/a0             ; Z kept
        rts
.none:  movem.l (a7)+,d0/a0
        move.w  #1,-(a7)
        tst.w   (a7)+                   ; Z clear
        rts

; a1 = the saved object table. The port bodies (controller 1, objectFlags bit 4): a last
; berth of 1, 3, 5 or 7, berth bytes that are 0 or a live slot, a permission state 0 to 3,
; 254 or 255, a timer of at most 3,600 s. Out as CheckPortSaveState (d1 the slot).
CheckPortObjects:
        movem.l d2/a0/a4,-(a7)
        movea.l a1,a4
        moveq   #LastObjectSlot,d1
.slot:  tst.b   0(a4,d1.w)
        beq     .next
        move.w  d1,d0
        jsr     svcObjectAddressToA0(a5)
        cmp.b   #BodyModule,controllerModule(a0)
        bne     .next
        btst    #PortPermitBit,objectFlags(a0)
        beq     .next
        move.w  #PortLastBerth,d0
        move.w  PortLastBerth(a0),d2
        cmp.w   #MaxSlotIndex,d2
        bhi     .refused
        btst    #0,d2
        beq     .refused                ; 0, 2, 4 or 6
        move.w  #PortBerthBytes,d0
.berth: moveq   #0,d2
        move.b  0(a0,d0.w),d2
        beq     .free
        cmp.w   #LastObjectSlot,d2
        bhi     .refused
        tst.b   0(a4,d2.w)
        beq     .refused
.free:  addq.w  #1,d0
        move.w  d0,d2
        sub.w   #PortBerthBytes,d2
        cmp.w   PortLastBerth(a0),d2
        bls     .berth
        move.w  #PortPermission,d0
        move.b  PortPermission(a0),d2
        cmp.b   #PermissionInUse,d2
        bls     .timer
        cmp.b   #PermissionGone,d2
        bcs     .refused
.timer: move.w  #PortTimer,d0
        cmp.w   #PermissionSeconds,PortTimer(a0)
        bhi     .refused
.next:  dbf     d1,.slot
        moveq   #0,d0
        bra     .done
.refused:
        ext.l   d0                      ; the field's offset, Z clear
.done:  movem.l (a7)+,d2/a0/a4
        rts
