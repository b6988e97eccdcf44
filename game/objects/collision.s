; A moved object tested against its parent and its siblings: each pair out of reach, near
; (inside the bounding radii but apart) or in contact, as spheres or against the partner's
; hit script (contact.s) with the object's probe points; a contact answered at once by a
; landing on the parent or a bounce, and the object carried into its parent's turning axes
; when the parent's test sets bit 1 and out again when it does not. The results are kept in
; the collision result block (contactFlags ... collisionGap, kernel/globals.s).

SettleSpeed             equ     600             ; |vx| + |vy| + |vz| of a landing that may settle
SettleCosine            equ     $78000000       ; up axis . outward (Q31) of an upright landing
SettleWord              equ     modelParamWords+2 ; $ffff: the object may settle on its parent
DamagedModelsFrom       equ     17              ; models below take no damage from contacts

; The frame of TestObjectPair, from a7 while a pair is tested.
pairPosition            equ     0       ; 6 longs: a0 - a1, the low longs x, y, z, then the high
pairMagnitude           equ     24      ; 6 longs: |x|, |y|, |z| in the same layout
pairScaled              equ     24      ; 3 longs: x, y, z scaled (over the magnitudes' low longs)
pairShift               equ     36      ; word: t, the values being the true ones times 2^-t
pairSquare              equ     40      ; long: S
pairExponent            equ     44      ; word: the landing's radius exponent
PairFrame               equ     48

; \1:\2 (low, high long) := |\1:\2|, the 64-bit magnitude.
Magnitude64 macro
        tst.l   \2
        bpl.s   .pos\@
        neg.l   \1
        negx.l  \2
.pos\@:
        endm

; \1 := the 64-bit value \1:\2 (low, high long) times 2^-t, t the word \3 (shifted left by -t
; when t <= 0, else right arithmetically, bit by bit; \2 is used up). Changes \4.
ScaledLong macro
        move.w  \3,\4
        bgt.s   .right\@
        neg.w   \4
        lsl.l   \4,\1
        bra.s   .done\@
.right\@:
        subq.w  #1,\4
.step\@:
        asr.l   #1,\2
        roxr.l  #1,\1
        dbf     \4,.step\@
.done\@:
        endm

; Entry 131: the test in damage mode (a hard landing and an exchange deal damage).
TestObjectCollisionMarked:
        st      collisionDamageMode(a6)
        bra.s   CollisionTest

; Entry 132. a0 = the tested object, a4 = the table, a5 = ServiceJumpTable, a6 = the global
; block. Out: d0.b = contactFlags | proximityFlags (N and Z from it), d1.b = contactSlot, d2 =
; collisionGap, d3.w = contactPartCode & 31, a1 = contactObject. Keeps a0, a4-a6; changes
; d4-d7, a2, a3; the object, its parent and siblings may have been moved or damaged.
TestObjectCollision:
        clr.b   collisionDamageMode(a6)
CollisionTest:
        clr.l   contactFlags(a6)        ; contactFlags, proximityFlags, hitScriptCodes, contactSlot
        clr.b   contactPartCode(a6)
        moveq   #-1,d0
        move.l  d0,collisionGap(a6)
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        beq.s   .siblings
        bsr     ObjectAddressToA1
        move.l  a1,contactObject(a6)
        movem.l relativePosition(a0),d0-d5
        bsr     TestObjectPair
        ; The parent's frame: changed only once collisionTimer has run down.
        move.w  collisionTimer(a0),d1
        beq.s   .frame
        move.l  frameGameTicks(a6),d2
        lsr.l   #1,d2
        sub.w   d2,d1
        bcs.s   .ranDown
        move.w  d1,collisionTimer(a0)
        bra.s   .siblings
.ranDown:
        clr.w   collisionTimer(a0)
.frame: btst    #1,d0
        beq.s   .leave
        tst.b   inParentFrame(a0)
        bne.s   .siblings
        bsr     RotateRelativePosition
        bra.s   .hold
.leave: tst.b   inParentFrame(a0)
        beq.s   .siblings
        bsr     RotateRelativePositionBack
.hold:  move.w  #$ffff,collisionTimer(a0)
        ; The siblings, slots 114 down to 0: those that collide, are not passed over, are
        ; not the object, run this frame and share its parent; a canister only for a canister.
.siblings:
        move.w  #LastObjectSlot,-(a7)
.next:  move.w  (a7),d0
        btst    #StatusCollides,0(a4,d0.w)
        beq     .pass
        btst    #StatusBody,0(a4,d0.w)
        bne     .pass
        cmp.b   ownSlot(a0),d0
        beq     .pass
        bsr     ObjectAddressToA1Word
        tst.b   updateCountdown(a1)
        bne.s   .pass
        move.b  parentSlot(a1),d1
        cmp.b   parentSlot(a0),d1
        bne.s   .pass
        cmpi.w  #ModelCanister,modelNumber(a1)
        bne.s   .pair
        cmpi.w  #ModelCanister,modelNumber(a0)
        bne.s   .pass
.pair:  move.b  inParentFrame(a0),d1
        cmp.b   inParentFrame(a1),d1
        bne.s   .world
        movem.l relativePosition(a0),d0-d5
        Position64 sub,relativePosition,a1
        bra.s   .test
.world: exg     a0,a1
        bsr     GetObjectWorldPosition
        exg     a0,a1
        bsr     GetObjectWorldPosition
        Position64 sub,worldPositionCache,a1
.test:  bsr     TestObjectPair
.pass:  subq.w  #1,(a7)
        bpl     .next
        addq.l  #2,a7
        moveq   #0,d1
        move.b  contactSlot(a6),d1
        move.l  collisionGap(a6),d2
        movea.l contactObject(a6),a1
        moveq   #31,d3
        and.b   contactPartCode(a6),d3
        move.b  contactFlags(a6),d0
        or.b    proximityFlags(a6),d0
        rts

; a0 = the tested object, a1 = the partner, d0-d2 the low longs and d3-d5 the high longs of
; a0's position relative to a1. Out: d0.b = the pair's result with N and Z from it: 0 out of
; reach; proximityFlags after a near miss or a landing; contactFlags after a model test or a
; bounce. Keeps a0, a4-a6, and a1 unless an exchange destroyed the partner (then what
; ApplyObjectHit left); changes d1-d7, a2, a3.
TestObjectPair:
        lea     -PairFrame(a7),a7
        movem.l d0-d5,pairPosition(a7)
        Magnitude64 d0,d3
        Magnitude64 d1,d4
        Magnitude64 d2,d5
        movem.l d0-d5,pairMagnitude(a7)
        ; Within reach when half the sum of the magnitudes lies below the two radii:
        ; a0's low long (unsigned) first, then a1's 48 bits.
        add.l   d1,d0
        addx.l  d4,d3
        add.l   d2,d0
        addx.l  d5,d3
        lsr.l   #1,d3
        roxr.l  #1,d0
        moveq   #0,d1
        sub.l   radiusA(a0),d0
        subx.l  d1,d3
        bmi.s   .reach
        move.w  radiusA+4(a1),d1
        ext.l   d1
        sub.l   radiusA(a1),d0
        subx.l  d1,d3
        bmi.s   .reach
        lea     PairFrame(a7),a7
        moveq   #0,d0
        rts
.reach: btst    #HasHitScriptBit,objectFlags(a1)
        bne     PairModelTest
        ; The sphere test. The scale t from a1's radius and the magnitudes: with nothing
        ; above 31 bits, shifted left until bit 30 leads (t = -s); else right by one more
        ; than the bits above them (t = k + 1).
        move.w  radiusA+4(a1),d0
        ext.l   d0
        or.l    pairMagnitude+12(a7),d0
        or.l    pairMagnitude+16(a7),d0
        or.l    pairMagnitude+20(a7),d0
        bne.s   .high
        move.l  radiusA(a1),d1
        or.l    pairMagnitude(a7),d1
        or.l    pairMagnitude+4(a7),d1
        or.l    pairMagnitude+8(a7),d1
        beq.s   .high
        bmi.s   .high
        moveq   #0,d7
.left:  btst    #30,d1
        bne.s   .leftmost
        add.l   d1,d1
        addq.w  #1,d7
        bra.s   .left
.leftmost:
        neg.w   d7
        bra.s   .chosen
.high:  moveq   #1,d7
.bits:  tst.l   d0
        beq.s   .chosen
        lsr.l   #1,d0
        addq.w  #1,d7
        bra.s   .bits
        ; R = a1's radiusA (48 bits) + a0's radiusB (its low long), 64 bits: t is raised
        ; until R times 2^-t fits 31 bits (no change for a radius that fitted).
.chosen:
        move.w  radiusA+4(a1),d5
        ext.l   d5
        move.l  radiusA(a1),d4
        moveq   #0,d0
        add.l   radiusB(a0),d4
        addx.l  d0,d5
        Magnitude64 d4,d5
.fit:   move.w  d7,d2
        bgt.s   .fitHigh
        tst.l   d5
        bne.s   .raise
        add.w   #31,d2
        move.l  d4,d3
        lsr.l   d2,d3
        beq.s   .fits
        bra.s   .raise
.fitHigh:
        subq.w  #1,d2
        move.l  d5,d3
        lsr.l   d2,d3
        beq.s   .fits
.raise: addq.w  #1,d7
        bra.s   .fit
.fits:  move.w  d7,pairShift(a7)
        ScaledLong d4,d5,d7,d3          ; R
        movem.l pairPosition(a7),d0-d2
        move.l  pairPosition+12(a7),d5
        ScaledLong d0,d5,d7,d3
        move.l  pairPosition+16(a7),d5
        ScaledLong d1,d5,d7,d3
        move.l  pairPosition+20(a7),d5
        ScaledLong d2,d5,d7,d3
        movem.l d0-d2,pairScaled(a7)
        ; S = q(x) + q(y) + q(z), each the high long of the square from 16-bit halves.
        moveq   #0,d0
        HighSquare pairScaled(a7)
        HighSquare pairScaled+4(a7)
        HighSquare pairScaled+8(a7)
        move.l  d0,d6
        move.l  d6,pairSquare(a7)
        moveq   #0,d0
        HighSquare d4
        cmp.l   d0,d6
        bhi.s   .apart
        move.b  ownSlot(a1),d0
        cmp.b   parentSlot(a0),d0
        beq     PairLanding
        move.l  pairScaled(a7),d3
        bra     PairBounce
        ; A near miss: the gap to the partner's surface, scaled back when that fits.
.apart: bset    #1,proximityFlags(a6)
        move.l  d6,d0
        bsr     NewtonSquareRoot
        sub.l   d4,d7                   ; g = root - R, 0 when below
        bcc.s   .gap
        moveq   #0,d7
.gap:   move.w  pairShift(a7),d1
        bmi.s   .onlyNone
        moveq   #31,d2
        sub.w   d1,d2
        ble.s   .onlyNone
        move.l  d7,d0
        lsr.l   d2,d0
        bne.s   .radii
        lsl.l   d1,d7
        move.l  d7,collisionGap(a6)
        bra.s   .radii
.onlyNone:
        tst.l   d7                      ; a gap of 0 is 0 at any scale
        bne.s   .radii
        clr.l   collisionGap(a6)
.radii: bsr     PairRadiiAndRecord
        move.b  proximityFlags(a6),d0
        lea     PairFrame(a7),a7
        rts

; proximityFlags bit 0 when a1's two radii differ; a1 recorded while no object is.
PairRadiiAndRecord:
        move.l  radiusB(a1),d0
        cmp.l   radiusA(a1),d0
        beq.s   .record
        bset    #0,proximityFlags(a6)
.record:
        tst.b   contactSlot(a6)
        bne.s   .done
        move.b  ownSlot(a1),contactSlot(a6)
        move.l  a1,contactObject(a6)
.done:  rts

; The landing on the parent a1, in TestObjectPair's frame (S and the scaled position):
; upright and slow it settles, else it is a hard contact; either way it is turned with its
; up axis outwards, stopped, and set down at the two radii from the parent's centre along
; the line it came in on.
PairLanding:
        move.b  #2,proximityFlags(a6)
        movem.l objectVelocity(a0),d0-d2
        tst.l   d0
        bpl.s   .vy
        neg.l   d0
.vy:    tst.l   d1
        bpl.s   .vz
        neg.l   d1
.vz:    tst.l   d2
        bpl.s   .speed
        neg.l   d2
.speed: add.l   d1,d0
        add.l   d2,d0
        cmp.l   #SettleSpeed,d0
        bhi     .hard
        cmpi.w  #$ffff,SettleWord(a0)
        bne     .hard
        movem.l pairScaled(a7),d0-d2
        ShiftBelow4000
        bsr     NormaliseVector16       ; u, the outward direction
        move.w  d3,d0
        muls    orientationMatrix+2(a0),d0
        move.w  d4,d1
        muls    orientationMatrix+8(a0),d1
        add.l   d1,d0
        move.w  d5,d1
        muls    orientationMatrix+14(a0),d1
        add.l   d1,d0
        add.l   d0,d0                   ; the up axis . u (upside down counts as upright)
        cmp.l   #SettleCosine,d0
        bcs.s   .hard
        move.w  d3,orientationMatrix+2(a0)
        move.w  d4,orientationMatrix+8(a0)
        move.w  d5,orientationMatrix+14(a0)
        bset    #6,proximityFlags(a6)
        clr.b   landingDamagePending(a6)
        bra.s   .upright
.hard:  move.b  collisionDamageMode(a6),landingDamagePending(a6)
        movem.l pairScaled(a7),d0-d2
        swap    d0
        swap    d1
        swap    d2
        move.w  d0,orientationMatrix+2(a0)
        move.w  d1,orientationMatrix+8(a0)
        move.w  d2,orientationMatrix+14(a0)
.upright:
        ; Rebuilt around column 1: the half turn brings it to column 2, which
        ; OrthonormaliseMatrix keeps, and back.
        bsr     AdjustObjectMatrix
        bsr     OrthonormaliseMatrix
        bsr     AdjustObjectMatrix
        ; R = the parent's radiusA mantissa + the object's radiusB mantissa brought to the
        ; parent's exponent E, as 16.16 values; halved (E raised) when it reaches bit 31.
        movea.l modelTableBase(a6),a2
        movea.l a2,a3
        move.w  modelNumber(a1),d0
        ModelOfTable d0,a3              ; the parent's header
        move.w  modelNumber(a0),d0
        ModelOfTable d0,a2              ; the object's
        move.w  mhScaleExponent(a3),d2
        add.w   mhDepthShift(a3),d2     ; E1
        move.w  mhScaleExponent(a2),d1
        add.w   mhDepthShift(a2),d1     ; E0
        move.w  mhRadiusMantissaB(a2),d6
        swap    d6
        clr.w   d6
        move.w  d2,d0
        sub.w   d1,d0
        lsr.l   d0,d6                   ; a count from 32 up leaves nothing of it
        moveq   #0,d0
        move.w  mhRadiusMantissaA(a3),d0
        swap    d0
        add.l   d0,d6
        bpl.s   .length
        lsr.l   #1,d6
        addq.w  #1,d2
.length:
        move.w  d2,pairExponent(a7)
        movem.l pairScaled(a7),d3-d5
        move.l  pairSquare(a7),d0
        bsr     NormaliseVector         ; R along the line of arrival
        moveq   #0,d0
        move.l  d0,objectVelocity(a0)
        move.l  d0,objectVelocity+4(a0)
        move.l  d0,objectVelocity+8(a0)
        ; relativePosition := each component c as c x 2^32 shifted right by 56 - E.
        moveq   #56,d7
        sub.w   pairExponent(a7),d7
        lea     relativePosition(a0),a2
        moveq   #2,d6
.place: move.l  d3,d1                   ; the high long
        moveq   #0,d0
        move.w  d7,d2
        subq.w  #1,d2
        bmi.s   .placed
.shift: asr.l   #1,d1
        roxr.l  #1,d0
        dbf     d2,.shift
.placed:
        move.l  d0,(a2)+
        move.l  d1,8(a2)
        move.l  d4,d3
        move.l  d5,d4
        dbf     d6,.place
        tst.b   landingDamagePending(a6)
        beq.s   .record
        bset    #7,proximityFlags(a6)
        cmpi.w  #DamagedModelsFrom,modelNumber(a0)
        bcs.s   .record
        move.l  relativePosition+12(a0),d3
        move.w  #$ffff,d0
        moveq   #0,d7
        bsr     HitTestedObject
.record:
        bsr     PairRadiiAndRecord
        move.b  proximityFlags(a6),d0
        lea     PairFrame(a7),a7
        rts

; A contact other than a landing, in TestObjectPair's frame, d3 the value whose upper word
; joins the chance of a damage effect: against the parent or a body of module 1 the object
; rebounds at a quarter of its speed and takes damage from it; against anything else the
; two exchange velocity and, in damage mode, each takes twice the smaller hull.
PairBounce:
        bset    #7,contactFlags(a6)
        move.b  ownSlot(a1),d0
        cmp.b   parentSlot(a0),d0
        beq.s   .rebound
        cmpi.b  #1,controllerModule(a1)
        bne.s   .exchange
.rebound:
        moveq   #10,d4
        lea     objectVelocity(a0),a2
        moveq   #2,d6
.quarter:
        move.l  (a2),d0
        asr.l   #2,d0
        neg.l   d0
        move.l  d0,(a2)+
        bpl.s   .add
        neg.l   d0
.add:   add.w   d0,d4
        dbf     d6,.quarter
        cmpi.w  #DamagedModelsFrom,modelNumber(a0)
        bcs.s   .done
        move.w  d4,d0
        moveq   #0,d7
        bsr     HitTestedObject
        bra.s   .done
.exchange:
        moveq   #8,d6
.axis:  move.l  objectVelocity(a0,d6.w),d0
        sub.l   objectVelocity(a1,d6.w),d0
        move.l  d0,d1
        asr.l   #1,d1
        add.l   d1,d0                   ; T = D + D / 2
        add.l   d0,objectVelocity(a1,d6.w)
        sub.l   d0,objectVelocity(a0,d6.w)
        subq.w  #4,d6
        bpl.s   .axis
        tst.b   collisionDamageMode(a6)
        beq.s   .done
        cmpi.w  #DamagedModelsFrom,modelNumber(a0)
        bcs.s   .done
        cmpi.w  #DamagedModelsFrom,modelNumber(a1)
        bcs.s   .done
        move.w  hullStrength(a0),d0
        cmp.w   hullStrength(a1),d0
        bls.s   .smaller
        move.w  hullStrength(a1),d0
.smaller:
        add.w   d0,d0
        move.l  objectVelocity(a0),d3
        move.w  d0,-(a7)
        move.b  ownSlot(a1),-(a7)       ; the partner, credited with the second hit
        move.b  ownSlot(a0),d7
        bsr     HitObject
        move.b  (a7)+,d7
        move.w  (a7)+,d0
        bsr     HitTestedObject
.done:  move.b  contactFlags(a6),d0
        lea     PairFrame(a7),a7
        rts

; The partner a1 tested through its hit script, the centre of a0 first, then each of a0's
; probe points while it is apart: a contact is answered by the bounce, a script that left
; codes records a1 all the same.
PairModelTest:
        clr.b   hitScriptCodes(a6)
        movea.l modelTableBase(a6),a2
        move.w  modelNumber(a0),d0
        ModelOfTable d0,a2
        move.w  mhScaleExponent(a2),probeScaleExponent(a6)
        move.w  mhHitTestOffset(a2),d0
        lea     0(a2,d0.w),a3           ; the probes lie below the script
        movem.l pairPosition(a7),d0-d2
        move.l  radiusB(a0),d7
.test:  bsr     TestSphereAgainstModel
        tst.l   d0
        bmi.s   .apart
        beq.s   .touch
        bset    #7,hitScriptCodes(a6)
.touch: bsr.s   .record
        bra     PairBounce
.apart: tst.b   hitScriptCodes(a6)
        beq.s   .probe
        bsr.s   .record
.probe: btst    #HasHitScriptBit,objectFlags(a0)
        beq.s   .finish
        move.w  -(a3),d6                ; D
        beq.s   .finish
        move.w  -(a3),d5                ; A: the axis in bits 2..0, and the radius
        move.w  d5,d4
        and.w   #6,d4
        lea     orientationMatrix(a0,d4.w),a2
        move.w  (a2),d0
        move.w  6(a2),d1
        move.w  12(a2),d2
        btst    #0,d5
        beq.s   .along
        neg.w   d0
        neg.w   d1
        neg.w   d2
.along: muls    d6,d0
        muls    d6,d1
        muls    d6,d2
        moveq   #23,d4
        sub.w   probeScaleExponent(a6),d4
        asr.l   d4,d0
        asr.l   d4,d1
        asr.l   d4,d2
        add.l   pairPosition(a7),d0
        add.l   pairPosition+4(a7),d1
        add.l   pairPosition+8(a7),d2
        moveq   #0,d7
        move.w  d5,d7
        swap    d7
        moveq   #24,d4
        sub.w   probeScaleExponent(a6),d4
        lsr.l   d4,d7
        bra.s   .test
.finish:
        move.b  contactFlags(a6),d0
        lea     PairFrame(a7),a7
        rts
.record:
        move.b  ownSlot(a1),contactSlot(a6)
        move.l  a1,contactObject(a6)
        move.b  d1,contactPartCode(a6)
        move.b  hitScriptCodes(a6),contactFlags(a6)
        rts

; ApplyObjectHit on a0 (d0.w the damage, d7.b the slot that caused it, d3 the chance's
; word): a1 kept.
HitTestedObject:
        move.l  a1,-(a7)
        movea.l a0,a1
        bsr.s   HitObject
        movea.l (a7)+,a1
        rts

; ApplyObjectHit on a1, with a5 kept (the modules it notifies may change it).
HitObject:
        move.l  a5,-(a7)
        jsr     ApplyObjectHit
        movea.l (a7)+,a5
        rts
