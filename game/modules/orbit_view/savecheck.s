; The orbit view's part of the check a saved game passes before it changes the running game:
; a game is saved from the options menu, which has the focus, so the view is closed (its hook
; bytes 0); the focuses are slots, the saved zoom one the camera can stand at, and the flags
; only the view's five.

; a0 = the saved global block (laid out as a6's). Out: d0 = 0 with Z set when the module's
; fields can be taken, else d0 = the offset of the first field refused (Z clear). Keeps every
; other register.
CheckOrbitViewSaveState:
        move.w  #orbitViewFocus,d0
        cmp.b   #LastObjectSlot,orbitViewFocus(a0)
        bhi     .refused
        move.w  #savedOrbitFocus,d0
        cmp.b   #LastObjectSlot,savedOrbitFocus(a0)
        bhi     .refused
        move.w  #savedOrbitViewZoom,d0
        cmp.w   #ZoomMantissaLow,savedOrbitViewZoom(a0)
        blt     .refused                ; signed: $8000 up too
        move.w  #savedOrbitViewZoom+2,d0
        cmp.w   #ZoomExponentTop,savedOrbitViewZoom+2(a0)
        bgt     .refused
        move.w  #orbitViewFlags,d0
        btst    #5,orbitViewFlags(a0)
        bne     .refused
        btst    #6,orbitViewFlags(a0)
        bne     .refused
        btst    #7,orbitViewFlags(a0)
        bne     .refused
        move.w  #OrbitFrameHook,d0
        tst.b   OrbitFrameHook(a0)
        bne     .refused
        move.w  #OrbitOverlayHook,d0
        tst.b   OrbitOverlayHook(a0)
        bne     .refused
        moveq   #0,d0
.refused:
        ext.l   d0
        tst.l   d0
        rts
