; The small objects other code hands to the module: sparks and flashes, asteroids that spin
; by the clock, canisters and fittings adrift that the player's ship can take in, the dust
; that streams past, and the counts and distances that end them.

ItemTakenSample         equ     32
ItemTakenChannel        equ     1
ItemAddedMessage        equ     22      ; d1.w = the item kind put into the hold
ItemNameBias            equ     $7200   ; kind k - this (16 bits) is module 7's text k, $8E00 + k
LastItemKind            equ     30
MountedFitting          equ     192     ; the mount code of a fitting taken in
MaxMounts               equ     8
PickupContactBit        equ     4
SparkShedFrom           equ     $BC00   ; a drifting spark's life (high word) that sheds another
SparkShedTo             equ     $C7FF
DriftingLifeShift       equ     14      ; a spark's life falls by the frame's ticks x 2^14
FadingLifeShift         equ     15      ; a flash's twice as fast
FadedSizeClass          equ     13      ; a flash drawn larger than this is gone
NearbyFarClass          equ     16      ; the distance classes at which each kind is gone
FarClassSilent          equ     15
FarClassWithUpkeep      equ     13
RealSecondsFarClass     equ     20
ShedSparkBits           equ     2       ; LaunchObjectFromObject: an even chance, drawn larger
TrailSparkBits          equ     4       ; an even chance, drawn smaller

; a0 = a spark, d0 = the shift of its ageing: lifetimeCounter -= frameGameTicks << d0. d0 = -1
; (N set) when it is over: the counter borrowed, or the product does not fit 32 bits (at the
; fast steps a frame is millions of ticks, and a wrapped product would let it live on).
; Else d0 = 0. Changes d1, d6, d7.
AgeSpark:
        move.l  frameGameTicks(a6),d1
        move.l  d1,d7
        moveq   #32,d6
        sub.w   d0,d6
        lsr.l   d6,d7
        bne     .over
        lsl.l   d0,d1
        sub.l   d1,lifetimeCounter(a0)
        bcs     .over
        moveq   #0,d0
        rts
.over:  moveq   #-1,d0
        rts

; Per update (92): a spark drifts and ages; in the middle of its life it may shed another.
UpdateDriftingParticle:
        moveq   #DriftingLifeShift,d0
        bsr     AgeSpark
        bmi     RemoveShortLivedSilently
        move.w  lifetimeCounter(a0),d0
        cmp.w   #SparkShedFrom,d0
        bcs     .move
        cmp.w   #SparkShedTo,d0
        bhi     .move
        movem.l d2-d3,-(a7)
        movem.l relativePosition(a0),d0-d5
        moveq   #ShedSparkBits,d7
        jsr     svcLaunchObjectFromObject(a5)
        movem.l (a7)+,d2-d3
.move:  jmp     svcAddObjectPosition64(a5)

; Per update (100): a flash stays where it is and ages twice as fast; one drawn large is gone.
UpdateFadingParticle:
        moveq   #FadingLifeShift,d0
        bsr     AgeSpark
        bmi     RemoveShortLivedSilently
        cmp.b   #FadedSizeClass,drawSizeClass(a0)
        bgt     RemoveShortLivedSilently
        rts

; Per update (88): the orientation from two angles of the clock, each turning 2^k times a day
; (k = 6 to 13 by the seed), offset by the seed's words: the same at the same clock.
SpinObjectFromClock:
        move.l  gameClock(a6),d2
        move.l  NameSeed(a0),d3
        move.l  d3,d4
        swap    d4
        and.w   #7,d4
        addq.w  #6,d4
        move.l  d2,d0
        lsl.l   d4,d0
        swap    d0
        add.w   d3,d0
        move.w  d3,d4
        and.w   #7,d4
        addq.w  #6,d4
        move.l  d2,d1
        lsl.l   d4,d1
        swap    d1
        swap    d3
        add.w   d3,d1
        movea.l a0,a1
        jmp     svcAnglesToMatrixA(a5)

; Per update: a pickup that trails sparks, then as UpdateDriftingPickup.
UpdateTrailingPickup:
        movem.l d2-d3,-(a7)
        movem.l relativePosition(a0),d0-d5
        moveq   #TrailSparkBits,d7
        jsr     svcLaunchObjectFromObject(a5)
        movem.l (a7)+,d2-d3

; Per update (80): a pickup drifts and falls; touched (contact bit 4) by the player's ship it
; is taken in while the hold has room, by anything else it is lost (with notices).
UpdateDriftingPickup:
        bsr     DriftObject
        jsr     svcTestObjectCollisionMarked(a5)
        btst    #PickupContactBit,d0
        beq     .done
        cmp.b   playerSlot(a6),d1
        bne     RemoveShortLived
        move.w  HoldUsed(a6),d0
        cmp.w   HoldCapacity(a6),d0
        bcc     .done                   ; the hold is full: it stays
        cmp.w   #mdlCanister,modelNumber(a0)
        bne     TakeInFitting
        moveq   #0,d1
        move.w  modelLevelWord(a0),d1
        cmp.w   #LastItemKind,d1
        bls     TakeInCanister          ; a kind past the hold's counts is not taken in
