; Slot 7, the ships other modules ask for: pursuers aimed at a ship (codes 1 to 4), a ship
; at a position (5, 7, 8: a port's or a base's launch) and a contract's ship docked at the
; object it names (6).

; Slot 7: d7.w = the request, tried in the order 5, 7, 8, 6, 1, 2, 3, 4; any other code
; makes nothing. 1 to 4: d1.b the target's slot, a2 the long for bountyValue. 5, 7, 8:
; d0-d5 a position (low longs x, y, z, then the high longs); out a1 = the ship with Z
; clear, Z set when none could be made. 6: d1.w the ship's type, d2.b the dock's slot, d3/d4
; the departure time (low, high), d5 the name seed. Changes d6.
HandleNpcShipRequest:
        moveq   #KindLaunched,d6
        cmp.w   #5,d7
        beq     SpawnNpcShipAtPosition
        moveq   #KindPursuerMedium,d6
        cmp.w   #7,d7
        beq     SpawnNpcShipAtPosition
        moveq   #KindPursuerLight,d6
        cmp.w   #8,d7
        beq     SpawnNpcShipAtPosition
        cmp.w   #6,d7
        beq     SpawnDockedNpcShip
        moveq   #KindPursuer,d0
        cmp.w   #1,d7
        beq     SpawnPursuitShip
        moveq   #KindPursuerMedium,d0
        cmp.w   #2,d7
        beq     SpawnPursuitShip
        moveq   #KindPursuerLight,d0
        cmp.w   #3,d7
        beq     SpawnPursuitShip
        moveq   #KindLaunched,d0
        cmp.w   #4,d7
        beq     SpawnPursuitShip
        rts

; d6.w = the kind, d0-d5 = the position. A ship there aimed at the player, its caches stale
; and its station 10 units behind its target; the caller sets its state. Out: a1 = it with
; Z clear, or Z set; d0-d5 as they came.
SpawnNpcShipAtPosition:
        movem.l d0-d5,-(a7)
        move.w  d6,d0
        bsr     CreateNpcShip
        movem.l (a7)+,d0-d5
        beq     .none
        movem.l d0-d5,relativePosition(a1)
        move.b  playerSlot(a6),aiTargetSlot(a1)
        clr.b   worldPositionStamp(a1)
        clr.b   viewMatrixStamp(a1)
        move.w  #-10,targetOffset+4(a1) ; (Z clear)
.none:  rts

; d0.w = the kind, d1.b = the target's slot, a2 = its bountyValue. A pursuer far out (2^34
; of a random direction's units) that hails its target first; every one ends as kind 8.
; Its station is a random offset from the target, the first and third words alike.
SpawnPursuitShip:
        movem.l d1/a2,-(a7)
        bsr     CreateNpcShip
        beq     .none
        move.w  #NpcPlaceScale,d6
        moveq   #PursuitDistance,d7
        bsr     RandomiseNpcShipOrientation
        move.b  #AiHailing,aiState(a1)
        move.b  #KindPursuer,kindByte(a1)
        movem.l (a7)+,d1/a2
        move.b  d1,aiTargetSlot(a1)
        move.l  a2,bountyValue(a1)
        jsr     svcNextRandom(a5)
        asr.w   #3,d0
        asr.w   #3,d1
        move.w  d0,targetOffset(a1)
        move.w  d1,targetOffset+2(a1)
        move.w  d0,targetOffset+4(a1)
        rts
.none:  addq.l  #8,a7
        rts

PursuitDistance         equ     49

; d1.w = the type, d2.b = the dock's slot, d3/d4 = the departure time, d5 = the seed of the
; registration. A contract's ship docked at the dock until that time: kind 12 from the
; template, named by its registration, in a berth of the dock, its record's status 128. A
; dock's slot of 0, above 114 or free makes nothing, and so does a dock without a free
; berth (the ship is removed again without notices).
SpawnDockedNpcShip:
        moveq   #0,d0
        move.b  d2,d0
        beq     .done
        cmp.b   #LastObjectSlot,d0
        bhi     .done
        movea.l mainObjectAreaBase(a6),a4
        tst.b   0(a4,d0.w)
        beq     .done
        movem.l d2-d5,-(a7)
        lea     NpcShipTemplate,a0
        moveq   #KindContract,d0
        bsr     CreateNpcShipOfType
        beq     .drop
        move.l  12(a7),d1
        move.l  d1,NameSeed(a1)
        lea     objectName(a1),a0
        moveq   #RegistrationKind,d0
        CallModule 9                    ; GenerateName
        moveq   #0,d0
        move.b  3(a7),d0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        bsr     DockAtPort
        beq     .drop
        move.b  #ContractShipStatus,bountyValue(a1)
        move.l  4(a7),creationTime(a1)
        move.l  8(a7),creationTime+4(a1)
        bsr     SettleDockedShip
.drop:  lea     16(a7),a7
.done:  rts
