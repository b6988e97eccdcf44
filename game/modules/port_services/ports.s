; Module 7, PortServicesModule: the ports of the place the player is at (docs/ports.md). A
; PortRecord for each port object (objectFlags bit 4), its docking slots and permission in
; the port object itself, the ships each port offers, and the area values that the place's
; area record gives. Other modules reach it through slot 7 (Module7Main).

; A PortRecord (portRecords, 18 of them, portCount in use).
prItems                 equ     0       ; 31 x (stock word, price word), item kind i at 4i
prPortId                equ     124     ; the port object's ownSlot
prNoticeFlags           equ     125
prBulletins             equ     126     ; 18 BulletinRecords of 16 bytes
prBulletinCount         equ     414     ; word
prShipList              equ     416     ; 14 x (model word, seed word)
prShipCount             equ     472     ; word
PortRecordBytes         equ     474
BulletinBytes           equ     16
MaxPorts                equ     18
MaxBulletins            equ     18
MaxListedShips          equ     14
ItemKinds               equ     31
; prNoticeFlags bits: 0 and 1 the goods-wanted notices (word +2 at or above 0, below 0), 2
; and 3 the two other notices that may stand but once; 4 the port is not on a surface.
NoticeWantedBit         equ     0
NoticeOfferedBit        equ     1
NoticeSecondBit         equ     2
NoticeThirdBit          equ     3
NoticeOrbitingBit       equ     4
NoticeWantedCode        equ     $9828   ; the notices' codes (module 12's texts)
NoticeSecondCode        equ     $9826
NoticeThirdCode         equ     $9827

; The permission's states (PortPermission) and its time.
PermissionFree          equ     0
PermissionReleased      equ     1
PermissionInUse         equ     3
PermissionGranted       equ     255
PermissionSeconds       equ     3600
PenaltyRefusal          equ     10000   ; the player's penalties from which ports refuse him
PortMessageWindow       equ     24      ; module 12's window for a message about the port in a0
MaxSlotIndex            equ     7       ; the last berth index a port may have (8 berths)

; Module7Main's functions (d1.w); the menu module names 0, 2, 5 and 6 (PortRecordOf, PortRelease,
; PortGrant, PortRequest).
PortFind                equ     0
PortAssign              equ     1
PortHold                equ     3
PortClear               equ     4
PortHolderTest          equ     7
PortPickType            equ     8
PortLaunch              equ     9

; The slot tables' words are in 1,024 world units (the table vector turned by the port's
; matrix, 2 x Q15, shifted right 6); the orbital berths' in 8 (shifted right 13).
SlotTableShift          equ     6
OrbitalBerthShift       equ     13

; Slot 7: d1.w = the function, d0.b = the asker's id (its ownSlot), a1 = the port (function
; 0 excepted). The codes are tested 0 to 8 in turn; any other value, negative or above 8,
; is GetLaunchOffset.
Module7Main:
        tst.w   d1
        beq     FindPortRecord
        cmp.w   #PortAssign,d1
        beq     AssignPortSlot
        cmp.w   #PortRelease,d1
        beq     ReleasePortSlot
        cmp.w   #PortHold,d1
        beq     MarkPortInUse
        cmp.w   #PortClear,d1
        beq     ClearPortPermission
        cmp.w   #PortGrant,d1
        beq     GrantPortPermission
        cmp.w   #PortRequest,d1
        beq     RequestPortPermission
        cmp.w   #PortHolderTest,d1
        beq     TestPortHolder
        cmp.w   #PortPickType,d1
        bne     GetLaunchOffset
; Function 8: d0.w = a kind (d4 the seed of kind 12): d1.w = a model, d0.w its draw; d2 to
; d5 and a2 kept.
        movem.l d2-d5/a2,-(a7)
        move.w  d0,d5
        bsr     PickRegionalType
        movem.l (a7)+,d2-d5/a2
        tst.w   d1
        rts

; Slot 5 for objects of controller 7: a0 = the object, d2/d3 = the clock: its creation
; time is the clock.
Module7ObjectUpdate:
        move.l  d2,creationTime(a0)
        move.l  d3,creationTime+4(a0)
        rts

; ---- The port list -------------------------------------------------------------------------

; portCount := 0, then a record for each port object from the highest slot down, at most
; 18 (the others have none).
RebuildPortList:
        clr.w   portCount(a6)
        movea.l mainObjectAreaBase(a6),a4
        lea     AddPortToList,a3
        jmp     svcForEachObject(a5)

; ForEachObject's routine: a0 = an object. A port takes the next record (its id alone is
; written: the set-up fills the rest). Changes d0 and a1.
AddPortToList:
        btst    #PortPermitBit,objectFlags(a0)
        beq     .done
        move.w  portCount(a6),d0
        cmp.w   #MaxPorts,d0
        bcc     .done
        addq.w  #1,portCount(a6)
        mulu    #PortRecordBytes,d0
        lea     portRecords(a6),a1
        adda.l  d0,a1
        move.b  ownSlot(a0),prPortId(a1)
.done:  rts

