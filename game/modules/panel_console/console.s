; Module 4, PanelConsoleModule: the console panel, screen lines 168 to 199 under the 3-D
; view (docs/panel.md). It is put together from pages drawn at fixed places: the date page
; at x 0, the middle at x 64 (the scanner's page, or the pop-up page lent to one module at a
; time), the gauge page at x 256; the time box, the gauge bars and the scanner are drawn over
; them. Nothing is drawn into the panel while panelPaletteFlag is clear (a page of its own on
; the whole screen).

PanelTop                equ     168
MiddlePageX             equ     64
GaugePageX              equ     256
ScannerX                equ     80      ; the scanner, 160 x 31, between the F5 and F6 buttons
ReadoutY                equ     169     ; the line of the time and the date
TimeX                   equ     1
DateX                   equ     32
ReadoutColour           equ     3
BarBackgroundX          equ     234
BarBackgroundY          equ     169
FastClockStep           equ     99420   ; two game seconds a vertical blank
FuelBarColour           equ     16      ; colour values (palette index x 4)
DecayBarColour          equ     8
HullHeatBarColour       equ     12
DriveClassCount         equ     15      ; fuelScaleTable's words

; Pages of ShowPanelPage (d0.w).
PageScanner             equ     0
PagePopUp               equ     1
PageGaugesAndDate       equ     2
PageDate                equ     3
PageGauges              equ     4

NewDayMessage           equ     15

; The scanner.
ScannerShownBit         equ     2       ; of the player's stateBits: the scanner is fitted
ScannerStepLimit        equ     12      ; the most halvings of the bound: about 2^25 units
ScannerStepFloor        equ     9       ; below it the scale follows the bound
ScannerCentreX          equ     160
ScannerCentreY          equ     180
ScannerHalfWidth        equ     78      ; x -78 to 77
ScannerStalkLimit       equ     18
ScannerStrongHull       equ     300     ; hull words from here on: the plain colour
ScannerPlainColour      equ     4       ; colour value: palette index 1

; Slot 0: d0.b the phase. A new game starts with nobody holding the middle (phase 1). The
; scanner starts off at the program's start (phase 0) and then follows the pages: module 3's
; start, in the same pass before this module's, puts up the scanner's page, which must stay
; active.
PanelConsoleInit:
        tst.b   d0
        bne     .phase
        clr.b   scannerActive(a6)
.phase: cmp.b   #1,d0
        bne     .done
        clr.w   consoleOwnerOffset(a6)
.done:  rts

; Slot 2: d0.w the message. A new day and a restart put up the date box with the time and
; the date. Keeps every register.
PanelConsoleMessage:
        cmp.w   #NewDayMessage,d0
        beq     .box
        cmp.w   #RestartMessage,d0
        bne     .done
.box:   tst.b   panelPaletteFlag(a6)
        beq     .done
        movem.l d0-d7/a0-a4,-(a7)
        lea     PanelDateBox,a0
        moveq   #0,d0
        move.w  #ReadoutY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        bsr     DrawPanelTimeAndDate
        movem.l (a7)+,d0-d7/a0-a4
.done:  rts

; Slot 3, every frame: the scanner while its page is up, the bars, and the panel onto the
; shown screen when the view is not flipped every frame.
PanelConsoleFrame:
        tst.b   panelPaletteFlag(a6)
        beq     .done
        tst.b   scannerActive(a6)
        beq     .bars
        bsr     DrawScanner
.bars:  bsr     DrawGaugeBars
        tst.b   viewFlags(a6)
        bmi     .done
        jmp     svcCopyPanelToFrontScreen(a5)
.done:  rts

; Slot 7: d0.w the page, d1.w the caller's table offset (pages 0 and 1), d2.w the page flag
; (pages 0 and 1, its low byte) or the status line's item (pages 2 and 4). Draws into both
; screens. Keeps a1-a6.
ShowPanelPage:
        movem.l a1-a4,-(a7)
        cmp.w   #PageGaugesAndDate,d0
        blt     .middle
        bsr     ShowOuterPage
        bra     .done
.middle:
        bsr     ShowMiddlePage
.done:  movem.l (a7)+,a1-a4
        rts

