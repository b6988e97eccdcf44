; Star groups: a pair's centre with two stars on opposite sides of it, or, for two narrow
; mass ranges, a star with a companion of a quarter of its mass.

; In: d0 = the mass M, d1.w = the group's slot position, d2.w = its members' slot position
; about it, d3 = the distance scale, a0 = the next free record, a1 = the group's parent
; record, parentIndex = its number. Out: a0 past the records written; d0 = M after a pair,
; M / 4 after a star and companion; d1, d2, a1, parentIndex and d3-d7 kept; a2 and a3
; changed. A member the classification rejects is left out and the records close up, and
; each star's phase and heat are written into its own record (its class may add template
; bodies behind it).
AddBodyRecord:
        move.w  parentIndex(a6),-(a7)
        movem.l d1-d2/a1,-(a7)
        cmp.l   #$ffffffef,d0
        bcc     .two
        cmp.l   #170000000,d0
        bcs   .pair
        cmp.l   #175000000,d0
        bcs     .two
; The centre, then the two stars about it.
.pair:  bsr     BodyRecordRoom
        beq     .done
        bsr     ClearBodyRecord
        clr.w   brBodyClass(a0)
        move.w  #StarPairModel,brBodyModel(a0)
        suba.l  a3,a3                   ; no handler
        bsr     CompleteBodyRecord
        bsr     NameStarPairCentre
        movea.l a0,a1                   ; the stars' parent
        lea     BodyRecordSize(a0),a0
        move.w  bodyCount(a6),parentIndex(a6)
        move.l  d0,-(a7)                ; M
        bsr     NextBodyRandom
        bset    #15,d0
        asr.w   #2,d0
        moveq   #0,d1
        move.w  d0,d1                   ; f: $e000 to $ffff
        move.l  (a7),d0
        clr.w   d0
        swap    d0
        mulu    d1,d0                   ; M' = (M >> 16) x f
        cmp.l   #StarMass,d0
        bcc   .bright
        move.l  #StarMass,d0            ; the second star always a star
.bright:
        move.l  d0,-(a7)                ; M'
        add.l   4(a7),d0
        bcc   .sum
        moveq   #-1,d0
.sum:   NormalisedPair d0,d1,63
        move.w  d0,brMassMantissa(a1)
        move.w  d1,brMassExponent(a1)
        move.l  bodySeed+4(a6),brNameSeed(a1)
        move.l  4(a7),d0
        move.w  14(a7),d1               ; the members' slot (the entry's d2)
        move.l  a0,-(a7)
        bsr     ClassifyBodyRecord
        movea.l (a7)+,a2                ; the first star's record
        beq   .second
        clr.w   brOrbitPhase(a2)
        move.l  brBodyHeat(a2),brBodyHeat(a1)   ; the centre gives its satellites the first star's heat
        lea     BodyRecordSize(a0),a0
.second:
        move.l  (a7),d0
        move.w  14(a7),d1
        move.l  a0,-(a7)
        bsr     ClassifyBodyRecord
        movea.l (a7)+,a2
        beq   .stars
        move.w  #32767,brOrbitPhase(a2) ; half a turn from the first
        lea     BodyRecordSize(a0),a0
.stars: addq.l  #4,a7
        move.l  (a7)+,d0
        bra   .done
; A star and its companion; when the star is rejected the companion orbits the group's
; parent.
.two:   move.l  a0,-(a7)
        bsr     ClassifyBodyRecord
        movea.l (a7)+,a2
        beq   .companion
        lea     BodyRecordSize(a0),a0
        move.w  bodyCount(a6),parentIndex(a6)
        movea.l a2,a1
.companion:
        lsr.l   #2,d0
        move.w  6(a7),d1                ; the members' slot
        bsr     ClassifyBodyRecord
        beq   .done
        lea     BodyRecordSize(a0),a0
.done:  movem.l (a7)+,d1-d2/a1
        move.w  (a7)+,parentIndex(a6)
        rts

; The name of a pair's centre at a0: up to 12 characters of the base name, then a space (a
; full stop for a longer name), the letter of the next star, a comma and the one after it.
; Keeps every register.
NameStarPairCentre:
        movem.l d0-d1/a1/a3,-(a7)
        movea.l bodyBaseName(a6),a1
        lea     brBodyName(a0),a3
        moveq   #12-1,d0
.copy:  move.b  (a1)+,(a3)+
        dbeq    d0,.copy
        bne   .long
        move.b  #' ',-1(a3)
        bra   .letters
.long:  move.b  #'.',(a3)+
.letters:
        moveq   #'A',d1
        add.b   starLetterCount(a6),d1
        move.b  d1,(a3)+
        move.b  #',',(a3)+
        addq.b  #1,d1
        move.b  d1,(a3)+
        clr.b   (a3)
        movem.l (a7)+,d0-d1/a1/a3
        rts
