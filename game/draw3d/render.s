; The object render entries, which open a ModelRenderFrame for one model, fill it and hand
; it to the model interpreter, and the small services the frame's model draws use: the eye
; and the light in model axes, the visibility tests and the vertex-cache reset.

BaseColourOfEntries     equ     $0111
NearPlane               equ     64
OffScreen               equ     $80008000       ; screenPosition of an object not on the screen

; \2 = the table at \2: \2 = the ModelHeader of model number \1 (a data register; an even
; byte offset), whose table entry is an unsigned offset from the table. Changes \3 (a data
; register other than \1).
ModelOfTableUsing macro
        moveq   #0,\3
        move.w  0(\2,\1.w),\3
        adda.l  \3,\2
        endm

; ModelOfTableUsing with d1 changed.
ModelOfTable macro
        ModelOfTableUsing \1,\2,d1
        endm

; \1 = the ModelStatsRecord of the model of the record at \2 (in the table at
; modelTableBase), or Z set and \1 the header when the model has none. Changes d1.
StatsRecordOf macro
        movea.l modelTableBase(a6),\1
        moveq   #0,d1
        move.w  modelNumber(\2),d1
        move.w  0(\1,d1.l),d1
        adda.l  d1,\1
        move.w  mhStatsOffset(\1),d1
        adda.w  d1,\1
        tst.w   d1
        endm

; The 16 bytes of the current light's shade colours into the frame (changes d0-d3).
CopyShadeColours macro
        movem.l GVB+lightRecord,d0-d3
        movem.l d0-d3,mrfShadeColours(a6)
        endm

; d6 = s raised until the magnitude of \1, shifted right by it, lies below $4000 (unsigned,
; so that -2^31 is brought down like any other). Changes d3.
EyeShift macro
        move.l  \1,d3
        bpl.s   .pos\@
        neg.l   d3
.pos\@: lsr.l   d6,d3
.big\@: cmp.l   #$4000,d3
        blo.s   .ok\@
        addq.w  #1,d6
        lsr.l   #1,d3
        bra.s   .big\@
.ok\@:
        endm

; d0, d1, d2 (longs x, y, z) shifted right arithmetically by d6 = the least shift that brings
; |z|, then |x|, then |y| below $4000. Changes d3.
ShiftBelow4000 macro
        moveq   #0,d6
        EyeShift d2
        EyeShift d0
        EyeShift d1
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        endm

; The high words of d0, d1, d2 into the three frame words at \1.
HighWordsTo macro
        swap    d0
        swap    d1
        swap    d2
        move.w  d0,\1(a6)
        move.w  d1,\1+2(a6)
        move.w  d2,\1+4(a6)
        endm

; Row \1 / 2 of the model-to-view matrix: column \1 / 2 of O (a2) in the axes of V (a1).
ModelToViewRow macro
        move.w  \1(a2),d3
        move.w  \1+6(a2),d4
        move.w  \1+12(a2),d5
        movea.l a1,a0
        bsr     MatrixTransposeTimesVector
        HighWordsTo mrfModelToViewMatrix+3*\1
        endm

; \1 = how far the magnitude of \1 lies beyond the radius d3, 0 when within it.
PastRadius macro
        tst.l   \1
        bpl.s   .pos\@
        neg.l   \1
.pos\@: sub.l   d3,\1
        bpl.s   .past\@
        moveq   #0,\1
.past\@:
        endm

; ---- The eye and the light in model axes, and the visibility tests.

