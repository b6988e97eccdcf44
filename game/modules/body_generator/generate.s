; GenerateBodies and the placement of the bodies that orbit each body, level by level.

; Slot 7. In: a0 = the list's buffer (BodyListSize bytes); d0:d1 = the place's seed; d2.b = 0
; to write the list, else to make the objects of the list at a0 (d4:d5 the clock, low long
; first); d3.b = the stars (0 none, 1 or negative one, 2 and up several); d6 = the id of a
; predefined list (asked for by d0 = 0); d7.b = the place's development; a2 = the place's
; base name. Out: the list at a0, ended by a zero long, and the module's globals as they
; end. Keeps a5 and a6 only.
GenerateBodies:
        move.l  a2,bodyBaseName(a6)
        move.l  a0,bodyListBase(a6)
        move.l  d1,systemMassSeed(a6)
        move.l  d6,listId(a6)
        and.w   #$ff,d7
        move.w  d7,developmentLevel(a6)
        move.b  d2,createMode(a6)
        tst.b   d2
        bne     CreateBodyObjects
        clr.w   templateCount(a6)       ; and sizedTemplateCount
        clr.l   bodyCount(a6)           ; and classifiedBodyCount, starLetterCount
        clr.w   parentIndex(a6)
        clr.l   levelZeroCount(a6)      ; the three level counters and bodyLevel
        tst.l   d0
        beq     CopyPredefinedBodyList
        move.l  d0,bodySeed(a6)
        move.l  d1,bodySeed+4(a6)
        move.b  d3,starCount(a6)
        move.b  d3,starsToPlace(a6)
        move.l  d1,d4                   ; S, the system's mass
        tst.b   d3
        beq     .noStar
        bmi   .oneStar
        cmp.b   #1,d3
        beq   .oneStar
; Several stars: the first group at the centre, its members within 255 of it; a budget that
; makes more stars, and wide gaps between the first level's slots.
        bsr     NextBodyRandom
        moveq   #0,d2
        move.w  d1,d2
        lsr.w   #8,d2                   ; the members' slot position
        moveq   #-1,d3                  ; the distance scale
        bsr     AddCentreGroup
        lsl.w   #4,d7                   ; the first slot
        subq.b  #1,starsToPlace(a6)
        cmp.b   #2,starsToPlace(a6)
        bhi   .wide
        add.l   #136000000,d4
        bra   .budget
.wide:  moveq   #-1,d4
.budget:
        bsr     NextBodyRandom
        bset    #15,d0
        asr.w   #2,d0                   ; w: $e000 to $ffff
        bra   .place
; One star: its group at the centre, the first slot anywhere up to $fff8 (past $3fff nothing
; orbits the group).
.oneStar:
        subq.b  #1,starsToPlace(a6)
        bsr     NextBodyRandom
        moveq   #0,d2
        move.w  d1,d2
        lsr.w   #3,d2                   ; g: the members' slot position
        move.l  d4,d3
        add.l   d3,d3
        bcs   .max
        add.l   d3,d3
        bcs   .max
        add.l   d3,d3
        bcc   .scaled
.max:   moveq   #-1,d3
.scaled:
        bsr     AddCentreGroup
        lsl.w   #3,d7                   ; the first slot
        lsr.l   #6,d4
        bsr     NextBodyRandom          ; w
.place: movea.l bodyListBase(a6),a1
        bsr     PlaceOrbitingBodies
        clr.l   (a0)
        rts
; No star: one central body of mass S, its parent a stand-in named with the base name and a
; space, so that a body below a star's mass is named "N 1".
.noStar:
        lea     -BodyRecordSize(a7),a7
        movea.l a0,a3
        movea.l a7,a0
        bsr     ClearBodyRecord
        movea.l a3,a0
        lea     brBodyName(a7),a3
        movea.l bodyBaseName(a6),a1
        moveq   #BodyNameSize-3,d0      ; room for the space and a digit after it
        bsr     CopyBodyNameText
        move.b  #' ',(a3)+
        clr.b   (a3)
        movea.l a7,a1
        move.l  d4,d0
        move.l  d4,d1                   ; the slot position: S's low word
        bsr     ClassifyBodyRecord      ; the distance scale: the caller's d3
        lea     BodyRecordSize(a7),a7
        beq   .end                    ; rejected: the list is empty
        move.w  #1,parentIndex(a6)
        move.w  a2,d7                   ; the class's first slot
        lea     BodyRecordSize(a0),a0
        move.l  d4,d3                   ; the distance scale S
        lsr.l   #8,d4                   ; the budget
        bsr     NextBodyRandom          ; w
        movea.l bodyListBase(a6),a1
        bsr     PlaceOrbitingBodies