; Pages 0 and 1 (any negative one is 1): who holds the middle, then its picture. The holder
; hears through its slot 8: d0 = -1 when another module's pop-up takes the middle (it stays
; the holder, to have it back), d0 = 1 when the middle is offered back to it; Z clear from
; it then means it has drawn its own page, and nothing more is drawn.
ShowMiddlePage:
        move.b  d2,panelPageFlag(a6)
        move.w  consoleOwnerOffset(a6),d3
        beq     .free
        cmp.w   d1,d3
        beq     .free
        tst.w   d0
        bne     .lent
        clr.w   consoleOwnerOffset(a6)
        moveq   #1,d0
        bsr     NoticeHolder
        beq     DrawScannerPage
        rts
.lent:  moveq   #-1,d0
        bsr     NoticeHolder
        bra     DrawPopUpPage
.free:  tst.w   d0
        bne     .take
        clr.w   consoleOwnerOffset(a6)
        bra     DrawScannerPage
.take:  move.w  d1,consoleOwnerOffset(a6)
        bra     DrawPopUpPage

; d0 the notice, d3.w the holder's table offset: its slot 8, which answers in Z.
NoticeHolder:
        lea     ModuleTable(a6),a0
        movea.l 0(a0,d3.w),a0
        jmp     SlotFocus(a0)

DrawScannerPage:
        lea     ScannerPage,a0
        lea     ScannerPagePalette,a3
        st      scannerActive(a6)
        bra     DrawMiddlePage

; The pop-up page takes the scanner page's palette when its flag is set.
DrawPopUpPage:
        lea     PopUpPage,a0
        lea     PopUpPagePalette,a3
        tst.b   panelPageFlag(a6)
        beq     .own
        lea     ScannerPagePalette,a3
.own:   clr.b   scannerActive(a6)

; a0 = the middle's picture, a3 = its palette: both drawn, and the date again, which runs on
; into the middle's left edge.
DrawMiddlePage:
        moveq   #MiddlePageX,d0
        move.w  #PanelTop,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        movem.l (a3),d0-d7
        jsr     svcStorePaletteRegisters(a5)
        bra     DrawPanelDateText

; Pages 2 and up: 3 the date page, 4 the gauge page, the others both.
ShowOuterPage:
        cmp.w   #PageDate,d0
        beq     DrawDatePage
        cmp.w   #PageGauges,d0
        beq     DrawPanelGauges
        bsr     DrawPanelGauges
DrawDatePage:
        lea     DatePage,a0
        moveq   #0,d0
        move.w  #PanelTop,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        bsr     DrawPanelTime
        bra     DrawPanelDateText

; d2.w the caller's item. The gauge page with its status line (the ship's state in d1, the
; item in d2), then the bars into both screens, the back one last, which stays the drawing
; screen.
DrawPanelGauges:
        move.w  d2,-(a7)
        lea     GaugePage,a0
        move.w  #GaugePageX,d0
        move.w  #PanelTop,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        bsr     ShipStateText
        lea     PanelCaptionRecord,a0
        movem.w (a0),d0/d4-d7
        move.w  (a7)+,d2
        jsr     svcDrawFormattedTextBothBuffers(a5)
        jsr     svcDrawToFrontScreen(a5)
        bsr     DrawGaugeBars
        jsr     svcDrawToBackScreen(a5)
        bra     DrawGaugeBars

; d1 = the text of the ship's state: manual thrust, else by ShipStateByte. Changes a0.
ShipStateText:
        move.w  #txtStatusManual,d1
        btst    #ManualThrustBit,PanelFlags(a6)
        bne     .done
        lea     ShipStateTextTable,a0
.next:  move.w  (a0)+,d1
        bmi     .other
        cmp.b   ShipStateByte(a6),d1
        beq     .found
        addq.l  #2,a0
        bra     .next
.found: move.w  (a0),d1
.done:  rts
.other: move.w  #txtStatusFlyingToo,d1
        rts

; The bar background and the three bars into the drawing screen: the fuel, the ship's
; decayLevel and HullHeat.
DrawGaugeBars:
        lea     GaugeBarBackground,a0
        move.w  #BarBackgroundX,d0
        move.w  #BarBackgroundY,d1
        jsr     svcBlitBitmap(a5)
        movea.l playerObject(a6),a1
        bsr     FuelGaugeValue
        lea     FuelBarRecord,a2
        movea.w #FuelBarColour,a0
        bsr     DrawBarFromRecord
        movea.l playerObject(a6),a1
        move.w  decayLevel(a1),d4
        lea     DecayBarRecord,a2
        movea.w #DecayBarColour,a0
        bsr     DrawBarFromRecord
        move.w  HullHeat(a6),d4
        lea     HullHeatBarRecord,a2
        movea.w #HullHeatBarColour,a0

