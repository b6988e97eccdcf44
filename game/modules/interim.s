; Least forms of other modules' services that the ship module and the NPC module call
; (docs/kernel.md), each replaced where its module is written: module 16's ArriveAtPlace
; makes module 2's destination (the start place at a new game) the current place, its fuel
; check lets every jump go, and its ComputeJumpFuel serves the NPC module.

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

; Module 16, function 2, ComputeJumpFuel (for the NPC module): a0 = a ship, d1.w = a
; distance. Its range is the drive's rating (module 3's DriveRatingTable) x 10,000 over its
; hull rating (stats +6), in the units of module 2's distances (the places beside the home
; system lie some 300 to 2,000 off), the fuel M x distance / 20,001 + 1 units of
; spareFuelUnits, the duration 7 x (65,536 x distance - 1) / range. Out: d0 = 2, d1 = the duration (65,536 clock units), d2 = the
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

