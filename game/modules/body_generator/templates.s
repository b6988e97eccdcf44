; Template bodies: ports copied from fixed records behind the body whose class asked for
; them, at most 18 in a list (both routines together).

; In: a0 = the last record written, d1.w = the count's range n, d2.w = the development D,
; d3 = the byte offset of a group of TemplateModelTable. Appends one to four copies of
; TemplateBodyRecord (((s1's low word) x n) >> 16 of them less one, at most four), each with
; its own seed from a local mix of bodySeed, its placement by its number and its model by D
; and its seed. Out: a0 = the last record appended; d2-d6 and a1-a3 kept; d0, d1 changed.
AddTemplateBodyRecords:
        cmp.b   #TemplateLimit,templateCount(a6)
        bcc   .none
        movem.l d2-d6/a1-a3,-(a7)
        move.l  bodySeed(a6),d4         ; x
        move.l  bodySeed+4(a6),d5       ; y
        move.w  bodySeed+6(a6),d0
        mulu    d1,d0
        swap    d0
        cmp.w   #4,d0
        bcs   .count
        moveq   #3,d0
.count: move.w  d0,d6
.record:
        add.l   d4,d5
        rol.l   #5,d4
        add.l   d5,d4
        swap    d4
        add.l   d5,d4                   ; the record's seed
        lea     BodyRecordSize(a0),a0
        bsr     BodyRecordRoom
        beq   .full
        lea     TemplateBodyRecord,a1
        bsr     CopyBodyRecord
        move.l  #57,brMassMantissa(a0)  ; a template's mass: (0, 57)
        move.w  templateParentIndex(a6),brParentEntry(a0)
        move.l  d4,brNameSeed(a0)
        addq.w  #1,bodyCount(a6)
        move.w  bodyCount(a6),d0
        and.w   #15,d0
        lsl.w   #2,d0
        lea     TemplatePlacementTable,a1
        move.w  0(a1,d0.w),brOrbitTilt(a0)
        move.w  2(a1,d0.w),brOrbitPhase(a0)
        moveq   #TemplateNameKind,d0
        bsr     NameBodyRecord
        move.w  d2,d0
        lsr.w   #4,d0
        and.w   #30,d0
        add.w   d3,d0
        move.w  brNameSeed(a0),d1
        and.w   #6,d1
        add.w   d1,d0
        lea     TemplateModelTable,a1
        move.w  0(a1,d0.w),brBodyModel(a0)
        addq.b  #1,templateCount(a6)
        cmp.b   #TemplateLimit,templateCount(a6)
        bcc   .done
        dbf     d6,.record
        bra   .done
.full:  lea     -BodyRecordSize(a0),a0
.done:  movem.l (a7)+,d2-d6/a1-a3
.none:  rts

; In: a0 = the last record written, d0.w = the size (0, 1, or any other for the largest).
; Appends one copy of that size's SizedTemplateRecord, seeded with s0, on an orbit of radius
; (32767, 34) whose period follows from its parent's mass. Out: a0 = the record appended;
; a1-a3 and d4-d7 kept; d0-d3 changed.
AddSizedTemplateBody:
        cmp.b   #TemplateLimit,templateCount(a6)
        bcc   .none
        movem.l d4/a1-a3,-(a7)
        lea     BodyRecordSize(a0),a0
        bsr     BodyRecordRoom
        beq   .full
        addq.b  #1,templateCount(a6)
        addq.b  #1,sizedTemplateCount(a6)
        lea     SizedTemplateRecord0,a1
        tst.w   d0
        beq   .copy
        lea     SizedTemplateRecord1,a1
        cmp.w   #1,d0
        beq   .copy
        lea     SizedTemplateRecord2,a1
.copy:  bsr     CopyBodyRecord
        move.l  #57,brMassMantissa(a0)
        move.l  bodySeed(a6),brNameSeed(a0)
        move.w  templateParentIndex(a6),brParentEntry(a0)
        addq.w  #1,bodyCount(a6)
        move.w  #32767,brOrbitRadius(a0)
        move.w  #34,brOrbitRadius+2(a0)
        move.w  templateParentIndex(a6),d0
        sub.w   bodyCount(a6),d0
        ext.l   d0
        lsl.l   #6,d0
        lea     0(a0,d0.l),a1           ; the parent's record
        move.w  #32767,d2
        moveq   #34,d4
        bsr     OrbitPeriodOfRadius
        move.w  d2,brOrbitPeriod(a0)
        move.w  d4,brOrbitPeriod+2(a0)
        moveq   #SizedTemplateNameKind,d0
        bsr     NameBodyRecord
        movem.l (a7)+,d4/a1-a3
        rts
.full:  lea     -BodyRecordSize(a0),a0
        movem.l (a7)+,d4/a1-a3
.none:  rts