.done:  rts

; a0 = a canister touching the player's ship, d1 = its item kind: the message with the item's
; name, the sound, one more unit in the hold, message 22 to the modules; the canister goes.
TakeInCanister:
        movem.l d1/a0,-(a7)
        move.w  #txtItemTaken,d0
        sub.w   #ItemNameBias,d1
        moveq   #-1,d7                  ; a plain window
        CallModule 12                   ; MenuServiceEntry
        moveq   #ItemTakenSample,d0
        moveq   #ItemTakenChannel,d1
        jsr     svcPlaySoundEffect(a5)
        movem.l (a7),d1/a0
        addq.w  #1,HoldUsed(a6)
        lea     HeldItemCounts(a6),a1
        add.w   d1,d1
        addq.w  #1,0(a1,d1.w)
        lsr.w   #1,d1
        moveq   #ItemAddedMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        movem.l (a7)+,d1/a0
        bra     RemoveShortLived

; a0 = a fitting touching the player's ship: into the highest empty mount below the ship's
; mount count (at most the record's eight), one unit less room in the hold; none empty, it
; stays.
TakeInFitting:
        movea.l playerObject(a6),a2
        StatsRecordOf a1,a2
        beq     .done
        move.w  msMountCount(a1),d0
        cmp.w   #MaxMounts,d0
        bls     .mounts
        moveq   #MaxMounts,d0
.mounts:
        lea     weaponMounts(a2),a1
.next:  subq.w  #1,d0
        bmi     .done
        tst.b   0(a1,d0.w)
        bne     .next
        move.b  #MountedFitting,0(a1,d0.w)
        subq.w  #1,HoldCapacity(a6)
        bra     RemoveShortLived
.done:  rts

; Per update (76): a thrown-out canister drifts and falls, not yet to be taken in.
; a0 = the object, d2/d3 = the time since its last update: the motion, then the pull over a
; frame's ticks.
DriftObject:
        jsr     svcAddObjectPosition64(a5)
        move.l  frameGameTicks(a6),d7
        jmp     svcApplyParentGravity(a5)

; Per update (96): dust streams on with the velocity it was made with; it never turns (its
; first turn long is its age).
DriftOnly:
        jmp     svcAddObjectPosition64(a5)

RemoveShortLivedSilently:
        jmp     svcRemoveObjectSilently(a5)
RemoveShortLived:
        jmp     svcRemoveObject(a5)

; ---- Per-second ends -----------------------------------------------------------------------

; Open states: the systems' upkeep alone.
DriftWithUpkeep:
        bra     TickNpcShipSystems

; 88: an asteroid drawn far off is gone, and the ship-control module may make another (the
; count does not fall below 0).
ExpireNearbyObjectWhenFar:
        cmp.b   #NearbyFarClass,drawSizeClass(a0)
        blt     .stay
        tst.b   NearbySpawnCount(a6)
        beq     RemoveShortLived
        subq.b  #1,NearbySpawnCount(a6)
        bra     RemoveShortLived
.stay:  rts

ExpireWhenFarSilently:
        cmp.b   #FarClassSilent,drawSizeClass(a0)
        bge     RemoveShortLivedSilently
        rts

ExpireWhenFarWithUpkeep:
        bsr     TickNpcShipSystems
        cmp.b   #FarClassWithUpkeep,drawSizeClass(a0)
        bge     RemoveShortLived
        rts

; 76: a thrown-out canister counts its word +282 down (6 from its maker) and drifts free (80)
; at the call that takes it below 0.
CountDownToDrift:
        subq.w  #1,hitTimer(a0)
        bpl     .done
        move.b  #AiDrifting,aiState(a0)
.done:  rts

; 96, d1 = the tick's whole seconds: dust lasts about four real seconds at any step (its age
; grows by 256 a second against the step's ticks a frame, both tenfold a step); not drawn
; since the last pass, or drawn very far, it goes at once.
ExpireAfterRealSeconds:
        tst.b   updateCountdown(a0)
        bne     RemoveShortLivedSilently
        cmp.b   #RealSecondsFarClass,drawSizeClass(a0)
        bgt     RemoveShortLivedSilently
        lsl.l   #8,d1
        add.l   d1,pendingPitch(a0)
        move.l  pendingPitch(a0),d1
        cmp.l   gameTicksPerVbl(a6),d1
        bcc     RemoveShortLivedSilently
        rts
