; The options menu's and the objects' parts of the check a saved game passes before it
; changes the running game (docs/saves.md). Each takes a0 = the decoded block (its first
; 14,446 bytes, laid out as a6's) and a1 = the decoded object table, and answers d0 = 0 with
; Z set when its fields can be taken, else d0 = the offset of the first field refused (Z
; clear). Each keeps every other register.

ModuleManagerLast       equ     8*17            ; lastModuleOffset: the 18 modules' last entry
NameCharsMost           equ     8

; The module manager's words, the subscriptions, the switches, the time step and the save's
; name and suffix.
CheckOptionsSaveState:
        movem.l d1-d3/a2-a3,-(a7)
        move.w  #lastModuleOffset,d0
        cmp.w   #ModuleManagerLast,lastModuleOffset(a0)
        bne     .refused
        move.w  #focusModuleOffset,d0
        bsr     .moduleOffset
        bne     .refused
        move.w  #currentModuleOffset,d0
        bsr     .moduleOffset
        bne     .refused
        ; A module may take object events only when its header has their slot: the running
        ; program's header flags say which do.
        moveq   #ModuleCount-1,d1
        move.w  #ModuleTableOffset+FlagSubscriptions,d0
.subs:  btst    #2,0(a0,d0.w)                   ; SubObjectEvents
        beq     .subsNext
        movea.l -FlagSubscriptions(a0,d0.w),a2
        btst    #2,1(a2)                        ; the header's own subscriptions
        beq     .refused
.subsNext:
        addq.w  #8,d0
        dbf     d1,.subs
        ; Every switch off or on; one detail byte on, one colour byte on.
        move.w  #optionSettings,d0
        moveq   #OptionByteCount-1,d1
.switch:
        move.b  0(a0,d0.w),d2
        beq     .switchNext
        cmp.b   #$ff,d2
        bne     .refused
.switchNext:
        addq.w  #1,d0
        dbf     d1,.switch
        move.w  #DetailOptions,d0
        moveq   #4,d1
        bsr     .oneOn
        bne     .refused
        move.w  #ColourOptions,d0
        moveq   #2,d1
        bsr     .oneOn
        bne     .refused
        ; The time step: stopped (as a save leaves it) or a step of the speed keys.
        move.w  #GameTimeStep,d0
        move.l  GameTimeStep(a0),d2
        move.w  gameTimeStepShift(a0),d3
        tst.l   d2
        bne     .step
        tst.w   d3
        beq     .name
        bra     .refused
.step:  lea     SpeedKeyTable,a2
.stepNext:
        tst.w   (a2)
        bmi     .refused
        cmp.l   skStep(a2),d2
        bne     .stepOn
        cmp.w   skShift(a2),d3
        beq     .name
.stepOn:
        lea     skSize(a2),a2
        bra     .stepNext
        ; The name: 1 to 8 of the characters the line editor takes, then its zero.
.name:  move.w  #savedNameText,d0
        lea     savedNameText(a0),a2
        moveq   #0,d1
.char:  move.b  (a2)+,d2
        beq     .named
        addq.w  #1,d1
        cmp.w   #NameCharsMost,d1
        bhi     .refused
        bsr     SaveNameCharacter
        bne     .refused
        bra     .char
.named: tst.w   d1
        beq     .refused
        ; The suffix: off or '.', then a letter and two digits, and its switch agreeing.
        move.w  #saveSuffix,d0
        lea     saveSuffix(a0),a2
        move.b  (a2)+,d2
        beq     .suffixOff
        cmp.b   #SuffixMark,d2
        bne     .refused
        tst.b   SaveSuffixOption(a0)
        beq     .refused
        bra     .letter
.suffixOff:
        tst.b   SaveSuffixOption(a0)
        bne     .refused
.letter:
        move.b  (a2)+,d2
        cmp.b   #'A',d2
        blo     .refused
        cmp.b   #'Z',d2
        bhi     .refused
        moveq   #2-1,d1
.digit: move.b  (a2)+,d2
        cmp.b   #'0',d2
        blo     .refused
        cmp.b   #'9',d2
        bhi     .refused
        dbf     d1,.digit
        tst.b   (a2)
        bne     .refused
        ; The name in capitals, as CopySaveNameUpper makes it.
        move.w  #saveNameUpper,d0
        lea     savedNameText(a0),a2
        lea     saveNameUpper(a0),a3
.upper: move.b  (a2)+,d2
        cmp.b   #'a',d2
        blo     .same
        cmp.b   #'z',d2
        bhi     .same
        sub.b   #'a'-'A',d2
.same:  cmp.b   (a3)+,d2
        bne     .refused
        tst.b   d2
        bne     .upper
        moveq   #0,d0
        movem.l (a7)+,d1-d3/a2-a3
        rts
.refused:
        ext.l   d0
        movem.l (a7)+,d1-d3/a2-a3
        tst.l   d0
        rts
; d0.w a module offset's field: Z set when it is 0 to 136 in eights.
.moduleOffset:
        move.w  0(a0,d0.w),d2
        cmp.w   #ModuleManagerLast,d2
        bhi     .notOne
        and.w   #7,d2
        rts
.notOne:
        moveq   #1,d2
        rts
; d0.w the first of d1.w bytes: Z set when exactly one of them is on.
.oneOn: moveq   #0,d3
        movea.l a0,a3
        adda.w  d0,a3
        subq.w  #1,d1
.count: tst.b   (a3)+
        beq     .off
        addq.w  #1,d3
.off:   dbf     d1,.count
        cmp.w   #1,d3
        rts

; d2.b a character: Z set when the line editor takes it (space, ( ) - _, digits, letters).
; Keeps every register (movem leaves the flags as they are).
SaveNameCharacter:
        movem.l d0/a0,-(a7)
        lea     SaveNameRanges,a0
.range: move.b  (a0)+,d0
        beq     .no
        cmp.b   d0,d2
        blo     .skip
        cmp.b   (a0)+,d2
        bhi     .range
        cmp.b   d2,d2                           ; Z set
        movem.l (a7)+,d0/a0
        rts
.skip:  addq.l  #1,a0
        bra     .range
.no:    moveq   #1,d0                           ; Z clear
        movem.l (a7)+,d0/a0
        rts

; The line editor's characters as ranges, first and last, ended by 0.
SaveNameRanges:
        dc.b    ' ',' ','(',')','-','-','_','_','0','9','A','Z','a','z',0
        even

; The objects' part (docs/objects.md): slot 0 free; every live slot's record names its own
; slot, a parent that is none or live with no cycle through the parents, a controller 0 to
; 17 and a model of the default table; then objectsReusableCount recounted in the block
; from the transient status bits. A refused field's offset is counted from the table's start.
CheckObjectsSaveState:
        movem.l d1-d4/a0/a2-a4,-(a7)
        movea.l a1,a4
        move.w  #ObjectRecordsAt,d0             ; slot 0 live: its record named (offset 0 is none)
        tst.b   (a4)
        bne     .refused
        moveq   #LastObjectSlot,d1
.slot:  tst.b   0(a4,d1.w)
        beq     .next
        move.w  d1,d0
        jsr     svcObjectAddressToA0(a5)
        movea.l a0,a2
        move.w  #ownSlot,d0
        cmp.b   ownSlot(a2),d1
        bne     .field
        move.w  #controllerModule,d0
        cmp.b   #ModuleCount-1,controllerModule(a2)
        bhi     .field
        move.w  #modelNumber,d0
        move.w  modelNumber(a2),d2
        btst    #0,d2
        bne     .field
        cmp.w   #DefaultModelTableEnd-DefaultModelTable,d2
        bhs     .field
        ; The parents, followed up to one more than there are slots: a live chain ends.
        move.w  #parentSlot,d0
        movea.l a2,a3
        moveq   #ObjectSlots,d3
.parent:
        moveq   #0,d2
        move.b  parentSlot(a3),d2
        beq     .next
        cmp.b   #LastObjectSlot,d2
        bhi     .field
        tst.b   0(a4,d2.w)
        beq     .field
        subq.w  #1,d3
        bmi     .field                          ; a cycle
        move.w  d0,d4
        move.w  d2,d0
        jsr     svcObjectAddressToA0(a5)
        movea.l a0,a3
        move.w  d4,d0
        bra     .parent
.next:  dbf     d1,.slot
        ; Every check passed: the reusable count as the status bytes make it.
        moveq   #0,d2
        moveq   #LastObjectSlot,d1
.count: btst    #StatusTransient,0(a4,d1.w)
        beq     .counted
        addq.w  #1,d2
.counted:
        dbf     d1,.count
        movea.l 4*4(a7),a2                      ; the block, the caller's a0
        move.w  d2,objectsReusableCount(a2)
        moveq   #0,d0
        movem.l (a7)+,d1-d4/a0/a2-a4
        rts
.field: and.l   #$ffff,d0
        sub.l   a4,a2
        add.l   a2,d0                           ; the field in the table (past 32767 too)
        movem.l (a7)+,d1-d4/a0/a2-a4
        tst.l   d0
        rts
.refused:
        ext.l   d0
        movem.l (a7)+,d1-d4/a0/a2-a4
        tst.l   d0
        rts