; a6 = a frame with viewOrigin, modelToViewMatrix, modelScaleExponent and lightVectorView.
; Out: eyeInModel, the eye (the view's origin) relative to the model in model axes, in units
; of 2^eyeExponent viewOrigin units (eyeExponent = the shift that brings every component of
; viewOrigin below $4000, but at least e - 7); lightInModel, the light in model axes.
; Changes d0-d6 and a0.
ComputeModelEyeAndLight:
        movem.l mrfViewOrigin(a6),d0-d2
        ShiftBelow4000
        move.w  d6,mrfEyeExponent(a6)
        addq.w  #7,d6
        sub.w   mrfModelScaleExponent(a6),d6    ; s + 7 - e
        bpl.s   .fine
        sub.w   d6,mrfEyeExponent(a6)   ; e - 7: never finer than 1/128 of a model unit
        neg.w   d6
        asr.w   d6,d0
        asr.w   d6,d1
        asr.w   d6,d2
.fine:  move.w  d0,d3
        neg.w   d3
        move.w  d1,d4
        neg.w   d4
        move.w  d2,d5
        neg.w   d5
        lea     mrfModelToViewMatrix(a6),a0
        bsr     MatrixTimesVector
        HighWordsTo mrfEyeInModel
        movem.w mrfLightVectorView(a6),d3-d5
        lea     mrfModelToViewMatrix(a6),a0
        bsr     MatrixTimesVector
        HighWordsTo mrfLightInModel
        rts

; a5 = ModelHeader, a6 = frame: TestSphereInFrustum of the model's bounding sphere, centred
; on viewOrigin with radius +14 shifted left by modelScaleExponent. Changes d0-d3.
TestModelVisible:
        move.w  mhBoundRadius(a5),d3
        ext.l   d3
        move.w  mrfModelScaleExponent(a6),d0
        lsl.l   d0,d3
        movem.l mrfViewOrigin(a6),d0-d2
; d0, d1, d2 = view-space centre, d3 = radius (longs). Z set and d0 = 0 when the sphere may
; be visible: within the pyramid |x| <= z, 2 |y| <= z moved back and out by the radius
; (equality counts as visible). Z clear when it lies wholly outside. Changes d0-d2.
TestSphereInFrustum:
        add.l   d3,d2                   ; w = z + r
        bmi.s   .out
        PastRadius d0
        cmp.l   d2,d0
        bgt.s   .out
        PastRadius d1
        add.l   d1,d1
        cmp.l   d2,d1
        bgt.s   .out
        moveq   #0,d0
        rts
.out:   moveq   #-1,d0
        rts

; a4 = vertex cache, a5 = ModelHeader: the cacheState word of every record the header's +4
; sizes (two a vertex entry, 64 bytes) cleared. ResetVertexCacheWithPrefix takes the size
; from d0.w and clears the five shared-vertex records below a4 as well. A size below 64
; clears no records. Changes d0, d1 (0 after) and a0.
ResetVertexCache:
        move.w  mhVertexBufferBytes(a5),d0
        lea     18(a4),a0
        bra.s   ClearCacheStates
ResetVertexCacheWithPrefix:
        lea     18(a4),a0
        moveq   #0,d1
        move.w  d1,-160(a0)
        move.w  d1,-128(a0)
        move.w  d1,-96(a0)
        move.w  d1,-64(a0)
        move.w  d1,-32(a0)
ClearCacheStates:
        moveq   #0,d1
        lsr.w   #6,d0
        subq.w  #1,d0                   ; the vertex entries less one
        bmi.s   .done
.ten:   cmp.w   #10,d0
        ble.s   .one
        move.w  d1,0(a0)
        move.w  d1,32(a0)
        move.w  d1,64(a0)
        move.w  d1,96(a0)
        move.w  d1,128(a0)
        move.w  d1,160(a0)
        move.w  d1,192(a0)
        move.w  d1,224(a0)
        move.w  d1,256(a0)
        move.w  d1,288(a0)
        move.w  d1,320(a0)
        move.w  d1,352(a0)
        move.w  d1,384(a0)
        move.w  d1,416(a0)
        move.w  d1,448(a0)
        move.w  d1,480(a0)
        move.w  d1,512(a0)
        move.w  d1,544(a0)
        move.w  d1,576(a0)
        move.w  d1,608(a0)
        lea     640(a0),a0
        sub.w   #10,d0
        bra.s   .ten
.one:   move.w  d1,(a0)
        move.w  d1,32(a0)
        lea     64(a0),a0
        dbf     d0,.one
.done:  rts

; ---- The render entries. Each starts a draw at nesting depth 0 with the whole opcode
; budget (modelOpcodeBudget), which its children and glyphs share.

; a6 = the ObjectRecord to draw, a3 = the viewer's. Draws the object's model as the viewer
; sees it: its position relative to the viewer brought within 15 bits by a shift s, the
; size class c = s - drawSizeBias (stored in drawSizeClass), then one of five outcomes:
; beyond range (c >= header +16: updatePeriod 2^(c - +16), 127 from 7 on; nothing drawn,
; off the screen), outside the view pyramid (off the screen), origin behind the near plane
; (the full model, off the screen), a far disc (c >= header +20: one disc, at the projected
; position), or the full model at the projected position. updatePeriod is 0 but beyond
; range. Keeps a6 and a7.
RenderObject:
        move.w  modelNumber(a6),d0
        movea.l GVB+modelTableBase,a5
        ModelOfTable d0,a5
        movea.l a6,a4
        link    a6,#-ModelRenderFrameSize
        bsr     GetRelativePositionOfA4
        bsr     ReduceVector64          ; d3-d5 the words, d7 = s
        sub.w   drawSizeBias(a4),d7     ; c
        move.b  d7,drawSizeClass(a4)
        cmp.w   mhHideSizeClass(a5),d7
        bge     .beyond
        move.l  a4,mrfObjectRecordPtr(a6)
        clr.w   mrfMirrorFlag(a6)
        clr.b   updatePeriod(a4)
        ; The light, and the matrix that turns the position into view axes.
        lea     GVB+lightVectorLocal,a0
        movea.l a3,a1
        tst.b   inParentFrame(a3)
        beq.s   .light
        lea     GVB+lightVectorView,a0
        tst.b   inParentFrame(a4)
        bne.s   .light
        move.b  parentSlot(a3),d0
        cmp.b   ownSlot(a4),d0
        beq.s   .light
        lea     viewMatrixCache(a3),a1
.light: move.l  (a0)+,mrfLightVectorView(a6)
        move.w  (a0),mrfLightVectorView+4(a6)
        movea.l a1,a0
        bsr     MatrixTransposeTimesVector      ; the position in view axes, 2^(s - 16) units
        move.w  mhScaleExponent(a5),mrfModelScaleExponent(a6)
        move.w  mhDepthShift(a5),d3
        move.w  d3,mrfViewUnitExponent(a6)
        moveq   #16,d4
        sub.w   d7,d4
        add.w   d3,d4                   ; t = 16 - c + header +12
        bpl.s   .unit
        sub.w   d4,mrfViewUnitExponent(a6)      ; too far for the fine unit
        add.w   d4,mrfModelScaleExponent(a6)
        moveq   #0,d4
.unit:  asr.l   d4,d0
        asr.l   d4,d1
        asr.l   d4,d2
        movem.l d0-d2,mrfViewOrigin(a6)
        CopyShadeColours
        bsr     TestModelVisible
        bne     .outside
        move.w  #BaseColourOfEntries,mrfBaseColour(a6)
        movem.l mrfViewOrigin(a6),d0-d2
        cmp.l   #NearPlane,d2
        bge.s   .front
        move.l  #OffScreen,screenPosition(a4)
        bra.s   .matrix
.front: bsr     ProjectPoint
        add.w   #160,d0
        neg.w   d1
        add.w   #84,d1
        move.w  d0,screenPosition(a4)
        move.w  d1,screenPosition+2(a4)
        cmp.w   mhDiscSizeClass(a5),d7
        bge     .disc
        ; The model-to-view matrix: column i of the object's matrix O in the axes of V.
.matrix:
        movea.l a3,a1                   ; V
        movea.l a4,a2                   ; O
        tst.b   inParentFrame(a3)
        bne.s   .viewerInFrame
        tst.b   inParentFrame(a4)
        beq.s   .product
        movea.l a4,a0
        bsr     ComputeObjectViewMatrix
        movea.l a3,a1
        lea     viewMatrixCache(a4),a2
        bra.s   .product
.viewerInFrame:
        tst.b   inParentFrame(a4)
        bne.s   .product
        move.b  parentSlot(a3),d0
        cmp.b   ownSlot(a4),d0
        bne.s   .notParent
        movem.l (a3),d0-d3              ; the viewer's own matrix as it is
        movem.l d0-d3,mrfModelToViewMatrix(a6)
        move.w  16(a3),mrfModelToViewMatrix+16(a6)
        bra.s   .draw
.notParent:
        lea     viewMatrixCache(a3),a1
.product:
        ModelToViewRow 0
        ModelToViewRow 2
        ModelToViewRow 4
.draw:  clr.w   mrfNestingDepth(a6)
        move.l  #ModelOpcodeBound,modelOpcodeBudget
        bsr     ComputeModelEyeAndLight
        bsr     DrawModel
        bra     CloseOpenListAndLeave
.beyond:
        sub.w   mhHideSizeClass(a5),d7
        and.w   #63,d7
        moveq   #127,d0
        cmp.w   #6,d7
        bgt.s   .period
        moveq   #1,d0
        lsl.b   d7,d0
.period:
        move.b  d0,updatePeriod(a4)
.outside:
        move.l  #OffScreen,screenPosition(a4)
        unlk    a6
        rts
        ; One disc for the whole model: its diameter 2 r 2^e over the depth, in pixels.
.disc:  move.w  mhBoundRadius(a5),d2
        ext.l   d2
        move.w  mrfModelScaleExponent(a6),d0
        lsl.l   d0,d2
        add.l   d2,d2
        move.l  d2,mrfCircleDiameter(a6)
        move.l  mrfViewOrigin+8(a6),d3
.depth: cmp.l   #$8000,d3
        blt.s   .divide
        asr.l   #1,d2
        lsr.l   #1,d3
        bra.s   .depth
.divide:
        lsl.l   #8,d2
        divs    d3,d2
        move.w  mhFarAppearance(a5),d6
        move.w  d6,d0
        lsr.w   #8,d0
        move.w  d0,mrfCircleFlags(a6)
        and.w   #$0fff,d6
        move.w  screenPosition(a4),d0
        move.w  screenPosition+2(a4),d1
        lea     mrfViewOrigin-4(a6),a0  ; the key's z at +12
        bsr     ClipCircleToView
        unlk    a6
        rts

; a6 = a record whose matrix (+0) and view-space origin (+20) the caller has set, and whose
; +90 names the model: the model drawn there, in the model's own units, lit by
; lightVectorLocal. Nothing is drawn or written when its sphere lies outside the view.
; RenderModelAtViewPosition takes the model from the model table, the built-in entry and
; RenderModelAtViewPositionB from BuiltInModelTable; B draws with the caller's vertex
; entries (a2, record +122 of them), clearing the records of no more entries than the
; model reserves. Keeps a6 and a7.
RenderModelAtViewPositionB:
        lea     BuiltInModelTable,a5
        moveq   #-1,d7
        bra.s   ViewPositionModel
RenderBuiltInModelAtViewPosition:
        lea     BuiltInModelTable,a5
        bra.s   ViewPositionEntry
RenderModelAtViewPosition:
        movea.l GVB+modelTableBase,a5
ViewPositionEntry:
        moveq   #0,d7                   ; the model's own vertex data
ViewPositionModel:
        move.w  modelNumber(a6),d0
        ModelOfTable d0,a5
        movem.l (a6),d0-d6/a0           ; matrix, +18, origin
        movea.l a6,a4
        link    a6,#-ModelRenderFrameSize
        movem.l d0-d6/a0,mrfModelToViewMatrix(a6)
        move.w  mhScaleExponent(a5),mrfModelScaleExponent(a6)
        move.l  a4,mrfObjectRecordPtr(a6)
        clr.w   mrfMirrorFlag(a6)
        clr.w   mrfViewUnitExponent(a6)
        bsr     TestModelVisible
        bne.s   .hidden
        clr.w   mrfNestingDepth(a6)
        move.l  #ModelOpcodeBound,modelOpcodeBudget
        move.w  #BaseColourOfEntries,mrfBaseColour(a6)
        move.l  GVB+lightVectorLocal,mrfLightVectorView(a6)
        move.w  GVB+lightVectorLocal+4,mrfLightVectorView+4(a6)
        CopyShadeColours
        bsr     ComputeModelEyeAndLight
        tst.w   d7
        bne.s   .callers
        bsr     DrawModel
        bra.s   CloseOpenListAndLeave
.hidden:
        unlk    a6
        rts
.callers:
        moveq   #0,d0
        move.w  vertexEntryCount(a4),d0
        lsl.l   #6,d0
        moveq   #0,d1
        move.w  mhVertexBufferBytes(a5),d1
        cmp.l   d1,d0
        bls.s   .size
        move.l  d1,d0                   ; no more than the model reserves
.size:  movea.l a2,a0
        bsr     DrawModelWithVertexData
; A list the model left open closed with a ListEnd entry; then the frame is dropped.
CloseOpenListAndLeave:
        tst.w   openListCode
        beq.s   .leave
        movea.l drawNodeAllocPtr,a0
        move.w  #ListEnd,(a0)+
        move.l  a0,drawNodeAllocPtr
        clr.w   openListCode
.leave: unlk    a6
        rts
