; Module 5's frame (slot 3): one key or held click acts (the option row, the target pick, the
; focus pick, the zoom, the view clock), then the camera circles the focus by the pointer's
; sums at the zoom's distance and the view table is drawn, with the rings and markers.

SliderCode              equ     $80
ClockBackCode           equ     $e2
ClockOnCode             equ     $e3
SliderLeft              equ     262     ; the box a slider click counts in (its zone and a line)
SliderRight             equ     320
SliderTop               equ     178
SliderBottom            equ     188
SliderCentre            equ     291
SliderShift             equ     18      ; the slider's step: v^2 (live) or v^4 (place) x 2^18
ClockKeyShift           equ     13      ; an arrow's step: the frame's real ticks x 8,192
DoubleClickBlanks       equ     20
ZoomInFactor            equ     $6fff   ; x 2 / 65,536: about 7/8
ZoomOutFactor           equ     18724   ; 4/7, with the exponent's step: 8/7
ZoomExponentTop         equ     63
ZoomMantissaLow         equ     $4000
CameraShiftBase         equ     31      ; a product of -m and a Q15 word is m x 2^15 units
FocusExponentMargin     equ     10
PickReach               equ     8       ; pixels, across plus down
AutopilotState          equ     4
TargetChosenState       equ     32
PromptKind              equ     -1
OptionRowX              equ     256
RingsMarkX              equ     288
NamesMarkX              equ     304

OrbitViewFrame:
        jsr     svcReadKeyFromQueue(a5)
        beq     .held
        moveq   #0,d1
        cmp.b   #KeyF9,d0
        beq     .options
        cmp.b   #KeyF10,d0
        beq     .names
        cmp.b   #KeyClick,d0
        beq     .pick
        cmp.b   #KeyF7,d0
        bne     .code
        cmp.b   #KeyF7,previousPendingKey(a6)
        bne     .code
        cmp.w   #DoubleClickBlanks,previousHoldCount(a6)
        bcc     .code
        move.w  #ZoomMantissaLow,orbitViewZoom(a6)      ; the nearest the focus allows
        bsr     FocusMinimumExponent
        move.w  d0,orbitViewZoom+2(a6)
        move.w  #KeyF7,d0
        moveq   #0,d1
        bra     .code
; A held click: the clock and the zoom go on. Its code came from the queue already, so it is
; never handed back, even in the hold's first blank (count 0): the map's icon held over the
; frame that opens the view would give its key again and turn the map on.
.held:  jsr     svcReadClickEvent(a5)
        beq     OrbitViewCamera
        moveq   #-1,d1
.code:  cmp.b   #SliderCode,d0
        beq     .slider
        cmp.b   #ClockBackCode,d0
        beq     .back
        cmp.b   #ClockOnCode,d0
        beq     .on
        cmp.b   #KeyF7,d0
        beq     .in
        cmp.b   #KeyF8,d0
        beq     .out
        tst.w   d1
        bne     OrbitViewCamera
        jsr     svcUngetKey(a5)         ; for the next reader
        bra     OrbitViewCamera

; F9: the row opened; with the row open, rings and markers on or off.
.options:
        btst    #OptionRowBit,orbitViewFlags(a6)
        beq     .openRow
        bchg    #RingsHiddenBit,orbitViewFlags(a6)
        bra     .close
.openRow:
        bset    #OptionRowBit,orbitViewFlags(a6)
        lea     OrbitOptionRow,a0
        move.w  #OptionRowX,d0
        move.w  #OrbitIconRowY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        btst    #RingsHiddenBit,orbitViewFlags(a6)
        beq     .namesMark
        lea     OrbitRingsHiddenMark,a0
        move.w  #RingsMarkX,d0
        move.w  #OrbitIconRowY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
.namesMark:
        btst    #NamesHiddenBit,orbitViewFlags(a6)
        beq     OrbitViewCamera
        lea     OrbitNamesHiddenMark,a0
        move.w  #NamesMarkX,d0
        move.w  #OrbitIconRowY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        bra     OrbitViewCamera

; F10: with the row open, the names on or off; else in the live view a target pick armed.
.names: btst    #OptionRowBit,orbitViewFlags(a6)
        beq     .target
        bchg    #NamesHiddenBit,orbitViewFlags(a6)
        bra     .close
.target:
        btst    #LiveViewBit,orbitViewFlags(a6)
        beq     .close
        bset    #PickArmedBit,orbitViewFlags(a6)
        move.w  #txtOrbitPickPrompt,d0
        moveq   #PromptKind,d7
        CallModule 12
        bra     .close

