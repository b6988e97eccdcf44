; The place map viewer: the height grid about the map position as a flat picture over the
; view, drawn in three passes on successive idle frames (blocks of 4, 2, then 1 pixel), with
; the labels, the centre dot and the scale over it (docs/placemap.md).

MapLabelColour          equ     12
MapScaleColour          equ     13
MapDotColour            equ     14

; From the map screen (F10): the viewer on, its first pass drawn and shown.
RunPlaceMapView:
        lea     PlaceMapViewPalette,a0
        jsr     svcSetPalettePair(a5)
        move.b  #2,MapScreenMode(a6)
        clr.b   MapOverlayMode(a6)
        lea     MapViewerPanelPicture,a0
        bsr     RedrawMapPanelRightA0
MapViewCoarsePass:
        move.b  #2,mapViewPassesLeft(a6)
        move.l  #$12345678,mapRandomState(a6)
        move.l  #$87654321,mapRandomState+4(a6)
        bsr   MapViewCentre
        bsr     DrawPlaceMapCoarse
MapViewShow:
        bsr     DrawPlaceMapOverlay
        jmp     svcFlipScreensHidingPointer(a5)

; d0.w, d1.w = the picture's centre cell, d2.w = the zoom.
MapViewCentre:
        move.w  mapX(a6),d0
        move.w  mapY(a6),d1
        move.w  mapViewZoom(a6),d2
        rts

; A frame of the viewer, d0.b = the key read (0 none): F7 and F8 zoom (also held on their
; buttons), F9 nothing, F10 closes; any other key closes and goes to the map screen.
PlaceMapViewFrame:
        tst.b   d0
        bne   .key
        jsr     svcReadClickEvent(a5)
        cmp.b   #KeyF7,d0
        beq   .in
        cmp.b   #KeyF8,d0
        beq   .out
        tst.b   mapViewPassesLeft(a6)
        beq   .idle
        subq.b  #1,mapViewPassesLeft(a6)
        bne   .medium
        bsr   MapViewCentre
        bsr     DrawPlaceMapFine
        bra     MapViewShow
.medium:
        bsr   MapViewCentre
        bsr     DrawPlaceMapMedium
        bra     MapViewShow
.key:   cmp.b   #KeyF7,d0
        beq   .in
        cmp.b   #KeyF8,d0
        beq   .out
        cmp.b   #KeyF9,d0
        beq   .idle
        cmp.b   #KeyF10,d0
        beq   .close
        jsr     svcUngetKey(a5)
.close: st      MapScreenMode(a6)
        st      MapOverlayMode(a6)
        jsr     svcSetDefaultPalettes(a5)
        bsr     RedrawMapPanelRight
        bra     MapScreenFrame
.in:    move.w  mapViewZoom(a6),d1
        subq.w  #1,d1
        beq   .idle
        move.w  d1,mapViewZoom(a6)
        bra     MapViewCoarsePass
.out:   move.w  mapViewZoom(a6),d1
        addq.w  #1,d1
        bmi   .idle
        move.w  d1,mapViewZoom(a6)
        bra     MapViewCoarsePass
.idle:  rts

; A pass of blocks of \1 x \1 pixels: d0.w, d1.w = the map cell at the picture's centre,
; d2.w = the zoom (cells a pixel). The blocks from the bottom right, each the colour of the
; height class at its centre, a span a pixel row. Keeps a1, a2, a4-a6.
PlaceMapPass macro
        movem.l a1-a2/a4,-(a7)
        move.w  d2,d3
        mulu    #\1,d3                  ; s, the sample step
        if      \1==1
        move.w  d2,d6
        lsr.w   #1,d6
        endif
        if      \1==2
        move.w  d2,d6
        endif
        if      \1==4
        move.w  d2,d6
        add.w   d6,d6
        endif
        sub.w   d6,d0
        move.w  d3,d5
        mulu    #160/\1,d5
        add.w   d5,d0                   ; the first sample's x
        add.w   d6,d1
        move.w  d3,d5
        mulu    #84/\1,d5
        sub.w   d5,d1
        move.w  d1,d7                   ; its y
        move.w  d0,-(a7)
        move.w  d3,-(a7)
        move.w  #ViewLines/\1-1,-(a7)
        lea     MapColourTable,a2
        movea.l drawTarget.w,a1
        adda.l  #ScreenWidth*(ViewLines-\1),a1
.row\@: movea.w 4(a7),a4
        move.w  #ScreenWidth-\1,d4
.block\@:
        move.w  a4,d0
        move.w  d7,d1
        bsr     SampleMapHeight
        lsr.w   #8,d0
        lsr.w   #2,d0
        moveq   #0,d1
        move.b  0(a2,d0.w),d1
        add.w   d1,d1
        add.w   d1,d1
        moveq   #\1,d5
        movea.l a1,a3
        rept    \1
        hcall   hcHLine
        lea     ScreenWidth(a3),a3
        endr
        suba.w  2(a7),a4
        subq.w  #\1,d4
        bpl   .block\@
        suba.w  #ScreenWidth*\1,a1
        add.w   2(a7),d7
        subq.w  #1,(a7)
        bpl   .row\@
        addq.l  #6,a7
        movem.l (a7)+,a1-a2/a4
        rts
        endm

DrawPlaceMapFine:
        PlaceMapPass 1
DrawPlaceMapMedium:
        PlaceMapPass 2
DrawPlaceMapCoarse:
        PlaceMapPass 4

; Over the picture: the labels the zoom shows (the table falls by zoom, the scan stops at the
; first too small), the dot at the map position, the scale text and its bar. Keeps a4-a6.
DrawPlaceMapOverlay:
        lea     MapLabelTable,a1
.label: movem.w (a1)+,d0-d3
        cmp.w   mapViewZoom(a6),d0
        blt   .dot
        sub.w   mapX(a6),d1
        ext.l   d1
        divs    mapViewZoom(a6),d1
        add.w   #162,d1
        move.w  d1,d5
        sub.w   mapY(a6),d2
        ext.l   d2
        divs    mapViewZoom(a6),d2
        moveq   #81,d6
        sub.w   d2,d6
        cmp.w   #ViewLines-9,d6
        bgt   .label
        move.w  d3,d0
        moveq   #MapLabelColour,d4
        move.l  a1,-(a7)
        bsr     DrawPlaceMapText
        movea.l (a7)+,a1
        bra   .label
.dot:   movem.l a4-a6,-(a7)
        movea.w #4*MapDotColour,a0
        move.w  #160,d0
        moveq   #84,d1
        moveq   #0,d2
        jsr     svcFillDiscInColour(a5)
        movem.l (a7)+,a4-a6
        move.w  #2*(txtMapScale-txtSubPlaceName),d0
        move.w  mapViewZoom(a6),d1
        mulu    #500,d1
        moveq   #MapScaleColour,d4
        moveq   #19,d5
        move.w  #141,d6
        bsr     DrawPlaceMapText
        lea     MapScaleBar,a1
.bar:   movem.w (a1)+,d0-d3
        tst.w   d0
        bmi   .done
        movea.w #4*MapScaleColour,a0
        move.l  a1,-(a7)
        jsr     svcDrawUnclippedLine(a5)
        movea.l (a7)+,a1
        bra   .bar
.done:  rts
