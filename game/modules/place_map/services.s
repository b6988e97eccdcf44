; Slot 7: what the other modules ask of places (docs/placemap.md). d0.w = the function: 0
; the destination's body inputs, 1 a place near a place, 2 a place's distance, any other a
; place's body inputs.
Module2Main:
        tst.w   d0
        beq   GetDestinationBodyParams
        cmp.w   #1,d0
        beq   PickNearbyPlace
        bra     PlaceQuery

; Out: d0:d1 = the seed, d3.w = the kind (d3's high word kept), d6 = the PlaceId, d7.b = the
; area byte, a2 = the name; Z set for kind 0. Keeps every other register.
GetDestinationBodyParams:
        movem.l destinationSeed(a6),d0-d1
        move.l  destinationPlaceId(a6),d6
        move.b  destinationAreaByte(a6),d7
        lea     destinationName(a6),a2
        move.b  destinationWord(a6),d3
        and.w   #7,d3
        rts

; d1 = a PlaceId, d2.w = 0 its own cell, 1 a cell of NearbyCellTableA, other of
; NearbyCellTableB. Out: d0 = a sub-place of that cell, Z clear; or d0 = 0, Z set, when the
; cell has none or the pick is the place asked about. Keeps d3-d7, a0.
PickNearbyPlace:
        movem.l d3-d7/a0,-(a7)
        move.l  d1,d7
        move.l  d1,d4
        tst.w   d2
        beq   .cell
        move.w  d2,d3
        moveq   #12,d0
        jsr     svcRandomBelow(a5)
        add.w   d0,d0
        lea     NearbyCellTableA,a0
        cmp.w   #1,d3
        beq   .table
        lea     NearbyCellTableB,a0
.table: move.w  0(a0,d0.w),d0
        ext.l   d0
        lsl.l   #PlaceIdXShift,d0
        add.l   d0,d4
.cell:  and.w   #~PlaceIdSubMask,d4
        move.l  d4,d0
        lsr.l   #PlaceIdXShift,d0
        and.w   #PlaceIdCellMask,d0     ; x
        move.l  d4,d1
        swap    d1
        lsr.w   #PlaceIdYShift-16,d1    ; y
        move.w  d0,d3
        swap    d3
        move.w  d1,d3
        move.l  d3,d1
        bsr     FindPredefinedCell
        bmi   .height
        lea     PredefinedCellOffsets,a0
        move.w  2(a0,d0.w),d1
        sub.w   0(a0,d0.w),d1
        lsr.w   #1,d1
        move.w  d1,d0
        bra   .count
.height:
        move.l  d3,d0
        swap    d0
        moveq   #0,d2
        bsr     GetMapHeight
        moveq   #10,d1
        lsr.w   d1,d0
        cmp.w   #MapPlacesMost,d0
        bls   .count
        moveq   #MapPlacesMost,d0
.count: tst.w   d0
        beq   .none
        jsr     svcRandomBelow(a5)
        and.l   #$ffff,d0
        add.l   d4,d0
        cmp.l   d7,d0
        beq   .none
        movem.l (a7)+,d3-d7/a0
        rts
.none:  moveq   #0,d0
        movem.l (a7)+,d3-d7/a0
        rts

; Module 2's own way in to function 2: d1 = a PlaceId.
GetPlaceDistanceFor:
        moveq   #2,d0
; Functions 2 and 3: d1 = a PlaceId. The place's cell is built into a record on the stack
; with mapX and mapY on it, and they and mapViewDistance are put back on every path.
; Function 2 out: d0 = the distance from the player's map position, d1-d3 = the place's
; position, d6.w = its SubPlaceWord, d7 = its sub-place; d4, d5 changed. Function 3 out:
; d0:d1 = its seed, d3.w = its kind, d6 = the PlaceId, d7 = its area byte, a2 = its name
; (in noticeNameBuffer), d5 = 0, Z set. No such sub-place: d0 = -1 (N set, Z clear), d1 the
; PlaceId, d3-d5 = mapX, mapY, mapViewDistance. a0-a4 kept.
PlaceQuery:
        movem.l mapX(a6),d3-d5
        movem.l d0-d1/d3-d5/a0-a4,-(a7)
        lea     -MapPlaceRecordSize(a7),a7
        movea.l a7,a3
        move.l  d1,d0
        lsr.l   #PlaceIdXShift,d0
        and.w   #PlaceIdCellMask,d0
        move.w  d0,mapX(a6)
        move.l  d1,d0
        swap    d0
        lsr.w   #PlaceIdYShift-16,d0
        move.w  d0,mapY(a6)
        bclr    #7,mapOptions(a6)       ; built, not drawn
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        bsr     BuildMapPlaceRecord
        moveq   #PlaceIdSubMask,d7
        and.w   MapPlaceRecordSize+4+2(a7),d7
        move.w  mprCount(a3),d0
        beq   .none
        subq.w  #1,d0
        cmp.w   d0,d7
        bcc   .none
        move.w  d7,d6
        add.w   d6,d6
        move.w  mprWords(a3,d6.w),d6
        move.w  d7,d0
        lsl.w   #2,d0
        lea     mprSubEntries+1(a3),a1
        adda.w  d0,a1
        bsr     SubPlacePosition
        lea     MapPlaceRecordSize(a7),a7
        move.l  8(a7),mapX(a6)
        move.l  12(a7),mapY(a6)
        move.l  16(a7),mapViewDistance(a6)
        cmp.w   #2,2(a7)
        bne   .body
        movem.l playerMapPosition(a6),d3-d5
        movem.l d0-d2,-(a7)
        bsr     MapDistance
        movem.l (a7)+,d1-d3
        lea     20(a7),a7
        movem.l (a7)+,a0-a4
        tst.l   d0
        rts
.body:  swap    d1
        add.l   d1,d0
        sub.l   d2,d0                   ; the first seed long
        tst.b   d6
        bpl   .seeded
        moveq   #0,d0                   ; the place's predefined body list
.seeded:
        move.l  d0,-(a7)
        move.w  d6,d0
        bsr     SystemMassSeed
        move.l  d0,-(a7)
        move.w  d6,d3
        lsr.w   #8,d3
        and.w   #7,d3
        move.l  d3,-(a7)
        move.l  16(a7),d1
        lea     noticeNameBuffer(a6),a0
        move.w  #selPlaceName,d0
        bsr     Module2GetText
        moveq   #0,d0
        CallModule 6                    ; LookupAreaRecord
        moveq   #0,d7
        move.b  d0,d7
        movem.l (a7)+,d3
        movem.l (a7)+,d1
        movem.l (a7)+,d0
        move.l  4(a7),d6
        lea     20(a7),a7
        movem.l (a7)+,a0-a4
        lea     noticeNameBuffer(a6),a2
        moveq   #0,d5
        rts
.none:  lea     MapPlaceRecordSize(a7),a7
        movem.l (a7)+,d0-d1/d3-d5
        movem.l d3-d5,mapX(a6)
        movem.l (a7)+,a0-a4
        moveq   #-1,d0
        rts

; a1 = a sub-place's offset bytes (z, y, x) in the cell of mapX and mapY. Out: d0-d2 = its
; position (x, y 16.16; z), a1 past the bytes.
SubPlacePosition:
        move.b  (a1)+,d2
        ext.w   d2
        ext.l   d2
        moveq   #9,d1
        asl.l   d1,d2
        move.w  mapY(a6),d1
        swap    d1
        clr.w   d1
        move.b  (a1)+,d1
        lsl.w   #8,d1
        add.w   d1,d1
        eor.w   #$8000,d1
        move.w  mapX(a6),d0
        swap    d0
        clr.w   d0
        move.b  (a1)+,d0
        lsl.w   #8,d0
        add.w   d0,d0
        eor.w   #$8000,d0
        rts