.end:   clr.l   (a0)
        rts

; The centre group: a record of mass S (d4), its members at slot position d2 with the distance
; scale d3, made at a0; the bodies after it orbit it. Out: a0 past the group, d7 = d2.
AddCentreGroup:
        move.l  d4,d0
        moveq   #0,d1
        movea.l a0,a1
        bsr     AddBodyRecord
        move.w  #1,parentIndex(a6)
        move.w  d2,d7
        rts

; The bodies about one parent. In: d0.w = the start fraction w, d3 = the distance scale, d4 =
; the mass budget, d7.w = the first slot position, a0 = the next free record, a1 = the parent
; record, parentIndex = its number. Out: a0 = the next free record; a1 and parentIndex as
; they came; d0-d7, a2 and a3 changed. A nested level keeps the generator's state, the level
; counters and parentIndex round it, so that this level draws as if it had drawn nothing.
PlaceOrbitingBodies:
        move.w  parentIndex(a6),-(a7)
        add.l   d3,d3
        bcc   .scaled
        moveq   #-1,d3
.scaled:
        move.w  d0,d5                   ; w
        move.w  d7,d0
        bsr     LookupBodyCurve
        move.w  d0,d6                   ; u, the share taken or passed by
; The next slot: d7.w = p, the slot position reached.
.slot:  bsr     NextBodyRandom
        move.w  d0,d2
        lsr.w   #3,d2                   ; r
        add.w   d5,d2                   ; f = r + w
        bcs   .carry
        move.w  d7,d0
        mulu    d2,d0
        swap    d0                      ; the stretch: (p f) >> 16
        bra   .stretch
.carry: move.w  d7,d0                   ; the stretch: p
.stretch:
        move.w  d7,d1
        lsr.w   #2,d1
        move.w  d7,d2
        lsr.w   #3,d2
        add.w   d2,d1
        add.w   d0,d1                   ; the gap
        bcs     .end                    ; past 16 bits: the level ends
        beq     .end                    ; the position cannot grow: the level ends
        movea.w d1,a3
        move.w  d7,d0
        add.w   d1,d0
        bsr     LookupBodyCurve
        sub.w   d6,d0
        movea.w d0,a2                   ; d, the share the curve offers up to the next slot
        bsr     NextBodyRandom
        mulu    d0,d0
        swap    d0
        mulu    d0,d0
        swap    d0                      ; t, about r2^4
        move.w  a2,d1
        mulu    d1,d0
        swap    d0                      ; the share this body takes
        add.w   d0,d6
        move.w  d0,d2
        move.l  d4,d1
        swap    d1
        mulu    d2,d1
        move.w  d4,d0
        mulu    d2,d0
        clr.w   d0
        swap    d0
        add.l   d1,d0                   ; the mass: budget x share / 65,536
        move.w  a3,d2
        move.w  d2,d1
        lsr.w   #1,d1
        add.w   d7,d1                   ; the body's slot position, half a gap on
        add.w   d2,d7
        bcs     .end
        cmp.l   #32,d0
        bcs     .next                   ; no body here
        cmp.l   #15000,d0
        bcc   .sized
        lsr.l   #3,d0
.sized: cmp.l   #StarMass,d0
        bcs   .classify
        tst.b   starsToPlace(a6)
        bne   .star
        movea.w d1,a2                   ; no star left: a body below a star's mass
        bsr     NextBodyRandom
        mulu    #259,d0
        move.w  a2,d1
        bra   .classify
.star:  move.l  systemMassSeed(a6),d2
        lsr.l   #1,d2
        cmp.l   d2,d0
        bls   .lesser
        move.l  d2,d0
.lesser:
        subq.b  #1,starsToPlace(a6)
        beq   .classify
; A further star group at this slot; its satellites start at $3000.
        movem.l d0-d1,-(a7)
        bsr     NextBodyRandom
        moveq   #0,d2
        move.w  d1,d2
        lsr.w   #8,d2
        lsr.w   #3,d2                   ; the members' slot position, 0 to 31
        movem.l (a7),d0-d1
        move.w  bodyCount(a6),-(a7)
        bsr     AddBodyRecord
        move.w  (a7)+,d2
        addq.w  #1,d2
        move.w  d2,parentIndex(a6)      ; the group's first record
        movem.l (a7)+,d0-d1
        lsr.l   #2,d0
        subq.b  #1,starsToPlace(a6)
        movea.w #$3000,a2
        bra   .satellites