; d4.w the value, a2 = the bar's GaugeBarRecord, a0.w its colour value.
DrawBarFromRecord:
        movem.w (a2),d0-d3

; d4.w the value, d0.w/d1.w the base, d2.w/d3.w the slopes, a0.w the colour value: a bar two
; pixels wide from the base against the slopes, (value x slope) >> 16 long; a dot at 0.
DrawGaugeBar:
        mulu    d4,d2
        swap    d2                      ; the upper word of value x slope
        mulu    d4,d3
        swap    d3
        neg.w   d2
        add.w   d0,d2
        neg.w   d3
        add.w   d1,d3
        movem.l d0-d3/a0,-(a7)
        jsr     svcDrawUnclippedLine(a5)
        movem.l (a7)+,d0-d3/a0
        addq.w  #1,d0                   ; the bar's second column
        addq.w  #1,d2
        jmp     svcDrawUnclippedLine(a5)

; a1 = the player's ship. d4 = its fuel on the bar: the tank's upper word x the drive class's
; scale, >> 8, at most a full bar; 0 for a class past the table.
FuelGaugeValue:
        moveq   #0,d4
        moveq   #0,d0
        move.b  driveClass(a1),d0
        cmp.w   #DriveClassCount,d0
        bhs     .done
        add.w   d0,d0
        lea     fuelScaleTable,a0
        move.w  fuelLevel(a1),d4
        mulu    0(a0,d0.w),d4
        lsr.l   #8,d4
        cmp.l   #$ffff,d4
        bls     .done
        move.l  #$ffff,d4               ; more than the class's tank: full
.done:  rts

; Slot 10, each whole second: the time box and the time. At two game seconds a vertical
; blank and more, in the view that flips every frame, into the drawing screen only.
PanelConsoleSeconds:
        tst.b   panelPaletteFlag(a6)
        beq     .done
        lea     PanelTimeBox,a0
        moveq   #0,d0
        move.w  #ReadoutY,d1
        cmp.l   #FastClockStep,gameTicksPerVbl(a6)
        blo     .both
        tst.b   viewFlags(a6)
        bpl     .both
        jsr     svcBlitBitmap(a5)
        bsr     PanelTimeText
        jmp     svcDrawFormattedText(a5)
.both:  jsr     svcBlitBitmapBothBuffers(a5)
        bra     DrawPanelTime
.done:  rts

; The time of day at (1, 169) and the date at (32, 169), into both screens.
DrawPanelTimeAndDate:
        bsr     DrawPanelTime
DrawPanelDateText:
        move.w  #fmtDateYearD1,d0
        move.l  gameClockDay(a6),d1
        moveq   #DateX,d5
        bra     DrawReadout
DrawPanelTime:
        bsr     PanelTimeText
        jmp     svcDrawFormattedTextBothBuffers(a5)
PanelTimeText:
        move.w  #fmtTimeD1,d0
        move.l  gameClock(a6),d1
        moveq   #TimeX,d5
ReadoutPlace:
        moveq   #ReadoutColour,d4
        move.w  #ReadoutY,d6
        moveq   #0,d7
        rts
DrawReadout:
        bsr     ReadoutPlace
        jmp     svcDrawFormattedTextBothBuffers(a5)

; The scanner, into the drawing screen: its picture at (80, 168), then a marker for every
; object near the player's ship. A ship without a scanner has the panel key made pending,
; which puts its equipment panel in the scanner's place.
DrawScanner:
        movea.l playerObject(a6),a0
        btst    #ScannerShownBit,stateBits+3(a0)
        bne     .fitted
        move.w  #KeyF5,d0
        jsr     svcUngetKey(a5)
.fitted:
        lea     ScannerPicture,a0
        moveq   #ScannerX,d0
        move.w  #PanelTop,d1
        jsr     svcBlitBitmap(a5)
        movea.l playerObject(a6),a0
        tst.b   inParentFrame(a0)
        beq     .axes
        jsr     svcComputeObjectViewMatrix(a5)
.axes:  movea.l playerObject(a6),a0
        jsr     svcGetObjectWorldPosition(a5)
        movea.l playerObject(a6),a0
        move.b  parentSlot(a0),d7
        move.b  ownSlot(a0),d6
        movea.l mainObjectAreaBase(a6),a4
        lea     PlotScannerObject,a3
        jmp     svcForEachObject(a5)

