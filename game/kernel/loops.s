; Start-up, the title loop, the game loop, and the two entries that re-enter a loop on a
; fresh stack.


StartProgram:
        move.l  #BackScreen,backScreenPointer.w
        move.l  #FrontScreen,frontScreenPointer.w
        move.l  #BackScreen,drawTarget.w       ; drawing target
        move.l  #FrontScreen,$3c.w      ; pointer screen
        lea     StackTop,a7
        move.l  #FrontScreen,-(a7)
        hcall   hcSetScreenBase
        addq.l  #4,a7
        pea     backScreenPointer.w
        pea     frontScreenPointer.w
        pea     drawTarget.w
        pea     $3c.w
        hcall   hcInformScreens         ; the host reads the drawing target through these
        lea     16(a7),a7
        lea     GVB,a6
        lea     ServiceJumpTable,a5
        bsr     InstallVblHandler
        bsr     ClearViewArea
        bsr     ResetMouseMotion
        move.l  a7,savedStackLevel(a6)
        bsr     FlipScreensHidingPointer
        bsr     InitModuleTable

EnterTitle:
        bsr     ResetModelAndTextTables
        clr.b   modeFlags(a6)
        move.l  #ObjectArea,mainObjectAreaBase(a6)
        clr.w   objectsReusableCount(a6)
        lea     ObjectArea,a4
        bsr     InitObjectSlots
        move.b  #1,frameCounter(a6)
        bsr     SetDrawNodeBuffer
        bsr     SetDefaultPalettes
        bset    #5,modeFlags(a6)        ; click-only input until a key is pressed
        jsr     svcClearScreenHidingPointer(a5) ; both buffers cleared
        jsr     svcFlipScreensHidingPointer(a5)
        jsr     svcClearScreenHidingPointer(a5)
        move.l  #994,gameTicksPerVbl(a6)
        clr.l   frameGameTicks(a6)
        clr.l   gameTickAccumulator(a6)
        move.l  #$400,gameClock(a6)     ; the start of the title's timeline
        lea     TitleClickZones,a0
        jsr     svcAddClickZones(a5)
        move.w  detailThresholds(a6),-(a7)
        bpl.s   TitleLoop
        clr.w   detailThresholds(a6)

TitleSkipPoint          equ     10232628

TitleLoop:
        bsr     ResetDrawTree
        bsr     TakeGameTicks
        movea.l ModuleTable+8*8(a6),a4
        moveq   #0,d5
        jsr     SlotService(a4)         ; the title sequence's timeline
        jsr     svcReadKeyFromQueue(a5)
        and.b   titleKeyMask(a6),d0
        beq.s   .draw
        move.w  #$0001,d7
        cmp.b   #'1',d0
        beq.s   .start
        move.w  #$0101,d7
        cmp.b   #'2',d0
        beq.s   .start
        move.w  #$0201,d7
        cmp.b   #'3',d0
        beq.s   .start
        move.w  #$0501,d7
        cmp.b   #'4',d0
        beq.s   .start
        move.w  #$0401,d7
        cmp.b   #'5',d0
        beq.s   .start
        move.w  #$0001,d7
        cmp.l   #TitleSkipPoint,gameClock(a6)
        bhs.s   .start
        move.l  #TitleSkipPoint,gameClock(a6)
        bclr    #5,modeFlags(a6)        ; the pointer and click zones come on
.draw:  lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        bsr     WaitFrameTimer
        jsr     svcFillViewAreaBlue(a5)
        bsr     RenderDrawTree
        movea.l ModuleTable+8*8(a6),a4
        moveq   #8*8,d0
        jsr     SlotOverlay(a4)
        bsr     FlipScreens
        bra     TitleLoop
.start: tst.b   keyStateTable+$39(a6)   ; wait for space to be let go
        bne.s   .start
        move.w  (a7)+,detailThresholds(a6)
        jsr     svcReadKeyFromQueue(a5)
        bclr    #5,modeFlags(a6)
        lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        move.w  d7,d0
        bsr     ResetModules

GameLoop:
        tst.b   keyStateTable+$0f(a6)   ; Tab held: stop
        bne     .stop
        bsr     ResetDrawTree
        addq.b  #1,frameCounter(a6)
        bne.s   .counted
        addq.b  #1,frameCounter(a6)     ; never 0
.counted:
        move.l  gameClockDay(a6),-(a7)  ; the old day
        bsr     TakeGameTicks
        cmp.l   targetClockDay(a6),d3
        bhi.s   .reached
        bcs.s   .days
        cmp.l   targetClock(a6),d2
        bcs.s   .days
.reached:
        move.l  targetClock(a6),gameClock(a6)
        move.l  targetClockDay(a6),gameClockDay(a6)
        moveq   #21,d0
        bsr     BroadcastModuleMessage
        move.l  #-1,targetClockDay(a6)
.days:  move.l  (a7)+,d3
        cmp.l   gameClockDay(a6),d3
        beq.s   .real
        and.l   #$ffff,d3               ; the week test looks at the low 16 bits only
        divu    #7,d3
        swap    d3
        tst.w   d3
        bne.s   .newday
        moveq   #16,d0
        bsr     BroadcastModuleMessage
.newday:
        moveq   #15,d0
        bsr     BroadcastModuleMessage
