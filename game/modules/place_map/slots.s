; Module 2's slots: a new game at its start place, the map screen on and off, the messages
; of a jump, the position line, and the panel's helpers (docs/placemap.md).

StartPlaceEntrySize     equ     20
MapViewStartDistance    equ     140000
MapStartOptions         equ     97
MapPanelOwner           equ     8*2     ; module 2's table offset

; Slot 0: d0.w = the start choice << 8 OR the phase; phase 1 only (a new game). A choice
; above the table's takes its first entry.
Module2Init:
        cmp.b   #1,d0
        bne   .done
        lsr.w   #8,d0
        cmp.w   #StartPlaceCount,d0
        bcs   .choice
        moveq   #0,d0
.choice:
        mulu    #StartPlaceEntrySize,d0
        lea     StartPlaceTable,a0
        adda.w  d0,a0
        movem.l (a0),d0-d2
        movem.l d0-d2,playerMapPosition(a6)
        movem.l d0-d2,destinationPosition(a6)
        move.l  d0,mapX(a6)
        move.l  d1,mapY(a6)
        move.l  #MapViewStartDistance,mapViewDistance(a6)
        move.w  14(a0),d5
        move.w  18(a0),d6
        bsr     SelectMapDestination
        move.w  #MapStartOptions,mapOptions(a6)
        move.w  #1,mapViewZoom(a6)
        clr.b   mapOptionsPanelOpen(a6)
.done:  rts

; Slot 1, the map's key (or its icon): the map screen on; with a map mode shown already, the
; orbit view's slot 1 with the registers as they came.
Module2Slot1:
        tst.b   MapScreenMode(a6)
        beq   .on
        move.l  ModuleTable+8*5(a6),-(a7)
        addq.l  #SlotActivate,(a7)
        rts
.on:    lea     MapOnIcon,a0
        moveq   #16,d0
        move.w  #188,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        moveq   #4,d0                   ; the gauges page, under the map's label
        move.w  #txtMapGaugesLabel,d2
        CallModule 4                    ; ShowPanelPage
        moveq   #MapPanelOwner,d0
        jsr     svcSetFocusModule(a5)
        clr.b   destinationSelected(a6)
        st      mapRefreshFlag(a6)
        moveq   #0,d0
        moveq   #0,d1
        jsr     svcSetMouseMotion(a5)
        moveq   #4,d0
        jsr     svcSetPaletteColour14(a5)
        st      MapScreenMode(a6)
        st      MapOverlayMode(a6)
        bsr     SetMapScreenZones
        bra     RedrawMapPanelRightOnly

; Slot 2: message 1, a jump starts from here: the player is at the destination; message 20,
; a diverted jump (d1.w its outcome): the player's map position displaced. d0 and d1 come
; back as they came.
Module2Message:
        cmp.w   #1,d0
        beq   .jump
        cmp.w   #20,d0
        beq   .diverted
        rts
.jump:  movem.l destinationPosition(a6),d2-d4
        movem.l d2-d4,playerMapPosition(a6)
        st      mapRefreshFlag(a6)
        clr.w   destinationJumpWord(a6)
        clr.l   destinationDistance(a6)
        rts
.diverted:
        movem.w d0-d1,-(a7)
        movem.l playerMapPosition(a6),d2-d4
        cmp.w   #4,d1
        bcc   .far
; Inside the cell, then a sub-place within 80 of the new position becomes the destination.
        jsr     svcNextRandom(a5)
        add.w   d0,d2
        jsr     svcNextRandom(a5)
        add.w   d0,d3
        jsr     svcNextRandom(a5)
        ext.l   d0
        add.l   d0,d4
        movem.l d2-d4,playerMapPosition(a6)
        bsr   DistanceToCurrentPlace
        move.l  CurrentPlaceId(a6),d1
        and.w   #~PlaceIdSubMask,d1
