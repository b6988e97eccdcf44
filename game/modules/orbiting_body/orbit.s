; Module 1, OrbitingBodyModule: the body objects of a place on their orbits at the clock
; handed to them, turning about their axes, a port's doors (ShipAnimPosition) following its
; permission, and a port's permission timer let lapse. The motion is a function of the clock
; alone, so the live world, the orbit view's world (its clock also running back) and the
; motion prediction of GetObjectVelocity share it. docs/bodies.md has the motion.

        include "modules/orbiting_body/savecheck.s"

SpinStepShift           equ     4       ; the spin matrix follows 12 bits of the spin angle
OrbitStepShift          equ     4       ; the orbit's position 28 bits of the angle's high long
OrbitSideMask           equ     $fff00000       ; the 4,096 sides of the orbit's polygon
DoorsOpen               equ     0
DoorsClosed             equ     $ffff
PermissionGone          equ     254     ; the doors shut: the port's state after a negative one
LapseWhileLeaving       equ     32      ; written into a port's aiState by a lapse in ship state 4
LapseShipState          equ     4

; Slot 5: a0 = the body, d2 = the clock's low long, d3 its high long. The clock is kept in
; creationTime; the angle moves by the clock's difference times the rate, and the position
; follows the angle: along the chord of the last full placement while the angle stays on its
; side of the polygon and goes forward, else placed afresh. Keeps a0 and a2 to a6.
UpdateBodyOrbit:
        move.l  creationTime(a0),d0     ; T0
        move.l  creationTime+4(a0),d1
        move.l  d2,creationTime(a0)
        move.l  d3,creationTime+4(a0)
        btst    #NotOrbitingBit,objectFlags(a0)
        bne     RampPortDoors           ; on its parent's surface: carried by its frame
        movem.l d0/d2/a0,-(a7)          ; T0 and T1 low, for the spin
        move.l  orbitRate(a0),d4
        jsr     svcSubtract64(a5)       ; D = (T1 - T0) x rate x 8
        movea.l 8(a7),a0
        move.l  orbitAngle+4(a0),d6     ; H0
        move.l  d6,d7
        add.l   d0,orbitAngle(a0)
        addx.l  d1,d7                   ; H1
        move.l  d7,orbitAngle+4(a0)
        move.l  d6,d0
        lsr.l   #OrbitStepShift,d0
        move.l  d7,d1
        lsr.l   #OrbitStepShift,d1
        sub.l   d0,d1                   ; d: the angle's advance in sixteenths of a side
        beq     .spin
        bmi     .place                  ; never stepped backwards
        eor.l   d7,d6
        and.l   #OrbitSideMask,d6
        bne     .place                  ; onto another side
        jsr     svcUpdateObjectPlacement(a5)
        bra     .spin
.place: move.l  d7,d1
        movea.l a0,a1
        move.w  orbitTilt(a0),d0
        move.w  orbitRadius(a0),d6
        move.w  orbitRadius+2(a0),d7
        jsr     svcPlaceObjectByAngles(a5)
.spin:  movem.l (a7)+,d0/d2/a0
        bsr     SpinBody
        btst    #PortPermitBit,objectFlags(a0)
        bne     RampPortDoors
        rts

; a0 = the body, d0 = the old clock's low long, d2 the new one's. The spin angle is the high
; word of the low long shifted by spinCode - 1: one, two or four turns a day. The matrix is
; rebuilt when its 12 bits change; a port takes the two angles the other way round.
; Changes d0 to d5 and a1.
SpinBody:
        moveq   #0,d1
        move.b  spinCode(a0),d1
        beq     .done
        subq.b  #1,d1
        lsl.l   d1,d0
        lsl.l   d1,d2
        swap    d0
        swap    d2
        lsr.w   #SpinStepShift,d0
        move.w  d2,d1
        lsr.w   #SpinStepShift,d1
        cmp.w   d0,d1
        beq     .done
        move.w  axisTilt(a0),d0
        move.w  d2,d1
        btst    #PortPermitBit,objectFlags(a0)
        beq     .turn
        exg     d0,d1
.turn:  movea.l a0,a1
        jsr     svcAnglesToMatrixA(a5)
.done:  rts

; a0 = a port (or a body on its parent's surface). Its doors follow the sign of its
; permission's state by half the frame's game ticks: a positive state shuts them up to
; DoorsClosed and then clears bit 0 (1 becomes 0, 3 becomes 2), a negative one opens them
; down to DoorsOpen and then becomes PermissionGone. Changes d0 and d1.
RampPortDoors:
        move.b  PortPermission(a0),d0
        beq     .done
        move.l  frameGameTicks(a6),d1
        lsr.l   #1,d1
        moveq   #0,d0
        move.w  ShipAnimPosition(a0),d0
        tst.b   PortPermission(a0)
        bmi     .open
        add.l   d1,d0
        bcs     .shut
        cmp.l   #DoorsClosed,d0
        bcs     .store
.shut:  move.l  #DoorsClosed,d0
        bclr    #0,PortPermission(a0)
        bra     .store
.open:  sub.l   d1,d0
        bcc     .store
        moveq   #DoorsOpen,d0
        move.b  #PermissionGone,PortPermission(a0)
.store: move.w  d0,ShipAnimPosition(a0)
.done:  rts

; Slot 6: a0 = a port, d1.w = the whole seconds gone (1 or more), a4 = the object area. The
; permission's timer runs down; when it reaches 0 the holder is told (the player) and its
; berth freed by module 7. A port on a surface then bids to be the home port: the surface
; port drawn largest (smallest drawSizeClass, signed) is HomePortSlot. Changes d0, a0 to a2.
CountDownBodyTimer:
        move.w  PortTimer(a0),d0
        beq     .home
        sub.w   d1,PortTimer(a0)
        cmp.w   d1,d0
        bhi     .home                   ; more left than went by
        movem.l d1-d7/a3-a6,-(a7)
        move.l  a0,-(a7)
        move.b  PortHolderSlot(a0),d0
        cmp.b   playerSlot(a6),d0
        bne     .release
        cmp.b   #LapseShipState,ShipStateByte(a6)
        bne     .tell
        move.b  #LapseWhileLeaving,aiState(a0)
.tell:  move.w  #txtPermissionLapsed,d0
        move.l  NameSeed(a0),d3
        moveq   #PortMessageKind,d7
        CallModule 12
        movea.l (a7),a0
.release:
        movea.l a0,a1
        move.b  PortHolderSlot(a0),d0
        moveq   #2,d1                   ; ReleasePortSlot
        CallModule 7
        movea.l (a7)+,a0
        movem.l (a7)+,d1-d7/a3-a6
.home:  btst    #NotOrbitingBit,objectFlags(a0)
        beq     .done
        movea.l a0,a1
        move.b  HomePortSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.b  drawSizeClass(a0),d0
        cmp.b   drawSizeClass(a1),d0
        ble     .done                   ; a tie keeps the slot it has
        move.b  ownSlot(a1),HomePortSlot(a6)
.done:  rts
