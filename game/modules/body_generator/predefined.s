; The predefined body lists: a place whose seed's first long is 0 takes the list its id names
; in PredefinedListIndex (the default list when none does), converted into BodyRecords.

; Reached from GenerateBodies (the counters cleared) with d6 = the place's id and a0 = the
; buffer; its return is GenerateBodies'. Each element's mass and radius become pairs and its
; period is worked out from its parent's converted record; a surface port (class 70) is a
; BodyRecord already and is copied whole. The end marker gives the counts of a6+634 to 637,
; 664 and 665. a0 and a4 kept; d0-d6 and a1-a3 changed.
CopyPredefinedBodyList:
        move.l  a4,-(a7)
        lea     PredefinedListIndex,a2
.find:  move.l  (a2)+,d0
        beq   .default
        cmp.l   d6,d0
        beq   .found
        addq.l  #4,a2
        bra   .find
.found: move.l  (a2),d0
        lea     PredefinedListIndex,a2
        adda.l  d0,a2
        bra   .list
.default:
        lea     DefaultBodyList,a2
.list:  movea.l a0,a1
.element:
        exg     a0,a1
        bsr     ClearBodyRecord
        exg     a0,a1
        cmp.w   #SurfacePortClass,brBodyClass(a2)
        bne   .convert
        movem.l a0-a1,-(a7)
        movea.l a1,a0
        movea.l a2,a1
        bsr     CopyBodyRecord
        movem.l (a7)+,a0-a1
        bra   .next
.convert:
        move.l  peMassPlusOne(a2),d0
        subq.l  #1,d0
        NormalisedPair d0,d1,63
        move.w  d0,brMassMantissa(a1)
        move.w  d1,brMassExponent(a1)
        move.l  brNameSeed(a2),brNameSeed(a1)
        move.w  brParentEntry(a2),brParentEntry(a1)
        move.w  brBodyClass(a2),brBodyClass(a1)
        move.w  brBodyModel(a2),brBodyModel(a1)
        move.l  peRadius(a2),d0
        NormalisedPair d0,d1,25
        move.w  d0,brOrbitRadius(a1)
        move.w  d1,brOrbitRadius+2(a1)
        move.w  brOrbitPhase(a2),brOrbitPhase(a1)
        move.l  brExtraDraw(a2),brExtraDraw(a1)         ; and orbitTilt
        move.l  brTemperature(a2),brTemperature(a1)     ; and the name's first two bytes
        move.l  brBodyName+22(a2),brBodyName+22(a1)     ; the last two, spinCode, levelFlags
        move.w  brAxisTilt(a2),brAxisTilt(a1)
        move.w  brParentEntry(a1),d0
        beq   .name                   ; no parent: the period (0, 0)
        move.l  a0,-(a7)
        movea.l a1,a0
        movea.l (a7),a1
        subq.w  #1,d0
        lsl.w   #6,d0
        adda.w  d0,a1                   ; the parent's record, converted already
        move.w  brOrbitRadius(a0),d2
        move.w  brOrbitRadius+2(a0),d4
        bsr     OrbitPeriodStep
        move.w  d2,brOrbitPeriod(a0)
        move.w  d4,brOrbitPeriod+2(a0)
        movea.l a0,a1
        movea.l (a7)+,a0
.name:  lea     brBodyName(a2),a3
        lea     brBodyName(a1),a4
        moveq   #BodyNameSize-1,d0
.copy:  move.b  (a3)+,(a4)+
        dbeq    d0,.copy
.next:  lea     BodyRecordSize(a1),a1
        lea     BodyRecordSize(a2),a2
        tst.l   (a2)
        bne     .element
        clr.l   (a1)
        move.l  peEndCounts(a2),classifiedBodyCount(a6)        ; and starLetterCount, the level counts
        move.w  peEndTemplates(a2),templateCount(a6)           ; and sizedTemplateCount
        movea.l (a7)+,a4
        rts
