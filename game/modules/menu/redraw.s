; The docked page's frame: the whole page drawn, its status line, the default-action button,
; the dialogue page, and the picture area (the composite picture of module 13, or its
; backdrop and wait label while the picture is delayed).

; d0.w = the heading, d1.w = the page: the page drawn whole and shown.
RedrawMenu:
        movem.w d0-d1,-(a7)
        jsr     svcFillViewAreaBlue(a5)
        move.w  (a7),d0
        moveq   #HeadingColour,d4
        moveq   #HeadingX,d5
        moveq   #HeadingY,d6
        moveq   #0,d7
        jsr     svcDrawFormattedTextShadowed(a5)
        move.w  2(a7),d0
        bsr     DrawMenuPage
        bsr     DrawStatusLine
        move.w  menuPageId(a6),d0
        lea     PageDefaultActionTable,a0
        tst.w   0(a0,d0.w)
        beq     .palettes
        bsr     DrawDefaultActionButton
.palettes:
        lea     MenuPalettePair,a0
        jsr     svcSetPalettePair(a5)
        addq.l  #4,a7

; The picture area, then the new screen shown.
FinishPageRedraw:
        bsr     RedrawIfPanelFlag
        jmp     svcFlipScreensHidingPointer(a5)

; Key $e2 on a docked page: the page's default action (PageDefaultActionTable), if any.
RunPageDefaultAction:
        move.w  menuPageId(a6),d0
        cmp.w   #LastPageId,d0
        bhi     .none
        lea     PageDefaultActionTable,a0
        move.w  0(a0,d0.w),d0
        bne     RunMenuAction
.none:  rts

; The default-action button (the row marker) at (200, 157) and its label.
DrawDefaultActionButton:
        lea     RowMarker,a0
        move.w  #ButtonX,d0
        move.w  #ButtonY,d1
        jsr     svcBlitBitmap(a5)
        movem.w DefaultActionLabel,d0/d4-d7
        jmp     svcDrawFormattedTextShadowed(a5)

; Page 2, the dialogue page, drawn with its heading.
ShowDialoguePage:
        move.w  #txtDialogueHeading,d0
        moveq   #PageDialogue,d1
        bra     RedrawMenu

; d0.w = the first code, d7.w = the codes less one, d1-d4, d5, a0 the values: the list
; rebuilt with the codes d0 on (0x9833 left out while bit 5 of the dialogue's context byte
; 14 is set), then the dialogue page.
ListDialogueItems:
        bsr     ResetMenu
.item:  cmp.w   #SkippedDialogueCode,d0
        bne     .add
        btst    #SkippedDialogueBit,menuPageContext+14(a6)
        beq     .add
        addq.w  #1,d0
        bra     .next
.add:   bsr     AddMenuItem
        addq.w  #1,d0
.next:  dbf     d7,.item
        bra     ShowDialoguePage


; The dialogue ended: its leave row alone.
EndDialogue:
        move.w  #txtLeaveItem,d0
        moveq   #0,d7
        bra     ListDialogueItems

; The money, the free hold and the free berths (16-bit differences) at (1, 138).
DrawStatusLine:
        move.w  #txtStatusLine,d0
        move.l  MoneyBalance(a6),d1
        move.w  HoldCapacity(a6),d2
        sub.w   HoldUsed(a6),d2
        ext.l   d2
        move.w  ExtraCapacity(a6),d3
        sub.w   ExtraCapacityUsed(a6),d3
        ext.l   d3
        moveq   #StatusColour,d4
        moveq   #StatusX,d5
        move.w  #StatusY,d6
        moveq   #0,d7
        jmp     svcDrawFormattedTextShadowed(a5)

; The picture area: its backdrop, then the wait label while the picture is delayed, else
; the picture.
RedrawIfPanelFlag:
        bsr     CallPanelService252
        tst.w   menuPictureCountdown(a6)
        beq     CallModule13WithClock
        movem.w PictureWaitLabel,d0/d4-d7
        jmp     svcDrawFormattedText(a5)

; The picture area blanked: the backdrop quad. Keeps a3-a6.
CallPanelService252:
        movem.l a3-a6,-(a7)
        movem.w PictureBackdrop,d0-d7/a0
        jsr     svcFillQuad(a5)
        movem.l (a7)+,a3-a6
        rts

; The composite picture of menuPictureCode and menuPictureFlags (module 13's slot 7).
CallModule13WithClock:
        move.l  menuPictureCode(a6),d0
        move.w  menuPictureFlags(a6),d1
        CallModule 13
        rts
