; Outline polygons: a filled PolygonNode whose outline is an edge program of command bytes
; after the opcode (straight edges, cubic curves and whole circles between model vertices,
; in one or more contours filled together even-odd). A contour that passes behind the near
; plane is cut there and bridged along it, so the filler always gets closed outlines; a
; polygon with the cull flag is dropped instead as soon as an edge reaches a vertex behind.
;
; Command byte 2k names entry k of EdgeCommandTable, and the skip loop of a culled polygon
; passes over a command's operands through entry k of EdgeSkipTable. Both are written by the
; build from the one definition of the command bytes (tools/modelc/opcodes.h).
;
; The pen of a contour is the pair penBehind, contourStarted: in front and started (the
; node's last point is previousVertex), behind and started (its last point is the crossing
; where the outline went behind), behind and not started (the contour has not come out yet).

; The vertex of the signed byte at (a5)+ in a0, projected for this placement.
EdgeVertex macro
        move.b  (a5)+,d0
        ext.w   d0
        FetchVertex
        endm

; a2 = drawNodeAllocPtr, the command word \1 written there.
EdgeCommandAt macro
        movea.l drawNodeAllocPtr,a2
        move.w  #\1,(a2)+
        endm

; d1.w = the NormalShadeCache word of normal d0.w in an opcode handler (the cache at 8(a7)),
; computed when still unknown; N set for a hidden face. a0 = the word; d0 = 2n.
HandlerShade macro
        add.w   d0,d0
        lea     8(a7,d0.w),a0
        EnsureFaceShade
        move.w  (a0),d1
        endm

; d0, d1, d2 (high words) = normal d0.w (2 or more) of the model's table turned into view
; axes: its entry's bytes times 256, the x of an odd normal's negated (the mirror), through
; the transposed matrix. Changes d1-d6, a0, a1.
AxisInView macro
        move.w  d0,d1
        lsr.w   #1,d1
        lsl.w   #2,d1
        FaceNormalWords d1
        btst    #0,d0
        beq.s   .even\@
        neg.w   d3
.even\@:
        lea     mrfModelToViewMatrix(a6),a0
        bsr     MatrixTransposeTimesVector
        endm

; d6.w = the opcode word: bits 5 to 15 the colour field (bit 8 of it unshaded, bit 4
; relative), then the parameter word p (bits 0 to 6 a normal, bit 7 cull, bits 8 to 15 the
; edge program's length) and the edge program. A hidden face skips the program; otherwise
; a PolygonNode keyed by the vertex of the program's second byte, and the commands.
DrawOutlinePolygonOp:
        move.w  (a5)+,d7
        moveq   #$7f,d0
        and.w   d7,d0
        HandlerShade
        bmi     SkipByteCodeBytes
        PrimitiveColour d6,d1
        move.w  d6,mrfOutlineColour(a6)
        clr.w   mrfCircleAxisNumber(a6)
        move.b  d7,mrfOutlineFlags(a6)
        move.b  1(a5),d0
        ext.w   d0
        FetchVertex
        PlaceEntry
        move.l  a1,mrfOutlineNodeHandler(a6)
        move.w  #PolygonNode,(a1)+
        move.l  a1,drawNodeAllocPtr
; a5 at a command byte: the commands in turn, three a round (the third returns to the head).
; A command leaves the loop by dropping its return: the end, or the cancel of a culled one.
RunEdgeCommands:
        bsr     RunEdgeCommand
        bsr     RunEdgeCommand
        pea     RunEdgeCommands(pc)
RunEdgeCommand:
        move.b  (a5)+,d0
        ext.w   d0
        lea     EdgeCommandTable,a0
        adda.w  0(a0,d0.w),a0
        jmp     (a0)

EdgeCommandTable:
        EdgeCommandWords

; Vertices A, (a byte not read), B: a new contour at A with the edge A to B.
EdgeCmdStartLine:
        EdgeVertex
        move.l  a0,mrfContourFirstVertex(a6)
        movea.l a0,a1
        move.w  (a5)+,d0
        ext.w   d0
        FetchVertex
; a1 = the contour's first end, a0 = the second, both projected (contourFirstVertex set by
; the caller): the contour's first edge, cut at the near plane where it crosses it.
EdgeStartLineRecords:
        move.l  a0,mrfPreviousVertex(a6)
        move.w  #-1,mrfContourStarted(a6)
        cmp.l   #NearPlane,viewZ(a1)
        blt     .firstBehind
        cmp.l   #NearPlane,viewZ(a0)
        blt     .secondBehind
        clr.w   mrfPenBehind(a6)
        movem.w (a1),d0-d1
        bra     EdgeEmitLine
