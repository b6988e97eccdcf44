; Steering by velocity: the change of velocity that gives a ship its target's velocity and,
; on top of it, closes the distance to its station (the target plus targetOffset x 1024) at
; a speed that grows with the square root of the distance. The result is returned in the
; ship's own axes for ClampToObjectRange or the turn terms; at the faster time steps a ship
; that has come close is put on its station. Entry 120 also looks ahead with a ray for an
; obstacle in the way.

RayOptions              equ     $1880   ; the hit normal in the caster's axes
LongRayOptions          equ     $5880   ; the same, every object tested as a sphere
RayReachShift           equ     11      ; the ray reaches the speed x 2^(step shift + 11)
MinRayReachShift        equ     15

; The magnitude of \1 (a long) ORed into d3. Changes d5.
OrMagnitude macro
        move.l  \1,d5
        bpl.s   .p\@
        neg.l   d5
.p\@:   or.l    d5,d3
        endm

; The common start of both steering entries: the target's velocity relative to a0 brought
; to words with an exponent sv (positive when halved, negative when doubled; an OR of the
; magnitudes from $2001 to $3fff stays), pushed with the caller's bias in d7.w (10 bytes:
; the bias, then the words and sv); then the words and exponent of the vector to the
; station into steerDirection and steerDirectionShift (and d0-d2, d7.w).
SteerStart macro
        bsr     RelativeVelocityOfObject
        moveq   #0,d3
        OrMagnitude d0
        OrMagnitude d1
        OrMagnitude d2
        moveq   #0,d4
        cmp.l   #$4000,d3
        blo.s   .small\@                ; unsigned: a component of -2^31 is halved too
.halve\@:
        addq.w  #1,d4
        lsr.l   #1,d3
        cmp.l   #$4000,d3
        bhs.s   .halve\@
        asr.l   d4,d0
        asr.l   d4,d1
        asr.l   d4,d2
        bra.s   .push\@
.small\@:
        tst.l   d3
        beq.s   .push\@
        cmp.l   #$2000,d3
        bgt.s   .push\@
.double\@:
        addq.w  #1,d4
        add.l   d3,d3
        cmp.l   #$2000,d3
        blt.s   .double\@
        lsl.l   d4,d0
        lsl.l   d4,d1
        lsl.l   d4,d2
        neg.w   d4
.push\@:
        move.w  d4,-(a7)
        move.w  d2,-(a7)
        move.w  d1,-(a7)
        move.w  d0,-(a7)
        move.w  d7,-(a7)
        bsr     SteerPointVector
        move.w  d0,steerDirection(a0)
        move.w  d1,steerDirection+2(a0)
        move.w  d2,steerDirection+4(a0)
        move.w  d7,steerDirectionShift(a0)
        endm

; steerDirection word \3 := (\1 asr 1) + (\2 asr 2): off the obstacle's surface.
AvoidWord macro
        asr.w   #1,\1
        asr.w   #2,\2
        add.w   \2,\1
        move.w  \1,steerDirection+\3(a0)
        endm

; d7 := \1's magnitude when it is larger (unsigned). Changes \1.
MaxMagnitude macro
        tst.l   \1
        bpl.s   .p\@
        neg.l   \1
.p\@:   cmp.l   d7,\1
        bls.s   .d\@
        move.l  \1,d7
.d\@:
        endm

; Word \1 of P := (\1 2^16, the low word its sign) / 4 / q: P scaled to 128 sqrt(L) long.
; A quotient that does not fit a word leaves the dividend.
ApproachWord macro
        ext.l   \1
        swap    \1
        asr.l   #2,\1
        divs    d6,\1
        endm

; \2 := the Q15 product of the matrix word \1 with the speed |s| in d7 (a long): the
; magnitudes' products in two halves, doubled, with the word's sign. Changes d0, d1.
AxisSpeed macro
        move.w  \1(a0),d0
        bpl.s   .p\@
        neg.w   d0
.p\@:   move.w  d0,d1
        mulu    d7,d1
        clr.w   d1
        swap    d1
        move.l  d7,\2
        swap    \2
        mulu    d0,\2
        add.l   d1,\2
        add.l   \2,\2
        tst.w   \1(a0)
        bpl.s   .q\@
        neg.l   \2
.q\@:
        endm

