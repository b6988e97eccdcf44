; The cockpit overlay (slot 4): drawn over each finished 3-D picture. The target's squares and
; distance, the gunsight, the heading marker, the aim read-out, the speed line, the name
; labels, the shield and hull lines, and the target's and jump trace's lines.

; A text record: the text id (when \1 is given), colour, x, y, wrap width.
TextRecord macro
        dc.w    \1,\2,\3,\4,\5
        endm

; A jump trace's fields: where the ship that left it came from, that ship's model, and the
; trace's sense (negative: the ship arrived by it; positive: it left by it; 0 neither).
TraceSourcePlace        equ     198
TraceShipModel          equ     186
TraceDirection          equ     116

; Slot 4.
DrawCockpitOverlay:
        bsr     DrawCockpitIndicators
        movea.l playerObject(a6),a0
        moveq   #0,d0
        move.b  ViewDirection(a6),d0
        cmp.b   #4,d0
        beq     .speed
        lea     mountEffectBytes(a0),a1
        tst.b   0(a1,d0.w)
        beq     .marker
        bsr     DrawGunsight
.marker:
        movea.l playerObject(a6),a0
        move.b  ViewDirection(a6),d0
        bne     .readout
        movem.l objectVelocity(a0),d3-d5
        jsr     svcNormaliseVector32To16(a5)
        add.w   #255,d2
        ext.l   d0
        ext.l   d1
        ext.l   d2
        jsr     svcProjectToScreen(a5)
        bsr     DrawCentredMarker
        bra     .speed
.readout:
        cmp.b   #2,d0
        blo     .speed
        move.w  AimYaw(a6),d1
        muls    #3600,d1
        swap    d1
        ext.l   d1
        move.w  AimPitch(a6),d2
        muls    #-3600,d2
        swap    d2
        ext.l   d2
        lea     AimReadoutRecord,a0
        bsr     TextFromRecord

.speed: movea.l playerObject(a6),a0
        movem.l objectVelocity(a0),d3-d5        ; x, y, z
        moveq   #0,d6                   ; the shift
        move.l  d5,d0
        bsr     .fitShift
        move.l  d3,d0
        bsr     .fitShift
        move.l  d4,d0
        bsr     .fitShift
        asr.l   d6,d3
        asr.l   d6,d4
        asr.l   d6,d5
        move.w  d3,d0
        move.w  d4,d1
        move.w  d5,d2
        move.w  d6,-(a7)
        jsr     svcVectorLength3(a5)
        move.w  (a7)+,d6
        move.w  d6,ShipSpeedShift(a6)
        ext.l   d0
        move.l  d0,d1
        lsl.l   d6,d1
        move.l  d1,d2
        asr.l   d6,d2
        cmp.l   d0,d2
        beq     .speedSet
        move.l  #$7fffffff,d1
.speedSet:
        move.l  d1,ShipSpeed(a6)

        lea     NoParentName,a2
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        beq     .named
        movea.l objectAreaBase(a6),a4
        jsr     svcObjectAddressToA0(a5)
        lea     objectName(a0),a2
.named:
        move.w  #txtSpeedLine,d0
        move.l  NearestObjectDistance(a6),d1
        bmi     .manual
        divu    #1000,d1
        bvs     .manual
        cmp.w   #60000,d1
        bhi     .manual
        moveq   #0,d3
        move.w  d1,d3
        move.w  #txtSpeedLineNear,d0
.manual:
        btst    #ManualThrustBit,PanelFlags(a6)
        bne     .plusOne
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        bne     .speedLine
.plusOne:
        addq.w  #1,d0
.speedLine:
        move.l  ThrottleSetting(a6),d1
        move.l  ShipSpeed(a6),d2
        lea     SpeedLineRecord,a0
        bsr     TextAtRecord

        btst    #NameLabelsBit,PanelFlags(a6)
        beq     .shield
        lea     DrawObjectNameLabel,a3
        movea.l objectAreaBase(a6),a4
        jsr     svcForEachObjectOnScreen(a5)

