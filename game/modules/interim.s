; Least forms of other modules' services that the ship module, the menu module and the NPC
; module call (docs/kernel.md), each replaced where its module is written: module 16's
; ArriveAtPlace makes module 2's destination (the start place at a new game) the current
; place, and its fuel check lets every jump go; the NPC module's block below holds the rest
; (module 7's port services among them, with the port record the menus look up).

; Module 16, slot 7: d0.w = the function. 0, ArriveAtPlace: the place module 2 gives becomes
; the current one (the history moves on); its bodies are generated and made into objects in
; an emptied table (until the jump empties it before an arrival), and the counts the modules
; read at the place are taken from them. 2, ComputeJumpFuel (the NPC module's block). The
; other functions do nothing yet.
Module16Main:
        cmp.w   #1,d0
        beq     .fuel
        cmp.w   #2,d0
        beq     ComputeJumpFuel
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
; Function 1, the fuel check: until the jump module, every jump needs no fuel and the range is
; the ship's as it stands.
.fuel:  moveq   #1,d0
        moveq   #0,d4
        move.w  JumpRange(a6),d5
        rts

; ======== The NPC module's least forms (module 11, docs/npc.md) ========================
; What module 11 calls of modules not written yet, each replaced where its module is
; written: module 7's port services, its port records (its slot 0) and its ship types,
; and module 16's jump fuel. Their content is the NPC block of
; modules/tables.s. The menu module calls module 7's functions 0, 2, 5 and 6.

PenaltyRefusal          equ     10000   ; the player's penalties from which a port refuses him
PermissionSeconds       equ     3600
PortReleased            equ     1
PortGranted             equ     255
PortMessageWindow       equ     24      ; module 12's window of a message from the object in a0
BerthShift              equ     13      ; MatrixTimesVector's rows of eighths to world units
InterimMostBerths       equ     8       ; PortBerthBytes' bytes

; Module 7, slot 7: d1.w = the function, d0.b = the asker's slot, a1 = the port. Its berths
; (InterimPortBerths by its model, a PortBerthBytes byte each: the slot holding it, 0 free)
; and its permission (PortPermission, PortHolderSlot, PortTimer):
; 0 FindPortRecord: a1 = the PortRecord of the slot in d0.b (FindPortRecord has the rest).
; 1 AssignPortSlot: a berth (AssignPortSlot has the order); Z set, d0-d2 / d3-d5
;   its place turned by the port's axes (low and high longs), d6 = -1 newly taken (0 held
;   already), d7.w = the berth (DockingBay too for the player); none free: Z clear, d6 = 0,
;   d7 = -1.
; 2 the asker's berth freed, the permission released (1), Z set.
; 3 the permission held (3) for 3,600 s when the asker holds it, d1 = 0, Z clear; else d1 = 0,
;   Z set.
; 4 the permission cleared (0), Z set.
; 5 GrantPortPermission: when free or released, or the asker's, granted (255) to it for
;   3,600 s, Z clear, d1 = the state before; else d1 = 0, Z set.
; 6 RequestPortPermission (a0 the asker): the player with penalties of 10,000 or more is
;   refused (d1 = 1); else granted as 5 and a berth taken as 1: Z set and 1's results; held
;   by another: d1 = -1; no berth: d1 = 1, the grant taken back; Z clear for a refusal. The
;   player hears of each (module 12's messages).
; 7 d1 = -1 (Z clear) when the asker holds a berth, else 0 (Z set).
; 8 PickRegionalType: d0.w = a kind: d1.w = a ship type of InterimShipTypes (kind 12 by d4,
;   the others at random); d2-d5, a2 kept.
; Other functions do nothing. a0 and a1 are kept.
Module7Main:
        tst.w   d1
        beq     FindPortRecord
        cmp.w   #PortAssign,d1
        beq     AssignPortSlot
        cmp.w   #PortRelease,d1
        beq     ReleasePortSlot
        cmp.w   #PortHold,d1
        beq     .hold
        cmp.w   #PortClear,d1
        beq     .clear
        cmp.w   #PortGrant,d1
        beq     GrantPortPermission
        cmp.w   #PortRequest,d1
        beq     RequestPortPermission
        cmp.w   #7,d1
        beq     .holder
        cmp.w   #PortPickType,d1
        beq     PickRegionalType
        rts
.hold:  cmp.b   PortHolderSlot(a1),d0
        bne     .notHolder
        move.b  #PortHeld,PortPermission(a1)
        move.w  #PermissionSeconds,PortTimer(a1)
        moveq   #0,d1
        tst.w   PortTimer(a1)           ; Z clear
        rts
.notHolder:
        moveq   #0,d1
        rts
.clear: clr.b   PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        cmp.w   d1,d1                   ; Z set
        rts
.holder:
        movem.l d2/a2-a3,-(a7)
        bsr     InterimPortBerths
        moveq   #0,d1
        lea     PortBerthBytes(a1),a3
        bra     .test
.berth: cmp.b   (a3)+,d0
        bne     .test
        moveq   #-1,d1
.test:  dbf     d2,.berth
        movem.l (a7)+,d2/a2-a3
        tst.l   d1
        rts

; Function 0: d0.b = an object's slot: a1 = the PortRecord whose prSlot is that slot, Z set;
; none (the place has no records yet): a1 = the first record's place, Z clear. Keeps every
; other register.
FindPortRecord:
        movem.l d1-d2,-(a7)
        lea     portRecordList(a6),a1
        move.w  portRecordCount(a6),d2
        bra     .next
.find:  cmp.b   prSlot(a1),d0
        beq     .found
        lea     PortRecordSize(a1),a1
.next:  dbf     d2,.find
        lea     portRecordList(a6),a1
        moveq   #1,d1                   ; Z clear
        movem.l (a7)+,d1-d2
        rts
.found: movem.l (a7)+,d1-d2
        cmp.w   d0,d0                   ; Z set
        rts

; a1 = a port: d2.w = its berths and a2 = the first berth that ships other than the
; player's may take (a word), then the berths' places (words x, y, z in eighths of world
; units in its axes), by its model. A model the table does not name has the berths its
; record gives (PortLastBerth + 1, as module 0 makes a port; at most 8), at its centre.
InterimPortBerths:
        lea     InterimBerthTable,a2
.find:  move.w  (a2)+,d2
        beq     .none
        cmp.w   modelNumber(a1),d2
        beq     .found
        move.w  (a2)+,d2
        mulu    #6,d2
        addq.w  #2,d2
        adda.w  d2,a2
        bra     .find
.found: move.w  (a2)+,d2
        rts
.none:  move.w  PortLastBerth(a1),d2
        addq.w  #1,d2
        cmp.w   #InterimMostBerths,d2
        bls     .centre
        moveq   #InterimMostBerths,d2
.centre:
        lea     InterimCentreBerths,a2
        rts

; Function 1. The player's ship takes its own berth, else the lowest free one (berth 0 at the
; start); any other ship, from the last berth down to the first it may take, the first that
; is its own or free.
AssignPortSlot:
        movem.l a0/a2-a3,-(a7)
        bsr     InterimPortBerths
        move.w  (a2)+,d4                ; the first berth the others may take
        lea     PortBerthBytes(a1),a3
        moveq   #0,d6
        cmp.b   playerSlot(a6),d0
        bne     .others
        moveq   #-1,d7                  ; the lowest free berth: none yet
        bra     .scanned
.scan:  move.b  0(a3,d6.w),d3
        cmp.b   d3,d0
        beq     .held
        tst.b   d3
        bne     .next
        tst.w   d7
        bpl     .next
        move.w  d6,d7
.next:  addq.w  #1,d6
.scanned:
        cmp.w   d2,d6
        blt     .scan
        tst.w   d7
        bmi     .full
        bra     .take
.others:
        move.w  d2,d7
.down:  subq.w  #1,d7
        cmp.w   d4,d7
        blt     .full
        move.b  0(a3,d7.w),d3
        cmp.b   d3,d0
        beq     .kept
        tst.b   d3
        bne     .down
.take:  move.b  d0,0(a3,d7.w)
        moveq   #-1,d6
        bra     .place
.held:  move.w  d6,d7
.kept:  moveq   #0,d6
.place: ext.l   d7
        cmp.b   playerSlot(a6),d0
        bne     .turn
        move.b  d7,DockingBay(a6)
.turn:  move.w  d7,d3
        mulu    #6,d3
        movem.w 0(a2,d3.w),d3-d5
        movea.l a1,a0
        move.l  d6,-(a7)
        jsr     svcMatrixTimesVector(a5)
        move.l  (a7)+,d6
        moveq   #BerthShift,d3
        asr.l   d3,d0
        asr.l   d3,d1
        asr.l   d3,d2
        SignExtended64
        movem.l (a7)+,a0/a2-a3
        cmp.w   d7,d7                   ; Z set
        rts
.full:  moveq   #0,d6
        moveq   #-1,d7
        movem.l (a7)+,a0/a2-a3
        tst.w   d7                      ; Z clear
        rts

ReleasePortSlot:
        movem.l d2/a2-a3,-(a7)
        bsr     InterimPortBerths
        lea     PortBerthBytes(a1),a3
        adda.w  d2,a3
        bra     .scanned
.scan:  cmp.b   -(a3),d0
        bne     .scanned
        clr.b   (a3)
        bra     .freed
.scanned:
        dbf     d2,.scan
.freed: move.b  #PortReleased,PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        movem.l (a7)+,d2/a2-a3
        cmp.w   d1,d1                   ; Z set
        rts

GrantPortPermission:
        moveq   #0,d1
        move.b  PortPermission(a1),d1
        cmp.b   #PortReleased,d1
        bls     .grant
        cmp.b   PortHolderSlot(a1),d0
        beq     .grant
        moveq   #0,d1
        rts
.grant: move.b  #PortGranted,PortPermission(a1)
        move.b  d0,PortHolderSlot(a1)
        move.w  #PermissionSeconds,PortTimer(a1)
        tst.b   PortPermission(a1)      ; Z clear
        rts

RequestPortPermission:
        move.b  ownSlot(a0),d0
        cmp.b   playerSlot(a6),d0
        bne     .grant
        cmp.l   #PenaltyRefusal,PenaltyTotal(a6)
        bcs     .grant
        move.w  #txtPermissionPenaltiesDue,d1
        bsr     ShowPortMessage
        bra     .refusedOne
.grant: bsr     GrantPortPermission
        bne     .granted
        move.w  #txtPermissionRefused,d1
        bsr     ShowPortMessage
        moveq   #-1,d1                  ; Z clear
        rts
.granted:
        bsr     AssignPortSlot
        beq     .berth
        clr.b   PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        move.w  #txtPermissionNoBerth,d1
        bsr     ShowPortMessage
.refusedOne:
        moveq   #1,d1                   ; Z clear
        rts
.berth: move.w  #txtPermissionGranted,d1
        tst.l   d6
        bne     .shown
        move.w  #txtPermissionGrantedAgain,d1
.shown: bsr     ShowPortMessage
        cmp.w   d7,d7                   ; Z set
        rts

; a0 = the asker, d1.w = a text, d7.w = a berth, a1 = the port: the player (alone) sees the
; text, the port named by its seed and the berth's number (d7 + 1). Keeps every register.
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

; d0.w = a ship kind: d1.w = a type (a model number) from its list in InterimShipTypes, a
; kind it does not name taking the traders' list; kind 12 by the fraction d4.w, the others at
; random. Keeps d2-d5, a2.
PickRegionalType:
        move.l  a2,-(a7)
        cmp.w   #InterimTypeKinds,d0
        bcs     .kind
        moveq   #KindTrader,d0
.kind:  move.w  d0,d1
        add.w   d1,d1
        lea     InterimShipTypes,a2
        adda.w  0(a2,d1.w),a2
        move.w  (a2)+,d1                ; the list's length
        cmp.w   #KindContract,d0
        bne     .random
        mulu    d4,d1
        swap    d1
        bra     .pick
.random:
        move.w  d1,d0
        jsr     svcRandomBelow(a5)
        move.w  d0,d1
.pick:  add.w   d1,d1
        move.w  0(a2,d1.w),d1
        movea.l (a7)+,a2
        rts

; Module 7, slot 0: d0.b = the phase. At phase 1 of a new game, after module 3 has made the
; place: the place's development (module 6, mode 0) and the port records: one a live object
; of the main table that takes permissions (objectFlags bit 4), in slot order, at most 18;
; an orbital port's (no objectFlags bit 6) flagged (bit 4), flaggedPortCount the number of
; those. The records' other fields are 0.
Module7Init:
        cmp.b   #1,d0
        bne     .done
        moveq   #0,d0
        move.l  CurrentPlaceId(a6),d1
        CallModule 6                    ; LookupAreaRecord
        move.w  d0,areaDevelopment(a6)
        lea     portRecordList(a6),a2
        moveq   #0,d3
        moveq   #0,d4
        movea.l mainObjectAreaBase(a6),a4
        moveq   #1,d5
.slot:  tst.b   0(a4,d5.w)
        beq     .next
        move.w  d5,d0
        jsr     svcObjectAddressToA0(a5)
        btst    #PortPermitBit,objectFlags(a0)
        beq     .next
        cmp.w   #MaxPortRecords,d3
        beq     .counted
        movea.l a2,a1
        move.w  #PortRecordSize/2-1,d0
.clear: clr.w   (a1)+
        dbf     d0,.clear
        move.b  d5,prSlot(a2)
        btst    #PortSetDownBit,objectFlags(a0)
        bne     .listed
        bset    #FlaggedPortBit,prFlags(a2)
        addq.w  #1,d4
.listed:
        addq.w  #1,d3
        lea     PortRecordSize(a2),a2
.next:  addq.w  #1,d5
        cmp.w   #LastObjectSlot,d5
        bls     .slot
.counted:
        move.w  d3,portRecordCount(a6)
        move.w  d4,flaggedPortCount(a6)
.done:  rts

; Module 16, function 2, ComputeJumpFuel: a0 = a ship, d1.w = a distance. Its range is the
; drive's rating (module 3's DriveRatingTable) x 10,000 over its hull rating (stats +6), in
; the units of module 2's distances (the places beside the home system lie some 300 to 2,000
; off), the
; fuel M x distance / 20,001 + 1 units of spareFuelUnits, the duration 7 x (65,536 x
; distance - 1) / range. Out: d0 = 2, d1 = the duration (65,536 clock units), d2 = the
; range, the fuel taken; d0 = -1 when the distance is 0 or beyond the range or the fuel is
; short (nothing taken). Keeps d3-d7, a0-a3.
ComputeJumpFuel:
        movem.l d3-d7/a0-a3,-(a7)
        moveq   #0,d4
        move.w  d1,d4                   ; the distance
        move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        move.w  mhStatsOffset(a3),d0
        beq     .refused
        move.w  msHullRating(a3,d0.w),d5        ; M
        beq     .refused
        moveq   #0,d0
        move.b  driveClass(a0),d0
        cmp.w   #RatedDriveClasses,d0
        bcc     .refused
        add.w   d0,d0
        lea     DriveRatingTable,a2
        move.w  0(a2,d0.w),d0
        mulu    #JumpRangeScale,d0      ; R
        moveq   #-1,d2
        move.l  d0,d1
        swap    d1
        cmp.w   d5,d1
        bcc     .range                  ; R / M would not fit a word
        divu    d5,d0
        move.w  d0,d2
.range: and.l   #$ffff,d2
        tst.w   d4
        beq     .refused
        cmp.w   d4,d2
        bcs     .refused
        move.w  d5,d3
        mulu    d4,d3
        divu    #JumpFuelDivisor,d3
        addq.w  #1,d3                   ; the fuel
        cmp.b   spareFuelUnits(a0),d3
        bhi     .refused
        sub.b   d3,spareFuelUnits(a0)
        move.l  d4,d1
        swap    d1
        clr.w   d1
        subq.l  #1,d1
        divu    d2,d1
        and.l   #$ffff,d1
        mulu    #7,d1                   ; the duration
        moveq   #2,d0
        movem.l (a7)+,d3-d7/a0-a3
        rts
.refused:
        moveq   #-1,d0
        movem.l (a7)+,d3-d7/a0-a3
        rts

RatedDriveClasses       equ     15
JumpRangeScale          equ     10000
JumpFuelDivisor         equ     20001
