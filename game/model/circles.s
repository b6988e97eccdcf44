; Circles and spheres: a ball at a model vertex whose screen size follows the projection.
; DrawCircleOp works out the screen centre and diameter, by one division when the sphere is
; far and from the exact outline of its projection when it is near; ClipCircleToView, which
; RenderObject's far disc and the wide line call too, culls it, chooses the entry by size and
; light and writes it: a two-tone sphere (a polygon of four curved edges in two fills), a
; star or shape of the small sizes, or a disc.

SubPixelSizes           equ     32      ; the entries of SubPixelSizeTable

; d0.w = a WideOperandSpec word W (b0, b1). Out d0.w = V: bit 7 of b1 clear, W rotated right
; by 7; set, the word at offset O = ((W & $ff7f) x 2) & $ff7f of byteCodeVariables (bit 6 of
; b1 set) or of modelParamWords. Changes a0 (object words).
WideOperandValue:
        tst.b   d0
        bmi.s   .indirect
        ror.w   #7,d0
        rts
.indirect:
        bclr    #7,d0
        add.w   d0,d0
        bclr    #7,d0                   ; b1's bit 6: a byte-code variable
        beq.s   .object
        move.w  mrfByteCodeVariables(a6,d0.w),d0
        rts
.object:
        movea.l mrfObjectRecordPtr(a6),a0
        move.w  modelParamWords(a0,d0.w),d0
        rts

; d0.l = a size S (0 to 32767) in 1/128 of a model unit, made D = S x 2^(e - 7) in view
; units (shifted right when e is below 7). Changes d1.
ScaledSize macro
        move.w  mrfModelScaleExponent(a6),d1
        subq.w  #7,d1
        bmi.s   .finer\@
        lsl.l   d1,d0
        bra.s   .sized\@
.finer\@:
        neg.w   d1
        lsr.l   d1,d0
.sized\@:
        endm

; The two exits of the circle: the near path's, which drops the colour field it kept on the
; stack, and the plain return.
CircleExitWithColour:
        move.w  (a7)+,d6
CircleExit:
        rts

; The circle opcode: its long operand (size b0 b1, centre vertex b2, flag byte b3) into d7.
CircleOpcode:
        move.l  (a5)+,d7
; d6.w = the opcode word (its bits 4 to 15 the colour field), d7.l = the operand long. The
; size S (V >> 1) is 256 times the radius in model units, so the diameter is D = S x 2^(e - 7)
; in view units. A centre nearer than 64 draws nothing.
DrawCircleOp:
        lsr.w   #4,d6
        move.w  d7,d0
        asr.w   #8,d0
        FetchVertex
        movea.l a0,a2                   ; the centre's record, the key
        move.w  d7,mrfCircleFlags(a6)
        move.l  d7,d0
        swap    d0
        bsr     WideOperandValue
        lsr.w   #1,d0
        and.l   #$ffff,d0               ; S
        ScaledSize
        move.l  viewZ(a2),d3            ; Z
        cmp.l   #NearPlane,d3
        blt.s   CircleExit
        move.l  d0,mrfCircleDiameter(a6)
        move.l  d3,d1
        lsr.l   #3,d1
        cmp.l   d0,d1
        ble.s   .near
        ; Far: the diameter is below an eighth of the depth, D x 256 / Z below 32.
.far:   cmp.l   #$8000,d3
        blt.s   .divide
        asr.l   #1,d0
        lsr.l   #1,d3
        bra.s   .far
.divide:
        lsl.l   #8,d0
        divs    d3,d0
        move.w  d0,d2
        movem.w (a2),d0-d1
        movea.l a2,a0
        bra     ClipCircleToView
        ; Near: the centre and the longest diameter of the ellipse the sphere projects to,
        ; 256 x z (x, y) / (z^2 - r^2) and 512 r sqrt(x^2 + y^2 + z^2 - r^2) / (z^2 - r^2),
        ; from high words of values normalised to bit 30.
