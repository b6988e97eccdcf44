; A trader's life at its ports, per second: docked until its departure time (132), asking
; leave (112), waiting for the doors (120), flying out to its departure point (28), then the
; next leg; or bound for a port (32), flying to its approach point (0), cleared to dock and
; lining up with its bay (128), docking (116) and docked again for 2 to 3 days. The port is
; the ship's target throughout. The player's ship flies the legs 32, 0 and 128 on the
; autopilot: those handlers end with a1 = the target, which module 3 reads.

DepartureAside          equ     5000    ; a port's departure point, in units of 1,024: aside,
DepartureOut            equ     15000   ; out along its second axis (a port with bit 5)
DepartureAlong          equ     5000    ; or along its z (the others), plus a random 0 to 511
DepartureSpread         equ     $0fff
DepartureAlongSpread    equ     $01ff
ApproachAlong           equ     4000    ; a port's approach point along its z (bit 4 alone)
ApproachOut             equ     6000    ; or out along its second axis (bits 4 and 5)
LeavingClass            equ     6       ; the range classes of arrival at the points
ApproachClass           equ     5
BayClass                equ     0
BayBias                 equ     -1
BayShift                equ     10      ; the bay's offset to targetOffset's units
DockingSample           equ     26
SnappedDiagonal         equ     $7f00

; 132: docked until creationTime. Once the clock has passed it (not at it), leave is asked
; for in the same tick.
AwaitDepartureTime:
        move.l  creationTime(a0),d0
        move.l  creationTime+4(a0),d1
        sub.l   gameClock(a6),d0
        move.l  gameClockDay(a6),d2
        subx.l  d2,d1
        bpl     RequestLaunchClearanceEnd
        move.l  gameClock(a6),creationTime(a0)
        move.l  gameClockDay(a6),creationTime+4(a0)
        move.b  #AiAskingLeave,aiState(a0)

; 112: the port's permission asked for; granted, the ship is updated every frame again
; (79) and launching (120). Refused, it asks again at its next tick.
RequestLaunchClearance:
        bsr     FetchTarget
        moveq   #PortGrant,d1
        move.b  ownSlot(a0),d0
        bsr     AskPort
        beq     RequestLaunchClearanceEnd
        moveq   #StatusShip,d0
        jsr     svcSetObjectSlotStatus(a5)
        move.b  #AiLaunching,aiState(a0)
RequestLaunchClearanceEnd:
        rts