; a0 = the steering ship, a1 = its target, a4 = the table, d7.w = the approach bias. Out:
; d0, d1, d2 = the change of velocity wanted, in the ship's own axes (longs), and d7.w = the
; station's exponent sp (N, Z from it): 0 with a zero change once the ship was put on its
; station. velocityCorrection holds the change in the axes of its position. Each call takes
; activeTimeStepShift + 1 from rayCheckCountdown; when it runs out a ray of the ship's reach
; looks for an obstacle before the station, and the ship steers off its surface (and looks
; again on the next call). Keeps a0, a1; changes d3-d6, a2, a3.
RelativeDirectionToObject:
        SteerStart
        move.w  activeTimeStepShift(a6),d3
        addq.w  #1,d3
        sub.b   d3,rayCheckCountdown(a0)
        bcc     .steer
        lsl.b   #4,d3
        move.b  d3,rayCheckCountdown(a0)
        move.l  a1,-(a7)
        bsr     NormaliseVector16       ; u, the unit direction
        movem.w d3-d5,-(a7)
        movem.l objectVelocity(a0),d0-d2
        bsr     LargestMagnitude
        lsr.l   #1,d7                   ; half the largest speed
        move.w  activeTimeStepShift(a6),d6
        add.w   #RayReachShift,d6
        cmp.w   #MinRayReachShift,d6
        bge.s   .reach
        moveq   #MinRayReachShift,d6
.reach: move.l  d7,d0
        asl.l   d6,d7
        bvs.s   .long
        suba.l  a3,a3
        movea.w #RayOptions,a2
        bra.s   .cast
.long:  moveq   #32,d1
        sub.w   d6,d1
        lsr.l   d1,d0
        movea.l d0,a3                   ; the reach's high long
        movea.w #LongRayOptions,a2
.cast:  moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        movem.w (a7),d3-d5
        move.b  ownSlot(a0),d6
        bsr     TraceRayFromObject
        bpl.s   .clear
        movem.w steerDirection(a0),d0-d2
        bsr     VectorLength3
        moveq   #0,d3                   ; D = the length x 2^sp, 64 bits in d0:d3
        swap    d0
        clr.w   d0
        moveq   #48,d1
        sub.w   steerDirectionShift(a0),d1
        bpl.s   .scale                  ; (an sp above 48 counts as 48)
        moveq   #0,d1
        bra.s   .scale
.down:  asr.l   #1,d0
        roxr.l  #1,d3
.scale: dbf     d1,.down
        move.l  rayBestDistance+4(a6),d4
        move.l  rayBestDistance(a6),d5
        sub.l   d3,d5
        subx.l  d0,d4
        bpl.s   .clear                  ; the obstacle lies beyond the station
        movem.w rayHitNormal(a6),d0-d2
        movem.w (a7),d3-d5
        AvoidWord d0,d3,0
        AvoidWord d1,d4,2
        AvoidWord d2,d5,4
        clr.b   rayCheckCountdown(a0)
.clear: addq.l  #6,a7
        movea.l (a7)+,a1
.steer: movem.w steerDirection(a0),d0-d2
        move.w  steerDirectionShift(a0),d7
        bra     SteeringTail

; d0, d1, d2 = longs. Out: d7 = the largest magnitude (unsigned). Changes d0-d2.
LargestMagnitude:
        moveq   #0,d7
        MaxMagnitude d0
        MaxMagnitude d1
        MaxMagnitude d2
        rts

; As RelativeDirectionToObject without the obstacle ray.
RelativeDirectionToObjectB:
        SteerStart
; d0.w-d2.w = the steering words P, d7.w = sp; the stack holds the bias, the relative
; velocity's words V and sv.
SteeringTail:
        movea.w d7,a3
        move.w  gameTimeStepShift(a6),d3
        beq.s   SteeringApproach
        move.w  d7,d4
        move.w  8(a7),d5
        cmp.w   #2,d5
        bge.s   .sv
        moveq   #2,d5
.sv:    sub.w   d5,d4
        sub.w   d3,d4
        asr.w   #2,d3
        sub.w   d3,d4                   ; n = sp - max(sv, 2) - g - g / 4
        cmp.w   #8,d4
        bgt.s   SteeringApproach
        clr.b   frameCheckCountdown(a0)
        clr.b   updateCountdown(a1)
        subq.w  #2,d4
        bmi     ArriveOnStation
SteeringApproach:
        add.w   (a7)+,d7
        subq.w  #8,d7                   ; e = sp + bias - 8
        bmi.s   .near
        asr.w   #1,d7
        bcc.s   .root
        addq.w  #1,d7
        asr.w   #1,d0
        asr.w   #1,d1
        asr.w   #1,d2
.root:  movem.w d0-d2,-(a7)
        bsr     VectorLength3
        swap    d0
        clr.w   d0
        bsr     SquareRoot32
        lsr.w   #1,d0
        move.w  d0,d6                   ; q = sqrt(L 2^16) / 2
        movem.w (a7)+,d0-d2
        tst.w   d6
        beq.s   .near
        ApproachWord d0
        ApproachWord d1
        ApproachWord d2