.classify:
        move.w  bodyCount(a6),classifyingIndex(a6)
        cmp.w   #60,bodyCount(a6)
        bcc   .end                    ; a full list: no more levels
        bsr     ClassifyBodyRecord
        beq   .rejected
        move.w  classifyingIndex(a6),d2
        addq.w  #1,d2
        move.w  d2,parentIndex(a6)      ; the new body's number
        lea     BodyRecordSize(a0),a0   ; past it and the template bodies its class added
; The new body's satellites: a2 = their first slot position.
.satellites:
        movem.l d0-d7/a1,-(a7)
        cmp.l   #15000,d0
        bcc   .whole
        lsl.l   #3,d0                   ; its mass again
.whole: move.w  a2,d7
        movea.l bodyListBase(a6),a1
        move.w  parentIndex(a6),d2
        subq.w  #1,d2
        lsl.w   #6,d2
        adda.w  d2,a1                   ; its record
        move.l  bodySeed(a6),-(a7)
        move.l  bodySeed+4(a6),-(a7)
        move.l  levelZeroCount(a6),-(a7)
        addq.b  #1,bodyLevel(a6)
        cmp.l   #StarMass,d0
        bcs   .level
        clr.l   levelZeroCount(a6)      ; a star's satellites are level 0 again
.level: lsr.l   #6,d3
        cmp.l   d0,d3
        bls   .nearer
        move.l  d0,d3                   ; the nested scale: the mass, or the scale / 64
.nearer:
        move.l  d0,d4
        lsr.l   #7,d4                   ; the nested budget
        bsr     NextBodyRandom          ; its w
        bsr     PlaceOrbitingBodies
        move.l  (a7)+,levelZeroCount(a6)
        move.l  (a7)+,bodySeed+4(a6)
        move.l  (a7)+,bodySeed(a6)
        movem.l (a7)+,d0-d7/a1
.rejected:
        move.w  (a7),parentIndex(a6)
.next:  cmp.w   #$ffe0,d6
        bcs     .slot
.end:   move.w  (a7)+,parentIndex(a6)
        rts

; Out: d0 = the next s0, d1 = the next s1 of bodySeed (both stored), N and Z from d0.
; Changes nothing else.
NextBodyRandom:
        move.l  bodySeed(a6),d0
        move.l  bodySeed+4(a6),d1
        add.l   d0,d1
        rol.l   #3,d0
        add.l   d1,d0
        rol.l   #5,d1
        add.l   d1,d0
        move.l  d1,bodySeed+4(a6)
        move.l  d0,bodySeed(a6)
        rts

; d0.w = a slot position. Out: d0.w = the curve's word for it, or $ffff from $4000 on; N and
; Z from it; d0's high word kept. Changes nothing else.
LookupBodyCurve:
        cmp.w   #$4000,d0
        bcc   .past
        move.l  a0,-(a7)
        lsr.w   #5,d0
        and.w   #$1fe,d0
        lea     BodyCurveTable,a0
        move.w  0(a0,d0.w),d0
        movea.l (a7)+,a0
        tst.w   d0
        rts
.past:  move.w  #$ffff,d0
        rts

; Z set when the list has no room for a record at a0 (its 61 records are full). Keeps
; every register.
BodyRecordRoom:
        movem.l d0,-(a7)
        move.l  bodyListBase(a6),d0
        add.l   #(BodyListRecords-1)*BodyRecordSize,d0
        cmp.l   a0,d0
        scc     d0
        tst.b   d0
        movem.l (a7)+,d0
        rts

; The record at a0 cleared: a record is the same whatever the buffer held. Keeps every
; register.
ClearBodyRecord:
        movem.l d0/a0,-(a7)
        moveq   #BodyRecordSize/4-1,d0
.clear: clr.l   (a0)+
        dbf     d0,.clear
        movem.l (a7)+,d0/a0
        rts

; The record at a1 copied to a0. Keeps every register.
CopyBodyRecord:
        movem.l d0/a0-a1,-(a7)
        moveq   #BodyRecordSize/4-1,d0
.copy:  move.l  (a1)+,(a0)+
        dbf     d0,.copy
        movem.l (a7)+,d0/a0-a1
        rts
