; The flight handlers of slot 5 that fly, hover or park the ship, and the work of flight near
; a body: the hull heats with speed, an alarm, drag, and objects placed on the body's
; surface where a ray from the ship meets it. a0 = the ship, a4 = the object table.

HoverClimbDistance      equ     200000  ; farther than this from everything: climbing away
NearBodyDistance        equ     20000000
DragSpeed               equ     3000
AlarmShieldLimit        equ     278     ; the parent's +182 up to which the alarm sounds
HoverRayRange           equ     $7fff
SurfaceRayRange         equ     $3ffffff
SurfaceSpawnChance      equ     13107   ; in 65,536 frames
TransientLimit          equ     15
FirstSurfaceBody        equ     122
LastSurfaceBody         equ     152
RayOptionsHit           equ     $1a80   ; the hit point and its normal
RayOptionsHitNormal     equ     $1a84
SurfaceObjectStatus     equ     42
SurfaceObjectAiState    equ     84
NpcModule3              equ     11      ; the NPC module drives the objects the ship makes
AlarmBit                equ     6       ; of modeFlags

; Near an object with no throttle: climbing away (76) once far or throttled; the ship rises
; and a puff of dust is thrown up where a ray straight down meets something.
SurfaceHoverStep:
        bsr     ReadFlightControls
        cmp.l   #HoverClimbDistance,NearestObjectDistance(a6)
        bgt     .climb
        tst.l   ThrottleSetting(a6)
        beq     .move
.climb: move.b  #StateClimbing,ShipStateByte(a6)
        bsr     DrawShipStatusIcons
.move:  bsr     ShipMotionStep
        move.l  ShipElapsedTime(a6),d7
        jsr     svcApplyThrustToVelocity(a5)
        bsr     ShipStateCommon
        tst.l   fuelLevel(a0)
        beq     .proximity
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        move.w  orientationMatrix+2(a0),d3      ; down: minus column 1
        neg.w   d3
        move.w  orientationMatrix+8(a0),d4
        neg.w   d4
        move.w  orientationMatrix+14(a0),d5
        neg.w   d5
        moveq   #0,d6
        move.b  playerSlot(a6),d6
        movea.w #RayOptionsHit,a2
        move.l  #HoverRayRange,d7
        suba.l  a3,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTraceRayFromObject(a5)
        bpl     .proximity
        movem.l RayHitPoint(a6),d0-d5
        moveq   #2,d7                   ; at random, drawn larger
        jsr     svcLaunchObjectFromObject(a5)
.proximity:
        movea.l mainObjectAreaBase(a6),a4
        bsr     CheckShipProximity
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        btst    #BodyInRangeBit,d0
        bne     NearBodyEffects
        bra     SurfaceObjectSpawn
.done:  rts

; Parked at a port: the ship keeps its place by an orbiting port; near-body work at a port
; set down on a body.
ParkedOnBodyStep:
        clr.l   NearestObjectDistance(a6)
        bsr     ReadAimViewPointer
        bsr     FollowOrbitingPort
        movea.l ReferenceObject(a6),a1
        btst    #PortSetDownBit,objectFlags(a1)
        bne     NearBodyEffects
        rts