.walk:  move.l  d1,-(a7)
        bsr     GetPlaceDistanceFor
        bmi   .walked
        cmp.l   #80,d0
        bhi   .next
        movem.l d1-d3,destinationPosition(a6)
        move.w  d7,d5
        bsr     SelectMapDestination
        bra   .walked
.next:  move.l  (a7)+,d1
        addq.l  #1,d1
        bra   .walk
.walked:
        addq.l  #4,a7
        bra   .restore
.far:   jsr     svcNextRandom(a5)
        asr.l   #8,d0
        add.l   d0,d2
        jsr     svcNextRandom(a5)
        asr.l   #8,d0
        add.l   d0,d3
        jsr     svcNextRandom(a5)
        ext.l   d0
        add.l   d0,d4
        movem.l d2-d4,playerMapPosition(a6)
        bsr   DistanceToCurrentPlace
.restore:
        movem.w (a7)+,d0-d1
        rts

DistanceToCurrentPlace:
        move.l  CurrentPlaceId(a6),d1
        bsr     GetPlaceDistanceFor
        move.l  d0,destinationDistance(a6)
        rts

; Slot 4, over the map screen: the position from the centre cell, and the jump's fuel.
Module2ShowPosition:
        movem.w PositionLine,d0/d4-d7
        move.w  mapX(a6),d1
        sub.w   #MapCentreCellX,d1
        ext.l   d1
        move.w  mapY(a6),d2
        sub.w   #MapCentreCellY,d2
        ext.l   d2
        jsr     svcDrawFormattedTextShadowed(a5)
        moveq   #0,d1
        move.w  destinationJumpWord(a6),d1
        beq   .done
        bpl   .fuel
        move.w  #txtFuelShort,d0
        btst    #14,d1
        beq   .refused
        move.w  #txtBeyondRange,d0
.refused:
        and.w   #$3fff,d1
        bra   .draw
.fuel:  move.w  FuelLine,d0
.draw:  moveq   #15,d4
        movem.w FuelLine+2,d5-d7
        jmp     svcDrawFormattedTextShadowed(a5)
.done:  rts

; Slot 8, the focus: 0 another module has it (the map off); positive, the console wants its
; panel back (Z clear when the map gives it up); negative, nothing.
Module2Slot8:
        tst.w   d0
        bmi   .done
        bne   .panel
        jsr     svcSetDefaultPalettes(a5)
        clr.b   MapScreenMode(a6)
        clr.b   MapOverlayMode(a6)
        lea     MapOffIcon,a0
        moveq   #16,d0
        move.w  #188,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        bra   CloseMapPanelPage
.panel: tst.b   MapScreenMode(a6)
        beq   .done
        clr.b   destinationSelected(a6)
        st      mapRefreshFlag(a6)
        tst.b   MapScreenMode(a6)
        bmi   .screen
        lea     MapSubScreenModeIcon,a0
        bsr     DrawMapModeIconA0
        bra   .given
.screen:
        bsr     DrawMapModeIcon
.given: moveq   #1,d0
.done:  rts

; Module 4's pop-up page for module 2 given up.
CloseMapPanelPage:
        moveq   #0,d0
        moveq   #MapPanelOwner,d1
        CallModule 4                    ; ShowPanelPage
        rts

ClearDestinationPanel:
        bsr   CloseMapPanelPage
        bra   RedrawMapPanelRight

OpenDestinationPanel:
        moveq   #1,d0
        moveq   #MapPanelOwner,d1
        moveq   #0,d2
        CallModule 4                    ; ShowPanelPage

; The panel's right part at (256, 188), the options panel closed; a0's picture there; a0's
; at (d0.w, 188).
RedrawMapPanelRight:
        clr.b   mapOptionsPanelOpen(a6)
RedrawMapPanelRightOnly:
        lea     MapPanelRightPicture,a0
RedrawMapPanelRightA0:
        move.w  #256,d0
RedrawMapPanelRightAt:
        move.w  #188,d1
        jmp     svcBlitBitmapBothBuffers(a5)
