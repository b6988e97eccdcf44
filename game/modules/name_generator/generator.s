; Module 9, NameGeneratorModule: names of persons, bodies, ships and companies from a seed
; and a kind, the same text for the same pair every time (docs/naming.md). Names are never
; stored: their holders keep the seed and the kind. Every draw comes from the seed state in
; d1 and d2 (NextSeededRandom), never from randomState, and the module keeps no state.
;
; The name parts and the patterns are NameTextTable (nametable.texts); textc checks its
; layout and measures the longest name of every kind (NameLongest<k>, texts/namekinds.s),
; which is what lets GenerateName write without a bound.

; NameTextTable's index ranges, fixed by the drawing below (textc holds the table to them).
FirstNamesA             equ     0       ; 105 first names of group A
FirstNamesACount        equ     105
FirstNamesB             equ     224     ; 60 first names of group B
FirstNamesBCount        equ     60
SurnameStems            equ     79      ; 10 stems that take s or son
SurnameStemCount        equ     10
PlainSurnames           equ     89      ; 138 plain surnames
PlainSurnameCount       equ     138

; The kinds.
FirstComposedKind       equ     6       ; 6 to 14: a pattern round a surname
SurnameOnlyKind         equ     4
GroupAKind              equ     1
GroupBKind              equ     2
RegistrationKind        equ     15      ; two letters, a dash, three digits
NumberedKind            equ     16      ; a plus, a space, three digits, a letter
LastRoomKind            equ     17      ; NameRoomTable's last entry, for 17 and above

StemLimit               equ     25      ; a low byte of s below it gives a stem surname
SonBit                  equ     11      ; clear after the stem's draw: "son", set: "s"
NameScratchSize         equ     30      ; the surname of a composed name, on the stack

; Slot 7. d0.w = the kind (unsigned), d1.l = the seed, a0 = the output. Out: the name from
; the old a0, a0 just past its 0; d0-d2 changed, d3 too for kinds 6 to 14; a1-a4 kept.
GenerateName:
        movem.l a1-a4,-(a7)
        bsr     NameOfKind
        movem.l (a7)+,a1-a4
        rts

NameOfKind:
        cmp.w   #FirstComposedKind,d0
        bcs     PersonName
        cmp.w   #RegistrationKind,d0
        bcs     ComposedName
        beq     RegistrationName
        cmp.w   #NumberedKind,d0
        beq     NumberedName
        bra     StarredName

; Kinds 0 to 5. s = the seed, t = (seed + seed rotated by 16) rotated by 7. Kind 4 is a plain
; surname after one dropped draw; the others a first name (group A for kind 1, B for kind 2,
; for 0, 3 and 5 B when bit 0 of the seed is set), a space, and a surname.
PersonName:
        move.l  d1,d2
        swap    d2
        add.l   d1,d2
        rol.l   #7,d2
        cmp.w   #SurnameOnlyKind,d0
        beq     .surnameOnly
        cmp.w   #GroupAKind,d0
        beq     .groupA
        cmp.w   #GroupBKind,d0
        beq     .groupB
        btst    #0,d1
        bne     .groupB
.groupA:
        move.w  #FirstNamesACount,d0
        jsr     svcNextSeededRandom(a5)
        bra     .first
.groupB:
        moveq   #FirstNamesBCount,d0
        jsr     svcNextSeededRandom(a5)
        add.w   #FirstNamesB,d0
.first: bsr     CopyNameText
        move.b  #' ',-1(a0)             ; the surname follows the space
        bra     AppendSurname
.surnameOnly:
        moveq   #4,d0
        jsr     svcNextSeededRandom(a5) ; drawn and dropped
        bra     AppendPlainSurname

; A surname at a0 from the state in d1 and d2: when the low byte of s is below 25 a stem
; with s, or with son when bit 11 of s is clear after the stem's draw; else a plain surname.
AppendSurname:
        cmp.b   #StemLimit,d1
        bcc     AppendPlainSurname
        moveq   #SurnameStemCount,d0
        jsr     svcNextSeededRandom(a5)
        add.w   #SurnameStems,d0
        bsr     CopyNameText
        move.b  #'s',-1(a0)
        btst    #SonBit,d1
        bne     .end
        move.b  #'o',(a0)+
        move.b  #'n',(a0)+
.end:   clr.b   (a0)+
        rts

AppendPlainSurname:
        move.w  #PlainSurnameCount,d0
        jsr     svcNextSeededRandom(a5)
        add.w   #PlainSurnames,d0
        ; on into CopyNameText