; A port on an orbit (objectFlags bit 4, not bit 5) moves and turns under a ship beside it
; (its sibling; a port's child, a surface port's and a parked body's ships are carried by their
; frames). Docked (84, 96) the ship takes the port's axes and its place plus its berth's offset
; (module 7's AssignPortSlot, which answers a ship holding its berth and changes nothing), as
; the docked start puts it; launched (108, 112), the place CompleteLaunch gave it by the port.
FollowOrbitingPort:
        movea.l ReferenceObject(a6),a1
        btst    #PortPermitBit,objectFlags(a1)
        beq     .done
        btst    #NotOrbitingBit,objectFlags(a1)
        bne     .done
        movea.l playerObject(a6),a0
        move.b  parentSlot(a0),d0
        cmp.b   parentSlot(a1),d0
        bne     .done
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        move.b  ShipStateByte(a6),d7
        cmp.b   #StateLaunchedPad,d7
        beq     .offset                 ; on the pad: the port's own place
        cmp.b   #StateLaunched,d7
        bne     .docked
        move.l  #LaunchDistance,d2      ; before the bay
.offset:
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        bra     .place
.docked:
        cmp.b   #StateDocked,d7
        beq     .berth
        cmp.b   #StateDockedAfter,d7
        bne     .done
.berth: moveq   #18/2-1,d0
        movea.l a1,a2
        movea.l a0,a3
.axes:  move.w  (a2)+,(a3)+
        dbf     d0,.axes
        move.b  ownSlot(a0),d0
        moveq   #1,d1                   ; AssignPortSlot: the berth's offset
        CallModule 7
        movea.l ReferenceObject(a6),a1
.place: movea.l playerObject(a6),a0
        Position64 add,relativePosition,a1
        movem.l d0-d5,relativePosition(a0)
        clr.b   worldPositionStamp(a0)  ; its world place made afresh
.done:  rts

; Resting against an object: nothing moves; the near-body work by the last contact.
ParkedNearBodyStep:
        clr.l   NearestObjectDistance(a6)
        bsr     ReadAimViewPointer
        btst    #BodyInRangeBit,ProximityBits(a6)
        bne     NearBodyEffects
        bra     SurfaceObjectSpawn

; Flight without the player's controls (the autopilot): contact, effects or traffic, then
; the ship's free motion.
UnpilotedFlightStep:
        bsr     ReadAimViewPointer
        movea.l mainObjectAreaBase(a6),a4
        bsr     CheckShipProximity
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        move.b  d0,d1
        and.b   #1<<BerthAreaBit|1<<DockingPartBit,d1
        cmp.b   #1<<BerthAreaBit|1<<DockingPartBit,d1
        beq     BeginDockingOnContact
        btst    #BodyInRangeBit,d0
        beq     .traffic
        bsr     NearBodyEffects
        bra     .move
.traffic:
        bsr     SpawnRandomTraffic
.move:  movea.l playerObject(a6),a0
        bsr     ShipStateCommon
        movea.l mainObjectAreaBase(a6),a4
        move.l  ShipElapsedTime(a6),d7
        jsr     svcApplyParentGravity(a5)
        move.l  ShipElapsedTime(a6),d7
        jsr     svcApplyLimitedThrustToVelocity(a5)
        move.l  ShipElapsedTime(a6),d7
        move.l  d7,d6
        moveq   #1,d5
        jmp     svcApplyObjectRotations(a5)
.done:  rts

; Flight with the player's controls. A port's berth area and docking part: rising (72), then
; cleared (12) or warned off; a docking part alone: touching (100), at rest; open space: the
; near-body work or traffic.
PilotedFlightStep:
        bsr     ReadFlightControls
        bsr     ShipMotionStep
        move.l  ShipElapsedTime(a6),d7
        btst    #ManualThrustBit,PanelFlags(a6)
        beq     .limited
        jsr     svcApplyThrustToVelocity(a5)
        beq     .common
        move.l  ShipElapsedTime(a6),d7
.limited:
        jsr     svcApplyLimitedThrustToVelocity(a5)
.common:
        bsr     ShipStateCommon
        movea.l mainObjectAreaBase(a6),a4
        bsr     CheckShipProximity
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        btst    #BerthAreaBit,d0
        beq     .noBerth
        btst    #DockingPartBit,d0
        beq     .permit
        move.b  #StateRising,ShipStateByte(a6)
        bsr     DrawShipStatusIcons
.permit:
        btst    #PortPermitBit,objectFlags(a1)
        beq     .done
        moveq   #7,d1                   ; does the player hold the port?
        moveq   #0,d0
        move.b  playerSlot(a6),d0
        CallModule 7
        beq     StartPortWarning
        move.b  #StateCleared,ShipStateByte(a6)
        rts
.noBerth:
        btst    #DockingPartBit,d0
        beq     .open
        move.l  a1,ReferenceObject(a6)
        move.b  ownSlot(a1),ReferenceSlot(a6)
        bsr     StopShipMotion
        st      NoBerthToRelease(a6)
        move.b  #StateTouching,ShipStateByte(a6)
        rts
.open:  clr.b   ShipSecondsCounter(a6)
        btst    #BodyInRangeBit,d0
        bne     NearBodyEffects
        bra     SpawnRandomTraffic
.done:  rts

; a0 = the ship. Within 20,000,000 of the nearest object: the hull heats with speed (a hit
; when the heat runs over or the speed is high), the alarm sounds once near a body, fast
; flight is slowed, and the surface spawn may run.
NearBodyEffects:
        cmp.l   #NearBodyDistance,NearestObjectDistance(a6)
        bhi     SurfaceSpawnDone
        move.l  stateBits(a0),d0
        btst    #14,d0                  ; speed does not heat this hull
        bne     .alarm
        move.l  ShipSpeed(a6),d0
        lsr.l   #4,d0
        add.w   d0,HullHeat(a6)
        bcs     .overheated
        lsr.l   #6,d0
        beq     .alarm
        bra     .hit
.overheated:
        moveq   #-1,d0
.hit:   movea.l a0,a1
        moveq   #0,d7
        jsr     svcApplyObjectHit(a5)
.alarm: tst.b   AlarmOptionB(a6)
        beq     .drag
        tst.w   shipActivateWord(a6)
        bpl     .drag
        tst.b   AlarmOptionA(a6)
        beq     .drag
        move.l  a0,-(a7)
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        movea.l a0,a1
        movea.l (a7)+,a0
        cmp.w   #AlarmShieldLimit,shieldCapacity(a1)
        bhi     .drag
        bset    #AlarmBit,modeFlags(a6)
        bne     .drag
        Sample  0,0
        Sample  0,1
.drag:  cmp.l   #DragSpeed,ShipSpeed(a6)
        blt     SurfaceSpawnChecks
        move.l  frameGameTicks(a6),d2
        cmp.l   #$7fff,d2
        bls     .slow
        move.w  #$7fff,d2
.slow:  lea     objectVelocity(a0),a1
        moveq   #3-1,d3
.axis:  move.l  (a1),d0
        asl.l   #6,d0
        swap    d0                      ; bits 10 to 25 of the velocity
        muls    d2,d0
        moveq   #9,d1
        asr.l   d1,d0
        sub.l   d0,(a1)+
        dbf     d3,.axis
        bra     SurfaceSpawnNear

; a0 = the ship. Now and then an object of the body below (from SurfaceObjectTable) is
; placed where a ray from the ship meets the ship's parent, turned to stand on its surface;
; near the home port only boulders, and those only where the ship touches the body.
SurfaceObjectSpawn:
        bclr    #AlarmBit,modeFlags(a6)
SurfaceSpawnNear:
        cmp.l   #NearBodyDistance,NearestObjectDistance(a6)
        bhi     SurfaceSpawnDone
SurfaceSpawnChecks:
        cmp.w   #TransientLimit,objectsReusableCount(a6)
        bge     SurfaceSpawnDone
        tst.b   TrafficOption(a6)
        beq     SurfaceSpawnDone
        tst.b   ShipFrameHook(a6)
        bpl     SurfaceSpawnDone
        jsr     svcNextRandom(a5)
        cmp.w   #SurfaceSpawnChance-1,d0
        bhi     SurfaceSpawnDone
        jsr     svcNextRandom(a5)
        move.w  d0,d2
        jsr     svcNextRandom(a5)
        jsr     svcNormaliseVector16(a5)        ; the ray's direction in d3-d5
        move.l  objectVelocity(a0),d0
        move.w  orientationMatrix+2(a0),d6
        bsr     RayStartComponent
        move.l  d0,-(a7)
        move.l  objectVelocity+4(a0),d0
        move.w  orientationMatrix+8(a0),d6
        bsr     RayStartComponent
        move.l  d0,d1
        move.l  objectVelocity+8(a0),d0
        move.w  orientationMatrix+14(a0),d6
        bsr     RayStartComponent
        move.l  d0,d2
        move.l  (a7)+,d0
        moveq   #0,d6
        move.b  playerSlot(a6),d6
        movea.w #RayOptionsHitNormal,a2
        move.l  #SurfaceRayRange,d7
        suba.l  a3,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTraceRayFromObject(a5)
        bpl     SurfaceSpawnDone
        tst.l   d2
        beq     SurfaceSpawnDone
        move.b  ownSlot(a1),d0
        cmp.b   parentSlot(a0),d0
        bne     SurfaceSpawnDone
        move.w  modelNumber(a1),d0
        sub.w   #FirstSurfaceBody,d0
        bcs     SurfaceSpawnDone
        cmp.w   #LastSurfaceBody-FirstSurfaceBody,d0
        bhi     SurfaceSpawnDone
        btst    #0,d0                   ; an odd model number: no entry of its own
        bne     SurfaceSpawnDone
        lea     SurfaceObjectTable,a2
        move.w  0(a2,d0.w),d2
        jsr     svcNextRandom(a5)
        and.w   #$1c,d0
        add.w   d0,d2
        move.w  0(a2,d2.w),d1           ; the model
        move.w  2(a2,d2.w),d2           ; its size bias
        moveq   #SurfaceObjectStatus,d0
        jsr     svcAllocateObject(a5)
        beq     SurfaceSpawnDone
        move.w  d2,drawSizeBias(a1)
        move.b  #NpcModule3,controllerModule(a1)
        move.b  #SurfaceObjectAiState,aiState(a1)
        move.w  #-1,vertexEntryCount(a1)
        jsr     svcNextRandom(a5)
        move.l  d0,NameSeed(a1)
        jsr     svcNextRandom(a5)
        jsr     svcAnglesToMatrixA(a5)
        move.w  RayHitSurfaceNormal(a6),orientationMatrix+4(a1)
        move.w  RayHitSurfaceNormal+2(a6),orientationMatrix+10(a1)
        move.w  RayHitSurfaceNormal+4(a6),orientationMatrix+16(a1)
        move.l  a0,-(a7)
        movea.l a1,a0
        jsr     svcOrthonormaliseMatrix(a5)
        movea.l a0,a1
        ; Columns 1 and 2 exchanged and column 0 negated: the normal is the object's up.
        moveq   #3-1,d0
.row:   move.l  orientationMatrix(a0),d1        ; columns 0 and 1 of the row
        move.w  orientationMatrix+4(a0),d1      ; column 2 in column 1's place
        swap    d1
        neg.w   d1
        swap    d1
        move.w  orientationMatrix+2(a0),orientationMatrix+4(a0)
        move.l  d1,orientationMatrix(a0)
        addq.l  #6,a0
        dbf     d0,.row
        ; The player's record waits on the stack: where does the new object go?
        btst    #BodyInRangeBit,ProximityBits(a6)
        beq     .home
        jsr     svcNextRandom(a5)
        tst.l   d0
        bpl     .home
        move.w  #mdlBoulder,modelNumber(a1)
        bra     .atHit
.home:  move.b  HomePortSlot(a6),d0
        beq     .atHit
        jsr     svcObjectAddressToA0(a5)
        jsr     svcRelativePositionVector(a5)
        movea.l a3,a1
        cmp.w   #14,d7
        bgt     .atHit
        btst    #BodyInRangeBit,ProximityBits(a6)
        beq     .remove
        move.w  #mdlBoulder,modelNumber(a1)
        bra     .atHit
.remove:
        movea.l a1,a0
        jsr     svcRemoveObjectSilently(a5)
        movea.l (a7)+,a0
        rts
.atHit: movem.l RayHitPoint(a6),d0-d5
        movem.l d0-d5,relativePosition(a1)
        clr.b   worldPositionStamp(a1)
        movea.l (a7)+,a0
SurfaceSpawnDone:
        rts

; d0 = a velocity component, d6.w = the matching word of column 1: d0 = v << 8 plus the
; word times 1024, a component of the surface ray's start.
RayStartComponent:
        lsl.l   #8,d0
        ext.l   d6
        moveq   #10,d7
        asl.l   d7,d6
        add.l   d6,d0
        rts
