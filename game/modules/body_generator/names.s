; The bodies' names: derived from the base name or the parent's name, or made by the name
; generator (module 9) from the body's seed. A name holds at most 23 characters: a derived
; one cuts what it copies so that its own characters and the zero fit.

; a0 = the record, a1 = its parent record, d0 = its mass value. A star takes the base name,
; a space and, with a parent, its letter; a child of a body with a generated name a generated
; name (kind 10) from s1; any other body its parent's name and the character its level
; counts. Keeps every register.
NameDerivedBody:
        movem.l d0-d2/a1/a3,-(a7)
        lea     brBodyName(a0),a3
        cmp.l   #StarMass,d0
        bcs   .body
        movea.l bodyBaseName(a6),a1
        moveq   #BodyNameSize-3,d0
        bsr     CopyBodyNameText
        move.b  #' ',(a3)+
        addq.b  #1,starLetterCount(a6)
        tst.w   parentIndex(a6)
        beq   .end
        moveq   #'A'-1,d1
        add.b   starLetterCount(a6),d1
        move.b  d1,(a3)+
        bra   .end
.body:  tst.b   brLevelFlags(a1)
        bpl   .derived
        move.l  bodySeed+4(a6),brNameSeed(a0)
        moveq   #BodyNameKind,d0
        bsr     NameBodyRecord
        bra   .done
.derived:
        lea     brBodyName(a1),a1
        move.b  bodyLevel(a6),d1
        bne   .lettered
        addq.b  #1,levelZeroCount(a6)
        moveq   #0,d2
        move.b  levelZeroCount(a6),d2
        moveq   #'0',d1
        add.b   d2,d1
        cmp.b   #10,d2
        bcs   .one
        moveq   #BodyNameSize-3,d0      ; from the tenth two characters: 1, then the units
        bsr     CopyBodyNameText
        move.b  #'1',(a3)+
        sub.b   #10,d1
        move.b  d1,(a3)+
        bra   .end
.lettered:
        cmp.b   #1,d1
        bne   .deeper
        addq.b  #1,levelOneCount(a6)
        moveq   #'a'-1,d1
        add.b   levelOneCount(a6),d1
        bra   .one
.deeper:
        addq.b  #1,deeperLevelCount(a6)
        moveq   #'0',d1
        add.b   deeperLevelCount(a6),d1
.one:   moveq   #BodyNameSize-2,d0
        bsr     CopyBodyNameText
        move.b  d1,(a3)+
.end:   clr.b   (a3)
.done:  movem.l (a7)+,d0-d2/a1/a3
        rts

; a0 = the record, d0 = a name's kind: module 9 writes the name of that kind for the record's
; seed into its bodyName, and bit 7 of its levelFlags says so. Keeps d1-d7 and a0-a3; d0
; and the flags as module 9 leaves them.
NameBodyRecord:
        movem.l d1-d7/a0-a3,-(a7)
        bset    #7,brLevelFlags(a0)
        move.l  brNameSeed(a0),d1
        lea     brBodyName(a0),a0
        movea.l ModuleTable+8*9(a6),a1
        jsr     SlotService(a1)         ; GenerateName
        movem.l (a7)+,d1-d7/a0-a3
        rts

; The text at a1 copied to a3, at most d0.w characters. Out: a3 on the zero that ends the
; copy; a1 changed; d0 changed.
CopyBodyNameText:
        subq.w  #1,d0
        bmi   .end
.copy:  move.b  (a1)+,(a3)+
        dbeq    d0,.copy
        bne   .end
        subq.l  #1,a3                   ; back onto the zero
.end:   clr.b   (a3)
        rts