; 120: waiting until the port's state is open (254) or free (0); then its departure point
; (turned by the port's axes for objectFlags bit 5, along its z otherwise), at rest, and
; flying out in the same tick.
AwaitPortDoorOpen:
        bsr     FetchTarget
        move.b  PortPermission(a1),d0
        beq     .open
        cmp.b   #PortOpen,d0
        bne     RequestLaunchClearanceEnd
.open:  move.b  #AiLeaving,aiState(a0)
        jsr     svcNextRandom(a5)
        btst    #NotOrbitingBit,objectFlags(a1)
        beq     .along
        move.w  #DepartureAside,d3
        move.w  #DepartureOut,d4
        move.w  d0,d5
        and.w   #DepartureSpread,d5
        bsr     TurnByPortMatrix
        bra     .still
.along: and.w   #DepartureAlongSpread,d0
        add.w   #DepartureAlong,d0
        clr.l   targetOffset(a0)
        move.w  d0,targetOffset+4(a0)
.still: clr.l   objectVelocity(a0)
        clr.l   objectVelocity+4(a0)
        clr.l   objectVelocity+8(a0)

; 28: towards the departure point; there the bay goes back to the port and the next leg
; begins.
FlyOutOfPort:
        bsr     TickNpcShipSystems
        bsr     FetchTarget
        move.b  steerLimitClass(a0),d7
        ext.w   d7
        SteerStep svcRelativeDirectionToObject,LeavingClass,svcSteeringTermsA
        moveq   #PortRelease,d1
        move.b  ownSlot(a0),d0
        bsr     AskPort

; a0 = the ship, a1 = its target. Without a port to go to it leaves by jump (or finds a
; port); with one that is not its target it heads there; at its port it asks to dock.
ChooseNextLeg:
        move.b  aiPortId(a0),d0
        beq     LeaveByJumpOrFindPort
        cmp.b   aiTargetSlot(a0),d0
        bne     HeadForPort
        bra     RequestDockingPermission

; 32: the port in aiPortId becomes the target, with its approach point: none for an object
; that takes no ships, along its z for a port, out along its second axis for a port with
; objectFlags bit 5; flying to it (0) in the same tick.
HeadForPort:
        move.b  aiPortId(a0),aiTargetSlot(a0)
        bsr     FetchTarget
        clr.l   targetOffset(a0)
        clr.w   targetOffset+4(a0)
        move.b  #AiToPort,aiState(a0)
        btst    #PortPermitBit,objectFlags(a1)
        beq     FlyToPort
        btst    #NotOrbitingBit,objectFlags(a1)
        bne     .out
        move.w  #ApproachAlong,targetOffset+4(a0)
        bra     FlyToPort
.out:   moveq   #0,d3
        move.w  #ApproachOut,d4
        moveq   #0,d5
        bsr     TurnByPortMatrix

; 0: towards the port's approach point; there the next leg.
FlyToPort:
        bsr     TickNpcShipSystems
        bsr     FetchTarget
        move.b  steerLimitClass(a0),d7
        ext.w   d7
        SteerStep svcRelativeDirectionToObject,ApproachClass,svcTurnTermsFromDirection
        bra     ChooseNextLeg

; a0 = the ship, a1 = its port: docking asked for. Granted, it lines up with the bay the
; port gave (its offset / 1,024 as the station), with the sound of the clearance (128);
; refused, or at an object that takes no ships, it asks again at its next tick.
RequestDockingPermission:
        btst    #PortPermitBit,objectFlags(a1)
        beq     .done
        moveq   #PortRequest,d1
        bsr     AskPort
        bne     .done
        moveq   #BayShift,d3
        asr.l   d3,d0
        asr.l   d3,d1
        asr.l   d3,d2
        move.w  d0,targetOffset(a0)
        move.w  d1,targetOffset+2(a0)
        move.w  d2,targetOffset+4(a0)
        Sample  DockingSample,2
        move.b  #AiApproachingBay,aiState(a0)
.done:  rts

; 128: into the bay, turning to the port's axes. Close to it at the normal step the contact
; of the flight docks the ship; at a faster step it docks at once, its axes the port's (bit
; 5) or straight, and the collision test settles it.
ApproachDockingBay:
        bsr     TickNpcShipSystems
        bsr     FetchTarget
        moveq   #BayBias,d7
        move.w  d7,-(a7)
        jsr     svcRelativeDirectionToObjectB(a5)
        add.w   (a7)+,d7
        cmp.w   #BayClass,d7
        bgt     .steer
        cmp.l   #NpcNormalStep,gameTicksPerVbl(a6)
        bne     .dock
.steer: moveq   #-1,d7
        jsr     svcTurnTermsToFaceObject(a5)
        jmp     svcClampToObjectRange(a5)
.dock:  move.l  a1,-(a7)
        bsr     StartNpcShipDocking
        movea.l (a7),a1
        btst    #NotOrbitingBit,objectFlags(a1)
        beq     .straight
        movem.l orientationMatrix(a1),d0-d3
        movem.l d0-d3,orientationMatrix(a0)
        move.w  orientationMatrix+16(a1),orientationMatrix+16(a0)
        bra     .settle
.straight:
        lea     orientationMatrix(a0),a2
        move.w  #SnappedDiagonal,(a2)+
        clr.l   (a2)+
        clr.w   (a2)+
        move.w  #SnappedDiagonal,(a2)+
        clr.l   (a2)+
        clr.w   (a2)+
        move.w  #SnappedDiagonal,(a2)
.settle:
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTestObjectCollision(a5)
        movea.l (a7)+,a1
        rts

; 116: docking until the port has shut its bay behind the ship (its state no longer 3);
; then the port's state cleared, the ship docked (132) in the scene (78) at a port with
; objectFlags bit 6 or out of it (2), no port to go to, its departure 2 days and a random
; part of a third from now.
CompleteNpcDocking:
        bsr     FetchTarget
        cmp.b   #PortHeld,PortPermission(a1)
        beq     .done
        moveq   #PortClear,d1
        move.b  ownSlot(a0),d0
        bsr     AskPort
        bsr     SetDockedStatus
        move.b  #AiDocked,aiState(a0)
        clr.b   aiPortId(a0)
        jsr     svcNextRandom(a5)
        moveq   #DockedDays,d1
        add.l   gameClock(a6),d0
        move.l  gameClockDay(a6),d2
        addx.l  d2,d1
        move.l  d0,creationTime(a0)
        move.l  d1,creationTime+4(a0)
.done:  rts

DockedDays              equ     2