.shield:
        movea.l playerObject(a6),a0
        move.w  shieldCapacity(a0),d0
        beq     .hit
        cmp.w   shieldLevel(a0),d0
        beq     .hit
        move.w  shieldLevel(a0),d1
        mulu    #100,d1
        divu    d0,d1
        ext.l   d1
        lea     ShieldLineRecord,a0
        bsr     TextFromRecord

.hit:   tst.w   HitCountdown(a6)
        beq     .target
        movea.l playerObject(a6),a0
        bsr     StatsOfRecordA0
        beq     .target
        move.w  6(a3),d0
        beq     .target                 ; no strength to measure against
        movea.l playerObject(a6),a0
        move.w  hullStrength(a0),d1
        mulu    #250,d1
        divu    d0,d1
        ext.l   d1
        lea     HitLineRecord,a0
        bsr     TextFromRecord

.target:
        movea.l playerObject(a6),a0
        bclr    #ReadoutABit,PanelFlags(a6)
        beq     .trace
        btst    #6,stateBits+3(a0)
        beq     .trace
        bsr     TargetToA0
        beq     .trace
        cmp.w   #88,modelNumber(a0)
        bhi     .trace
        bsr     StatsOfRecordA0
        beq     .trace
        move.l  a0,-(a7)
        move.w  6(a3),d4
        beq     .lines                  ; no strength to measure against: no target line
        move.w  #txtTargetUnshielded,d0
        move.w  shieldCapacity(a0),d5
        beq     .hull
        move.w  #txtTargetShielded,d0
        move.w  shieldLevel(a0),d1
        mulu    #100,d1
        move.l  d1,d2
        lsr.l   #6,d2
        divu    d5,d1
        ext.l   d1
.hull:  move.w  hullStrength(a0),d3
        mulu    #250,d3
        divu    d4,d3
        ext.l   d3
        suba.l  a2,a2
        moveq   #0,d4
        move.b  driveClass(a0),d4
        cmp.b   #DriveRatingCount-1,d4
        bhi     .rating                 ; no rating past the table
        add.w   d4,d4
        lea     DriveRatingTable,a1
        movea.w 0(a1,d4.w),a2
.rating:
        movea.w 14(a3),a3
        lea     TargetLineRecord,a0
        bsr     TextAtRecord
.lines: movea.l (a7),a0
        btst    #0,stateBits+2(a0)      ; bit 8
        beq     .noBit8
        lea     TargetBit8Record,a0
        bsr     TextFromRecord
        movea.l (a7),a0
.noBit8:
        btst    #2,stateBits+2(a0)      ; bit 10
        beq     .noBit10
        lea     TargetBit10Record,a0
        bsr     TextFromRecord
        movea.l (a7),a0
.noBit10:
        cmp.b   #KindBountyShip,kindByte(a0)
        bne     .noBounty
        move.l  bountyValue(a0),d3
        beq     .noBounty
        btst    #7,gameClock+2(a6)      ; bit 15 of the day fraction
        bne     .noBounty
        lea     BountyLineRecord,a0
        bsr     TextFromRecord
.noBounty:
        movea.l (a7)+,a0
        bset    #ReadoutABit,PanelFlags(a6)

.trace: bclr    #ReadoutBBit,PanelFlags(a6)
        beq     .done
        btst    #0,stateBits+2(a0)      ; bit 8
        beq     .done
        bsr     TargetToA0
        beq     .done
        cmp.w   #mdlJumpTunnel,modelNumber(a0)
        bne     .done
        move.l  a0,-(a7)
        move.l  TraceSourcePlace(a0),d1
        move.l  creationTime(a0),d2
        move.l  creationTime+4(a0),d3
        move.w  TraceShipModel(a0),d0
        jsr     svcGetModelAddress(a5)
        suba.l  a2,a2
        move.w  mhStatsOffset(a3),d0
        beq     .noStats
        movea.w 6(a3,d0.w),a2