; Function 0: d0.b = an id. a1 = the first record in use with that id and Z set; Z clear
; when none has it. Changes d1.
FindPortRecord:
        lea     portRecords(a6),a1
        move.w  portCount(a6),d1
.next:  subq.w  #1,d1
        bcs     .none                   ; Z clear: d1 is -1
        cmp.b   prPortId(a1),d0
        beq     .found
        lea     PortRecordBytes(a1),a1
        bra     .next
.none:
.found: rts

; ---- Docking slots -------------------------------------------------------------------------

; Function 1: d0.b = the asker, a1 = the port. The asker's own slot if it holds one, else the
; highest free one (taken). Z set: d0-d2 / d3-d5 the slot's offset from the port (low and
; high longs), d6 = -1 newly taken or 0 held already, d7.w = the slot (DockingBay too when the
; asker is the player). None: Z clear, d6 = 0, d7 = -1, nothing changed. Keeps a0, a2, a3.
AssignPortSlot:
        movem.l a0/a2-a3,-(a7)
        lea     PortBerthBytes(a1),a3
        move.w  PortLastBerth(a1),d7
.own:   cmp.b   0(a3,d7.w),d0
        beq     .held
        dbf     d7,.own
        move.w  PortLastBerth(a1),d7
.free:  tst.b   0(a3,d7.w)
        beq     .take
        dbf     d7,.free
        moveq   #0,d6
        movem.l (a7)+,a0/a2-a3
        moveq   #-1,d7                  ; Z clear
        rts
.take:  move.b  d0,0(a3,d7.w)
        moveq   #-1,d6
        bra     .player
.held:  moveq   #0,d6
.player:
        cmp.b   playerSlot(a6),d0
        bne     .offset
        move.b  d7,DockingBay(a6)
.offset:
        bsr     PortSlotOffset
        movem.l (a7)+,a0/a2-a3
        cmp.w   d7,d7                   ; Z set
        rts

; d7.w = a slot, a1 = the port: d0-d2 / d3-d5 the slot's offset. A port with slot places
; (objectFlags bit 6) by its berth count's table; an orbital port by its model's berth
; table; else the port's middle, (0, 0, -1). Changes a0, a2, d6.
PortSlotOffset:
        btst    #PortSetDownBit,objectFlags(a1)
        beq     .orbital
        lea     PortSlotsTwo,a2
        cmp.w   #1,PortLastBerth(a1)
        beq     PortOffsetFromTable
        lea     PortSlotsFour,a2
        cmp.w   #3,PortLastBerth(a1)
        beq     PortOffsetFromTable
        lea     PortSlotsSix,a2
        bra     PortOffsetFromTable
.orbital:
        lea     OrbitalBerthTables,a2
.model: move.w  (a2)+,d0
        beq     .middle
        cmp.w   modelNumber(a1),d0
        beq     .found
        addq.l  #6,a2
        bra     .model
.found: cmp.w   (a2)+,d7
        bcc     .middle                 ; a slot the model has no berth for
        movea.l (a2),a2
        moveq   #OrbitalBerthShift,d0
        bra     TurnTableEntry
.middle:
        moveq   #0,d0
        moveq   #0,d1
        moveq   #-1,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #-1,d5
        rts

; a2 = a table, d7.w = its entry, a1 = the port: the entry's words x, y, z turned by the
; port's matrix and scaled by 1,024 (TurnTableEntry: shifted by d0 instead), as d0-d2 / d3-d5.
; Changes a0; keeps d6 and d7.
PortOffsetFromTable:
        moveq   #SlotTableShift,d0
TurnTableEntry:
        move.l  d6,-(a7)
        move.w  d0,-(a7)
        move.w  d7,d0
        lsl.w   #3,d0
        movem.w 0(a2,d0.w),d3-d5
        movea.l a1,a0
        jsr     svcMatrixTimesVector(a5)
        move.w  (a7)+,d6
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        move.l  (a7)+,d6
        SignExtended64
        rts

; Function 2: d0.b = the asker, a1 = the port: the highest slot the asker holds is freed,
; and held or not the permission is released (1, no holder, no time). Z set.
ReleasePortSlot:
        movem.l d1/a3,-(a7)
        lea     PortBerthBytes(a1),a3
        move.w  PortLastBerth(a1),d1
.scan:  cmp.b   0(a3,d1.w),d0
        beq     .free
        dbf     d1,.scan
        bra     .released
.free:  clr.b   0(a3,d1.w)
.released:
        move.b  #PermissionReleased,PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        movem.l (a7)+,d1/a3
        cmp.w   d0,d0                   ; Z set
        rts

; Function 9: d7.w = a launch place 0 to 3, a1 = the port: its offset as d0-d2 / d3-d5, Z set.
; A port with slot places by its berth count (none: PortLaunchOne), a surface port without
; them PortLaunchSurface, both turned with the port; an orbital port PortLaunchOrbital as it
; stands, z x 4. Keeps d6, d7, a0, a2, a3.
GetLaunchOffset:
        movem.l d6/a0/a2-a3,-(a7)
        btst    #PortSetDownBit,objectFlags(a1)
        bne     .slots
        btst    #NotOrbitingBit,objectFlags(a1)
        beq     .orbital
        lea     PortLaunchSurface,a2
        bra     .turned
