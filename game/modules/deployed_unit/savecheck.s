; The unit module's part of the check a saved game passes before it changes the running game:
; the list is walked by its count, the hold's count is the walk's, a record's kind picks a
; table entry and its object is handed to the object services, so each must be one the module
; can have made; the subscriptions byte is one of the module's two states.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table (its status bytes first, laid out as the main one). Out: d0 = 0 with Z set
; when the module's fields can be taken, else d0 = the offset of the first field refused
; with Z clear. Changes d1; keeps every other register.
CheckUnitSaveState:
        movem.l d2-d4/a0/a2/a4,-(a7)
        move.l  #UnitSubscriptions,d4
        move.b  UnitSubscriptions(a0),d1
        beq     .subscribed
        cmp.b   #UnitListening,d1
        bne     .refused
.subscribed:
        move.l  #DeployedUnitListCount,d4
        move.w  DeployedUnitListCount(a0),d2
        cmp.w   #DeployedUnitSlots,d2
        bhi     .refused
        lea     DeployedUnitList(a0),a2
        moveq   #0,d3                   ; the carried records
        bra     .next
.record:
        tst.l   unitPlaceId(a2)
        bne     .placed
        addq.w  #1,d3
.placed:
        move.l  a2,d4
        sub.l   a0,d4                   ; the record's offset
        add.l   #unitKind,d4
        cmp.b   #UnitKinds-1,unitKind(a2)
        bhi     .refused
        add.l   #unitReadyItems-unitKind,d4
        cmp.b   #UnitReadyMost,unitReadyItems(a2)
        bhi     .refused
        add.l   #unitObjectSlot-unitReadyItems,d4
        moveq   #0,d0
        move.b  unitObjectSlot(a2),d0
        beq     .object
        cmp.w   #LastObjectSlot,d0
        bhi     .refused
        move.b  0(a1,d0.w),d1           ; its slot status: live, and never taken over
        beq     .refused
        btst    #StatusTransient,d1
        bne     .refused
        movea.l a1,a4
        move.l  a0,-(a7)
        jsr     svcObjectAddressToA0(a5)
        cmp.w   #UnitModel,modelNumber(a0)
        movem.l (a7)+,a0                ; keeps the flags
        bne     .refused
.object:
        lea     DeployedUnitRecordSize(a2),a2
.next:  dbf     d2,.record
        move.l  #UndeployedUnits,d4
        cmp.w   UndeployedUnits(a0),d3
        bne     .refused
        moveq   #0,d0
        bra     .done
.refused:
        move.l  d4,d0                   ; the field's offset: Z clear
.done:  movem.l (a7)+,d2-d4/a0/a2/a4
        rts
