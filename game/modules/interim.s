; Least forms of other modules' services that the ship module calls (docs/kernel.md), each
; replaced where its module is written: module 16's ArriveAtPlace makes module 2's
; destination (the start place at a new game) the current place, and its fuel check lets
; every jump go; module 7's port services keep one berth a port; the menu module's block
; below holds the port functions it needs.

; Module 16, slot 7: d0.w = the function. 0, ArriveAtPlace: the place module 2 gives becomes
; the current one (the history moves on); its bodies are generated and made into objects in
; an emptied table (until the jump empties it before an arrival), and the counts the modules
; read at the place are taken from them. The other functions do nothing yet.
Module16Main:
        cmp.w   #1,d0
        beq     .fuel
        cmp.w   #3,d0
        beq     .ranges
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
; Function 3, ListJumpRanges: no figures yet (seven zeros).
.ranges:
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        moveq   #0,d6
        moveq   #0,d7
        rts
; Function 1, the fuel check: until the jump module, every jump needs no fuel and the range is
; the ship's as it stands.
.fuel:  moveq   #1,d0
        moveq   #0,d4
        move.w  JumpRange(a6),d5
        rts

; Module 7, slot 7: d1.w = the function, d0.b = the asking object's slot, a1 = the port; one
; berth a port (bay 0). 1 AssignPortSlot: the berth to the asker when it is free or the
; asker's, d7 = 0 and DockingBay = 0 for the player, d0-d2 / d3-d5 the berth's offset (low
; and high longs) from the port, its place by the port's model (PortBerthZero) turned by the
; port's matrix, a0 and a3 kept; 2 the asker's berth freed, the permission cleared; 3 the
; permission held from now on (when the asker holds it), d1 = 0; 4 the permission cleared;
; 7 d1 = -1 (Z clear) when the asker holds the berth, else d1 = 0 (Z set).
Module7Main:
        tst.w   d1
        beq     FindPortRecord
        cmp.w   #5,d1
        beq     GrantPortPermission
        cmp.w   #6,d1
        beq     RequestPortPermission
        cmp.w   #1,d1
        beq   .assign
        cmp.w   #2,d1
        beq   .release
        cmp.w   #3,d1
        beq   .hold
        cmp.w   #4,d1
        beq   .clear
        cmp.w   #7,d1
        beq   .holder
        rts
.assign:
        move.b  PortBerthBytes(a1),d7
        beq   .take
        cmp.b   d7,d0
        bne   .offset
.take:  move.b  d0,PortBerthBytes(a1)
        cmp.b   playerSlot(a6),d0
        bne   .offset
        clr.b   DockingBay(a6)
.offset:
        moveq   #0,d7
        move.l  a3,-(a7)
        lea     PortBerthZero,a3
.find:  move.w  (a3)+,d0
        beq.s   .nowhere
        cmp.w   modelNumber(a1),d0
        beq.s   .found
        addq.l  #6,a3
        bra.s   .find
; The berth's place in the port's axes, turned by its matrix: eighths of world units.
.found: movem.w (a3),d3-d5
        movem.l a0/a3,-(a7)
        movea.l a1,a0
        jsr     svcMatrixTimesVector(a5)
        movem.l (a7)+,a0/a3
        moveq   #13,d6
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
.high:  moveq   #0,d3
        tst.l   d0
        bpl.s   .y
        moveq   #-1,d3
.y:     moveq   #0,d4
        tst.l   d1
        bpl.s   .z
        moveq   #-1,d4
.z:     moveq   #0,d5
        tst.l   d2
        bpl.s   .ok
        moveq   #-1,d5
.ok:    movea.l (a7)+,a3
        rts
.nowhere:
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        bra.s   .high
.release:
        cmp.b   PortBerthBytes(a1),d0
        bne   .free
        clr.b   PortBerthBytes(a1)
.free:  move.b  #1,PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        rts
.hold:  cmp.b   PortHolderSlot(a1),d0
        bne   .held
        move.b  #3,PortPermission(a1)
        move.w  #3600,PortTimer(a1)
        moveq   #0,d1
.held:  rts
.clear: clr.b   PortPermission(a1)
        clr.b   PortHolderSlot(a1)
        clr.w   PortTimer(a1)
        rts
.holder:
        moveq   #0,d1
        cmp.b   PortBerthBytes(a1),d0
        bne   .test
        moveq   #-1,d1
.test:  tst.l   d1
        rts

; ======== The menu module's least forms (module 12, docs/menus.md) =======================
; Module 7's functions that the menu's rows call, each replaced where module 7 is written.

; Function 0: d0.b = an object's slot: a1 = the PortRecord whose +124 is that slot, Z set;
; none (the place has no records yet): a1 = the first record's place, Z clear. Keeps every
; other register.
FindPortRecord:
        movem.l d1-d2,-(a7)
        lea     portRecordList(a6),a1
        move.w  portRecordCount(a6),d2
        bra     .next
.find:  cmp.b   PortRecordSlot(a1),d0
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

PortRecordSlot          equ     124
PortRecordSize          equ     474

; Function 5: d0.b = the asker, a1 = the port: when the permission is free or released, or
; the asker's already, it is granted to the asker for 3,600 seconds (Z clear); else d1 = 0,
; Z set.
GrantPortPermission:
        move.b  PortPermission(a1),d1
        cmp.b   #1,d1
        bls     .grant
        cmp.b   PortHolderSlot(a1),d0
        beq     .grant
        moveq   #0,d1
        rts
.grant: move.b  #$ff,PortPermission(a1)
        move.b  d0,PortHolderSlot(a1)
        move.w  #3600,PortTimer(a1)
        moveq   #1,d1                   ; Z clear
        rts

; Function 6: a0 = the asker, a1 = the port: granted as function 5 and a berth taken (Z
; set, the berth's offset in d0-d2); refused, Z clear. The player hears the answer.
RequestPortPermission:
        move.b  ownSlot(a0),d0
        bsr     GrantPortPermission
        beq     .refused
        movem.l a0-a1,-(a7)
        moveq   #1,d1
        bsr     Module7Main             ; AssignPortSlot
        movem.l (a7)+,a0-a1
        movem.l d0-d7/a0-a4,-(a7)
        move.w  #txtPermissionGranted,d0
        moveq   #1,d2                   ; the berth's number
        bsr     .tell
        movem.l (a7)+,d0-d7/a0-a4
        cmp.w   d0,d0                   ; Z set
        rts
.refused:
        movem.l d0-d7/a0-a4,-(a7)
        move.w  #txtPermissionRefused,d0
        bsr     .tell
        movem.l (a7)+,d0-d7/a0-a4
        moveq   #1,d1                   ; Z clear
        rts
.tell:  move.b  ownSlot(a0),d1
        cmp.b   playerSlot(a6),d1
        bne     .quiet
        move.l  NameSeed(a1),d3
        moveq   #24,d7
        movea.l a1,a0
        CallModule 12
.quiet: rts
