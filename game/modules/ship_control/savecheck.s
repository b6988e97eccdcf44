; The ship module's part of the check a saved game passes before it changes the running game:
; a state the handler table does not hold, a view beyond the outside camera or a slot beyond
; the table would send the module through words past its tables.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's). Out: d0 = 0 with Z
; set when the module's fields can be taken, else d0 = the offset of the first field
; refused (Z clear). Keeps every other register.
CheckShipSaveState:
        move.l  a1,-(a7)
        moveq   #0,d0
        move.b  ShipStateByte(a0),d0
        cmp.b   #LastShipState,d0
        bhi     .state
        and.b   #3,d0
        bne     .state
        cmp.b   #4,ViewDirection(a0)
        bhi     .view
        lea     SavedSlotFields,a1
.slot:  move.w  (a1)+,d0
        bmi     .good
        cmp.b   #LastObjectSlot,0(a0,d0.w)
        bls     .slot
        bra     .refused
.state: move.w  #ShipStateByte,d0
        bra     .refused
.view:  move.w  #ViewDirection,d0
        bra     .refused
.good:  moveq   #0,d0
        movea.l (a7)+,a1
        rts
.refused:
        ext.l   d0
        movea.l (a7)+,a1
        tst.l   d0
        rts

; The slot fields, ended by -1.
SavedSlotFields:
        dc.w    playerSlot,ReferenceSlot,TargetSlot,PickedObjectSlot,HomePortSlot,-1
