; Flat faces: a triangle or a quad of model vertices, turned away (nothing), wholly on the
; view (a TriangleNode or QuadNode), partly on it (a PolygonNode clipped to the near plane),
; or wholly off it, where the outcodes drop it when every point lies beyond one edge or
; behind the eye, and otherwise the polygon is made. The pair opcodes draw the mirror image
; across x = 0 first (every vertex and normal number with bit 0 flipped), then the face.

mrfPairReturn           equ     mrfCircleFlags  ; a long: the pair opcodes' return address

; d7 + 1 when the point of the record \1 lies on the view.
CountOnView macro
        cmp.w   #ScreenWidth,screenX(\1)
        bhs.s   .off\@
        cmp.w   #ViewLines,screenY(\1)
        bhs.s   .off\@
        addq.w  #1,d7
.off\@:
        endm

; The start of a face: d0.w = 2n of its normal, d7.l its vertex bytes b0 to b3. Nothing
; more (a return) when the normal's shade word says turned away; otherwise d6 = the finished
; colour, a1 and a2 = the records of b1 and b2 and a0 that of b0, fetched in that order.
FaceStart macro
        lea     8(a7,d0.w),a0
        EnsureFaceShade
        tst.w   (a0)
        bpl.s   .facing\@
        rts
.facing\@:
        PrimitiveColour d6,(a0)
        move.l  d7,d0
        swap    d0
        ext.w   d0
        FetchVertex
        movea.l a0,a1                   ; b1
        move.w  d7,d0
        asr.w   #8,d0
        FetchVertex
        movea.l a0,a2                   ; b2
        move.l  d7,d0
        rol.l   #8,d0
        ext.w   d0
        FetchVertex                     ; b0
        endm

; The face opcode: its long operand (vertices b0, b1, b2, normal b3) into d7.
FaceOpcode:
        move.l  (a5)+,d7
; d6.w = the opcode word, d7.l = the operand long; the NormalShadeCache at 8(a7).
DrawFaceOp:
        moveq   #0,d0
        move.b  d7,d0
        add.w   d0,d0
        FaceStart                       ; b0 in a0
        moveq   #0,d7
        CountOnView a0
        CountOnView a1
        CountOnView a2
        movea.l a2,a3                   ; the third point stands again as the fourth
        cmp.w   #3,d7
        beq.s   .triangle
        tst.w   d7
        bne     EmitNearClippedPolygon
        move.w  d6,-(a7)
        movem.w (a0),d0-d1
        movem.w (a1),d2-d3
        movem.w (a2),d4-d5
        move.w  d4,d6
        move.w  d5,d7
        bra     TestFaceOutcodes
.triangle:
        move.l  (a0),d0
        move.l  (a1),d1
        move.l  (a2),d2
        PlaceEntry
        move.w  #TriangleNode,(a1)+
        movem.l d0-d2,(a1)
        SlotAndClose 12,d3
        rts

; The quad opcode: its long operand (vertices b0 to b3) into d7, the normal word into d0.
QuadOpcode:
        move.l  (a5)+,d7
        move.w  (a5)+,d0
; d6.w = the opcode word, d7.l = the operand long, d0.w = the normal number. The outline runs
; b3, b1, b2, b0; the QuadNode takes b3, b1, b0, b2 (FillQuad's strip order), keyed by b3.
DrawQuadOp:
        add.w   d0,d0
        FaceStart
        movea.l a0,a3                   ; b0
        move.b  d7,d0
        ext.w   d0
        FetchVertex                     ; b3
        moveq   #0,d7
        CountOnView a0
        CountOnView a1
        CountOnView a2
        CountOnView a3
        cmp.w   #4,d7
        beq.s   .quad
        move.w  d6,-(a7)
        tst.w   d7
        bne     EmitNearClippedPolygonPushed
        movem.w (a0),d0-d1
        movem.w (a1),d2-d3
        movem.w (a3),d4-d5
        movem.w (a2),d6-d7
        bra     TestFaceOutcodes
.quad:  move.l  (a0),d0
        move.l  (a1),d1
        move.l  (a3),d2
        move.l  (a2),d3
        PlaceEntry
        move.w  #QuadNode,(a1)+
        movem.l d0-d3,(a1)
        SlotAndClose 16,d4
        rts

; The mirrored pairs: the mirror face first, then the face from its operands read again.
; The return goes to the frame meanwhile, so that the face finds the cache at 8(a7).
DrawMirroredFacePair:
        move.w  d6,mrfPrimitiveColour(a6)
        move.l  (a7)+,mrfPairReturn(a6)
        move.l  (a5)+,d7
        eor.l   #$01010101,d7
        bsr     DrawFaceOp
        move.w  mrfPrimitiveColour(a6),d6
        move.l  mrfPairReturn(a6),-(a7)
        subq.l  #4,a5
        bra     FaceOpcode

DrawMirroredQuadPair:
        move.w  d6,mrfPrimitiveColour(a6)
        move.l  (a7)+,mrfPairReturn(a6)
        move.l  (a5)+,d7
        move.w  (a5)+,d0
        eor.l   #$01010101,d7
        eor.w   #1,d0
        bsr     DrawQuadOp
        move.w  mrfPrimitiveColour(a6),d6
        move.l  mrfPairReturn(a6),-(a7)
        subq.l  #6,a5
        bra     QuadOpcode

; A face with no point on the view: d0-d5 three points, d6/d7 the fourth, a0-a3 the records
; in outline order, the colour word pushed. Dropped when the points' classes in x, or in y,
; say so (FaceRejectTable); otherwise the near-clipped polygon.
TestFaceOutcodes:
        move.w  d7,-(a7)
        move.w  d6,-(a7)
        moveq   #0,d7
        bsr.s   ComputeOutcodeX
        move.w  d0,d6
        bsr.s   ComputeOutcodeX
        move.w  d2,d6
        bsr.s   ComputeOutcodeX
        move.w  d4,d6
        bsr.s   ComputeOutcodeX
        move.w  FaceRejectTable(pc,d7.w),d7
        bne.s   .rejected
        move.w  2(a7),d6
        bsr.s   ComputeOutcodeY
        move.w  d1,d6
        bsr.s   ComputeOutcodeY
        move.w  d3,d6
        bsr.s   ComputeOutcodeY
        move.w  d5,d6
        bsr.s   ComputeOutcodeY
        move.w  FaceRejectTable(pc,d7.w),d7
        bne.s   .rejected
        addq.l  #4,a7
        bra     EmitNearClippedPolygonPushed
.rejected:
        addq.l  #6,a7
; The reject exit, also an opcode that does nothing, and the table after its rts.
FaceRejectExit:
FaceRejectTable:
        rts
        RejectWords

; d7 OR= the class of the coordinate d6.w (ScreenWidth for x, ViewLines for y).
Outcode macro
        cmp.w   #OffViewWord,d6
        beq.s   .behind\@
        cmp.w   #\1,d6
        blo.s   .on\@
        tst.w   d6
        bmi.s   .before\@
        or.b    #OutcodeBeyond,d7
        rts
.before\@:
        or.b    #OutcodeBefore,d7
        rts
.on\@:  or.b    #OutcodeOn,d7
        rts
.behind\@:
        or.b    #OutcodeBehind,d7
        rts
        endm

; d6.w = an x or a y: d7 OR= its class. Keeps every other register.
ComputeOutcodeX:
        Outcode ScreenWidth
ComputeOutcodeY:
        Outcode ViewLines
