; Module 16, JumpTravelModule: the jump start (slot 1), the arrival at a place, the fuel and
; range arithmetic (slot 7) and the jump's time step after a load (slot 2). docs/jump.md
; follows a jump message by message.

JumpStartState          equ     8
JumpAllowedState        equ     72      ; besides 0
JumpProximity           equ     12000000        ; the nearest object at least this far
JumpSample              equ     19
JumpStartedMessage      equ     1
RestartAfterLoadMessage equ     3
NormalJumpMessage       equ     19
DivertedJumpMessage     equ     20
PlayerJumpStatus        equ     79
DivertedByChance        equ     $fe00   ; a random word above it throws the jump off course
AlternateKey            equ     $38     ; the held keys that force it off (ST scan codes)
CapsLockKey             equ     $3a
FailedDriveClass        equ     1
FittedDriveSpace        equ     4       ; of a failed drive's space, what stays fitted
DroppedCargoItem        equ     30
MilitaryFuelClass       equ     10      ; from it up a drive burns item 20, below it 19
MilitaryFuelItem        equ     20
SpentFuelItem           equ     29
FuelPerUnit             equ     20001   ; M x distance a unit of fuel
LeastListedRange        equ     300
JumpDriveClasses        equ     15
JumpDriveEntry          equ     8
jdRange                 equ     0       ; JumpDriveTable entry: R
jdSpace                 equ     4       ; the space (driveSize)
jdRating                equ     6       ; the rating (driveShownValue)
; The orbit view's remembered zoom and focus (savedOrbitViewZoom, savedOrbitFocus), set for
; the new place.
OrbitZoomMantissa       equ     $7fff
OrbitZoomExponent       equ     51
OrbitFocusSlot          equ     114
JumpPlaceExponent       equ     51      ; the ship's place at the new place: 2^51 x 16K to 24K
DivertedNearExponent    equ     57
DivertedNearMantissa    equ     $5600
DivertedFarExponent     equ     63
DivertedFarScale        equ     337
rotationRates           equ     140     ; 3 words of the player's object, cleared for the jump

; Slot 1, the jump key: the jump to the destination picked on the map, when the ship is free,
; far enough from everything and has the fuel. Nothing is changed until the fuel is taken but
; the region's penalty and the jump's distance and destination. Keeps no register.
Module16Slot1:
        move.b  ShipStateByte(a6),d0
        beq     .free
        cmp.b   #JumpAllowedState,d0
        bne     .done
.free:  tst.b   JumpDestinationSet(a6)
        beq     .done
        cmp.l   #JumpProximity,NearestObjectDistance(a6)
        bcs     .done
        bsr     RegionPenaltySlot
        move.l  PenaltyTotal(a6),(a1)
        move.w  JumpDistance+2(a6),jumpDistanceWord(a6)
        move.l  destinationPlaceId(a6),jumpDestinationId(a6)
        movea.l playerObject(a6),a0
        move.l  JumpDistance(a6),d1
        moveq   #2,d0
        bsr     ComputeJumpFuel
        tst.l   d0
        bmi     .done
        move.l  d1,jumpDurationFactor(a6)
        clr.w   rotationRates(a0)
        clr.l   rotationRates+2(a0)
        move.w  d5,JumpRange(a6)
        bsr     SetTargetClock
        move.b  #JumpStartState,ShipStateByte(a6)
        moveq   #JumpStartedMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