; A click: the target, or the focus, under the pointer; the zoom no nearer than the focus
; allows.
.pick:  clr.b   TargetPickFlag(a6)
        lea     viewWorldArea(a6),a4
        lea     PickViewObject,a3
        jsr     svcForEachObjectOnScreen(a5)
        bclr    #PickArmedBit,orbitViewFlags(a6)
        bsr     FocusMinimumExponent
        cmp.w   orbitViewZoom+2(a6),d0
        blt     .marks
        move.w  d0,orbitViewZoom+2(a6)
.marks: lea     viewWorldArea(a6),a4
        jsr     svcClearObjectMarks(a5)
        bra     .close

; The slider: v pixels from its centre move the clock by v^2 (live) or v^4 (place) steps.
.slider:
        move.w  pointerPosition(a6),d0
        move.w  pointerPosition+2(a6),d1
        cmp.w   #SliderLeft,d0
        blt     OrbitViewCamera
        cmp.w   #SliderRight,d0
        bgt     OrbitViewCamera
        cmp.w   #SliderTop,d1
        blt     OrbitViewCamera
        cmp.w   #SliderBottom,d1
        bgt     OrbitViewCamera
        sub.w   #SliderCentre,d0
        move.w  d0,d1
        muls    d1,d1
        btst    #LiveViewBit,orbitViewFlags(a6)
        bne     .sign
        muls    d1,d1
.sign:  tst.w   d0
        bpl     .steps
        neg.l   d1
.steps: move.l  d1,d3
        moveq   #32-SliderShift,d4
        asr.l   d4,d3
        moveq   #SliderShift,d4
        lsl.l   d4,d1
        bra     .advance
.back:  bsr     ClockKeyStep
        neg.l   d1
        negx.l  d3
        bra     .advance
.on:    bsr     ClockKeyStep
.advance:
        movem.l orbitViewClock(a6),d4-d5
        add.l   d1,d4
        addx.l  d3,d5
        movem.l d4-d5,orbitViewClock(a6)
        lea     viewWorldArea(a6),a4
        jsr     svcClearObjectMarks(a5)
        movem.l orbitViewClock(a6),d2-d3
        lea     viewWorldArea(a6),a4
        jsr     svcUpdateAllObjects(a5)
        bra     OrbitViewCamera

; F7 nearer, refused below the focus's least exponent; F8 farther, up to $7fff / 63.
.in:    move.w  orbitViewZoom(a6),d2
        muls    #ZoomInFactor,d2
        add.l   d2,d2
        swap    d2
        move.w  orbitViewZoom+2(a6),d3
        bsr     NormaliseZoom
        bsr     FocusMinimumExponent
        cmp.w   d0,d3
        blt     .close
        bra     .zoom
.out:   move.w  orbitViewZoom(a6),d2
        muls    #ZoomOutFactor,d2
        add.l   d2,d2
        swap    d2
        move.w  orbitViewZoom+2(a6),d3
        addq.w  #1,d3
        bsr     NormaliseZoom
        cmp.w   #ZoomExponentTop,d3
        ble     .zoom
        move.w  #ZoomMantissaTop,d2
        moveq   #ZoomExponentTop,d3
.zoom:  move.w  d2,orbitViewZoom(a6)
        move.w  d3,orbitViewZoom+2(a6)

; The row closes with any code but its own opening, the clock's and the ones handed back.
.close: bclr    #OptionRowBit,orbitViewFlags(a6)
        beq     OrbitViewCamera
        bsr     ShowOrbitViewIcons

; The camera: the pointer's sums turn it (1,024 units a turn), and it stands m x 2^(e - 16)
; from the focus, looking along its third axis.
OrbitViewCamera:
        jsr     svcGetMouseMotion(a5)
        lsl.w   #6,d0
        neg.w   d0
        lsl.w   #6,d1
        exg     d0,d1
        lea     orbitViewCamera(a6),a1
        jsr     svcAnglesToMatrixA(a5)
        lea     orbitViewCamera(a6),a1
        lea     orbitViewCamera+relativePosition(a6),a2
        move.w  orbitViewZoom(a6),d6
        neg.w   d6
        move.w  orbitViewZoom+2(a6),d7
        sub.w   #CameraShiftBase,d7
        moveq   #2,d5
