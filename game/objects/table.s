; The object table: emptying it, making an object from a template (and its model), changing
; a slot's status, and the slot-to-record lookups with ObjectOffsetTable behind them.

; a4 = a table. It becomes the current one (objectAreaBase) and every slot free; the
; records stay as they are. Out: d0.l = 0, d1.w = $ffff, a0 = a4 + 115.
InitObjectSlots:
        move.l  a4,objectAreaBase(a6)
        movea.l a4,a0
        moveq   #0,d0
        moveq   #LastObjectSlot,d1
.clear: move.b  d0,(a0)+
        dbf     d1,.clear
        rts

; \1 = the radius of header words +10, +12 and mantissa word \2 (a2 = header), a1 = record:
; the mantissa times 2^(e - 8), e the sum of the two exponents, kept to 48 bits and stored
; low long first, then the high word. The shift is counted only up to 63, past which the
; result no longer changes, so a sum outside the model data's limits cannot make it loop
; for ever. Changes d4-d7.
RadiusFromHeader macro
        move.w  #56,d5
        sub.w   mhScaleExponent(a2),d5
        sub.w   mhDepthShift(a2),d5     ; 56 - e right shifts of mantissa * 2^48
        bpl     .low\@
        moveq   #0,d5                   ; e above 55: the mantissa left of the 48 bits
.low\@: cmp.w   #63,d5
        bls     .go\@
        moveq   #63,d5
.go\@:  move.w  \2(a2),d6
        swap    d6
        clr.w   d6
        moveq   #0,d7
        bra     .count\@
.shift\@:
        asr.l   #1,d6
        roxr.l  #1,d7
.count\@:
        dbf     d5,.shift\@
        move.l  d7,\1(a1)
        move.w  d6,\1+4(a1)
        endm

