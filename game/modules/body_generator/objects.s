; The body list turned into objects for module 1, in list order: each object a copy of its
; parent's (of BodyObjectTemplate without a parent), on its orbit at the clock, spinning, or
; fixed on its parent's surface (a surface port).

PadPortsFirst           equ     90      ; the surface ports with berth places: models 90 to 100
PadPortsLast            equ     100
FourPadModelA           equ     90      ; the ground port and the frontier strip: four berths
FourPadModelB           equ     92
TwoPadModel             equ     98      ; the mining outpost: two
StatusPairCentre        equ     17      ; a pair's centre: updated and a body, never drawn
StatusPort              equ     31      ; ticked too: its permission's timer
StatusSurfacePort       equ     15      ; on its parent: not a gravity source

; Reached from GenerateBodies with a0 = the list, d4:d5 = the clock (d4 the low long). Each
; record's bodyHeat becomes its object's address, which later records find their parent's
; object by. Stops at the list's end or when no slot from 20 up is left. Keeps a5 and a6.
CreateBodyObjects:
        movem.l d4-d5,-(a7)             ; the clock: (a7) low long, 4(a7) high
        movea.l a0,a2
.record:
        tst.l   (a2)
        beq     .end                    ; the end, before its stale parent word is read
        lea     BodyObjectTemplate,a0
        move.w  brParentEntry(a2),d0
        beq   .allocate
        movea.l bodyListBase(a6),a0
        subq.w  #1,d0
        lsl.w   #6,d0
        movea.l brBodyHeat(a0,d0.w),a0  ; the parent's object
.allocate:
        moveq   #StatusBodyObject,d0
        move.w  brBodyModel(a2),d1
        jsr     svcAllocateObjectHighSlot(a5)
        beq     .end
        move.l  a1,brBodyHeat(a2)
        move.l  brNameSeed(a2),NameSeed(a1)
        move.b  brSpinCode(a2),spinCode(a1)
        move.b  brLevelFlags(a2),levelFlags(a1)
        move.w  brTemperature(a2),bodyTemperature(a1)
        move.w  brAxisTilt(a2),axisTilt(a1)
        move.w  brMassMantissa(a2),d0
        muls    #16514,d0
        add.l   d0,d0
        swap    d0                      ; the mass in the objects' units
        move.w  brMassExponent(a2),d1
        sub.w   #43,d1
        tst.w   d0
        beq   .mass
        bsr     NormaliseWord
.mass:  move.w  d0,massMantissa(a1)
        move.w  d1,massExponent(a1)
        moveq   #StatusBodyObject,d2
        tst.w   brBodyClass(a2)
        bne   .notCentre
        add.w   #16,d1                  ; a pair's centre rules the region of both stars
        moveq   #StatusPairCentre,d2
.notCentre:
        move.w  brParentEntry(a2),d0
        beq   .size
        movea.l bodyListBase(a6),a3
        subq.w  #1,d0
        move.w  d0,d3
        lsl.w   #6,d3
        tst.w   brBodyClass(a3,d3.w)
        bne   .size
        move.l  a2,d3
        sub.l   a3,d3
        lsr.l   #6,d3
        sub.w   d0,d3
        subq.w  #1,d3
        cmp.w   #1,d3
        bhi   .size
        sub.w   #10,d1                  ; one of a pair's two stars
.size:  move.w  d1,frameSizeExponent(a1)
        move.l  brOrbitRadius(a2),orbitRadius(a1)
        move.b  #BodyModule,controllerModule(a1)
        cmp.w   #FirstPortClass,brBodyClass(a2)
        blt   .orbit
        addq.w  #4,frameSizeExponent(a1)
        bset    #PortPermitBit,objectFlags(a1)
        move.w  #3,PortLastBerth(a1)
        moveq   #StatusPort,d2
        cmp.w   #EightBerthClass,brBodyClass(a2)
        bne   .berths
        move.w  #7,PortLastBerth(a1)