.axis:  move.w  4(a1),d0                ; the third column
        muls    d6,d0
        bsr     ShiftPosition64
        move.l  d0,(a2)+                ; the low long, the high one 12 bytes on
        move.l  d1,8(a2)
        addq.l  #6,a1
        dbf     d5,.axis
        clr.b   orbitViewCamera+worldPositionStamp(a6)
        lea     orbitViewCamera(a6),a3
        lea     viewWorldArea(a6),a4
        jsr     svcRenderAllObjects(a5)
        btst    #RingsHiddenBit,orbitViewFlags(a6)
        bne     .drawn
        lea     DrawOrbitRingOrMarker,a3
        lea     viewWorldArea(a6),a4
        jsr     svcForEachObject(a5)
.drawn: bra     RestoreLiveTable

; d0.l = P: its 64-bit sign extension in d1:d0, shifted left by d7.w (right by -d7.w,
; arithmetically), the count kept to 63. Changes d1, d4.
ShiftPosition64:
        moveq   #0,d1
        tst.l   d0
        bpl     .count
        moveq   #-1,d1
.count: move.w  d7,d4
        beq     .done
        bmi     .right
        cmp.w   #63,d4
        bls     .left
        moveq   #63,d4
.left:  subq.w  #1,d4
.l:     add.l   d0,d0
        addx.l  d1,d1
        dbf     d4,.l
        rts
.right: neg.w   d4
        cmp.w   #63,d4
        bls     .r1
        moveq   #63,d4
.r1:    subq.w  #1,d4
.r:     asr.l   #1,d1
        roxr.l  #1,d0
        dbf     d4,.r
.done:  rts

; The clock's step of an arrow: frameRealTicks x 8,192 in d3:d1. Changes d4.
ClockKeyStep:
        move.l  frameRealTicks(a6),d1
        move.l  d1,d3
        moveq   #32-ClockKeyShift,d4
        lsr.l   d4,d3
        moveq   #ClockKeyShift,d4
        lsl.l   d4,d1
        rts

; d2.w, d3.w = a zoom's mantissa and exponent: a non-zero mantissa shifted up until its bit
; 14 is its top bit, the exponent down as far.
NormaliseZoom:
        tst.w   d2
        beq     .done
.shift: cmp.w   #ZoomMantissaLow,d2
        bhs     .done
        add.w   d2,d2
        subq.w  #1,d3
        bra     .shift
.done:  rts

; Out: d0.w = the least zoom exponent for the focus, its model header's words +10 and +12
; and 10. Changes a0 and a3; keeps a4.
FocusMinimumExponent:
        move.l  a4,-(a7)
        lea     viewWorldArea(a6),a4
        moveq   #0,d0
        move.b  orbitViewFocus(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        move.w  mhScaleExponent(a3),d0
        add.w   mhDepthShift(a3),d0
        add.w   #FocusExponentMargin,d0
        movea.l (a7)+,a4
        rts

; ForEachObjectOnScreen's routine for a click: a0 = an object, d1 = its x + 3, d2 = its y - 4.
; The first found within reach of the click (from slot 114 down) becomes the player's target
; when a pick is armed, else the focus when it is an orbiting body.
PickViewObject:
        tst.b   TargetPickFlag(a6)
        bne     .done
        subq.w  #3,d1
        addq.w  #4,d2
        sub.w   clickPosition(a6),d1
        bpl     .x
        neg.w   d1
.x:     sub.w   clickPosition+2(a6),d2
        bpl     .y
        neg.w   d2
.y:     add.w   d2,d1
        cmp.w   #PickReach,d1
        bhi     .done
        btst    #PickArmedBit,orbitViewFlags(a6)
        beq     .focus
        st      TargetPickFlag(a6)
        move.b  ownSlot(a0),TargetSlot(a6)
        movem.l d0/a0,-(a7)
        moveq   #PickSample,d0
        moveq   #0,d1
        jsr     svcPlaySoundEffect(a5)
        movem.l (a7)+,d0/a0
        cmp.b   #AutopilotState,ShipStateByte(a6)
        bne     .done
        movea.l playerObject(a6),a1
        move.b  #TargetChosenState,aiState(a1)
        move.b  ownSlot(a0),aiPortId(a1)
        rts
.focus: btst    #NotOrbitingBit,objectFlags(a0)
        bne     .done
        cmp.b   #BodyModule,controllerModule(a0)
        bne     .done
        st      TargetPickFlag(a6)
        move.b  ownSlot(a0),orbitViewFocus(a6)
.done:  rts