.near:  move.w  d6,-(a7)
        lsr.l   #1,d0                   ; r
        cmp.l   d0,d3
        ble     CircleExitWithColour    ; the sphere reaches the eye plane
        movem.l viewX(a2),d1-d2         ; X, Y
        move.l  d1,d4
        bpl.s   .absX
        neg.l   d4
.absX:  move.l  d2,d5
        bpl.s   .absY
        neg.l   d5
.absY:  or.l    d5,d4
        or.l    d0,d4
        or.l    d3,d4                   ; m, not 0: Z is 64 or more
        moveq   #0,d5
.coarse:
        cmp.l   #$00400000,d4
        bhs.s   .fine
        lsl.l   #8,d4
        addq.w  #8,d5
        bra.s   .coarse
.fine:  cmp.l   #$40000000,d4
        bhs.s   .normal
        add.l   d4,d4
        addq.w  #1,d5
        bra.s   .fine
.normal:
        lsl.l   d5,d0
        lsl.l   d5,d1
        lsl.l   d5,d2
        lsl.l   d5,d3
        move.l  d3,d4
        swap    d4
        muls    d4,d4                   ; Zh^2
        move.l  d0,d5
        swap    d5
        muls    d5,d5                   ; Rh^2
        sub.l   d5,d4
        add.l   d4,d4                   ; T = 2 Zh^2 - 2 Rh^2
        move.l  d4,d5
        swap    d5                      ; W
        tst.w   d5
        beq     CircleExitWithColour
        move.l  d3,d6
        asr.l   #8,d6
        divu    d5,d6                   ; q
        bvs     CircleExitWithColour
        move.l  d1,d7
        swap    d7
        muls    d6,d7
        add.l   d7,d7
        swap    d7                      ; x1
        move.l  d2,d3
        swap    d3
        muls    d6,d3
        add.l   d3,d3
        swap    d3                      ; y1
        move.l  d0,d6
        asr.l   #5,d6
        divu    d5,d6                   ; q2 (the dividend's low word when it overflows)
        swap    d1
        muls    d1,d1
        swap    d2
        muls    d2,d2
        add.l   d2,d1
        add.l   d1,d1
        add.l   d4,d1
        lsr.l   #1,d1                   ; U
        move.l  d1,d0
        bsr     SquareRoot32
        lsr.w   #1,d0                   ; h
        muls    d6,d0
        swap    d0
        move.w  d0,d2                   ; the diameter
        bmi     CircleExitWithColour    ; beyond the word range: nothing
        move.w  d7,d0
        add.w   #160,d0
        moveq   #84,d1
        sub.w   d3,d1
        move.w  (a7)+,d6
        movea.l a2,a0

; d0.w, d1.w = the screen centre, d2.w = its diameter, d6.w = the colour field (bit 8 flat,
; bit 4 relative), a0 = a record whose +4, +8, +12 give the depth key, circleFlags (bit 7 of
; its low byte: shapes) and, for the sub-pixel sizes, circleDiameter set. Nothing when the
; circle lies wholly off the view. Keeps a3-a6; changes d0-d7, a0-a2.
ClipCircleToView:
        move.w  d2,d4
        move.w  d2,d3
        lsr.w   #1,d3                   ; r
        cmp.w   #ScreenWidth,d0
        blo.s   .xOn
        tst.w   d0
        bmi.s   .left
        move.w  d0,d5
        sub.w   d3,d5
        cmp.w   #ScreenWidth,d5
        blt.s   .xOn
        rts
.left:  move.w  d0,d5
        add.w   d3,d5
        bmi     .off
.xOn:   cmp.w   #ViewLines,d1
        blo.s   .yOn
        tst.w   d1
        bmi.s   .above
        move.w  d1,d5
        sub.w   d3,d5
        cmp.w   #ViewLines,d5
        blt.s   .yOn
        rts
.above: move.w  d1,d5
        add.w   d3,d5
        ble     .off
.yOn:   btst    #8,d6
        bne.s   .unlit
        CircleColour d6
        move.w  d6,mrfPrimitiveColour(a6)
        move.w  mrfLightVectorView+4(a6),d5     ; lz
        cmp.w   #9,d4
        bge.s   .large
        cmp.w   #-28672,d5
        blt.s   .flat
        add.w   mrfShadeColours(a6),d6
        bra.s   .flat
.large: cmp.w   #-32000,d5
        blt.s   .flat
        cmp.w   #32000,d5
        ble     TwoToneSphere
        add.w   mrfShadeColours(a6),d6
        bra.s   .flat
.unlit: CircleColour d6
.flat:  subq.w  #1,d0
        subq.w  #1,d1
        move.w  d4,d2
        beq     .zero
        cmp.w   #9,d2
        bgt     .disc
; A small circle: size index d2 (star size or shape number), at x - 1, y - 1 on the view.
.small: cmp.w   #ScreenWidth,d0
        bhs     .off
        cmp.w   #ViewLines,d1
        bhs     .off
        move.w  d6,d7
        and.w   #$0eee,d7
        lsr.w   #1,d7
        add.w   #$0222,d7               ; the halo: every component halved, plus 2
        move.w  #StarNode,d3
        btst    #7,mrfCircleFlags+1(a6)
        beq.s   .star
        move.w  #ShapeNode,d3
        subq.w  #1,d0
        subq.w  #1,d1
.star:  PlaceEntry
        move.w  d3,(a1)+
        PaletteSlot d6,d4,a0
        move.w  d6,(a1)+
        move.w  d0,(a1)+
        move.w  d1,(a1)+
        move.w  d2,(a1)+
        PaletteSlot d7,d4,a0
        move.w  d7,(a1)+
        move.l  a1,drawNodeAllocPtr
.off:   rts
; Diameter 0: a disc of diameter 0, or with shapes asked for, the shape of SubPixelSizeTable
; for q = D x 65536 / viewZ (index q >> 3, at most its last entry; q = 0 the disc).
.zero:  btst    #7,mrfCircleFlags+1(a6)
        beq.s   .disc
        move.l  mrfCircleDiameter(a6),d3
        move.l  viewZ(a0),d5
        asr.l   #8,d5
.sub:   cmp.l   #$8000,d5
        blt.s   .subDivide
        asr.l   #1,d3
        lsr.l   #1,d5
        bra.s   .sub
.subDivide:
        tst.w   d5
        bne.s   .quotient
        tst.l   d3                      ; viewZ below 256: no quotient
        beq.s   .disc
        bra.s   .largest
.quotient:
        lsl.l   #8,d3
        divs    d5,d3
        bvs.s   .largest
        tst.w   d3
        beq.s   .disc
        lsr.w   #3,d3
        cmp.w   #SubPixelSizes-1,d3
        bls.s   .index
.largest:
        moveq   #SubPixelSizes-1,d3
.index: lea     SubPixelSizeTable,a1
        move.b  0(a1,d3.w),d2
        ext.w   d2
        bra     .small
.disc:  PlaceEntry
        move.w  #DiscNode,(a1)+
        PaletteSlot d6,d4,a0
        move.w  d6,(a1)+
        move.w  d0,(a1)+
        move.w  d1,(a1)+
        move.w  d2,(a1)+
        move.l  a1,drawNodeAllocPtr
        rts

; A quotient word of the signed division of \1 by d0, held at $7FFF or -$8000 by the
; dividend's sign when it does not fit.
HeldQuotient macro
        divs    d0,\1
        bvc.s   .fits\@
        tst.l   \1
        bmi.s   .low\@
        move.w  #$7fff,\1
        bra.s   .fits\@
.low\@: move.w  #$8000,\1
.fits\@:
        endm

; \1 = a component of the light's direction on the screen: the word in \1 as a high word
; over a low word $FFFF when \2 is negative, halved, over L (d0), held (HeldQuotient).
LightAcross macro
        swap    \1
        clr.w   \1
        tst.w   \2
        bpl.s   .high\@
        move.w  #$ffff,\1
.high\@:
        asr.l   #1,\1
        HeldQuotient \1
        endm

; The point \1, \2 at +\3 of the entry at a1.
SpherePoint macro
        move.w  \1,\3(a1)
        move.w  \2,\3+2(a1)
        endm

; The two-tone sphere of ClipCircleToView: d0, d1 = centre, d4 = diameter, d6 = the colour c
; (primitiveColour too). The half circle towards the light's direction on the screen is
; filled in c and the other in c + shadeColours 3, both closed by the terminator, a curve
; between the ends A and B of the diameter across the light that bulges with the light's z.
TwoToneSphere:
        move.w  d1,-(a7)
        move.w  d0,-(a7)
        move.w  d4,d2
        lsr.w   #1,d2                   ; r
        PlaceEntry
        lea     82(a1),a0
        move.l  a0,drawNodeAllocPtr
        move.w  #PolygonNode,(a1)
        move.w  #BezierEdgeCommand,2(a1)
        move.w  #BezierEdgeCommand,20(a1)
        move.w  #FillRestartCommand,38(a1)
        move.w  #BezierEdgeCommand,42(a1)
        move.w  #BezierEdgeCommand,60(a1)
        move.w  #FillEndCommand,78(a1)
        PaletteSlot d6,d0,a0
        move.w  d6,40(a1)
        move.w  mrfPrimitiveColour(a6),d6
        add.w   mrfShadeColours+6(a6),d6
        PaletteSlot d6,d0,a0
        move.w  d6,80(a1)
        movem.w mrfLightVectorView(a6),d3-d5    ; lx, ly, lz
        move.w  d3,d0
        muls    d0,d0
        move.w  d4,d1
        muls    d1,d1
        add.l   d1,d0
        bsr     SquareRoot32
        addq.w  #8,d0                   ; L
        move.w  d3,d1
        LightAcross d1,d3               ; nx = lx / 2L
        move.w  d4,d7
        neg.w   d7
        LightAcross d7,d4               ; ny = -ly / 2L, y growing down the screen
        muls    d2,d1
        add.l   d1,d1
        swap    d1                      ; vx: the radius along the light
        muls    d2,d7
        add.l   d7,d7
        swap    d7                      ; vy
        move.w  d1,d3
        muls    #-21846,d3
        asl.l   #2,d3
        swap    d3                      ; kx, about -4/3 vx: the handles
        move.w  d7,d4
        muls    #-21846,d4
        asl.l   #2,d4
        swap    d4                      ; ky
        move.w  (a7)+,d0
        move.w  d0,d2
        add.w   d7,d0                   ; Ax
        sub.w   d7,d2                   ; Bx
        move.w  (a7)+,d6
        move.w  d6,d7
        sub.w   d1,d6                   ; Ay
        add.w   d1,d7                   ; By
        neg.w   d5
        move.w  d3,d1
        muls    d5,d1
        add.l   d1,d1
        swap    d1                      ; tx = kx x -lz
        muls    d4,d5
        add.l   d5,d5
        swap    d5                      ; ty
        SpherePoint d0,d6,4
        SpherePoint d0,d6,34
        SpherePoint d0,d6,44
        SpherePoint d0,d6,74
        SpherePoint d2,d7,16
        SpherePoint d2,d7,22
        SpherePoint d2,d7,56
        SpherePoint d2,d7,62
        SpherePoint d0,d6,8             ; A - k
        sub.w   d3,8(a1)
        sub.w   d4,10(a1)
        SpherePoint d0,d6,48            ; A + k
        add.w   d3,48(a1)
        add.w   d4,50(a1)
        SpherePoint d2,d7,12            ; B - k
        sub.w   d3,12(a1)
        sub.w   d4,14(a1)
        SpherePoint d2,d7,52            ; B + k
        add.w   d3,52(a1)
        add.w   d4,54(a1)
        add.w   d1,d0
        add.w   d5,d6
        SpherePoint d0,d6,30            ; A + t
        SpherePoint d0,d6,70
        add.w   d1,d2
        add.w   d5,d7
        SpherePoint d2,d7,26            ; B + t
        SpherePoint d2,d7,66
        rts
