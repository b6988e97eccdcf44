; Module 6, AreaRecordModule: what a place is like. Every place has an AreaRecord: its own in
; the keyed table, else the record of its zone by its distance from the map's centre. The
; module keeps no state. docs/bodies.md has the records and the zones.

MapCentreX              equ     5912
MapCentreY              equ     5412

; Slot 7: d1 = a place id, d0.b = the function. Function 0: d0.l = development, d1.w =
; areaTextA, d2.w = areaTextB, d3.l = shipSupply0, d4.l = enforcementLevel, d5.l =
; shipSupply1, d6.l = byte +9, d7.l = areaType; 1: d0.l = level, d1.l = tradeIndex, d2.l =
; areaType, a0 = the record's itemFlags; any other: the powers (d0.w the first's presence,
; d1.w the second's, d2.w the larger, d3.w the region, d7.w the standing with the dominant
; power, d6.w with the other). a0 = the record (itemFlags for function 1). Changes d1, d2
; and, for a place of no record of its own, d6 and d7.
LookupAreaRecord:
        lea     AreaKeyedRecords-AreaRecordSize,a0
.search:
        lea     AreaRecordSize(a0),a0
        move.l  arAreaKey(a0),d2
        beq   .zone
        cmp.l   d1,d2
        bne   .search
        bra   .answer
; The zone by S = dx^2 + dy^2 (16-bit sums of the squares' low words, so far places wrap),
; dx and dy the distances from the centre plus the id's low three bits.
.zone:  move.l  d1,d7
        moveq   #7,d6
        and.w   d1,d6                   ; k
        lsr.l   #6,d7
        and.w   #$1fff,d7               ; x
        sub.w   #MapCentreX,d7
        bpl   .east
        neg.w   d7
.east:  add.w   d6,d7
        muls    d7,d7
        move.l  d1,d2
        swap    d2
        lsr.w   #3,d2                   ; y
        sub.w   #MapCentreY,d2
        bpl   .north
        neg.w   d2
.north: add.w   d6,d2
        muls    d2,d2
        add.w   d2,d7                   ; S
        lea     AreaZoneBounds,a0
        moveq   #0,d6
.bound: cmp.w   (a0)+,d7
        bcc   .found
        addq.w  #1,d6
        cmp.w   #AreaZones-1,d6
        bne   .bound
.found: mulu    #AreaRecordSize,d6
        lea     AreaZoneRecords,a0
        adda.l  d6,a0
.answer:
        tst.b   d0
        beq   .function0
        cmp.b   #1,d0
        beq   .function1
; The two powers: the dominant one by its presence; a tie goes to the first in region 2, to
; the second elsewhere.
        moveq   #0,d3
        move.b  arAreaType(a0),d3
        lsr.w   #6,d3                   ; the region
        moveq   #15,d0
        and.b   arPowerPresence(a0),d0  ; the first power's presence
        moveq   #0,d1
        move.b  arPowerPresence(a0),d1
        lsr.w   #4,d1                   ; the second's
        move.w  d0,d2
        cmp.w   d1,d0
        bhi   .first
        bcs   .second
        cmp.w   #2,d3
        beq   .first
.second:
        move.w  d1,d2
        move.w  PowerStandings+2(a6),d7
        move.w  PowerStandings(a6),d6
        rts
.first: move.w  PowerStandings(a6),d7
        move.w  PowerStandings+2(a6),d6
        rts
.function0:
        moveq   #0,d0
        move.b  arDevelopment(a0),d0
        moveq   #0,d1
        move.w  arAreaTextA(a0),d1
        moveq   #0,d2
        move.w  arAreaTextB(a0),d2
        moveq   #0,d3
        move.b  arShipSupply0(a0),d3
        moveq   #0,d4
        move.b  arEnforcementLevel(a0),d4
        moveq   #0,d5
        move.b  arShipSupply1(a0),d5
        moveq   #0,d6
        move.b  arFurtherValue(a0),d6
        moveq   #0,d7
        move.b  arAreaType(a0),d7
        rts
.function1:
        moveq   #0,d0
        move.b  arLevel(a0),d0
        moveq   #0,d1
        move.b  arTradeIndex(a0),d1
        moveq   #0,d2
        move.b  arAreaType(a0),d2
        lea     arItemFlags(a0),a0
        rts

; Slot 9: d0.w = twice the text's number, a0 = the buffer: the areas' descriptions.
Module6GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts6,a1
        jmp     svcCopyIndexedString(a5)
