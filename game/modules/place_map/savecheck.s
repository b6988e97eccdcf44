; The place map's part of the check a saved game passes before it changes the running game:
; a game is saved from the options menu, which has the focus, so the map is off; the
; viewer's fields and the camera's height are ones they can have; the destination's
; texts end inside their fields.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's). Out: d0 = 0 with
; Z set when the module's fields can be taken, else d0 = the offset of the first field
; refused (Z clear). Keeps every other register.
CheckPlaceMapSaveState:
        movem.l d1/a1,-(a7)
        move.w  #MapScreenMode,d0
        tst.b   MapScreenMode(a0)
        bne     .refused
        move.w  #MapOverlayMode,d0
        tst.b   MapOverlayMode(a0)
        bne   .refused
        move.w  #mapViewDistance,d0
        cmp.l   #MapDistanceLeast,mapViewDistance(a0)
        blt     .refused
        cmp.l   #MapDistanceMost,mapViewDistance(a0)
        bgt     .refused
        move.w  #mapViewZoom,d0
        tst.w   mapViewZoom(a0)
        ble   .refused
        move.w  #mapViewPassesLeft,d0
        cmp.b   #2,mapViewPassesLeft(a0)
        bhi   .refused
        move.w  #mapOptionsPanelOpen,d0
        cmp.b   #1,mapOptionsPanelOpen(a0)
        bhi   .refused
        move.w  #destinationName,d0
        lea     destinationName(a0),a1
        moveq   #JumpDestinationSet-destinationName-1,d1
        bsr   .ended
        bne   .refused
        move.w  #destinationKindText,d0
        lea     destinationKindText(a0),a1
        moveq   #destinationWord-destinationKindText-1,d1
        bsr   .ended
        bne   .refused
        moveq   #0,d0
.refused:
        ext.l   d0
        movem.l (a7)+,d1/a1
        tst.l   d0
        rts
; a1 a field of d1 + 1 bytes: Z set when a 0 lies in it.
.ended: tst.b   (a1)+
        dbeq    d1,.ended
        rts
