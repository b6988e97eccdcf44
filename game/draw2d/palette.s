; Extended-palette slots and the span handlers through which every filler draws.

; \1 (a data register) = the slot offset of the colour word \1 in this frame: the byte of
; ColourSlotTable for its low 12 bits (black keeps offset 0), or the next entry of
; ExtPaletteList, or 0 when the list is full. Only the low 12 bits index the table, so no sum
; of colour words can reach past it. Changes \2 (a data register) and \3 (an address
; register, left at ColourSlotTable).
PaletteSlot macro
        and.w   #$0fff,\1
        lea     ColourSlotTable,\3
        moveq   #0,\2
        move.b  0(\3,\1.w),\2
        beq.s   .new\@
        tst.w   \1
        beq.s   .done\@                ; black keeps entry 0
        move.w  \2,\1
        bra.s   .done\@
.new\@: move.w  ExtPaletteList,\2
        cmp.w   #248,\2
        blt.s   .take\@
        moveq   #0,\1                  ; list full: drawn black
        bra.s   .done\@
.take\@:
        move.b  \2,0(\3,\1.w)
        lea     ExtPaletteList+2,\3
        swap    \1
        move.w  \2,\1                  ; colour.w, slot word.w = 4 x entry
        move.l  \1,0(\3,\2.w)
        addq.w  #4,ExtPaletteList
        lea     ColourSlotTable,\3
.done\@:
        endm

; d6.w ST colour. Out d6.w slot offset; d0 and a5 changed.
AllocExtPaletteSlot:
        PaletteSlot d6,d0,a5
        rts

; a1 palette pair. Frees the frame's colours, then puts them into the picture palette when
; they fit below extPaletteLimit, or hands the list to the host as palette entries 16 up.
; Keeps a1, a4, a5, a6.
CommitExtPalette:
        move.l  a1,-(a7)
        move.l  a5,-(a7)
        lea     ExtPaletteList,a0
        move.w  (a0),d0
        cmp.w   #8,d0
        blt.s   .fit
        lea     ColourSlotTable,a5
        move.w  d0,d1
        lsr.w   #2,d1
        subq.w  #2,d1                   ; entries n-1 down to 1; entry 0 stays
        lea     -2(a0,d0.w),a2
.free:  move.w  (a2),d2
        and.w   #$0fff,d2               ; a stray colour word cannot clear outside the table
        clr.b   0(a5,d2.w)
        subq.l  #4,a2
        dbf     d1,.free
        move.w  GVB+extPaletteLimit,d1
        addq.w  #4,d1
        cmp.w   d1,d0
        ble.s   .fit
        pea     ExtPaletteList
        hcall   hcMakeExtPalette        ; the host adds 64 to every slot word
        addq.l  #4,a7
        bra.s   .done
.fit:   move.w  GVB+extPaletteLimit,d1
        lea     6(a0),a2                ; entry 1's colour word
        lea     2(a1),a3                ; palette word 1
        moveq   #8-1,d2
.low:   move.w  (a2),(a3)+
        addq.l  #4,a2
        dbf     d2,.low
        moveq   #3-1,d2                 ; entries 9 on, as many as the limit leaves free
        cmp.w   #52,d1
        bne.s   .not52
        moveq   #5-1,d2
        bra.s   .high
.not52: cmp.w   #48,d1
        bne.s   .high
        moveq   #4-1,d2
.high:  move.w  (a2),(a3)+
        addq.l  #4,a2
        dbf     d2,.high
        asr.w   #2,d1                   ; words 0 to limit/4 of A into B, never past word 15
        bmi.s   .done
        cmp.w   #15,d1
        ble.s   .copy
        moveq   #15,d1
.copy:  movea.l a1,a2
.pair:  move.w  (a2),32(a2)
        addq.l  #2,a2
        dbf     d1,.pair
.done:  move.l  (a7)+,a5
        move.l  (a7)+,a1
        rts

; The colour value (palette index x 4) of every span drawn through a handler.
spanColour:
        dc.w    0

; The span handlers: a3 line address, d4.w first pixel, d5.w twice the pixel count
; (SpanFillBackground16: a3 group address, d7.w mask). They change no register.
SpanFillWholeLine:
        move.w  spanColour,-(a7)
        hcall   hcFillLine
        addq.l  #2,a7
        rts
SpanFillBackground16:
        move.w  spanColour,-(a7)
        hcall   hcBackHLine
        addq.l  #2,a7
        rts
SpanPlotPixel:
        move.w  spanColour,-(a7)
        hcall   hcPutPix
        addq.l  #2,a7
        rts
SpanFillRun:
        move.w  spanColour,-(a7)
        hcall   hcOldHLine
        addq.l  #2,a7
        rts

; Entry i (byte offset 2i) leads to the handler of a span of i pixels; entry 0 is one pixel,
; entry 321 the masked group of DrawMaskedColumn.
SpanHandlerTable:
        dc.w    SpanPlotPixel-SpanHandlerTable
        dc.w    SpanPlotPixel-SpanHandlerTable
        rept    318
        dc.w    SpanFillRun-SpanHandlerTable
        endr
        dc.w    SpanFillWholeLine-SpanHandlerTable
        dc.w    SpanFillBackground16-SpanHandlerTable

SpanHandlerEntries      equ     322
