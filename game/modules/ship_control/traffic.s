; Objects made now and then near the flying ship in open space for the NPC module to drive:
; dust streaming past (model 118) and asteroids at rest on the ship's path (model 124). Both are
; copies of the ship's record made again for their model. a0 = the ship.

DustChance              equ     13107   ; in 65,536 updates
AsteroidChance              equ     6554
DustStatus              equ     42
AsteroidStatus              equ     15
DustAiState             equ     96
AsteroidAiState             equ     88
AsteroidKind                equ     252
AsteroidParentSlot          equ     114     ; asteroids only while the ship is in this slot's frame

SpawnRandomTraffic:
        cmp.l   #NearBodyDistance,NearestObjectDistance(a6)
        bcs     SurfaceObjectSpawn
        bclr    #AlarmBit,modeFlags(a6)
        move.l  a0,-(a7)
        bsr     SpawnNearbyObjectRandom
        movea.l (a7)+,a0
        tst.b   TrafficOption(a6)
        beq     .done
        tst.b   ShipFrameHook(a6)
        bpl     .done
        jsr     svcNextRandom(a5)
        cmp.w   #DustChance-1,d0
        bhi     .done
        tst.l   gameTicksPerVbl(a6)
        beq     .done
        moveq   #DustStatus,d0
        move.w  #mdlSpaceDust,d1
        jsr     svcAllocateObject(a5)
        beq     .done
        clr.l   pendingPitch(a1)        ; and pendingRoll
        clr.b   inParentFrame(a1)
        move.b  #NpcModule3,controllerModule(a1)
        move.b  #DustAiState,aiState(a1)
        jsr     svcNextRandom(a5)
        jsr     svcAnglesToMatrixA(a5)
        jsr     svcNextRandom(a5)
        and.w   #3,d0
        add.w   activeTimeStepShift(a6),d0
        subq.w  #8,d0
        add.w   ShipSpeedShift(a6),d0
        move.w  d0,drawSizeBias(a1)
        moveq   #25,d6
        sub.w   activeTimeStepShift(a6),d6
        lea     objectVelocity(a0),a2
        bra     PlaceOnPath             ; ahead on the path, moving with the ship
.done:  rts

SpawnNearbyObjectRandom:
        jsr     svcNextRandom(a5)
        cmp.w   #AsteroidChance-1,d0
        bhi     .done
        cmp.b   #AsteroidParentSlot,parentSlot(a0)
        bne     .done
        move.b  NearbySpawnCount(a6),d0
        cmp.b   NearbySpawnLimit(a6),d0
        bcc     .done
        moveq   #AsteroidStatus,d0
        move.w  #mdlAsteroid,d1
        jsr     svcAllocateObjectHighSlot(a5)
        beq     .done
        addq.b  #1,NearbySpawnCount(a6)
        clr.l   pendingPitch(a1)
        clr.b   inParentFrame(a1)
        move.b  #NpcModule3,controllerModule(a1)
        move.b  #AsteroidAiState,aiState(a1)
        move.b  #AsteroidKind,kindByte(a1)
        jsr     svcNextRandom(a5)
        move.l  d0,NameSeed(a1)
        move.w  d0,d5                   ; rz
        jsr     svcNextRandom(a5)       ; rx, ry
        asr.w   #1,d0
        ext.l   d0
        asr.w   #1,d1
        ext.l   d1
        asr.w   #1,d5
        ext.l   d5
        add.l   objectVelocity(a0),d0
        add.l   objectVelocity+4(a0),d1
        add.l   objectVelocity+8(a0),d5
        movem.l d0-d1/d5,-(a7)
        moveq   #21,d6
        sub.w   activeTimeStepShift(a6),d6
        movea.l a7,a2
        bsr     PlaceOnPath
        lea     12(a7),a7
        clr.l   objectVelocity(a1)
        clr.l   objectVelocity+4(a1)
        clr.l   objectVelocity+8(a1)
.done:  rts

; a1 = an object, a2 = three signed longs v, d6.w = n. Adds v x 2^(32 - n) to its 64-bit
; position, axis by axis. Changes d0-d4, a2, a3.
PlaceOnPath:
        lea     relativePosition+12(a1),a3      ; the high longs; the low ones 12 below
        moveq   #3-1,d4
.axis:  move.l  (a2)+,d0                ; v
        cmp.w   #32,d6
        bcc     .far
        move.l  d0,d1
        asr.l   d6,d1                   ; the high long
        moveq   #32,d2
        sub.w   d6,d2
        lsl.l   d2,d0                   ; the low long (a shift of 32 leaves 0)
        bra     .add
.far:   move.l  d0,d1
        moveq   #31,d2
        asr.l   d2,d1                   ; the sign
        move.w  d6,d2
        sub.w   #32,d2
        asr.l   d2,d0
.add:   add.l   d0,-12(a3)
        move.l  (a3),d3
        addx.l  d1,d3                   ; the high long, with the carry of the low one
        move.l  d3,(a3)+
        dbf     d4,.axis
        rts