.slots: move.w  PortLastBerth(a1),d0
        lea     PortLaunchOne,a2
        beq     .turned
        lea     PortLaunchFour,a2
        cmp.w   #3,d0
        beq     .turned
        lea     PortLaunchTwo,a2
        cmp.w   #1,d0
        beq     .turned
        lea     PortLaunchSix,a2
.turned:
        bsr     PortOffsetFromTable
        bra     .done
.orbital:
        lea     PortLaunchOrbital,a2
        move.w  d7,d0
        lsl.w   #3,d0
        movem.w 0(a2,d0.w),d0-d2
        asl.l   #2,d2
        SignExtended64
.done:  movem.l (a7)+,d6/a0/a2-a3
        cmp.w   d0,d0                   ; Z set
        rts

; ---- Docking permission -----------------------------------------------------------------

; Function 3: d0.b = the asker, a1 = the port. The holder marks it in use (3, its time
; again): Z clear, d1 kept. Anyone else: d1 = 0, Z set, nothing changed.
MarkPortInUse:
        cmp.b   PortHolderSlot(a1),d0
        bne     .other
        move.b  #PermissionInUse,PortPermission(a1)
        move.w  #PermissionSeconds,PortTimer(a1)        ; Z clear
        rts
.other: moveq   #0,d1
        rts

; Function 4: a1 = the port: the permission free, no holder, no time. Z set.
ClearPortPermission:
        clr.b   PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        cmp.w   d0,d0
        rts

; Function 5: d0.b = the asker, a1 = the port. A free or released port, or one the asker
; holds already, is granted to it (255) for 3,600 s: Z clear, d1 = the state before. Else d1
; = 0, Z set.
GrantPortPermission:
        moveq   #0,d1
        move.b  PortPermission(a1),d1
        cmp.b   #PermissionReleased,d1
        bls     .grant
        cmp.b   PortHolderSlot(a1),d0
        beq     .grant
        moveq   #0,d1
        rts
.grant: move.b  #PermissionGranted,PortPermission(a1)
        move.b  d0,PortHolderSlot(a1)
        move.w  #PermissionSeconds,PortTimer(a1)        ; Z clear
        rts

; Function 6: a0 = the asking ship, a1 = the port. The player with penalties of 10,000 or
; more (a signed total: a credit is no debt) is refused, d1 = 1; else the grant of function
; 5 (refused: d1 = -1) and a slot of function 1: Z set with its results; no slot: the grant
; withdrawn (free), d1 = 1. Z clear for every refusal. The player is told each outcome.
RequestPortPermission:
        move.b  ownSlot(a0),d0
        cmp.b   playerSlot(a6),d0
        bne     .grant
        cmp.l   #PenaltyRefusal,PenaltyTotal(a6)
        blt     .grant
        move.w  #txtPermissionPenaltiesDue,d1
        bsr     ShowPortMessage
        moveq   #1,d1                   ; Z clear
        rts
.grant: bsr     GrantPortPermission
        bne     .slot
        move.w  #txtPermissionRefused,d1
        bsr     ShowPortMessage
        moveq   #-1,d1                  ; Z clear
        rts
.slot:  bsr     AssignPortSlot
        beq     .berth
        bsr     ClearPortPermission
        move.w  #txtPermissionNoBerth,d1
        bsr     ShowPortMessage
        moveq   #1,d1
        rts
.berth: move.l  d1,-(a7)                ; the offset's y
        move.w  #txtPermissionGranted,d1
        tst.l   d6
        bne     .tell
        move.w  #txtPermissionGrantedAgain,d1
.tell:  bsr     ShowPortMessage
        move.l  (a7)+,d1
        cmp.w   d7,d7                   ; Z set
        rts

; Function 7: d0.b = the asker, a1 = the port: d1 = -1 and Z clear when it holds the
; permission, else d1 = 0 and Z set.
TestPortHolder:
        moveq   #0,d1
        cmp.b   PortHolderSlot(a1),d0
        bne     .done
        moveq   #-1,d1
.done:  tst.l   d1
        rts

; a0 = the asking ship, a1 = the port, d1.w = a text, d7.w = a slot: the player alone is
; shown the text in module 12's window (d2 the slot's number, d7 + 1; d3 the port's seed,
; which names it; a0 the port). Keeps every register.
ShowPortMessage:
        movem.l d0-d7/a0-a4,-(a7)
        move.b  ownSlot(a0),d0
        cmp.b   playerSlot(a6),d0
        bne     .done
        move.w  d1,d0
        move.w  d7,d2
        ext.l   d2
        addq.l  #1,d2
        move.l  NameSeed(a1),d3
        moveq   #PortMessageWindow,d7
        movea.l a1,a0
        CallModule 12                   ; MenuServiceEntry
.done:  movem.l (a7)+,d0-d7/a0-a4
        rts

        include "modules/port_services/setup.s"
        include "modules/port_services/market.s"
        include "modules/port_services/offers.s"
        include "modules/port_services/bulletins.s"
        include "modules/port_services/ships.s"
        include "modules/port_services/savecheck.s"