; d0.w = an index of NameTextTable: its text to a0, a0 just past its 0 (CopyIndexedString).
CopyNameText:
        add.w   d0,d0
        lea     NameTextTable,a1
        jmp     svcCopyIndexedString(a5)

; The start state of every kind from 6 on: s = seed + the seed rotated by 16, 23 and 27;
; t = the seed rotated by 27.
MixSeed:
        move.l  d1,d2
        swap    d2
        add.l   d2,d1
        rol.l   #7,d2
        add.l   d2,d1
        rol.l   #4,d2
        add.l   d2,d1
        rts

; Kinds 6 to 14: a surname into a scratch area on the stack, then one of the kind's patterns
; (NamePatternFirst, NamePatternCount) copied to the output with a2 at the surname. The
; scratch area lies outside any text being made (slot 9), whose bound it would pass: the
; surname is made as a text of its own, as in a call from outside, and the text being made
; goes on afterwards.
ComposedName:
        move.w  d0,d3
        bsr     MixSeed
        movea.l a0,a3                   ; the output
        lea     -NameScratchSize(a7),a7
        movea.l a7,a0
        move.w  textDepth,-(a7)
        move.l  textLimit,-(a7)
        move.l  textEntryStack,-(a7)
        clr.w   textDepth
        bsr     AppendSurname
        move.l  (a7)+,textEntryStack
        move.l  (a7)+,textLimit
        move.w  (a7)+,textDepth
        sub.w   #FirstComposedKind,d3
        add.w   d3,d3
        lea     NamePatternCount,a1
        move.w  (a1,d3.w),d0
        jsr     svcNextSeededRandom(a5)
        lea     NamePatternFirst,a1
        add.w   (a1,d3.w),d0
        movea.l a7,a2                   ; the surname, for {str a2}
        movea.l a3,a0
        bsr     CopyNameText
        lea     NameScratchSize(a7),a7
        rts

; Kind 15, a registration: two letters, a dash, three digits.
RegistrationName:
        bsr     MixSeed
        bsr     AppendRandomLetter
        bsr     AppendRandomLetter
        move.b  #'-',(a0)+
        bsr     AppendRandomDigit
        bsr     AppendRandomDigit
        bsr     AppendRandomDigit
        clr.b   (a0)+
        rts

; Kind 16: a plus, a space, three digits and a letter.
NumberedName:
        bsr     MixSeed
        move.b  #'+',(a0)+
        move.b  #' ',(a0)+
        bsr     AppendRandomDigit
        bsr     AppendRandomDigit
        bsr     AppendRandomDigit
        bsr     AppendRandomLetter
        clr.b   (a0)+
        rts

; Kind 17 and above, every negative kind too: two letters, a space, an asterisk, a space,
; a digit.
StarredName:
        bsr     MixSeed
        bsr     AppendRandomLetter
        bsr     AppendRandomLetter
        move.b  #' ',(a0)+
        move.b  #'*',(a0)+
        move.b  #' ',(a0)+
        bsr     AppendRandomDigit
        clr.b   (a0)+
        rts

; One drawn capital letter at a0, a0 advances.
AppendRandomLetter:
        moveq   #26,d0
        jsr     svcNextSeededRandom(a5)
        add.b   #'A',d0
        move.b  d0,(a0)+
        rts

; One drawn digit at a0, a0 advances.
AppendRandomDigit:
        moveq   #10,d0
        jsr     svcNextSeededRandom(a5)
        add.b   #'0',d0
        move.b  d0,(a0)+
        rts

; Slot 9, entered from GetTextById for a token $9200 + kind: d0.w = the token x 2, a0 = the
; text's output, a2 = the seed. The name of kind = the token's bits 8 to 0, when the room it
; can need (NameRoomTable) lies before the text's limit; otherwise the text ends there. d1-d3
; are kept.
Module9GetText:
        and.w   #$3fe,d0
        lsr.w   #1,d0
        movem.l d1-d3,-(a7)
        moveq   #LastRoomKind,d1
        cmp.w   d1,d0
        bhi     .room
        move.w  d0,d1
.room:  lea     NameRoomTable,a1
        moveq   #0,d2
        move.b  (a1,d1.w),d2
        lea     (a0,d2.w),a1
        cmpa.l  textLimit,a1
        bls     .fits
        jmp     EndText                 ; it might not fit: the text ends here
.fits:  move.l  a2,d1
        bsr     GenerateName
        movem.l (a7)+,d1-d3
        rts
