; The object table's slot-to-record lookup. ObjectOffsetTable, right behind it, gives each
; slot's record offset from a table's base; the same offsets serve every table.

; d0.w slot. Out: a0 = the slot's record in the table that objectAreaBase names (read at its
; absolute address: the renderer calls this while a6 holds its frame); d0.w doubled, the
; flags of the doubling (Z for slot 0); nothing else changed.
ObjectAddressToA0FromBase:
        add.w   d0,d0
        movea.l GVB+objectAreaBase,a0
        adda.w  ObjectOffsetTable(pc,d0.w),a0
        rts

ObjectOffsetTable:
slotRecord      set     ObjectRecordsAt
        rept    ObjectSlots
        dc.w    slotRecord
slotRecord      set     slotRecord+ObjectRecordSize
        endr