.berths:
        clr.b   PortHolderSlot(a1)
        clr.b   PortPermission(a1)
        clr.w   PortTimer(a1)
        cmp.w   #SurfacePortClass,brBodyClass(a2)
        beq     .surface
        bsr     SetResponseShips
.orbit: bsr     .status
        tst.w   brParentEntry(a2)
        beq     .named                  ; where the template puts it
        move.b  ownSlot(a0),parentSlot(a1)
        move.w  brOrbitPeriod(a2),d0
        move.w  brOrbitPeriod+2(a2),d1
        bsr     OrbitRateOfPeriod
        move.l  d0,orbitRate(a1)
        move.l  (a7),creationTime(a1)
        move.l  4(a7),creationTime+4(a1)
        move.l  d0,d4
        move.l  (a7),d2
        move.l  4(a7),d3
        moveq   #0,d0
        moveq   #0,d1
        movem.l a0-a2,-(a7)
        jsr     svcSubtract64(a5)       ; the angle gone round since clock 0
        movem.l (a7)+,a0-a2
        move.w  brOrbitPhase(a2),d3
        swap    d3
        clr.w   d3
        add.l   d3,d1
        move.l  d0,orbitAngle(a1)
        move.l  d1,orbitAngle+4(a1)
        move.w  brOrbitTilt(a2),orbitTilt(a1)
        move.w  brOrbitTilt(a2),d0
        move.w  brOrbitRadius(a2),d6
        move.w  brOrbitRadius+2(a2),d7
        movem.l d2/a0-a2,-(a7)
        jsr     svcPlaceObjectByAngles(a5)
        movem.l (a7)+,d2/a0-a2
        moveq   #0,d1                   ; no spin: angle 0
        moveq   #0,d0
        move.b  brSpinCode(a2),d0
        beq   .spin
        move.l  creationTime(a1),d1
        subq.b  #1,d0
        lsl.l   d0,d1
        swap    d1                      ; a turn a day, two or four
.spin:  move.w  brAxisTilt(a2),d0
        btst    #PortPermitBit,objectFlags(a1)  ; a port turns as module 1 turns it
        bne     .exchange
        cmp.w   #mdlHabitat,brBodyModel(a2)     ; the wheel's spin angles the other way round
        bne   .turn
.exchange:
        exg     d0,d1
.turn:  movem.l d2/a0-a2,-(a7)
        jsr     svcAnglesToMatrixA(a5)
        movem.l (a7)+,d2/a0-a2
        bra     .named
; A port fixed on its parent's surface, in its parent's axes, where its own second axis
; points: at the distance of the parent model's radius.
.surface:
        move.b  ownSlot(a0),parentSlot(a1)
        bset    #NotOrbitingBit,objectFlags(a1)
        move.w  brBodyModel(a2),d0
        sub.w   #PadPortsFirst,d0
        cmp.w   #PadPortsLast-PadPortsFirst,d0
        bhi   .noPads
        bset    #PortSetDownBit,objectFlags(a1)
        move.w  brBodyModel(a2),d0
        cmp.w   #FourPadModelA,d0
        beq   .noPads
        cmp.w   #FourPadModelB,d0
        beq   .noPads
        move.w  #5,PortLastBerth(a1)
        cmp.w   #TwoPadModel,d0
        bne   .noPads
        move.w  #1,PortLastBerth(a1)