.firstBehind:
        tst.b   mrfOutlineFlags(a6)
        bmi     SkipEdgeProgram
        cmp.l   #NearPlane,viewZ(a0)
        blt     .bothBehind
        PlaneCrossing a1,a0
        move.w  d0,mrfContourEntryPoint(a6)
        move.w  d1,mrfContourEntryPoint+2(a6)
        clr.w   mrfPenBehind(a6)
        bra     EdgeEmitLine
.bothBehind:
        clr.w   mrfContourStarted(a6)
        move.w  #-1,mrfPenBehind(a6)
        rts
.secondBehind:
        tst.b   mrfOutlineFlags(a6)
        bmi     SkipEdgeProgram
        PlaneCrossing a0,a1
        EdgeCommandAt EdgeCommand
        move.l  (a1),(a2)+
        move.w  d0,(a2)+
        move.w  d1,(a2)+
        move.l  a2,drawNodeAllocPtr
        move.w  #-1,mrfPenBehind(a6)
        rts

; d0.w, d1.w = a point, a0 = a record: the edge from the point to the record's screen point.
EdgeEmitLine:
        EdgeCommandAt EdgeCommand
        move.w  d0,(a2)+
        move.w  d1,(a2)+
        move.l  (a0),(a2)+
        move.l  a2,drawNodeAllocPtr
        rts

; One operand byte, not read: the contour closed by an edge back to its first vertex (along
; the near plane too when the pen is behind). The program goes on.
EdgeCmdCloseContour:
        addq.l  #1,a5
CloseContour:
        tst.w   mrfContourStarted(a6)
        beq     .done
        movea.l mrfContourFirstVertex(a6),a0
        bsr     EdgeLineToRecord
        tst.w   mrfPenBehind(a6)
        beq     .done
        EdgeCommandAt EdgeToCommand
        move.l  mrfContourEntryPoint(a6),(a2)+
        move.l  a2,drawNodeAllocPtr
.done:  rts

; One operand byte, not read: the contour closed, the fill in the polygon's colour, and the
; loop left; the interpreter goes on after the edge program.
EdgeCmdEnd:
        addq.l  #1,a5
        bsr     CloseContour
        move.w  mrfOutlineColour(a6),d6
        PaletteSlot d6,d0,a0
        EdgeCommandAt FillEndCommand
        move.w  d6,(a2)+
        move.l  a2,drawNodeAllocPtr
        addq.l  #4,a7
        rts

; Vertex N: the edge from the previous vertex to N.
EdgeCmdLineTo:
        EdgeVertex
; a0 = a projected record N: the edge from previousVertex P to it, cut where it crosses the
; near plane; the pen follows.
EdgeLineToRecord:
        movea.l mrfPreviousVertex(a6),a1
        move.l  a0,mrfPreviousVertex(a6)
        tst.w   mrfPenBehind(a6)
        bne     .fromBehind
        cmp.l   #NearPlane,viewZ(a0)
        blt     .goesBehind
        EdgeCommandAt EdgeToCommand
        move.l  (a0),(a2)+
        move.l  a2,drawNodeAllocPtr
        rts
.goesBehind:
        tst.b   mrfOutlineFlags(a6)
        bmi     SkipEdgeProgram
        PlaneCrossing a0,a1
        move.w  #-1,mrfPenBehind(a6)
        EdgeCommandAt EdgeToCommand
        move.w  d0,(a2)+
        move.w  d1,(a2)+
        move.l  a2,drawNodeAllocPtr
        rts
.fromBehind:
        cmp.l   #NearPlane,viewZ(a0)
        bge     EdgeComesOut
        rts

; a1 = P behind the plane, a0 = N in front (previousVertex N): the pen comes out at the
; crossing, and the outline runs along the plane from where it went behind; a contour that
; has no point yet starts at the crossing.
EdgeComesOut:
        PlaneCrossing a1,a0
        clr.w   mrfPenBehind(a6)
        tst.w   mrfContourStarted(a6)
        beq     .first
        EdgeCommandAt EdgeToCommand
        move.w  d0,(a2)+
        move.w  d1,(a2)+
        move.w  #EdgeToCommand,(a2)+
        move.l  (a0),(a2)+
        move.l  a2,drawNodeAllocPtr
        rts
.first: move.w  #-1,mrfContourStarted(a6)
        move.w  d0,mrfContourEntryPoint(a6)
        move.w  d1,mrfContourEntryPoint+2(a6)
        bra     EdgeEmitLine

; Control vertices C1, C2, end vertex E: a cubic edge from the previous vertex. From behind
; the plane the controls are passed over and the edge is the straight one to E.
EdgeCmdCurveTo:
        movea.l mrfPreviousVertex(a6),a1
        cmp.l   #NearPlane,viewZ(a1)
        blt     EdgeCurveFromBehind
