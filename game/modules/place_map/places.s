; The places of a map cell, made again from the cell alone whenever they are wanted: from
; the predefined cells' tables, or from the cell's height and the map's generator
; (docs/placemap.md).

; d1.l = a cell key (x << 16 OR y). Out: d0.w = twice the index of the last predefined cell
; with that key, or -2 with N set when none has it. Changes a1.
FindPredefinedCell:
        lea     PredefinedCellList+4*PredefinedCells,a1
        moveq   #2*(PredefinedCells-1),d0
.next:  cmp.l   -(a1),d1
        beq   .found
        subq.w  #2,d0
        bpl   .next
.found: tst.w   d0
        rts

; a3 = the record (its matrix set when it is drawn), d0-d2 = the view position of the cell's
; reference point; the cell is the high words of mapX and mapY, and bit 15 of mapOptions
; draws it. Changes d0-d6, a0-a2 and mapRandomState.
BuildMapPlaceRecord:
        add.l   mapViewDistance(a6),d2
        movem.l d0-d2,mprViewPosition(a3)
        move.w  mapX(a6),mprCellX(a3)
        move.w  mapY(a6),mprCellY(a3)
        move.l  mprCellKey(a3),d1
        bsr     FindPredefinedCell
        bpl     .predefined
        move.w  mprCellX(a3),d0
        move.w  mprCellY(a3),d1
        moveq   #0,d2
        bsr     GetMapHeight
        moveq   #10,d4
        lsr.w   d4,d0                   ; the height class: its sub-places
        bne   .some
        clr.w   mprCount(a3)
        rts
.some:  move.w  d0,d4
        cmp.w   #MapPlacesMost,d4
        bls   .many
        moveq   #MapPlacesMost,d4
.many:  move.w  #4,mprModel(a3)
        move.l  mprCellKey(a3),d0
        move.l  d0,mapRandomState(a6)
        swap    d0
        move.l  d0,mapRandomState+4(a6)
        bsr     NextMapRandom
        bsr     NextMapRandom
        bsr     NextMapRandom
        move.w  d4,d0
        addq.w  #1,d0
        move.w  d0,mprCount(a3)
        move.l  #SubPlaceVertexKind<<24,mprEntries(a3)
        lea     mprSubEntries(a3),a0
        lea     mprWords(a3),a1
        lea     SubPlaceWordHighTable,a2
        subq.w  #1,d4
.place: bsr     NextMapRandom
        and.l   #$00ffffff,d0
        asr.w   #1,d0
        asr.b   #1,d0
        or.l    #SubPlaceVertexKind<<24,d0
        move.l  d0,(a0)+
        moveq   #31,d2
        and.w   d1,d2
        move.b  0(a2,d2.w),(a1)+
        swap    d1
        moveq   #31,d2
        and.w   d1,d2
        move.b  SubPlaceWordLowTable-SubPlaceWordHighTable(a2,d2.w),(a1)+
        dbra    d4,.place
        tst.w   mapOptions(a6)
        bmi     DrawPlaceRecord
        rts
; Predefined cell d0 / 2: its tables, its model.
.predefined:
        lea     PredefinedCellOffsets,a0
        move.w  0(a0,d0.w),d1           ; o
        move.w  2(a0,d0.w),d2
        sub.w   d1,d2
        lsr.w   #1,d2                   ; n
        bne   .listed
        clr.w   mprCount(a3)
        bra   .model
.listed:
        move.w  #4,mprModel(a3)
        move.l  #SubPlaceVertexKind<<24,mprEntries(a3)
        move.w  d2,d3
        addq.w  #1,d3
        move.w  d3,mprCount(a3)
        lea     PredefinedSubPlaceWords,a1
        adda.w  d1,a1
        lea     PredefinedSubPlaceEntries,a0
        adda.w  d1,a0
        adda.w  d1,a0
        move.l  a4,-(a7)
        lea     mprSubEntries(a3),a2
        lea     mprWords(a3),a4
        subq.w  #1,d2
.copy:  move.l  (a0)+,(a2)+
        move.w  (a1)+,(a4)+
        dbra    d2,.copy
        movea.l (a7)+,a4
        tst.w   mapOptions(a6)
        bpl   .return
        move.w  d0,-(a7)
        bsr     DrawPlaceRecord
        move.w  (a7)+,d0
.model: tst.w   mapOptions(a6)
        bpl   .return
        lea     PredefinedCellModels,a0
        move.w  0(a0,d0.w),d1
        beq   .return
        move.w  d1,mprModel(a3)
        movem.l a3-a6,-(a7)
        movea.l a3,a6
        jsr     svcRenderBuiltInModelAtViewPosition(a5)
        movem.l (a7)+,a3-a6
.return:
        rts

; Model +90 of record a3 with the record's own vertex list.
DrawPlaceRecord:
        lea     mprEntries(a3),a2
        movem.l a3-a6,-(a7)
        movea.l a3,a6
        jsr     svcRenderModelAtViewPositionB(a5)
        movem.l (a7)+,a3-a6
        rts

; d0.w = a built-in model, d3-d5 = a map position (x, y 16.16, z), d7.w = the model's
; parameter, a3 = a record holding the view matrix: the model drawn there, unless it lies
; two cells or more from the map position on either axis. Changes d0-d6, a0-a2.
DrawMapMarker:
        move.w  d0,-(a7)
        move.l  #$1ffff,d6
        sub.l   mapX(a6),d3
        cmp.l   d6,d3
        bgt   .far
        sub.l   mapY(a6),d4
        cmp.l   d6,d4
        bgt   .far
        neg.l   d6
        cmp.l   d6,d3
        blt   .far
        cmp.l   d6,d4
        blt   .far
        exg     d3,d5                   ; the model's axes: height, map y, map x
        asr.l   #2,d3
        asr.l   #2,d4
        asr.l   #2,d5
        bsr     MapViewStep
        add.l   mapViewDistance(a6),d2
        movem.l d0-d2,mprViewPosition(a3)
        move.w  (a7)+,mprModel(a3)
        move.w  d7,mprCount(a3)
        move.w  mapOptions(a6),mprOptions(a3)
        movem.l a3-a6,-(a7)
        movea.l a3,a6
        jsr     svcRenderBuiltInModelAtViewPosition(a5)
        movem.l (a7)+,a3-a6
        rts
.far:   addq.l  #2,a7
        rts