; The old place's objects go at once, without notices; the ship alone stays.
        clr.w   objectsReusableCount(a6)
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcInitObjectSlots(a5)
        movea.l playerObject(a6),a0
        moveq   #PlayerJumpStatus,d0
        jsr     svcSetObjectSlotStatus(a5)
        clr.b   parentSlot(a0)
        clr.b   inParentFrame(a0)
        clr.b   TargetSlot(a6)
        clr.b   PickedObjectSlot(a6)
        clr.b   frameCheckCountdown(a0)
        move.w  #8192,d0
        jsr     svcRandomBelow(a5)
        or.w    #$4000,d0
        move.w  d0,d6
        moveq   #JumpPlaceExponent,d7
        bsr     PlacePlayerAfterJump
        moveq   #JumpSample,d0
        moveq   #2,d1
        jsr     svcPlaySoundEffect(a5)
        jsr     svcNextRandom(a5)
        move.w  #txtJumpDivertedByChance,d2
        cmp.w   #DivertedByChance,d0
        bhi     DivertedJump
        move.w  #txtJumpDivertedByKey,d2
        tst.b   keyStateTable+AlternateKey(a6)
        bne     DivertedJump
        tst.b   keyStateTable+CapsLockKey(a6)
        bne     DivertedJump
; A normal jump: the ships that follow come back, the destination is the place, the modules
; hear of it (module 7 sets the region), and the new region's penalty is the one in force.
        moveq   #NormalJumpMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        bsr     ArriveAtPlace
        moveq   #NewPlaceMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        move.w  #OrbitZoomMantissa,savedOrbitViewZoom(a6)
        move.w  #OrbitZoomExponent,savedOrbitViewZoom+2(a6)
        move.b  #OrbitFocusSlot,savedOrbitFocus(a6)
        bsr     SetJumpTimers
        bsr     RegionPenaltySlot
        move.l  (a1),PenaltyTotal(a6)
.done:  rts

