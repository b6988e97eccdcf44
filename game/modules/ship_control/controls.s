; The flight controls, read once an update: the throttle from two held keys, the pointer's
; motion and the stick's deflection as turns of the ship, or in the aimed views as turns of
; the aim. a0 = the ship.

ThrottleUpKey           equ     28      ; Return, held
ThrottleDownKey         equ     54      ; right Shift, held
ThrottleFastHold        equ     16      ; vertical blanks of holding after which the step grows
RollLevelDistance       equ     40000000

; Nothing unless the module holds the view. Changes d0-d4.
ReadFlightControls:
        tst.b   ShipFrameHook(a6)
        bpl     SteerDone
        btst    #ManualThrustBit,PanelFlags(a6)
        bne     SteerFromInput
        tst.b   keyStateTable+ThrottleUpKey(a6)
        beq     .down
        move.l  ThrottleSetting(a6),d1
        bpl     .raise
        clr.l   ThrottleSetting(a6)     ; the reverse throttle ends at once
        bra     SteerFromInput
.raise: bsr     ThrottleStep
        add.l   d1,ThrottleSetting(a6)
        bvc     .down
        move.l  #$7fffffff,ThrottleSetting(a6)
.down:  tst.b   keyStateTable+ThrottleDownKey(a6)
        bne     .lower
        bclr    #ReverseGuardBit,PanelFlags(a6)
        bra     SteerFromInput
.lower: move.l  ThrottleSetting(a6),d1
        ble     .reverse
        bset    #ReverseGuardBit,PanelFlags(a6)
        bsr     ThrottleStep
        sub.l   d1,ThrottleSetting(a6)
        bcc     SteerFromInput
        clr.l   ThrottleSetting(a6)
        bra     SteerFromInput
.reverse:
        btst    #ReverseGuardBit,PanelFlags(a6) ; brought down to 0 by the key: it stays
        bne     SteerFromInput
        move.l  frameRealTicks(a6),d1
        lsr.l   #8,d1
        sub.l   d1,ThrottleSetting(a6)
        bvc     SteerFromInput
        move.l  #$80000000,ThrottleSetting(a6)
        bra     SteerFromInput

; Only the aim, in the aimed views (2 and 3).
ReadAimViewPointer:
        cmp.b   #2,ViewDirection(a6)
        beq     SteerFromInput
        cmp.b   #3,ViewDirection(a6)
        bne     SteerDone

; The motion since the last read (16-bit words, wrapping) and the stick's deflection.
SteerFromInput:
        jsr     svcGetMouseMotion(a5)
        move.w  d0,d2
        sub.w   PointerMotionBase(a6),d2        ; px
        move.w  d1,d3
        sub.w   PointerMotionBase+2(a6),d3      ; py
        move.w  d0,PointerMotionBase(a6)
        move.w  d1,PointerMotionBase+2(a6)
        asl.w   #6,d2                   ; h
        neg.w   d3
        asl.w   #6,d3                   ; v: the pointer moved up gives a positive v
        move.l  frameRealTicks(a6),d4
        cmp.l   #$7fff,d4
        bcs     .ticks
        move.w  #$7fff,d4
.ticks: move.w  stickAxes(a6),d0        ; the horizontal deflection
        neg.w   d0
        tst.b   PointerRollOption(a6)
        bne     .roll
        asr.w   #1,d0
.roll:  asr.w   #1,d0
        beq     .vertical
        muls    d4,d0
        add.l   d0,d0
        swap    d0
        sub.w   d0,d2
.vertical:
        move.w  stickAxes+2(a6),d0
        asr.w   #2,d0
        beq     .turns
        muls    d4,d0
        add.l   d0,d0
        swap    d0
        add.w   d0,d3
.turns: cmp.b   #2,ViewDirection(a6)
        beq     AimFromInput
        cmp.b   #3,ViewDirection(a6)
        beq     AimFromInput
        tst.b   PointerXOption(a6)
        bne     .x
        neg.w   d2
.x:     tst.b   PointerYInvertOption(a6)
        beq     .y
        neg.w   d3
.y:     add.w   d3,pendingPitch(a0)
        tst.b   PointerRollOption(a6)
        beq     .yaw
        btst    #BerthAreaBit,ProximityBits(a6)
        bne     .yaw
        add.w   d2,pendingRoll(a0)
        cmp.l   #RollLevelDistance,NearestObjectDistance(a6)
        bhi     SteerDone
.yaw:   sub.w   d2,pendingYaw(a0)
SteerDone:
        rts

; d2 = h, d3 = v: the aim turns; its pitch picks view 2 (below the horizon) or view 3 (a
; ship with the second aimed view only), each stopping short of straight up or down.
AimFromInput:
        add.w   d2,AimYaw(a6)
        sub.w   d3,AimPitch(a6)
        move.w  AimPitch(a6),d0
        bpl     .up
        move.b  #2,ViewDirection(a6)
        cmp.w   #-$4000,d0
        bgt     .done
        move.w  #-$3fff,AimPitch(a6)
.done:  rts
.up:    cmp.b   #4,modelStatByte(a0)
        bcc     .three
        move.w  #-1,AimPitch(a6)
        rts
.three: move.b  #3,ViewDirection(a6)
        cmp.w   #$4000,d0
        blt     .done
        move.w  #$3fff,AimPitch(a6)
        rts

; d1 = the throttle T (not negative). Out: d1 = what a frame of a held key changes it by,
; (T / 2048 + 1) x the frame's real ticks / 64, times the hold / 16 once held for long.
; Changes d0.
ThrottleStep:
        cmp.l   #$04000000,d1
        bcc     .largest
        move.l  d1,d0
        moveq   #11,d1
        lsr.l   d1,d0
        addq.w  #1,d0
        bra     .hold
.largest:
        move.w  #$7fff,d0
.hold:  move.w  holdCount(a6),d1
        cmp.w   #ThrottleFastHold,d1
        ble     .ticks
        mulu    d1,d0
        lsr.l   #4,d0
        cmp.l   #$7fff,d0
        bls     .ticks
        move.w  #$7fff,d0
.ticks: mulu    frameRealTicks+2(a6),d0
        lsr.l   #6,d0
        move.l  d0,d1
        rts