.near:  subq.w  #2,d7
        movem.w (a7)+,d3-d5
        move.w  (a7)+,d6                ; sv
        sub.w   d7,d6
        bmi.s   .slow
        asr.w   d6,d0
        asr.w   d6,d1
        asr.w   d6,d2
        add.w   d6,d7
        bra.s   .sum
.slow:  neg.w   d6
        asr.w   d6,d3
        asr.w   d6,d4
        asr.w   d6,d5
.sum:   add.w   d0,d3
        add.w   d1,d4
        add.w   d2,d5
        move.w  d3,d0
        ext.l   d0
        move.w  d4,d1
        ext.l   d1
        move.w  d5,d2
        ext.l   d2
        tst.w   d7
        bmi.s   .store
        cmp.w   #12,d7
        ble.s   .up
        moveq   #12,d7
.up:    asl.l   d7,d0
        asl.l   d7,d1
        asl.l   d7,d2
.store: movem.l d0-d2,velocityCorrection(a0)
        bsr     RotateIntoObjectAxes
        addq.w  #2,d7
        bpl.s   .left
        neg.w   d7
        asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        bra.s   .out
.left:  cmp.w   #2,d7
        ble.s   .shift
        moveq   #2,d7
.shift: asl.l   d7,d0
        asl.l   d7,d1
        asl.l   d7,d2
.out:   move.w  a3,d7
        rts

; From SteeringTail, with the 10-byte frame on the stack, d7.w = sp: a ship with a station
; off its target is put on it exactly, takes the target's frame by the target's objectFlags
; and its velocity, and loses its steering; without an offset it steers on.
ArriveOnStation:
        move.w  targetOffset(a0),d3
        or.w    targetOffset+2(a0),d3
        or.w    targetOffset+4(a0),d3
        bne.s   .arrive
        movem.w steerDirection(a0),d0-d2
        bra     SteeringApproach
.arrive:
        lea     10(a7),a7
        move.l  a1,-(a7)
        bsr     UpdateGravityFrame
        movea.l (a7)+,a1
        btst    #NotOrbitingBit,objectFlags(a1)
        beq.s   .child
        move.b  parentSlot(a1),parentSlot(a0)
        move.b  inParentFrame(a1),inParentFrame(a0)
        bra.s   .frame
.child: btst    #ArrivalChildBit,objectFlags(a1)
        beq.s   .frame
        move.b  ownSlot(a1),parentSlot(a0)
        clr.b   inParentFrame(a0)
.frame: bsr     RelativeVelocityOfObject
        movem.l objectVelocity(a0),d3-d5
        add.l   d0,d3
        add.l   d1,d4
        add.l   d2,d5
        movem.l d3-d5,objectVelocity(a0)
        bsr     GetObjectWorldPosition
        movea.l a1,a3
        exg     a0,a3
        bsr     OffsetRelativePosition
        exg     a0,a3
        Position64 add,relativePosition,a0
        movem.l d0-d5,relativePosition(a0)
        clr.b   worldPositionStamp(a0)
        clr.w   updatePeriod(a1)
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        movem.l d0-d2,velocityCorrection(a0)
        clr.l   velocityFraction(a0)
        clr.w   velocityFraction+4(a0)
        clr.l   localSteerVector(a0)
        clr.w   localSteerVector+4(a0)
        moveq   #0,d7
        rts

; a0 = object, d6 = a speed (signed). Out: d0, d1, d2 = the change of velocity that makes it
; fly at that speed along its facing (column 2), in its own axes, reduced by 2^s and shifted
; back by min(s + 2, 4); velocityCorrection := the change in the axes of its position.
; Changes d3-d7.
PointAlongObjectAxis:
        move.l  d6,d7
        bpl.s   .abs
        neg.l   d7
.abs:   AxisSpeed 4,d3
        AxisSpeed 10,d4
        AxisSpeed 16,d5
        tst.l   d6
        bpl.s   .ahead
        neg.l   d3
        neg.l   d4
        neg.l   d5
.ahead: sub.l   objectVelocity(a0),d3
        sub.l   objectVelocity+4(a0),d4
        sub.l   objectVelocity+8(a0),d5
        movem.l d3-d5,velocityCorrection(a0)
        bsr     NormaliseVector32To16
        addq.w  #2,d7
        cmp.w   #4,d7
        ble.s   .k
        moveq   #4,d7
.k:     asl.l   d7,d0
        asl.l   d7,d1
        asl.l   d7,d2
        rts

