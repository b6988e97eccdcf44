; The menu module's part of the check a saved game passes before it changes the running game.
; The list, the queue and the window are not checked: message 3 empties them after a load.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table. Out: d0 = 0 with Z set when the module's fields can be taken, else d0 = the
; offset of the first field refused (Z clear): a negative PenaltyTotal (it could never be
; paid) or a top row of the services page past its 18 entries. Keeps every other register.
CheckMenuSaveState:
        move.l  #PenaltyTotal,d0
        tst.l   PenaltyTotal(a0)
        bmi     .refused
        move.l  #savedPage4Top,d0
        cmp.w   #MaxServiceEntries,savedPage4Top(a0)
        bhi     .refused
        moveq   #0,d0
.refused:
        tst.l   d0
        rts