; A diverted jump, d2.w its notice: an outcome of JumpOutcomeTable by chance, heard by every
; module (module 2 moves the player's map position by it) before anything else happens.
DivertedJump:
        move.w  d2,-(a7)
        jsr     svcNextRandom(a5)
        and.w   #15,d0
        lea     JumpOutcomeTable,a1
        moveq   #0,d1
        move.b  0(a1,d0.w),d1
        move.w  d1,-(a7)
        moveq   #DivertedJumpMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        move.w  (a7)+,d1
        move.w  (a7)+,d0
        movea.l playerObject(a6),a0
        tst.w   d1
        beq     .arrive
        cmp.w   #1,d1
        beq     .failArrive
        cmp.w   #3,d1
        beq     .failLost
        cmp.w   #6,d1
        beq     .shipLost
; 5 and every other: the notice, and the time lost.
        bsr     JumpNotice
        bra     SetJumpTimers
; 3: the drive fails on the way; the ship is left where it came out.
.failLost:
        bsr     FailJumpDrive
        bsr     JumpNotice
        bra     SetJumpTimers
; 1: the drive fails on arrival.
.failArrive:
        bsr     FailJumpDrive
; 0: the ship comes out elsewhere in the destination's cell.
.arrive:
        bsr     JumpNotice
        bsr     ArriveAtPlace
        moveq   #NewPlaceMessage,d0
        jsr     svcBroadcastModuleMessage(a5)
        bsr     DivertedPlacement
        bra     SetJumpTimers
; 6: the ship is lost in the jump (module 3 hears of it as of any object's removal).
.shipLost:
        jmp     svcRemoveObject(a5)

; d0.w = a notice of module 12, shown plain.
JumpNotice:
        moveq   #-1,d7
        CallModule 12
        rts

; The ship's place after a diverted arrival: near the place's centre when the map left no
; distance, else far out by the distance.
DivertedPlacement:
        movea.l playerObject(a6),a0
        move.w  #DivertedNearMantissa,d6
        moveq   #DivertedNearExponent,d7
        tst.l   JumpDistance(a6)
        beq     PlacePlayerAfterJump
        move.w  JumpDistance+2(a6),d6
        mulu    #DivertedFarScale,d6
        moveq   #DivertedFarExponent,d7
; a0 = the player's object, d6.w = the distance's signed mantissa, d7.w its exponent: the ship
; in a random direction at that distance, at rest and not turning. d0-d2 = 0; keeps a0.
PlacePlayerAfterJump:
        jsr     svcNextRandom(a5)
        movea.l a0,a1
        jsr     svcPlaceObjectByAngles(a5)
        clr.b   worldPositionStamp(a0)
        clr.w   pendingYaw(a0)
        clr.l   localSteerVector(a0)
        clr.l   objectVelocity(a0)
        clr.l   objectVelocity+4(a0)
        clr.l   objectVelocity+8(a0)
        clr.l   velocityCorrection(a0)
        clr.l   velocityCorrection+4(a0)
        clr.l   velocityCorrection+8(a0)
        clr.l   ThrottleSetting(a6)
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        rts

; The jump's countdown and its fast time step (module 3 ends the jump when either runs out).
SetJumpTimers:
        move.l  jumpDurationFactor(a6),StateTimer(a6)
; The jump's time step alone.
SetJumpTimeStep:
        move.l  #JumpStep,gameTicksPerVbl(a6)
        move.w  #JumpStepShift,activeTimeStepShift(a6)
        rts

; d1 = D, the jump's duration factor: targetClock = gameClock + D x 65,536 + D / 65,536, the
; carry of the day fraction into the day. Changes d2-d5.
SetTargetClock:
        move.l  d1,d2
        swap    d2                      ; (D mod 65,536) x 65,536 + D / 65,536
        move.l  d1,d3
        clr.w   d3
        swap    d3                      ; D / 65,536 into the day
        move.l  gameClock(a6),d4
        move.l  gameClockDay(a6),d5
        add.l   d2,d4
        addx.l  d3,d5
        move.l  d4,targetClock(a6)
        move.l  d5,targetClockDay(a6)
        rts

; a1 = the saved penalty of the current region (0 to 2, as the area records and the saved-game
; check keep it).
RegionPenaltySlot:
        move.w  currentRegion(a6),d0
        lsl.w   #2,d0
        lea     savedPenaltyTotals(a6),a1
        adda.w  d0,a1
        rts

; a0 = the player's object: its drive fails and is replaced by a class 1 drive; the lost
; drive's space above the 4 units that stay fitted comes into the hold as item 30, so the free
; space stays what it was. d0.w = the notice.
FailJumpDrive:
        moveq   #0,d0
        move.b  driveClass(a0),d0
        lsl.w   #3,d0
        lea     JumpDriveTable,a1
        move.w  jdSpace(a1,d0.w),d0
        subq.w  #FittedDriveSpace,d0
        bmi     .class
        add.w   d0,HeldItemCounts+2*DroppedCargoItem(a6)
        add.w   d0,HoldUsed(a6)
        add.w   d0,HoldCapacity(a6)
.class: move.b  #FailedDriveClass,driveClass(a0)
        clr.w   JumpRange(a6)
        move.w  #txtJumpDriveFailed,d0
        rts

; Slot 2: message 3 (a game loaded and restarted) in a jump sets the jump's time step again,
; which the saved game does not keep. d0 comes back as it came.
Module16Message:
        cmp.w   #RestartAfterLoadMessage,d0
        bne     .done
        cmp.b   #JumpStartState,ShipStateByte(a6)
        bne     .done
        bsr     SetJumpTimeStep
.done:  rts

; Slot 7: d0.w = the function. 0 ArriveAtPlace, 1 the fuel check, 2 the check with the fuel
; taken, 3 ListJumpRanges, 4 nothing, any other as 1. a3 kept but for 0.
Module16Main:
        tst.w   d0
        beq     ArriveAtPlace
        cmp.w   #3,d0
        beq     ListJumpRanges
        cmp.w   #4,d0
        bne     ComputeJumpFuel
        rts

; Module 2's destination becomes the current place (the history moves on, also to the same
; place); its bodies are listed and made into objects with the clock as their creation time,
; and the counts the modules read at the place are taken from the list. Keeps no register.
ArriveAtPlace:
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
        bls     .quota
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
        rts

; Functions 1 and 2 (and any other but 0, 3, 4): d0.w = the code, d1.w = the distance, a0 =
; the object. The longest jump maxRange = R / M (R of the drive, M the hull's stats word +6);
; a distance of 0 or beyond it is refused (d4 = -1). The fuel = M x distance / 20,001 + 1,
; D = 7 x (65,536 x distance - 1) / maxRange. The player's ship burns item 19 (drives below
; class 10) or 20 (spent into item 29), any other ship its spareFuelUnits; too little held is
; refused (d4 = the fuel, d1 = D). Code 2 takes the fuel. Out: d0 = the code (or -1), d1 = D,
; d2 = maxRange, d3 = the drive's space and rating, d4 = the fuel, d5.w the range of the
; player's fuel left (0 refused). A drive class past the table or a hull of 0 is refused
; with d2 = d3 = 0. Keeps a3.
ComputeJumpFuel:
        move.l  a3,-(a7)
        move.w  d0,-(a7)
        moveq   #0,d6
        move.w  d1,d6                   ; the distance
        moveq   #0,d2
        moveq   #0,d3
        StatsRecordOf a3,a0
        beq     .noDrive
        moveq   #0,d5
        move.w  msHullRating(a3),d5       ; M
        beq     .noDrive
        moveq   #0,d0
        move.b  driveClass(a0),d0
        cmp.b   #JumpDriveClasses-1,d0
        bhi     .noDrive
        lsl.w   #3,d0
        lea     JumpDriveTable,a1
        adda.w  d0,a1
        move.l  jdSpace(a1),d3
        move.l  jdRange(a1),d2
        divu    d5,d2
        bvc     .range
        moveq   #-1,d2                  ; R / M past a word (the drive source keeps it within one)
.range: ext.l   d2
        tst.w   d6
        beq     .refused
        cmp.w   d6,d2
        bcs     .refused
        move.l  d5,d4
        mulu    d6,d4
        divu    #FuelPerUnit,d4
        addq.w  #1,d4
        ext.l   d4                      ; the fuel
; q = (65,536 x distance - 1) / maxRange; from 32,768 up the dividend is 65,536 x distance
; + 65,534, and a quotient past a word (the whole range) is 65,534.
        move.l  d6,d1
        swap    d1
        subq.l  #1,d1
        tst.w   d6
        bpl     .q
        add.l   #65535,d1
.q:     divu    d2,d1
        bvc     .d
        move.w  #65534,d1
.d:     mulu    #7,d1                   ; D
        move.b  ownSlot(a0),d0
        cmp.b   playerSlot(a6),d0
        bne     .other
; The player's ship: its fuel item by the drive, the range of what is left.
        lea     HeldItemCounts+2*FuelItem(a6),a1
        cmp.b   #MilitaryFuelClass,driveClass(a0)
        bcs     .held
        lea     HeldItemCounts+2*MilitaryFuelItem(a6),a1
.held:  moveq   #0,d0
        move.w  (a1),d0
        cmp.w   d4,d0
        bcs     .short
        cmp.w   #2,(a7)
        bne     .left
        sub.w   d4,(a1)
        sub.w   d4,d0
        cmp.b   #MilitaryFuelClass,driveClass(a0)
        bcc     .spent
        sub.w   d4,HoldUsed(a6)
        bra     .left
.spent: add.w   d4,HeldItemCounts+2*SpentFuelItem(a6)
.left:  mulu    #FuelPerUnit,d0
        divu    d5,d0
        bvs     .whole
        cmp.w   d2,d0
        bls     .ranged
.whole: move.w  d2,d0
.ranged:
        move.w  d0,d5
        bra     .taken
; Any other ship: its spare units, the whole amount against them.
.other: moveq   #0,d0
        move.b  spareFuelUnits(a0),d0
        cmp.w   d4,d0
        bcs     .short
        cmp.w   #2,(a7)
        bne     .taken
        sub.b   d4,spareFuelUnits(a0)
.taken: move.w  (a7)+,d0
        ext.l   d0
        movea.l (a7)+,a3
        rts
.noDrive:
        moveq   #0,d2
        moveq   #0,d3
.refused:
        moveq   #-1,d4
.short: addq.l  #2,a7
        moveq   #-1,d0
        moveq   #0,d5
        movea.l (a7)+,a3
        rts

; Function 3: d1.w = a model: d1-d7 = its longest jumps with the drives of classes 2 to 8,
; each 0 when the drive takes the stats word +8's room or more, or the range is below 300.
; Keeps a3.
ListJumpRanges:
        move.l  a3,-(a7)
        lea     -28(a7),a7
        movea.l a7,a2
        movea.l modelTableBase(a6),a3
        and.l   #$ffff,d1
        move.w  0(a3,d1.l),d1
        adda.l  d1,a3
        moveq   #0,d4                   ; M, or 0 for none
        move.w  mhStatsOffset(a3),d1
        beq     .classes
        adda.w  d1,a3
        move.w  msHullRating(a3),d4
        move.w  msCapacity(a3),d5         ; K
.classes:
        lea     JumpDriveTable+2*JumpDriveEntry,a1
        moveq   #6,d7
.class: moveq   #0,d0
        tst.w   d4
        beq     .put
        cmp.w   jdSpace(a1),d5
        bls     .put
        move.l  jdRange(a1),d0
        divu    d4,d0
        bvc     .word
        moveq   #-1,d0
.word:  ext.l   d0
        cmp.w   #LeastListedRange,d0
        bcc     .put
        moveq   #0,d0
.put:   move.l  d0,(a2)+
        addq.l  #JumpDriveEntry,a1
        dbf     d7,.class
        movem.l (a7)+,d1-d7
        movea.l (a7)+,a3
        rts

; The part of the saved-game check that is module 16's: a0 = the saved global block, a1 = the
; saved object table (its status bytes first, then the records). The player's drive must be
; one of the table, and a jump in progress no longer than the longest: a6+722 at most
; 458,745 and targetClock at most 30,064,312,326 units after gameClock. Out: d0 = 0 with Z
; set, else d0 = the offset of the field refused (Z clear). Keeps every other register.
LongestJumpFactor       equ     458745
LongestJumpDays         equ     6       ; 30,064,312,326 = 6 days and this fraction
LongestJumpFraction     equ     4294508550
CheckJumpSaveState:
        movem.l d1-d3/a1,-(a7)
        moveq   #0,d0
        move.b  playerSlot(a0),d0
        mulu    #ObjectRecordSize,d0
        lea     ObjectRecordsAt(a1),a1
        adda.l  d0,a1
        move.w  #playerSlot,d0
        cmp.b   #JumpDriveClasses-1,driveClass(a1)
        bhi     .refused
        cmp.b   #JumpStartState,ShipStateByte(a0)
        bne     .good
        move.w  #StateTimer,d0
        cmp.l   #LongestJumpFactor,StateTimer(a0)
        bhi     .refused
; targetClock - gameClock, a 64-bit difference, within the longest jump.
        move.w  #targetClock,d0
        move.l  targetClock(a0),d2
        move.l  targetClockDay(a0),d3
        sub.l   gameClock(a0),d2
        move.l  gameClockDay(a0),d1
        subx.l  d1,d3
        bmi     .refused
        cmp.l   #LongestJumpDays,d3
        bhi     .refused
        bcs     .good
        cmp.l   #LongestJumpFraction,d2
        bhi     .refused
.good:  moveq   #0,d0
        movem.l (a7)+,d1-d3/a1
        rts
.refused:
        ext.l   d0
        movem.l (a7)+,d1-d3/a1
        tst.l   d0
        rts
