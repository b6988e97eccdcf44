; Module 8, the title sequence (docs/title.md): a scene that is a function of the title's
; clock alone (the time-of-day long of gameClock), cut into 23 time windows, each drawing its
; scene record through the model renderer with the phase of the window in the record's word
; +114; and over it the logo in the panel rows and, near the end, the captions, the last of
; which hands the pointer back for the start choices. It keeps no state of its own.

; A TitleTimeWindow of TitleTimeWindows (tables.s): the clock from twStart (in the window) to
; twEnd (in the next), both unsigned; the phase twOffset + (16 x (clock - twStart)) / twDivisor;
; a divisor of 0 is window 2's rule (StepSwingingLight); the window's TitleSceneRecord.
twStart                 equ     0       ; long
twEnd                   equ     4       ; long
twDivisor               equ     8       ; word
twOffset                equ     10      ; word
twRecord                equ     12      ; long
TitleWindowSize         equ     16
TitleWindowCount        equ     23

titlePhase              equ     modelParamWords ; the phase word of a scene record

TitleRestartClock       equ     1024    ; where the sequence starts again past its last window
TitleLogoClock          equ     1428288 ; the start of window 3: the logo comes on
TitleLogoX              equ     64
TitleLogoY              equ     169     ; the panel's rows 169 to 198

; Slot 7, once a title frame after the clock moved on: the current window's scene into the
; frame's draw tree, drawn from the title's model and text tables, which are put back
; after. a6 = GVB, a5 = ServiceJumpTable. Changes d0-d7 and a0-a2.
StepTitleSequence:
        lea     titleModelTable,a0
        lea     titleTextTable,a1
        jsr     svcSetModelAndTextTables(a5)
        movem.l a3-a6,-(a7)
.find:  move.l  gameClock(a6),d0
        lea     TitleTimeWindows,a0
        moveq   #TitleWindowCount-1,d1
.next:  cmp.l   twEnd(a0),d0
        blo.s   .found
        lea     TitleWindowSize(a0),a0
        dbra    d1,.next
        bsr     RestartTitleSequence
        bra.s   .find
.found: sub.l   twStart(a0),d0          ; the clock's time into the window
        movea.l twRecord(a0),a1
        move.w  twDivisor(a0),d1
        beq.s   StepSwingingLight
        lsl.l   #4,d0
        divu    d1,d0                   ; at most 1,023: never overflows
        add.w   twOffset(a0),d0
        move.w  d0,titlePhase(a1)
        bra     RenderTitleScene

; The clock past the last window: back to its start, both screens blank (which clears
; panelPaletteFlag, so the logo comes again at window 3), the pointer held still.
RestartTitleSequence:
        move.l  #TitleRestartClock,gameClock(a6)
        jsr     svcClearScreenHidingPointer(a5)
        jsr     svcFlipScreensHidingPointer(a5)
        jsr     svcClearScreenHidingPointer(a5)
        bset    #5,modeFlags(a6)
        rts

; Window 2, d0 = t its time, a1 its record: the phase t >> 10 and a light that swings once
; across the body, from the angle -12,288 to 11,904 in steps of 384 while (t >> 11) & $1ff
; runs from 320 to 383, always from above (y -23,170).
StepSwingingLight:
        move.l  d0,d1
        moveq   #10,d2
        lsr.l   d2,d1
        move.w  d1,titlePhase(a1)
        lsr.l   #1,d1
        and.w   #$1ff,d1
        sub.w   #320,d1
        bcc.s   .swinging
        moveq   #0,d1
.swinging:
        cmp.w   #63,d1
        bls.s   .angle
        moveq   #63,d1
.angle: sub.w   #32,d1
        muls    #384,d1                 ; the angle A: 65,536 a turn
        move.w  d1,d2
        add.w   #$4000,d2               ; A + a quarter turn, for the cosine
        lea     SineTable,a0
        Sine    d1,a0
        Sine    d2,a0
        muls    #23170,d1
        swap    d1
        muls    #23170,d2
        swap    d2
        move.w  d1,lightVectorLocal(a6)
        move.w  #-23170,lightVectorLocal+2(a6)
        move.w  d2,lightVectorLocal+4(a6)
        bra.s   RenderTitleSceneLit

; a1 = the window's scene record, the stack holding a3-a6: the record drawn at its view
; position under the title's light (RenderTitleSceneLit: the light already set), and the
; game's tables made current again. Returns to the caller of StepTitleSequence.
RenderTitleScene:
        move.l  titleLightDefault,lightVectorLocal(a6)
        move.w  titleLightDefault+4,lightVectorLocal+4(a6)
RenderTitleSceneLit:
        movem.l titleShadeWords,d0-d3
        movem.l d0-d3,lightRecord(a6)
        movea.l a1,a6
        jsr     svcRenderModelAtViewPosition(a5)
        movem.l (a7)+,a3-a6
        jmp     svcResetModelAndTextTables(a5)

; Slot 4, once a title frame after the tree is drawn: nothing before window 3; then, while
; the panel shows no palette of its own, the logo with its palette into both screens and
; nothing else that frame; otherwise the caption of the clock, the fourth of which brings
; the pointer and the start zones on (every frame it shows). a6 = GVB, a5 =
; ServiceJumpTable. Changes d0-d7 and a0.
DrawTitleOverlay:
        move.l  gameClock(a6),d0
        cmp.l   #TitleLogoClock,d0
        blo.s   .none
        tst.b   panelPaletteFlag(a6)
        bne.s   .captions
        movem.l titleLogoPalette,d0-d7
        jsr     svcStorePaletteRegisters(a5)
        lea     titleLogoBitmap,a0
        move.w  #TitleLogoX,d0
        move.w  #TitleLogoY,d1
        jmp     svcBlitBitmapBothBuffers(a5)
.captions:
        lea     TitleCaptionStarts+4*TitleCaptionCount,a0
        moveq   #TitleCaptionCount-1,d1
.back:  cmp.l   -(a0),d0
        bhs.s   .show
        dbra    d1,.back
.none:  rts
.show:  cmp.w   #TitleCaptionCount-1,d1
        bne.s   .draw
        bclr    #5,modeFlags(a6)        ; the start choices: the pointer and clicks come on
.draw:  mulu    #TitleCaptionSize,d1
        lea     TitleCaptionRecords,a0
        adda.w  d1,a0
        movem.w (a0),d0/d4-d7
        jmp     svcDrawFormattedTextShadowed(a5)