; ForEachObject's routine: a0 = an object, d1.b its status, d6.b the player's own slot, d7.b
; its parent's. The player's parent and its other children that are drawn get a marker,
; unless fixed to a body's surface. Keeps d6, d7, a0, a3, a4.
PlotScannerObject:
        move.b  ownSlot(a0),d2
        cmp.b   d7,d2
        beq     .chosen
        cmp.b   parentSlot(a0),d7
        bne     .skip
        cmp.b   d6,d2
        beq     .skip
.chosen:
        btst    #NotOrbitingBit,objectFlags(a0)
        bne     .skip
        btst    #StatusDrawn,d1
        beq     .skip
        movem.l d6-d7/a0/a3-a4,-(a7)
        bsr     ScannerMarker
        movem.l (a7)+,d6-d7/a0/a3-a4
.skip:  rts

; a0 = a chosen object: its marker, when it is in range and on the scanner.
ScannerMarker:
        movea.l playerObject(a6),a3
        jsr     svcGetRelativePosition(a5)
        bsr     ScannerScale
        bne     .none
        bsr     ScannerAxes
        move.l  a0,-(a7)
        movea.l a1,a0
        jsr     svcMatrixTransposeTimesVector(a5)
        movea.l (a7)+,a0
        asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        asr.w   #2,d1                   ; the stalk
        asr.w   #3,d2
        neg.w   d2
        cmp.w   #ScannerStalkLimit,d1
        bgt     .none
        cmp.w   #-ScannerStalkLimit,d1
        blt     .none
        cmp.w   #-ScannerHalfWidth,d0
        blt     .none
        cmp.w   #ScannerHalfWidth-1,d0
        bgt     .none
        add.w   #ScannerCentreX,d0
        add.w   #ScannerCentreY,d2
        cmp.w   #PanelTop,d2
        ble     .none
        cmp.w   #ScreenLines-1,d2
        bge     .none
        movem.w d0-d2,-(a7)
        bsr     ScannerColour
        movem.w (a7)+,d0-d2
        exg     d1,d2                   ; d1 the foot's line, d2 the stalk
        moveq   #0,d3                   ; module 3's view: the stalk goes on into it
        tst.b   ShipFrameHook(a6)
        bmi     .marker
        moveq   #-1,d3
.marker:
        jmp     svcDrawStalkMarker(a5)
.none:  rts

; d0-d2 the low longs and d3-d5 the high longs of a position. One shift for the three axes
; (ReduceVector64): e, the halvings that bring twice the largest magnitude below 2^14. Out:
; Z set and d3-d5 the words of the position shifted by e, d7 = 34 - max(e, 9), the shift of
; the turned components; Z clear when the position lies beyond the limit of 12 steps (or 31
; bits: e is then 17 or more).
ScannerScale:
        bsr     ReduceVector64
        cmp.w   #ScannerStepLimit,d7
        bhi     .far
        cmp.w   #ScannerStepFloor,d7
        bge     .shift
        moveq   #ScannerStepFloor,d7
.shift: neg.w   d7
        add.w   #34,d7
        moveq   #0,d6                   ; Z set
        rts
.far:   moveq   #-1,d6
        rts

; a0 = the object. a1 = the matrix that turns its position into the player's axes: the
; player's composed one when the player's position is in its parent's turned frame and the
; object's is not (and the object is not that parent), else the player's own.
ScannerAxes:
        movea.l playerObject(a6),a1
        tst.b   inParentFrame(a1)
        beq     .own
        tst.b   inParentFrame(a0)
        bne     .own
        move.b  ownSlot(a0),d6
        cmp.b   parentSlot(a1),d6
        beq     .own
        lea     viewMatrixCache(a1),a1
        rts
.own:   lea     orientationMatrix(a1),a1
        rts

; a0 = the object. a0.w = its marker's colour value: by its model's hull word / 16, the
; plain colour without stats or from the strong hull on.
ScannerColour:
        move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        move.w  #ScannerPlainColour,d1
        moveq   #0,d0
        move.w  28(a3),d0
        beq     .done
        move.w  msHullRating(a3,d0.l),d0
        cmp.w   #ScannerStrongHull,d0
        bhs     .done
        lsr.w   #4,d0
        add.w   d0,d0
        lea     scannerColourTable,a1
        move.w  0(a1,d0.w),d1
.done:  movea.w d1,a0
        rts
