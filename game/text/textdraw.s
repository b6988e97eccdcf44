; The text, line and table services of the modules, and the screen clears and string
; wrappers under them.

; Formatted text: d0.w text id, d7 wrap width (0: none), d4.w colour, d5.w x, d6.w y, and the
; values the text formats. Out: d1 the x after the text, d0 and d2 the colour and y.
DrawFormattedText:
        pea     DrawString
        bra.s   DrawFormattedTextWith
DrawFormattedTextShadowed:
        pea     DrawStringShadowed
        bra.s   DrawFormattedTextWith
DrawFormattedTextBothBuffers:
        pea     DrawStringBothBuffers
DrawFormattedTextWith:                  ; (a7) the string primitive
        movem.l a0-a1,-(a7)
        movem.w d4-d6,-(a7)
        lea     textDrawBuffer(a6),a0
        bsr     GetTextWrapped
        movem.w (a7)+,d0-d2             ; sign-extended
        lea     textDrawBuffer(a6),a0
        movea.l 8(a7),a1
        jsr     (a1)
        movem.l (a7)+,a0-a1
        addq.l  #4,a7
        rts

; d0.w model number (an even offset): a3 its header, d0 its offset; Z when the offset is 0.
GetModelAddress:
        movea.l modelTableBase(a6),a3
        move.w  (a3,d0.w),d0
        and.l   #$ffff,d0
        adda.l  d0,a3
        rts

; a0 model table, a1 text table for ids $4000 to $7fff.
SetModelAndTextTables:
        move.l  a0,modelTableBase(a6)
        move.l  a1,textTableBase(a6)
        rts

ResetModelAndTextTables:
        move.l  #DefaultModelTable,modelTableBase(a6)
        move.l  #DefaultTextTable,textTableBase(a6)
        rts

; d0.w ST colour: d0.w its slot offset in the frame's extended palette list, 0 when the list
; is full. A colour asked for again in the frame gets the same offset.
AllocExtPaletteSlotForColour:
        movem.l d1/a0-a1,-(a7)
        and.w   #$0fff,d0               ; ColourSlotTable has a byte per 12-bit colour
        lea     ColourSlotTable,a0
        moveq   #0,d1
        move.b  (a0,d0.w),d1
        beq.s   .new
        tst.w   d0
        bne.s   .known
        moveq   #0,d1                   ; colour 0 never takes a slot
.known: move.w  d1,d0
        bra.s   .done
.new:   move.w  ExtPaletteList,d1
        cmp.w   #248,d1
        blt.s   .take
        moveq   #0,d0
        bra.s   .done
.take:  move.b  d1,(a0,d0.w)
        swap    d0
        move.w  d1,d0                   ; colour in the high word, slot word L
        lea     ExtPaletteList+2,a1
        move.l  d0,(a1,d1.w)
        addq.w  #4,ExtPaletteList
.done:  movem.l (a7)+,d1/a0-a1
        rts

; d4.w slot offset: a3 the colour value the slot was given.
GetExtPaletteIndex:
        lea     ExtPaletteList+4,a3
        movea.w (a3,d4.w),a3
        rts

; A line from (d0, d1) to (d2, d3) in colour value a0.w, its ends first moved into the view
; (x 0 to 319, y 0 to 167); nothing is drawn when the line misses it.
DrawClippedLine:
        cmp.w   #ScreenWidth,d0
        bcc.s   .clipFirst
        cmp.w   #ViewLines,d1
        bcc.s   .clipFirst
.second:
        cmp.w   #ScreenWidth,d2
        bcc.s   .clipSecond
        cmp.w   #ViewLines,d3
        bcs.s   DrawUnclippedLine
.clipSecond:
        exg     d0,d2
        exg     d1,d3
        bsr     ClipLineToView
        cmp.w   #ScreenWidth,d0
        bcc.s   .none
        cmp.w   #ViewLines,d1
        bcs.s   DrawUnclippedLine
.none:  rts
.clipFirst:
        bsr     ClipLineToView
        cmp.w   #ScreenWidth,d0
        bcc.s   .none
        cmp.w   #ViewLines,d1
        bcc.s   .none
        bra.s   .second

; As DrawClippedLine, both ends in the view.
DrawUnclippedLine:
        movem.l a4-a6,-(a7)
        bsr     DrawLine
        movem.l (a7)+,a4-a6
        rts

; Screen fills through the host: the 320 x 168 view, or the whole 320 x 200 screen, of the
; drawing target.
ClearWholeScreen:
        move.l  drawTarget.w,-(a7)
        move.l  #64000,-(a7)
        hcall   hcMemset
        addq.l  #8,a7
        rts

ClearViewArea:
        move.l  drawTarget.w,-(a7)
        move.l  #53760,-(a7)
        hcall   hcMemset
        addq.l  #8,a7
        rts

FillViewAreaBlue:
        move.l  drawTarget.w,-(a7)
        move.l  #53760,-(a7)
        hcall   hcMemsetBlue
        addq.l  #8,a7
        rts

; d0 colour, d1 x, d2 y, a0 string, into both screens with the pointer off; the drawing
; target is the back screen afterwards.
DrawStringBothBuffers:
        movem.l d1-d2/a0,-(a7)
        bsr     HidePointer
        bsr     DrawToFrontScreen
        bsr.s   DrawString
        movem.l (a7)+,d1-d2/a0
        bsr     DrawToBackScreen
        bsr.s   DrawString
        bra     ShowPointer

; a0 a placed string: x / 2 and y in its first two bytes, drawn in colour 15.
DrawPlacedString:
        moveq   #0,d1
        move.b  (a0)+,d1
        add.w   d1,d1
        moveq   #0,d2
        move.b  (a0)+,d2
DrawStringColour15:
        moveq   #15,d0
; d0 colour, d1 x, d2 y, a0 string: d1 the x after it.
DrawString:
        hcall   hcDrawStr
        rts

DrawStringShadowed:
        hcall   hcDrawStrShadowed
        rts
