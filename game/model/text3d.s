; Three-dimensional text: a text of the text system written into the scene in solid letters,
; each the glyph program of a font (a model of BuiltInModelTable), all run in one text frame
; oriented like a child model's. Each glyph ends with its advance vertex, whose view
; position becomes the next glyph's origin; a new line starts again from the line's start
; moved by the font's newline vertex. Moving the origin raises vertexStamp, so the font's
; records keep their rotated offsets and are only placed and projected anew.

mrfTextPointer          equ     mrfNormalTablePtr       ; a text frame: the text id, then the next byte
textShade               equ     mrfPrimitiveColour      ; the parent's word: the text's shade
fontNewlineVertex       equ     31      ; a font's header byte: the newline vertex
fontGlyphTable          equ     32      ; its words: the offset of character 32 + i's program
TextShadeBlock          equ     8       ; the glyphs' NormalShadeCache: normals 0 to 3
TextBufferSize          equ     TextMaxLength+4 ; the longest text with its 0, and room
TextStampLast           equ     254     ; the stamps of a text run from 2 to this

; d6.w = the opcode word (bits 5 to 15 the colour field: bit 4 relative, bit 8 unshaded),
; then word 1 (low byte a normal n; high byte: bits 0 to 3 the text's scale exponent, 4 to 7
; the font), word 2 (as a child's parameter word: the anchor, the permutation, reversals, no
; light) and the text id. Nothing when n faces away. Changes d0-d7, a0-a3.
DrawModelTextOp:
        move.w  (a5)+,d7
        moveq   #0,d0
        move.b  d7,d0
        HandlerShade
        bmi     TextNotDrawn
        move.w  d1,textShade(a6)
        PrimitiveColour d6,d1
        movea.w d7,a2                   ; word 1
        move.w  (a5)+,d7
        move.b  d7,d0
        ext.w   d0
        bsr     GetVertexViewPos
        movea.l a6,a3
        link    a6,#-ModelRenderFrameSize
        move.l  mrfObjectRecordPtr(a3),mrfObjectRecordPtr(a6)
        movem.l viewX(a0),d0-d2
        movem.l d0-d2,mrfViewOrigin(a6)
        movem.l d0-d2,mrfLineStart(a6)
        move.w  d6,mrfBaseColour(a6)
        move.w  (a5)+,mrfTextPointer(a6)
        move.w  mrfViewUnitExponent(a3),mrfViewUnitExponent(a6)
        move.w  mrfNestingDepth(a3),d0  ; the glyphs run one level below the parent
        addq.w  #1,d0
        move.w  d0,mrfNestingDepth(a6)
        move.w  a2,d0
        lsr.w   #8,d0
        moveq   #15,d1
        and.w   d0,d1
        move.w  d1,mrfModelScaleExponent(a6)
        move.l  a5,mrfSavedByteCodePtr(a6)
        move.l  a4,mrfSavedVertexBuffer(a6)
        lsr.w   #3,d0
        and.w   #$1e,d0                 ; 2 x the font
        lea     BuiltInModelTable,a5
        ModelOfTable d0,a5
        bsr     SelectAxisPermutation
        tst.w   mrfMirrorFlag(a6)
        bpl     .forward
        neg.w   mrfModelToViewMatrix(a6)        ; a mirror image reads forward again
        neg.w   mrfModelToViewMatrix+2(a6)
        neg.w   mrfModelToViewMatrix+4(a6)
.forward:
        ; The font's vertex buffer, the text below it, the glyphs' shade cache at the top.
        suba.w  mhVertexBufferBytes(a5),a7
        movea.l a7,a4
        lea     -TextBufferSize-TextShadeBlock(a7),a7
        move.l  a5,mrfSavedModelPtr(a6)
        movea.l a5,a0
        adda.w  mhVertexTableOffset(a5),a0
        move.l  a0,mrfVertexDataPtr(a6)
        move.w  mrfTextPointer(a6),d0
        lea     TextShadeBlock(a7),a0
        move.l  a0,mrfTextPointer(a6)
        movem.l a4-a6,-(a7)
        movea.l mrfObjectRecordPtr(a6),a2
        lea     objectName(a2),a2
        lea     GVB,a6
        lea     ServiceJumpTable,a5
        jsr     svcGetTextById(a5)
        movem.l (a7)+,a4-a6
        bsr     ResetVertexCache
        clr.l   (a7)
        move.w  textShade(a3),d0
        move.w  d0,4(a7)
        move.w  d0,6(a7)
        move.b  #2,mrfVertexStamp(a6)
.char:  movea.l mrfTextPointer(a6),a0
        moveq   #0,d4
        move.b  (a0)+,d4
        move.l  a0,mrfTextPointer(a6)
        tst.b   d4
        beq     .done
        movea.l mrfSavedModelPtr(a6),a5
        cmp.b   #32,d4
        blt     .newline                ; 1 to 31 and 128 to 255 (signed below 32)
        sub.w   #32,d4
        add.w   d4,d4
        bsr     TestModelVisible        ; keeps d4
        bne     .hidden
        adda.w  fontGlyphTable(a5,d4.w),a5
        bsr     InterpretModelByteCode
        tst.b   drawBufferFullFlag      ; the guard ended the glyph: the rest is dropped
        bne     .done
        tst.l   modelOpcodeBudget       ; so has the draw's budget (a5 is not at its end)
        beq     .done
        bra     .advance
.hidden:
        adda.w  fontGlyphTable+2(a5,d4.w),a5
.advance:
        move.w  -2(a5),d0
        beq     .char
        lsr.w   #6,d0
        bsr     GetVertexViewPos
        movem.l viewX(a0),d0-d2
        movem.l d0-d2,mrfViewOrigin(a6)
        bsr     NextTextStamp
        bra     .char
.newline:
        movem.l mrfLineStart(a6),d0-d2
        movem.l d0-d2,mrfViewOrigin(a6)
        bsr     NextTextStamp
        move.b  fontNewlineVertex(a5),d0
        ext.w   d0
        bsr     GetVertexViewPos
        movem.l viewX(a0),d0-d2
        movem.l d0-d2,mrfViewOrigin(a6)
        movem.l d0-d2,mrfLineStart(a6)
        bsr     NextTextStamp
        bra     .char
.done:  movea.l mrfSavedByteCodePtr(a6),a5
        movea.l mrfSavedVertexBuffer(a6),a4
        unlk    a6
        rts

; The text not drawn: words 2 and 3 passed over.
TextNotDrawn:
        addq.l  #4,a5
        rts

; vertexStamp raised for a new origin. Before it would pass TextStampLast (where it would
; come round to stamps the records still hold), every record of the font that has been
; turned is made stale, its rotated offset kept, and the count starts again from 2.
; Changes d0, d1, a0.
NextTextStamp:
        addq.b  #1,mrfVertexStamp(a6)
        cmp.b   #TextStampLast,mrfVertexStamp(a6)
        bls     .done
        movea.l mrfSavedModelPtr(a6),a0
        move.w  mhVertexBufferBytes(a0),d0
        lsr.w   #5,d0
        subq.w  #1,d0
        lea     cacheState(a4),a0
.record:
        tst.w   (a0)
        beq     .next
        move.b  #1,1(a0)                ; a stamp no placement of the text uses
.next:  lea     VertexRecordSize(a0),a0
        dbf     d0,.record
        move.b  #2,mrfVertexStamp(a6)
.done:  rts