; a1 = the curve's start: its controls and its end fetched, then the edge.
EdgeCurveControls:
        EdgeVertex
        movea.l a0,a2
        EdgeVertex
        movea.l a0,a3
        EdgeVertex
        bra     EdgeCurveRecords
; From behind the plane: the controls passed over, the straight edge to the end.
EdgeCurveFromBehind:
        addq.l  #2,a5
        EdgeVertex
        move.l  a0,mrfPreviousVertex(a6)
        cmp.l   #NearPlane,viewZ(a0)
        bge     EdgeComesOut
        rts

; a1 = the start P, a2, a3 = the controls, a0 = the end E, all projected: the cubic edge when
; all four lie in front of the plane, otherwise the straight first edge from P to E.
EdgeCurveRecords:
        moveq   #NearPlane,d0
        cmp.l   viewZ(a0),d0
        bgt     EdgeStartLineRecords
        cmp.l   viewZ(a1),d0
        bgt     EdgeStartLineRecords
        cmp.l   viewZ(a2),d0
        bgt     EdgeStartLineRecords
        cmp.l   viewZ(a3),d0
        bgt     EdgeStartLineRecords
        move.l  a0,mrfPreviousVertex(a6)
        clr.w   mrfPenBehind(a6)
        move.w  #-1,mrfContourStarted(a6)
        move.l  (a1),d4
        move.l  (a2),d5
        move.l  (a3),d6
        move.l  (a0),d7
        EdgeCommandAt BezierEdgeCommand
        movem.l d4-d7,(a2)
        lea     16(a2),a2
        move.l  a2,drawNodeAllocPtr
        rts

; Key vertex (read by the opcode, not here), first vertex F, controls C1, C2, end E: a new
; contour whose first edge is the cubic from F to E.
EdgeCmdStartCurve:
        addq.l  #1,a5
        EdgeVertex
        move.l  a0,mrfContourFirstVertex(a6)
        movea.l a0,a1
        bra     EdgeCurveControls

; Centre vertex V, radius byte r (r model units), normal n of its plane: one whole contour,
; the circle as two cubic halves, projected. Nothing when the centre or a point of the
; circle lies behind the plane (the centre at 64 counts as behind). The axis of normal n in
; view axes is kept for the next circle of the polygon with the same normal.
EdgeCmdCircle:
        EdgeVertex
        clr.w   mrfContourStarted(a6)
        cmp.l   #NearPlane,viewZ(a0)
        ble     .passOver
        moveq   #0,d6
        move.b  (a5)+,d6
        move.w  mrfModelScaleExponent(a6),d0
        lsl.w   d0,d6                   ; the radius in view units
        moveq   #0,d0
        move.b  (a5)+,d0
        cmp.b   mrfCircleAxisNumber(a6),d0
        beq     .axis
        move.b  d0,mrfCircleAxisNumber(a6)
        movea.l a0,a2
        move.w  d6,-(a7)
        AxisInView
        move.w  (a7)+,d6
        HighWordsTo mrfCircleAxisCache
        movea.l a2,a0
.axis:  movem.w mrfCircleAxisCache(a6),d3-d5
        movem.l viewX(a0),d0-d2
        lea     -104(a7),a7
        bsr     ProjectCircleOutline
        beq     .lost
        EdgeCommandAt BezierEdgeCommand
        movem.l 72(a7),d0-d3
        movem.l d0-d3,(a2)
        move.w  #BezierEdgeCommand,16(a2)
        movem.l 88(a7),d0-d3
        movem.l d0-d3,18(a2)
        lea     34(a2),a2
        move.l  a2,drawNodeAllocPtr
.lost:  lea     104(a7),a7
        rts
.passOver:
        addq.l  #2,a5
        rts

; A culled polygon: the rest of its edge program passed over command by command (each skip
; handler returns to the loop), and its node emptied at the end.
SkipEdgeProgram:
        moveq   #14,d7
        and.b   (a5)+,d7
        pea     SkipEdgeProgram(pc)
        move.w  EdgeSkipTable(pc,d7.w),d7
        jmp     EdgeSkipTable(pc,d7.w)
EdgeSkipTable:
        EdgeSkipWords
SkipEdgeOperands1:
        addq.l  #1,a5
        rts
SkipEdgeOperands3:
        addq.l  #3,a5
        rts
SkipEdgeOperands5:
        addq.l  #5,a5
        rts
; The end's skip: its operand passed over, everything the polygon wrote after its kind word
; given back and the node made an EmptyEntry (it keeps its place in the tree or the list);
; the loop's return and the command's dropped, so the interpreter goes on.
CancelOutlinePolygon:
        addq.l  #1,a5
        movea.l mrfOutlineNodeHandler(a6),a0
        move.w  #EmptyEntry,(a0)+
        move.l  a0,drawNodeAllocPtr
        addq.l  #8,a7
        rts
