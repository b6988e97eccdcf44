; The vertical blank: time, input and the picture, 50 times a second. Frame waits, flips,
; palettes and whole-screen copies.

InstallVblHandler:
        lea     keyStateTable+128(a6),a0
        moveq   #31,d0
.clear: clr.l   -(a0)
        dbf     d0,.clear
        clr.l   mouseMotion(a6)
        clr.l   pointerPosition(a6)
        bsr     ClearClickZones
        clr.l   mousePacket(a6)
        clr.w   mousePacket+4(a6)
        moveq   #0,d0
        lea     VblInterruptHandler,a0
        hcall   hcSetExceptionHandler   ; exception 0: the host's 20 ms timer
        rts

; Entered at a taken branch of the interrupted code, which keeps its flags; every register
; is kept here.
VblInterruptHandler:
        movem.l d0-d7/a0-a6,-(a7)
        lea     GVB,a6
        addq.w  #1,vblCount(a6)
        tst.b   GVB+panelPaletteFlag
        beq.s   .picture
        pea     GVB+panelPalette
        hcall   hcSetCtrlPalette
        addq.l  #4,a7
.picture:
        lea     activePalettes(a6),a0   ; A on even counts, B on odd: colours may alternate
        btst    #0,vblCount+1(a6)
        beq.s   .send
        lea     activePalettes+32(a6),a0
.send:  move.l  a0,-(a7)
        hcall   hcSetMainPalette
        addq.l  #4,a7
        tst.w   frameCountdown
        beq.s   .input
        subq.w  #1,frameCountdown
.input: bsr     PollHostInput
        move.w  mousePacket(a6),d0
        ext.l   d0
        move.w  mousePacket+2(a6),d1
        ext.l   d1
        move.w  mousePacket+4(a6),d2
        ext.l   d2
        clr.l   mousePacket(a6)
        bsr     UpdatePointerFromMouse
        bsr     UpdateStickAxes
        move.l  gameTicksPerVbl(a6),d0
        add.l   d0,gameTickAccumulator(a6)
        move.l  #994,d0
        add.l   d0,realTickAccumulator(a6)
        add.l   d0,realTimeCounter(a6)
        movem.l (a7)+,d0-d7/a0-a6
        subq.w  #1,frameRateDivider
        bne.s   .draw
        move.w  flipCount,frameRateFigure
        clr.w   flipCount
        move.w  #50,frameRateDivider
.draw:  hcall   hcScreenDraw            ; present the shown buffer
        rte

; Each wait tests with a taken branch, where the vertical blank can come in.
CountdownIdle:
        hcall   hcIdle
WaitCountdownZero:
        tst.w   frameCountdown
        bne.s   CountdownIdle
        rts

WaitNextVerticalBlank:
        move.w  #1,frameCountdown
        bra.s   .test
.idle:  hcall   hcIdle
.test:  tst.w   frameCountdown
        bne.s   .idle
        move.w  #1,frameCountdown
        rts

; At most one frame per vertical blank; no wait when one has already passed.
WaitFrameTimer:
        bra.s   .test
.idle:  hcall   hcIdle
.test:  tst.w   frameCountdown
        bgt.s   .idle
        move.w  #1,frameCountdown
        rts

FlipScreensHidingPointer:
        bsr     HidePointer
        bsr     FlipScreens
        bra     ShowPointer

FlipScreens:
        tst.w   frameRateFlag
        beq.s   .palettes
        moveq   #txtFrameRate,d0
        moveq   #0,d1
        move.w  frameRateFigure,d1
        moveq   #0,d2
        move.w  ExtPaletteList,d2
        asr.w   #2,d2
        moveq   #15,d4
        moveq   #5,d5
        moveq   #5,d6
        moveq   #0,d7
        jsr     svcDrawFormattedTextShadowed(a5)
.palettes:
        lea     pendingPalettes(a6),a0
        lea     activePalettes(a6),a1
        moveq   #15,d0
.copy:  move.l  (a0)+,(a1)+
        dbf     d0,.copy
        move.l  backScreenPointer.w,d0                ; the buffer just drawn
        move.l  frontScreenPointer.w,d1
        move.l  d1,backScreenPointer.w
        move.l  d0,frontScreenPointer.w
        move.l  d1,drawTarget.w                ; drawing goes to the new back buffer
        move.l  d0,-(a7)
        hcall   hcSetScreenBase
        addq.l  #4,a7
        addq.w  #1,flipCount
        hcall   hcNotifyOfScrFlip
        rts

SetPalettePair:
        movem.l (a0),d0-d7
        movem.l d0-d7,pendingPalettes(a6)
        movem.l 32(a0),d0-d7
        movem.l d0-d7,pendingPalettes+32(a6)
        move.w  28(a0),colour14Value(a6)
        clr.b   viewFlags(a6)
        rts

SetDefaultPalettes:
        movem.l DefaultPalettePair,d0-d7
        movem.l d0-d7,pendingPalettes(a6)
        movem.l DefaultPalettePair+32,d0-d7
        movem.l d0-d7,pendingPalettes+32(a6)
        move.w  DefaultPalettePair+28,colour14Value(a6)
        move.w  #$34,extPaletteLimit(a6)
        st      viewFlags(a6)
        rts

StorePaletteRegisters:
        st      panelPaletteFlag(a6)
        movem.l d0-d7,panelPalette(a6)
        movem.l d0-d7,panelPaletteCopy(a6)
        rts

SetPaletteColour14:
        move.w  d0,pendingPalettes+28(a6)
        move.w  d0,colour14Value(a6)
        move.w  d0,pendingPalettes+60(a6)
        rts

CopyFrontToBackScreen:
        bsr     HidePointer
        move.l  #64000,-(a7)
        move.l  frontScreenPointer.w,-(a7)
        move.l  backScreenPointer.w,-(a7)
        hcall   hcMemcpy
        lea     12(a7),a7
        bra     ShowPointer

; The control panel, lines 168 to 199, from the back buffer onto the shown one.
CopyPanelToFrontScreen:
        bsr     HidePointer
        movea.l backScreenPointer.w,a0
        adda.l  #53760,a0
        movea.l frontScreenPointer.w,a1
        adda.l  #53760,a1
        move.l  #10240,-(a7)
        move.l  a0,-(a7)
        move.l  a1,-(a7)
        hcall   hcMemcpy
        lea     12(a7),a7
        bra     ShowPointer

ClearScreenHidingPointer:
        clr.b   panelPaletteFlag(a6)
        bsr     HidePointer
        bsr     ClearWholeScreen
        bra     ShowPointer

DrawToBackScreen:
        move.l  backScreenPointer.w,drawTarget.w
        rts

DrawToFrontScreen:
        move.l  frontScreenPointer.w,drawTarget.w
        rts
