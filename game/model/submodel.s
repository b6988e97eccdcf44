; Child models: another model of the model table drawn at a vertex of this one (a turret on a
; hull, a repeated part, a model nested in itself), in a frame of its own placed at the
; vertex and oriented by a permutation of this frame's axes (SelectAxisPermutation). The
; child reaches up to five vertices of the parent as its vertices -1 to -5: -1 the anchor,
; -2 to -5 those of the linked-vertex long. Nesting has no bound of its own; the
; interpreter's guard and its budget of opcodes end it.

subModelColour          equ     mrfCircleFlags          ; the child's baseColour
subModelScale           equ     mrfPrimitiveColour      ; the child's scale exponent
LinkEnd                 equ     127     ; a linked-vertex byte that ends the list

; d6.w = the opcode word (bits 5 to 15 the model's number / 2), then the parameter word
; (bits 0 to 7 the anchor, 8 to 10 the permutation, 11 to 13 reversals, 14 no light, 15 a
; linked-vertex long follows), the colour and scale word w and the long. The child's colour
; is (w << 1) & $0EFE, plus baseColour with w's bit 3; its scale moves by w's signed bits 12
; to 15, or by the variable they name when bit 11 is set. Changes d0-d7, a0-a3.
DrawSubModelColourOp:
        bsr     SubModelAnchor
        move.w  (a5)+,d1
        move.w  d1,d2
        add.w   d2,d2
        and.w   #$0efe,d2
        bclr    #4,d2
        beq     .colour
        add.w   mrfBaseColour(a6),d2
.colour:
        move.w  d2,subModelColour(a6)
        move.w  d1,d0
        asr.w   #8,d0
        asr.w   #4,d0                   ; k
        btst    #11,d1
        beq     DrawSubModelAtVertex
        add.w   d0,d0
        move.w  mrfByteCodeVariables(a6,d0.w),d0
        bra     DrawSubModelAtVertex

; The same without the colour and scale word: the parent's colour and scale.
DrawSubModelOp:
        bsr     SubModelAnchor
        move.w  mrfBaseColour(a6),subModelColour(a6)
        moveq   #0,d0

; d0.w = the scale adjustment, d6.w = the opcode word, d7.w = the parameter word, a0 = the
; anchor's record, subModelColour set. Nothing when the child's sphere lies outside the view
; (its long passed over); otherwise its frame, and the child drawn in it.
DrawSubModelAtVertex:
        move.w  d6,d2
        lsr.w   #4,d2
        and.w   #$fffe,d2
        movea.l GVB+modelTableBase,a3
        move.w  d2,d6                   ; the model's table offset
        ModelOfTable d2,a3
        add.w   mhScaleExponent(a3),d0
        add.w   mhDepthShift(a3),d0
        sub.w   mrfViewUnitExponent(a6),d0
        move.w  d0,subModelScale(a6)
        move.w  mhBoundRadius(a3),d3
        ext.l   d3
        asl.l   d0,d3                   ; count modulo 64: from 32 up (or below 0) radius 0
        movea.l a0,a2
        movem.l viewX(a0),d0-d2
        jsr     TestSphereInFrustum     ; beyond a branch
        bne     .hidden
        ; The linked records, in the frame's order -5 to -1: unset ones take the anchor.
        move.l  a2,-(a7)
        move.l  a2,-(a7)
        move.l  a2,-(a7)
        move.l  a2,-(a7)
        move.l  a2,-(a7)
        tst.w   d7
        bpl     .open
        movea.l (a5)+,a3                ; B0 B1 B2 B3
        move.w  a3,d0
        ext.w   d0                      ; B3
        bsr     .link
        move.l  a0,12(a7)               ; -2
        move.l  a3,d0
        swap    d0
        ext.w   d0                      ; B1
        cmp.w   #LinkEnd,d0
        beq     .open
        bsr     .link
        move.l  a0,8(a7)                ; -3
        move.l  a3,d0
        rol.l   #8,d0
        ext.w   d0                      ; B0
        cmp.w   #LinkEnd,d0
        beq     .open
        bsr     .link
        move.l  a0,4(a7)                ; -4
        move.l  a3,d0
        asr.w   #8,d0                   ; B2
        cmp.w   #LinkEnd,d0
        beq     .open
        bsr     .link
        move.l  a0,(a7)                 ; -5
.open:  move.w  d6,-(a7)
        movea.l a6,a3
        link    a6,#-ModelRenderFrameSize
        move.l  mrfObjectRecordPtr(a3),mrfObjectRecordPtr(a6)
        move.w  mrfViewUnitExponent(a3),mrfViewUnitExponent(a6)
        movea.l 6+16(a6),a0             ; the anchor, above the saved a6 and the offset
        movem.l viewX(a0),d0-d2
        movem.l d0-d2,mrfViewOrigin(a6)
        move.l  a5,mrfSavedByteCodePtr(a6)
        move.l  a4,mrfSavedVertexBuffer(a6)
        movem.l 6(a6),d0-d4
        movem.l d0-d4,mrfSharedVertexLinks(a6)
        move.w  4(a6),d0
        movea.l GVB+modelTableBase,a5
        ModelOfTable d0,a5
        move.w  subModelScale(a3),mrfModelScaleExponent(a6)
        move.w  mrfNestingDepth(a3),d0
        addq.w  #1,d0
        move.w  d0,mrfNestingDepth(a6)
        move.l  mrfNestingDepth+2(a3),mrfNestingDepth+2(a6)     ; variables 1 and 2
        move.w  subModelColour(a3),mrfBaseColour(a6)
        bsr     SelectAxisPermutation
        jsr     DrawModel               ; beyond a branch
        movea.l mrfSavedByteCodePtr(a6),a5
        movea.l mrfSavedVertexBuffer(a6),a4
        unlk    a6
        lea     2+20(a7),a7
        rts
.hidden:
        tst.w   d7
        bpl     .none
        addq.l  #4,a5
.none:  rts
; a0 = the parent's record of vertex d0.w, projected (one call deeper: the records pushed
; lie above the return).
.link:  FetchVertex
        rts

; The parameter word into d7 and the anchor's record into a0, projected (one call deeper).
SubModelAnchor:
        move.w  (a5)+,d7
        move.b  d7,d0
        ext.w   d0
        FetchVertex
        rts