.noPads:
        bsr     SetResponseShips
        moveq   #StatusSurfacePort,d2
        bsr     .status
        st      inParentFrame(a1)
        clr.l   orbitRate(a1)
        move.w  brOrbitPhase(a2),d0
        sub.w   #16384,d0
        move.w  brOrbitTilt(a2),d1
        movem.l d2/a0-a2,-(a7)
        jsr     svcAnglesToMatrixB(a5)
        movem.l (a7)+,d2/a0-a2
        move.w  orientationMatrix+2(a1),d3
        swap    d3
        clr.w   d3
        move.w  orientationMatrix+8(a1),d4
        swap    d4
        clr.w   d4
        move.w  orientationMatrix+14(a1),d5
        swap    d5
        clr.w   d5
        move.w  modelNumber(a0),d0
        movem.l d2-d5/a0-a2,-(a7)
        jsr     svcGetModelAddress(a5)
        movem.l (a7)+,d2-d5/a0-a2
        move.w  mhRadiusMantissaA(a3),d6
        swap    d6
        move.w  #2,d6                   ; the scaling comes out up to 2 short: not under the ground
        moveq   #56,d7
        sub.w   mhScaleExponent(a3),d7
        sub.w   mhDepthShift(a3),d7     ; the shift down to world units
        movem.l d2/d7/a0-a2,-(a7)
        jsr     svcScaleVector32ToLength(a5)
        movem.l (a7)+,d2/d7/a0-a2
        lea     relativePosition(a1),a3
        move.l  d3,d0
        bsr     .high
        move.l  d4,d0
        bsr     .high
        move.l  d5,d0
        bsr     .high
        bra   .named
; d0 = a component, the high long of a 64-bit value with a zero low long, shifted right
; (arithmetically) by d7 into the low long at (a3)+ and the high long at 12 past it.
.high:  moveq   #0,d1
        move.w  d7,d6
        subq.w  #1,d6
        bmi   .put
.shift: asr.l   #1,d0
        roxr.l  #1,d1
        dbf     d6,.shift
.put:   move.l  d0,12(a3)
        move.l  d1,(a3)+
        rts
.named: lea     brBodyName(a2),a0
        lea     objectName(a1),a3
        moveq   #19-1,d0                ; objectName: 19 characters and the zero
.copy:  move.b  (a0)+,(a3)+
        dbeq    d0,.copy
        clr.b   (a3)
        lea     BodyRecordSize(a2),a2
        bra     .record
.end:   addq.l  #8,a7
        rts
; d2.b = the object's slot status, set.
.status:
        movem.l d0-d1/a0-a2,-(a7)
        movea.l a1,a0
        move.b  d2,d0
        jsr     svcSetObjectSlotStatus(a5)
        movem.l (a7)+,d0-d1/a0-a2
        rts

; a1 = a port: the ships it may send against offenders, 8 a berth.
SetResponseShips:
        move.w  PortLastBerth(a1),d0
        addq.w  #1,d0
        lsl.w   #3,d0
        move.w  d0,responseShips(a1)
        rts

; d0.w, d1.w = an orbit's period pair. Out: d0 = its rate, orbitAngle's advance a clock unit
; in eighths (one turn: 2^64): 21,600 x 2^14 / m x 2^(32 - e) for the period normalised to
; m, e; $ffffffff for a zero period or a rate past 32 bits, 0 below the last bit. Changes d1.
OrbitRateOfPeriod:
        tst.w   d0
        beq   .fastest
        bsr     NormaliseWord
        move.l  d2,-(a7)
        move.l  #353894400,d2
        divs    d0,d2                   ; q: 10,800 to 21,600
        moveq   #0,d0
        move.w  d2,d0
        move.l  (a7)+,d2
        neg.w   d1
        add.w   #32,d1                  ; the shift left, 32 - e
        cmp.w   #16384,d0
        bcc   .whole
        add.w   d0,d0
        subq.w  #1,d1
.whole: tst.w   d1
        bmi   .down
        cmp.w   #17,d1
        bgt   .fastest
        lsl.l   d1,d0
        rts
.down:  neg.w   d1
        cmp.w   #32,d1
        bcc   .still
        lsr.l   d1,d0
        rts
.still: moveq   #0,d0
        rts
.fastest:
        moveq   #-1,d0
        rts

; d0.w = a mantissa word, not 0, d1.w = its exponent. Out: the same value with d0.w from
; $4000 to $7FFF.
NormaliseWord:
        tst.w   d0
        bmi   .top
.up:    subq.w  #1,d1
        add.w   d0,d0
        bpl   .up
.top:   addq.w  #1,d1
        lsr.w   #1,d0
        rts
