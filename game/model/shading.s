; Face shading. While a model is drawn each face normal it names is tested once against the
; eye and once against the light; the answer stays in the NormalShadeCache, one word a normal
; on the stack below the vertex cache: $8080 not yet known, $8000 turned away from the eye,
; otherwise the shade word the faces add to their colours (0 when unlit). Words 0 and 1, the
; head, start as shadeColours 3 and 4 and have no normal of their own.

; a5 = ModelHeader: the cache at 4(a7) made ready for a draw, its head long from
; shadeColours 3 and 4, then (header +8) / 2 - 2 words of $8080. Changes d0, d1, a0.
ResetNormalShadeCache:
        lea     4(a7),a0
        move.w  mhShadeCacheBytes(a5),d1
        move.l  mrfShadeColours+6(a6),(a0)+
        lsr.w   #1,d1
        subq.w  #3,d1
        bmi.s   .done
        move.w  #$8080,d0
.fill:  move.w  d0,(a0)+
        dbf     d1,.fill
.done:  rts

; d0.w = 2n (normal n, 2 or more), a0 = its cache word. Writes the word: $8000 when the
; face's point less the eye has a product with the normal of 0 or more (the face is turned
; away or seen edge-on), else by S = light . normal: bit 30 of S clear (lit from behind or not
; at all) 0, set shadeColours word (S >> 27) & 7, 0 for light straight onto the face. Normal
; 2k + 1 is the mirror image of 2k across x = 0, and its point the mirror of the point.
; Keeps d6, d7, a0, a2-a6; changes d0-d5 and a1.
ComputeFaceShade:
        move.l  d6,-(a7)
        moveq   #2,d6
        and.w   d0,d6                   ; 2 for an odd normal
        eor.w   d6,d0                   ; 4k
        FaceNormalWords d0              ; N
        tst.w   d6
        beq.s   .normal
        neg.w   d3
.normal:
        lsr.w   #8,d1                   ; the point's vertex v
        lsr.w   #1,d6
        eor.w   d1,d6                   ; bit 0: mirror the point's x
        and.w   #$00fe,d1
        add.w   d1,d1
        movea.l mrfVertexDataPtr(a6),a1
        adda.w  d1,a1                   ; ModelVertexEntry v >> 1
        move.b  entryX(a1),d0
        btst    #0,d6
        beq.s   .x
        neg.b   d0
.x:     ext.w   d0
        move.b  entryY(a1),d1
        ext.w   d1
        move.b  entryZ(a1),d2
        ext.w   d2
        move.w  mrfModelScaleExponent(a6),d6
        sub.w   mrfEyeExponent(a6),d6
        beq.s   .eye
        bmi.s   .finer
        lsl.w   d6,d0
        lsl.w   d6,d1
        lsl.w   d6,d2
        bra.s   .eye
.finer: neg.w   d6
        asr.w   d6,d0
        asr.w   d6,d1
        asr.w   d6,d2
.eye:   sub.w   mrfEyeInModel(a6),d0
        sub.w   mrfEyeInModel+2(a6),d1
        sub.w   mrfEyeInModel+4(a6),d2
        muls    d3,d0
        muls    d4,d1
        muls    d5,d2
        add.l   d1,d0
        add.l   d2,d0
        bmi.s   .facing
        move.w  #$8000,(a0)
        bra.s   .done
.facing:
        move.w  mrfLightInModel(a6),d0
        muls    d3,d0
        move.w  mrfLightInModel+2(a6),d1
        muls    d4,d1
        move.w  mrfLightInModel+4(a6),d2
        muls    d5,d2
        add.l   d1,d0
        add.l   d2,d0
        btst    #30,d0
        bne.s   .lit
        clr.w   (a0)
        bra.s   .done
.lit:   rol.l   #5,d0
        and.w   #7,d0
        add.w   d0,d0
        move.w  mrfShadeColours(a6,d0.w),(a0)
.done:  move.l  (a7)+,d6
        rts

; The colour opcode: d6.w = its word (bits 5 to 15 its colour K, bit 4 of K relative, bit 8
; unshaded), then W0: bits 0 to 6 a normal n, bit 7 the destination, bits 8 to 15 a selector
; b. With b not 0 seven colour words follow and the value of b (a ModelOperandSpec) picks one
; of them in place of K (its low 3 bits, 0 none). K is finished with n's shade word and sets
; baseColour, or cache word 0 when bit 7 is set. Changes d0-d7, a0, a1.
SelectColourOp:
        lsr.w   #4,d6
        bclr    #0,d6                   ; K
        move.w  (a5)+,d7                ; W0
        move.w  d7,d0
        lsr.w   #8,d0
        beq.s   .own
        lea     14(a5),a5
        bsr     DecodeModelOperand
        and.w   #7,d0
        beq.s   .own
        add.w   d0,d0
        move.w  -16(a5,d0.w),d6         ; W1 to W7 follow W0
.own:   moveq   #$7f,d0
        and.w   d7,d0
        add.w   d0,d0
        lea     8(a7,d0.w),a0
        EnsureFaceShade
        ShadeColour d6,(a0)
        tst.b   d7
        bmi.s   .cache
        move.w  d6,mrfBaseColour(a6)
        rts
.cache: move.w  d6,8(a7)
        rts