; d0.b = the status (non-zero), d1.w = a model number (0: none), a0 = an ObjectTemplate.
; Takes the highest free slot (from slot 1 up), or else takes over the highest transient
; one, and makes the object there from the template (its ownSlot replaced by the slot) and
; the model. Out: Z clear, d0.w = the slot and a1 = the record; or, with no slot, Z set,
; d0.l = 0 and a1 = the table + 115. Keeps d1-d7, a0, a2-a6 (and d0's high word).
; AllocateObjectHighSlot does the same with slots 20 and up only.
AllocateObjectHighSlot:
        movem.l d1-d7/a2-a3,-(a7)
        moveq   #HighSlotsFrom,d2
        bra     AllocateFrom
AllocateObject:
        movem.l d1-d7/a2-a3,-(a7)
        moveq   #1,d2
; d2.w = the lowest slot the allocation may give.
AllocateFrom:
        movea.l objectAreaBase(a6),a1
        moveq   #LastObjectSlot,d1
.free:  tst.b   0(a1,d1.w)
        dbeq    d1,.free
        cmp.w   d2,d1
        bge     .take
        moveq   #LastObjectSlot,d1      ; none free: the highest transient one
.reuse: btst    #StatusTransient,0(a1,d1.w)
        dbne    d1,.reuse
        cmp.w   d2,d1
        blt     .none
        subq.w  #1,objectsReusableCount(a6)
.take:  move.b  d0,0(a1,d1.w)
        btst    #StatusTransient,d0
        beq     .record
        addq.w  #1,objectsReusableCount(a6)
.record:
        move.w  d1,d0
        lea     ObjectOffsetTable,a2
        add.w   d1,d1
        adda.w  0(a2,d1.w),a1
        bra     CopyTemplate
.none:  lea     ObjectSlots(a1),a1
        moveq   #0,d0
        movem.l (a7)+,d1-d7/a2-a3
        rts

; a0 = template, a1 = record, d1.w = a model number (0: none). The template copied into the
; record (unless they are one), then, for a model, the record completed from its header and
; stats record. Out: d0.b = the template's ownSlot, which the record keeps, with N and Z from
; it (d0's upper 24 bits kept). Keeps d1-d7, a0-a6.
InitObjectFromTemplate:
        movem.l d1-d7/a2-a3,-(a7)
        move.b  ownSlot(a0),d0
        cmpa.l  a0,a1
        beq     ModelSetUp
; From AllocateObject too, with the slot in d0.b and the registers saved.
CopyTemplate:
copyAt  set     0
        rept    7
        movem.l copyAt(a0),d1-d7/a2-a3
        movem.l d1-d7/a2-a3,copyAt(a1)
copyAt  set     copyAt+36
        endr
        movem.l 252(a0),d1-d5
        movem.l d1-d5,252(a1)
        movem.l 272(a0),d1-d3
        movem.l d1-d3,272(a1)
        move.w  284(a0),284(a1)
ModelSetUp:
        move.w  2(a7),d3                ; the caller's d1.w
        beq     .own
        move.l  gameClock(a6),creationTime(a1)
        move.l  gameClockDay(a6),creationTime+4(a1)
        move.w  d3,modelNumber(a1)
        movea.l modelTableBase(a6),a2
        ModelOfTable d3,a2
        RadiusFromHeader radiusA,mhRadiusMantissaA
        RadiusFromHeader radiusB,mhRadiusMantissaB
        clr.b   effectFlags(a1)
        clr.b   worldPositionStamp(a1)
        clr.b   objectName(a1)
        moveq   #0,d2
        move.w  mhHitTestOffset(a2),d3
        beq     .flags
        tst.b   0(a2,d3.w)
        beq     .flags
        move.b  #1<<HasHitScriptBit,d2
.flags: move.b  mhFarAppearance(a2),d3
        lsr.b   #4,d3
        or.b    d3,d2
        move.b  d2,objectFlags(a1)
        st      drawSizeClass(a1)
        move.w  mhStatsOffset(a2),d3
        beq     .own
        adda.w  d3,a2                   ; the ModelStatsRecord
        move.w  msSideLimit(a2),d2      ; s1
        move.w  d2,d3
        neg.w   d3                      ; -s1
        move.w  d3,modelStatWords(a1)
        move.w  d2,modelStatWords+2(a1)
        move.w  d3,modelStatWords+4(a1)
        move.w  d2,modelStatWords+6(a1)
        move.w  msUpperZLimit(a2),modelStatWords+8(a1)
        move.w  d2,modelStatWords+10(a1)
        moveq   #0,d2
        cmp.w   #2725,d3
        blt     .class
        moveq   #1,d2
        cmp.w   #4905,d3
        blt     .class
        moveq   #2,d2
.class: move.b  d2,steerLimitClass(a1)
        move.b  msStatByte+1(a2),modelStatByte(a1)
        move.w  msHullRating(a2),d2
        lsl.w   #2,d2
        move.w  d2,hullStrength(a1)
        move.w  msCapacity(a2),d2
        move.w  msDrive(a2),d3
        bpl     .capacity
        move.b  d3,driveClass(a1)
        and.w   #$7fff,d3
        add.w   d3,d3
        lea     DriveSpaceTable,a3
        sub.w   0(a3,d3.w),d2
.capacity:
        move.w  d2,cargoCapacity(a1)
        clr.l   shieldLevel(a1)         ; shieldLevel and shieldCapacity
.own:   move.b  d0,ownSlot(a1)
        movem.l (a7)+,d1-d7/a2-a3
        rts

; a0 = a record, d0.b = its new status, in the table objectAreaBase names. Out: d1.l = its
; slot; N and Z from d0.b. Keeps a1.
SetObjectSlotStatus:
        moveq   #0,d1
        move.b  ownSlot(a0),d1
        move.l  a1,-(a7)
        movea.l objectAreaBase(a6),a1
        move.b  d0,0(a1,d1.w)
        movea.l (a7)+,a1
        rts

; The lookups: the slot's record in the table at a4 (or the one objectAreaBase names),
; d0.w doubled, and the flags of the doubling (Z for slot 0). The byte forms take d0.b and
; zero-extend it first. ObjectOffsetTable, read relative to the program counter, follows.
ObjectAddressToA0:
        and.w   #$ff,d0
ObjectAddressToA0Word:
        add.w   d0,d0
        movea.l a4,a0
        adda.w  ObjectOffsetTable(pc,d0.w),a0
        rts

ObjectAddressToA1:
        and.w   #$ff,d0
ObjectAddressToA1Word:
        add.w   d0,d0
        movea.l a4,a1
        adda.w  ObjectOffsetTable(pc,d0.w),a1
        rts

ObjectAddressToA6:
        add.w   d0,d0
        movea.l a4,a6
        adda.w  ObjectOffsetTable(pc,d0.w),a6
        rts

; The base is read at its absolute address: the renderer calls this while a6 holds its frame.
ObjectAddressToA0FromBase:
        add.w   d0,d0
        movea.l GVB+objectAreaBase,a0
        adda.w  ObjectOffsetTable(pc,d0.w),a0
        rts

; Slot k's record at 116 + 286 k from a table's base: the records in slot order after the
; status bytes and the pad. Saved games hold records at these offsets.
ObjectOffsetTable:
slotRecord      set     ObjectRecordsAt
        rept    ObjectSlots
        dc.w    slotRecord
slotRecord      set     slotRecord+ObjectRecordSize
        endr