.noStats:
        movea.l (a7)+,a0
        move.w  #txtTraceStill,d0
        move.w  TraceDirection(a0),d4
        beq     .traceLine
        move.w  #txtTraceArrival,d0
        tst.w   d4
        bmi     .traceLine
        move.w  #txtTraceDeparture,d0
.traceLine:
        lea     TargetLineRecord,a0
        bsr     TextAtRecord
        bset    #ReadoutBBit,PanelFlags(a6)
.done:  rts

; d0.l = a component, d6 the shift so far: d6 raised until |d0| >> d6 is below $4000.
.fitShift:
        tst.l   d0
        bpl     .positive
        neg.l   d0
.positive:
        asr.l   d6,d0
.halve: cmp.l   #$4000,d0
        blt     .fits
        addq.w  #1,d6
        asr.l   #1,d0
        bra     .halve
.fits:  rts

; a0 = the target's record, Z clear; Z set (a0 kept) without a target.
TargetToA0:
        moveq   #0,d0
        move.b  TargetSlot(a6),d0
        beq     .none
        movea.l objectAreaBase(a6),a4
        jmp     svcObjectAddressToA0(a5)        ; Z clear for a slot above 0
.none:  rts

; DriveRatingTable (objects/drives.s): the rating of the target's drive by its class.
DriveRatingCount        equ     15

; a0 = a record: a3 its model's stats record, Z set when it has none. Changes d1.
StatsOfRecordA0:
        StatsRecordOf a3,a0
        rts

; a0 = a record of a text id and its place: the text drawn with d1-d3, a2, a3 as they are.
TextFromRecord:
        move.w  (a0)+,d0
; a0 = the colour, x, y and wrap width for the text d0.
TextAtRecord:
        movem.w (a0),d4-d7
        jmp     svcDrawFormattedTextShadowed(a5)

; The callback of ForEachObjectOnScreen: a0 = an object on the screen, d1 = x + 3, d2 = y - 4.
; Its name four pixels right of and above it, unless it moves in steps, a body's label
; would cover its parent's, or it is too small to name.
DrawObjectNameLabel:
        tst.b   updatePeriod(a0)
        bne     .skip
        cmp.b   #1,controllerModule(a0)
        bne     .other
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        beq     .draw
        movea.l a0,a1
        jsr     svcObjectAddressToA0(a5)
        move.w  screenPosition(a0),d3
        sub.w   d1,d3
        bpl     .dx
        neg.w   d3
.dx:    move.w  screenPosition+2(a0),d4
        sub.w   d2,d4
        bpl     .dy
        neg.w   d4
.dy:    add.w   d4,d3
        movea.l a1,a0
        cmp.w   #10,d3
        bhs     .draw
.skip:  rts
.other: cmp.b   #17,drawSizeClass(a0)
        bhi     .skip
        cmp.w   #mdlJumpTunnel,modelNumber(a0)
        beq     .skip
.draw:  lea     objectName(a0),a0
        moveq   #NameLabelColour,d0
        addq.w  #1,d1
        jmp     svcDrawString(a5)

NameLabelColour         equ     15

; The overlay's texts: where each stands and in what colour (yellow 5, cyan 6, green 3, red 2,
; orange 12, white 15 of the default palette). The read-outs of the pilot
; stand in the view's lower left corner, over the panel; what is known of the target in its
; upper right corner, one line under another; the aim angles top left, away from both.
AimReadoutRecord:       TextRecord txtAimAngles,5,4,2,0
TargetLineRecord:       dc.w    6,212,2,106             ; target or trace, wrapped lines
ShieldLineRecord:       TextRecord txtShieldLine,3,4,140,0
SpeedLineRecord:        dc.w    15,4,158,0
TargetBit8Record:       TextRecord txtTargetTracer,6,212,42,0
TargetBit10Record:      TextRecord txtTargetScoop,6,212,52,0
BountyLineRecord:       TextRecord txtTargetWanted,2,212,62,0
HitLineRecord:          TextRecord txtHullLine,12,4,149,0

; The name shown when the ship is in no body's frame.
NoParentName:
        dc.b    "-",0
        even
