; The ship module's part of the check a saved game passes before it changes the running game:
; a state the handler table does not hold, a view beyond the outside camera or a slot beyond
; the table would send the module through words past its tables.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table (its status bytes first). Out: d0 = 0 with Z set when the module's fields can
; be taken, else d0 = the offset of the first field refused (Z clear). The ship and the
; record it refers to must be live objects: message 3 takes their records from the slots.
; Keeps every other register.
CheckShipSaveState:
        movem.l d1/a1-a2,-(a7)
        moveq   #0,d0
        move.b  ShipStateByte(a0),d0
        cmp.b   #LastShipState,d0
        bhi     .state
        and.b   #3,d0
        bne     .state
        cmp.b   #4,ViewDirection(a0)
        bhi     .view
        lea     SavedSlotFields,a2
.slot:  move.w  (a2)+,d0
        bmi     .live
        cmp.b   #LastObjectSlot,0(a0,d0.w)
        bls     .slot
        bra     .refused
.live:  move.w  #playerSlot,d0
        bsr     .isLive
        beq     .refused
        move.w  #ReferenceSlot,d0
        bsr     .isLive
        bne     .good
        bra     .refused
; d0.w = a slot field: Z set when its slot's status byte is 0.
.isLive:
        moveq   #0,d1
        move.b  0(a0,d0.w),d1
        tst.b   0(a1,d1.w)
        rts
.state: move.w  #ShipStateByte,d0
        bra     .refused
.view:  move.w  #ViewDirection,d0
        bra     .refused
.good:  moveq   #0,d0
        movem.l (a7)+,d1/a1-a2
        rts
.refused:
        ext.l   d0
        movem.l (a7)+,d1/a1-a2
        tst.l   d0
        rts

; The slot fields, ended by -1.
SavedSlotFields:
        dc.w    playerSlot,ReferenceSlot,TargetSlot,PickedObjectSlot,HomePortSlot,-1
