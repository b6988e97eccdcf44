; The classification of a body and the completion of its record: its class by its mass, its
; name, orbit, period, mass pair, angles and temperature, and its class's handler.

; In: d0 = the mass value, d1.w = the slot position, d3 = the distance scale, a0 = the record
; (cleared first), a1 = the parent record. Out: Z clear and d2 = -1 with a2 = the class's
; first slot for satellites and a0 = the last record written (the body, or the last template
; body its handler added); Z set and d2 = 0 when the class has no body or the list has no
; room (a0 as it came). d0, d1, d3, d4-d7 and a1 kept; a3 changed.
ClassifyBodyRecord:
        bsr     BodyRecordRoom
        bne   .room
        suba.l  a2,a2
        moveq   #0,d2
        rts
.room:  movem.l d0-d1/d3-d7/a1,-(a7)
        bsr     ClearBodyRecord
        lea     BodyClassThresholds,a3
        moveq   #0,d2
.search:
        cmp.w   #LastBodyClass,d2
        beq   .found                  ; the last class takes every mass above
        cmp.l   (a3)+,d0
        bcs   .found
        addq.w  #1,d2
        bra   .search
.found: add.w   d2,d2
        lea     BodyClassCodes,a3
        move.w  0(a3,d2.w),brBodyClass(a0)
        lea     BodyClassTemperatures,a3
        move.w  0(a3,d2.w),brTemperature(a0)
        lea     BodyClassChildSlots,a3
        movea.w 0(a3,d2.w),a2
        lea     BodyClassHandlers,a3
        move.w  0(a3,d2.w),d4
        lea     BodyClassHeats,a3
        add.w   d2,d2
        move.l  0(a3,d2.w),brBodyHeat(a0)
        lsr.w   #1,d2
        lea     BodyClassModels,a3
        move.w  0(a3,d2.w),brBodyModel(a0)
        bne   .body
        movem.l (a7)+,d0-d1/d3-d7/a1
        moveq   #0,d2                   ; Z set: no body of this class
        rts
.body:  addq.b  #1,classifiedBodyCount(a6)
        bsr     NameDerivedBody
        movea.w d4,a3
        bra   CompleteRecord

; The same from the radius on, for a record whose class and model are written (a pair's
; centre): a3 = its handler's offset from BodyClassHandlerBase (0: none). Out: Z clear, d2 =
; -1, a2 kept, a0 the last record written; d0, d1, d3-d7, a1 kept.
CompleteBodyRecord:
        movem.l d0-d1/d3-d7/a1,-(a7)
CompleteRecord:
        move.l  a3,-(a7)
        move.w  d3,d2
        mulu    d1,d2
        clr.w   d2
        swap    d2
        move.l  d3,d4
        swap    d4
        mulu    d1,d4
        add.l   d4,d2                   ; r = slot position x scale / 65,536
        move.l  d2,brOrbitRadius(a0)
        beq   .seed                   ; no orbit: no phase and no period
        NormalisedPair d2,d4,25
        move.w  d2,brOrbitRadius(a0)
        move.w  d4,brOrbitRadius+2(a0)
        tst.w   parentIndex(a6)
        bne   .orbit
        moveq   #0,d2
        moveq   #0,d4
        bra   .period
.orbit: bsr     OrbitPeriodStep
.period:
        move.w  d2,brOrbitPeriod(a0)
        move.w  d4,brOrbitPeriod+2(a0)
        move.w  bodySeed+2(a6),brOrbitPhase(a0)         ; s0's low word
.seed:  move.l  bodySeed+4(a6),brNameSeed(a0)
        addq.w  #1,bodyCount(a6)
        move.w  parentIndex(a6),brParentEntry(a0)
        move.l  d0,d2
        NormalisedPair d2,d4,63
        move.w  d2,brMassMantissa(a0)
        move.w  d4,brMassExponent(a0)
        move.w  bodySeed(a6),d2         ; h, s0's high word
        move.w  d2,d4
        mulu    d4,d4
        swap    d4
        lsr.w   #8,d4
        move.w  d4,brExtraDraw(a0)      ; (h h) >> 24
        ror.w   #3,d2
        mulu    d2,d2
        swap    d2
        lsr.w   #4,d2                   ; up to 4,095 off the parent's axis
        add.w   brAxisTilt(a1),d2
        move.w  d2,brOrbitTilt(a0)
        move.w  brNameSeed(a0),d2       ; k, the seed's high word
        mulu    d2,d2
        swap    d2
        lsr.w   #1,d2                   ; (k k) >> 17
        move.w  d2,brAxisTilt(a0)
        and.b   #3,d2
        move.b  d2,brSpinCode(a0)
        move.b  bodyLevel(a6),brLevelFlags(a0)
        cmp.w   #1000,brTemperature(a0)
        bgt   .warmed                 ; a star's own temperature
        bsr     HeatFromAncestors
        add.w   d2,brTemperature(a0)