.real:  move.l  realTickAccumulator(a6),d0
        sub.l   d0,realTickAccumulator(a6)
        move.l  d0,frameRealTicks(a6)
        movea.l mainObjectAreaBase(a6),a4
        move.l  gameClock(a6),d2
        move.l  gameClockDay(a6),d3
        bsr     UpdateAllObjects
        bsr     DispatchModuleHotKey
        bsr     TickModuleClocks
        movea.l mainObjectAreaBase(a6),a4
        bsr     ResetObjectScreenMarks
        tst.b   viewFlags(a6)
        bmi.s   .view
        bsr     BroadcastModuleSlot4    ; a page frame: no flip
        bsr     WaitFrameTimer
        bra     GameLoop
.view:  lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        btst    #0,viewFlags(a6)
        beq.s   .render
        jsr     svcFillViewAreaBlue(a5)
.render:
        bsr     RenderDrawTree
        bsr     BroadcastModuleSlot4
        bsr     FlipScreens
        bsr     WaitFrameTimer          ; no more frames than the display shows
        bra     GameLoop
.stop:  bsr     WaitFrameTimer
        bsr     WaitFrameTimer
.esc:   tst.b   keyStateTable+$01(a6)
        bne.s   .esc

; The program's end: the machine ends the process cleanly at a branch to itself.
HaltForever:
        bra     HaltForever

; t = the game ticks counted since the last frame: the accumulator loses t (an amount the
; vertical blank adds meanwhile stays) and the clock gains it. Out: d2, d3 the clock, d4 t.
TakeGameTicks:
        move.l  gameTickAccumulator(a6),d4
        sub.l   d4,gameTickAccumulator(a6)
        move.l  d4,frameGameTicks(a6)
        move.l  gameClock(a6),d2
        move.l  gameClockDay(a6),d3
        moveq   #0,d5
        add.l   d4,d2
        addx.l  d5,d3
        move.l  d2,gameClock(a6)
        move.l  d3,gameClockDay(a6)
        rts

RestartGameLoop:
        movea.l savedStackLevel(a6),a7
        lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        clr.b   modeFlags(a6)
        clr.l   frameGameTicks(a6)
        clr.l   gameTickAccumulator(a6)
        clr.w   consoleOwnerOffset(a6)
        clr.l   frameRealTicks(a6)
        clr.l   realTickAccumulator(a6)
        clr.b   contractsFlagByte(a6)
        move.l  #-1,targetClockDay(a6)
        bsr     SetDrawNodeBuffer
        moveq   #3,d0
        bsr     BroadcastModuleMessage
        move.w  shipActivateWord(a6),d0
        movea.l ModuleTable+3*8(a6),a4
        jsr     SlotActivate(a4)        ; the ship module takes over
        bra     GameLoop

; The timed sequence's record, read as an object record by the renderer.
SeqRecordSize           equ     286
SeqNameOffset           equ     246
SeqCountdown            equ     SeqRecordSize   ; the countdown long lies above the record

RunTimedSequence:
        movea.l savedStackLevel(a6),a7
        move.w  d0,-(a7)
        clr.l   frameGameTicks(a6)
        clr.l   gameTickAccumulator(a6)
        clr.l   frameRealTicks(a6)
        clr.l   realTickAccumulator(a6)
        clr.w   consoleOwnerOffset(a6)
        jsr     svcClearScreenHidingPointer(a5)
        jsr     svcFlipScreensHidingPointer(a5)
        jsr     svcClearScreenHidingPointer(a5)
        jsr     svcReadKeyFromQueue(a5)
        lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        move.w  (a7)+,d0
        beq     EnterTitle
        move.w  detailThresholds(a6),-(a7)
        bpl.s   .light
        clr.w   detailThresholds(a6)
.light: bset    #5,modeFlags(a6)
        move.l  SequenceLightVector,lightVectorLocal(a6)
        move.w  SequenceLightVector+4,lightVectorLocal+4(a6)
        move.l  #250000,-(a7)
        lea     -SeqRecordSize(a7),a7
        move.w  #6,90(a7)               ; modelNumber
        lea     savedNameText(a6),a0
        lea     SeqNameOffset(a7),a1
        moveq   #SeqRecordSize-SeqNameOffset-2,d0
.name:  move.b  (a0)+,(a1)+             ; bounded by the record's end
        dbeq    d0,.name
        clr.b   (a1)
        clr.l   20(a7)
        clr.l   24(a7)
.frame: move.l  SeqCountdown(a7),d0
        cmp.l   #35000,d0
        bge.s   .far
        move.l  #35000,d0
.far:   move.l  d0,28(a7)
        jsr     svcReadKeyFromQueue(a5)
        bne.s   .end                    ; any key ends it
        movea.l a7,a1
        moveq   #0,d0
        move.l  SeqCountdown(a7),d1
        lsr.l   #1,d1
        jsr     svcAnglesToMatrixA(a5)
        bsr     ResetDrawTree
        movem.l a5-a6,-(a7)
        lea     8(a7),a6
        jsr     svcRenderBuiltInModelAtViewPosition(a5)
        movem.l (a7)+,a5-a6
        lea     pendingPalettes(a6),a1
        bsr     CommitExtPalette
        bsr     WaitFrameTimer
        jsr     svcClearViewArea(a5)
        bsr     RenderDrawTree
        bsr     FlipScreens
        move.l  realTickAccumulator(a6),d0
        sub.l   d0,realTickAccumulator(a6)
        move.l  d0,frameRealTicks(a6)
        sub.l   d0,SeqCountdown(a7)
        cmp.l   #-700000,SeqCountdown(a7)
        bgt     .frame
.end:   lea     SeqRecordSize+4(a7),a7
        move.w  (a7)+,detailThresholds(a6)
        bra     EnterTitle