.warmed:
        clr.w   brSpareWord(a0)
        move.w  bodyCount(a6),templateParentIndex(a6)
        movea.l (a7)+,a3
        move.l  a2,-(a7)
        adda.l  #BodyClassHandlerBase,a3
        jsr     (a3)
        movea.l (a7)+,a2
        movem.l (a7)+,d0-d1/d3-d7/a1
        moveq   #-1,d2                  ; Z clear
        rts

; The period of an orbit of radius (d2.w mantissa, d4.w exponent) about the parent record a1
; from the record a0: the two records right after a pair's centre are each half of a pair as
; wide as twice the radius. Out: d2.w, d4.w = the period pair, sqrt(r^3 / M) x 24283 / 32768
; (bias 6). Keeps every other register.
OrbitPeriodStep:
        tst.w   brBodyClass(a1)
        bne   OrbitPeriodOfRadius
        move.l  d5,-(a7)
        move.l  a0,d5
        sub.l   a1,d5
        cmp.l   #129,d5
        movem.l (a7)+,d5
        bhi   OrbitPeriodOfRadius
        addq.w  #1,d4
; The same without the pair's rule.
OrbitPeriodOfRadius:
        movem.l d0-d1/d3/d5-d6,-(a7)
        move.w  d2,d5
        muls    d2,d5
        add.l   d5,d5
        swap    d5
        muls    d2,d5
        add.l   d5,d5
        swap    d5                      ; the cube's mantissa
        move.w  d4,d6
        add.w   d6,d6
        add.w   d4,d6                   ; its exponent
        move.w  brMassMantissa(a1),d3
        beq   .root                   ; a massless parent: no division
        sub.w   brMassExponent(a1),d6
        ext.l   d5
        lsl.l   #8,d5
        lsl.l   #6,d5
        divs    d3,d5
        cmp.w   #-16384,d5
        ble   .root
        cmp.w   #16384,d5
        bge   .root
        add.w   d5,d5
        subq.w  #1,d6
.root:  addq.w  #1,d6
        moveq   #0,d0
        move.w  d5,d0
        move.w  d6,d1
        jsr     svcFloatSquareRootWord(a5)
        muls    #24283,d0
        add.l   d0,d0
        swap    d0
        move.w  d0,d2
        move.w  d1,d4
        movem.l (a7)+,d0-d1/d3/d5-d6
        rts

; a0 = a record. Out: d2.w = the warming its ancestors' heat gives it: about 2^12.5 x (the
; sum of (heat / radius)^2)^(1/4), each heat over the radius of the body just below it.
; Changes d1-d7; keeps d0 and the address registers.
HeatFromAncestors:
        movem.l d0/a0-a2,-(a7)
        moveq   #0,d6                   ; the sum's mantissa
        moveq   #0,d7                   ; and exponent
        movea.l a0,a1                   ; K
.walk:  move.w  brParentEntry(a1),d0
        beq   .roots
        movea.l bodyListBase(a6),a2
        subq.w  #1,d0
        lsl.w   #6,d0
        adda.w  d0,a2                   ; P, K's parent
        move.l  brBodyHeat(a2),d2
        beq   .up
        NormalisedPair d2,d3,50
        move.w  brOrbitRadius(a1),d4
        beq   .near
        sub.w   brOrbitRadius+2(a1),d3
        ext.l   d2
        lsl.l   #8,d2
        lsl.l   #6,d2
        divs    d4,d2                   ; heat / radius
        cmp.w   #-16384,d2
        ble   .near
        cmp.w   #16384,d2
        bge   .near
        add.w   d2,d2
        subq.w  #1,d3
.near:  addq.w  #1,d3
        muls    d2,d2
        add.l   d2,d2
        swap    d2                      ; squared
        add.w   d3,d3
        cmp.w   d7,d3
        bgt   .larger
        move.w  d7,d4
        sub.w   d3,d4
        cmp.w   #16,d4
        bcc   .lost
        lsr.w   d4,d2
        bra   .add
.lost:  moveq   #0,d2
        bra   .add
.larger:
        move.w  d3,d4
        sub.w   d7,d4
        move.w  d3,d7
        cmp.w   #16,d4
        bcc   .sumLost
        lsr.w   d4,d6
        bra   .add
.sumLost:
        moveq   #0,d6
.add:   add.w   d2,d6
        bpl   .up
        lsr.w   #1,d6
        addq.w  #1,d7
.up:    movea.l a2,a1
        bra   .walk
.roots: moveq   #0,d0
        move.w  d6,d0
        move.w  d7,d1
        jsr     svcFloatSquareRootWord(a5)
        jsr     svcFloatSquareRootWord(a5)
        moveq   #-1,d2                  ; past 31 bits: $7fffffff, whose low word is $ffff
        cmp.w   #31,d1
        bgt   .done
        moveq   #31,d4
        sub.w   d1,d4                   ; the shift, from 0
        moveq   #0,d2
        cmp.w   #32,d4
        bcc   .done
        move.w  d0,d2
        swap    d2
        lsr.l   d4,d2
.done:  movem.l (a7)+,d0/a0-a2
        rts
