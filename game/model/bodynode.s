; The body's span-list node: opened in the draw tree with its first outline curve, the
; large-body outline arc with its halo bands, the body's shade and sky colour, and the colour
; slots that end the node. Registers as in the body primitive (model/body.s): a3 the record,
; a6 the frame, a1 the node's write pointer once it is open.

; The view-plane pixel pair \1, \2 as a screen point: (160 + x, 84 - y), 16-bit.
ScreenPoint macro
        add.w   #160,\1
        neg.w   \2
        add.w   #84,\2
        endm

; d0-d7 = the four control points of the first outline curve (view-plane pixel pairs), a0 =
; the centre's VertexCacheRecord. Opens the node: keyed by the centre's depth floored at
; BodyKeyDepthFloor (or the next entry of an open list), its kind word, then the curve by
; EmitOutlineBezier. Out: a1 after the curve, mrfOutlineNodeHandler = the kind word's address,
; d0-d7 the curve in screen coordinates; a0 and its depth kept.
OpenDepthSortedNode:
        movem.l d4-d5/a0,-(a7)
        move.l  viewZ(a0),-(a7)
        cmp.l   #BodyKeyDepthFloor,viewZ(a0)
        bgt.s   .deep
        move.l  #BodyKeyDepthFloor,viewZ(a0)
.deep:  PlaceEntry
        move.l  a1,drawNodeAllocPtr
        move.l  a1,mrfOutlineNodeHandler(a6)
        move.w  #SpanListNode,(a1)+
        movea.l 12(a7),a0
        move.l  (a7)+,viewZ(a0)
        movem.l (a7)+,d4-d5/a0

; d0-d7 = four control points (view-plane pixels, y up), a1 = the write pointer: a cubic
; edge of mask 0, the points in screen coordinates. Out: a1 20 on, d0-d7 the screen points.
EmitOutlineBezier:
        move.w  #SpanBezierCommand,(a1)+
        ScreenPoint d0,d1
        ScreenPoint d2,d3
        ScreenPoint d4,d5
        ScreenPoint d6,d7
        movem.w d0-d7,(a1)
        lea     16(a1),a1
        clr.w   (a1)+
        rts

; d1.w = the record offset of the first colour word, d2.w = the offset after the last; a1 =
; the write pointer. A slot word for each colour word (its low 12 bits, as every slot is
; found); while singleColourMode is set, every one the slot of the colour that the bottom
; row's start mask picks. Out: a1 past the slots, d1 = d2; d0, d6, a2 changed.
EmitColourSlots:
        tst.b   sbSingleColourMode(a3)
        bne.s   .single
.slot:  move.w  0(a3,d1.w),d6
        PaletteSlot d6,d0,a2
        move.w  d6,(a1)+
        addq.w  #2,d1
        cmp.w   d2,d1
        blt.s   .slot
        rts
.single:
        move.w  sbBottomMask(a3),d0
        lsr.w   #1,d0
        and.w   #30,d0
        move.w  0(a3,d0.w),d6
        PaletteSlot d6,d0,a2
.same:  move.w  d6,(a1)+
        addq.w  #2,d1
        cmp.w   d2,d1
        blt.s   .same
        rts

; The large-body outline: when the outline is too large or too far off centre for an ellipse
; (or the sphere reaches the eye plane), one cubic arc near its point nearest the view centre,
; closed by two straight edges through an apex far beyond, with halo bands between the arc
; and copies of it scaled about the apex, each a polygon node of its own drawn behind
; everything. Entered by a branch: d0.w = u-, a0 = the centre's record, a5 = the halo list.
; This entry puts the far extreme at 1536; EmitCurvedShapeNodesKept takes it as stored.
EmitCurvedShapeNodes:
        move.w  #1536,sbEllipseFarPoint(a3)
EmitCurvedShapeNodesKept:
        subq.w  #3,d0
        move.w  d0,sbArcMiddleDistance(a3)      ; E0
        move.w  sbArcDepth(a3),d1
        move.w  d1,d2
        add.w   d2,d2
        add.w   d1,d2                   ; 3A
        move.w  d0,d3
        add.w   d2,d3
        move.w  d3,sbArcEndDistance(a3) ; b = E0 + 3A
        sub.w   d1,d0
        move.w  d0,sbArcInnerDistance(a3)       ; b' = E0 - A
        move.w  d2,d0
        moveq   #10,d1
        bsr     NormaliseWordMantissa   ; G = 3A / 32
        movem.w sbTangentLength(a3),d2-d3
        bsr     DivideWordFloat
        move.w  d0,d4
        move.w  d1,d5                   ; Q = G / H
        movem.w sbBodyRadius(a3),d2-d3
        bsr     MultiplyWordFloat
        and.l   #$ffff,d0
        jsr     FloatSquareRootWord
        move.w  d0,d6
        move.w  d1,d7                   ; S = sqrt(Q r)
        move.w  d4,d0
        move.w  d5,d1
        movem.w sbBodyRadius(a3),d2-d3
        bsr     DivideWordFloat
        move.w  d6,d2
        move.w  d7,d3
        bsr     MultiplyWordFloat
        movem.w sbDepthSqMinusRadiusSq(a3),d2-d3
        bsr     MultiplyWordFloat       ; T = (Q / r) S Y
        moveq   #-12,d2
        bsr     WordFloatToFixed
        move.w  d0,d4                   ; t = 8 T
        move.w  d6,d0
        move.w  d7,d1
        moveq   #-8,d2
        bsr     WordFloatToFixed        ; s = 128 S
        move.w  d4,d1
        sub.w   d0,d1
        move.w  d1,sbArcEndOffset(a3)   ; a = t - s
        ext.l   d0
        divs    #3,d0
        add.w   d4,d0
        move.w  d0,sbArcInnerOffset(a3) ; a' = t + s / 3
        bsr.s   ArcControlPoints
        bsr     EmitHaloBands
        ; The body's node with the arc, closed through the apex.
        movea.l drawNodeAllocPtr,a1
        BodyRoom a1,BodyNodeReserve,a2,BodyNodeNoRoomExit
        movem.w sbEllipseNearPoint(a3),d0-d7
        bsr     OpenDepthSortedNode
        move.w  #SpanEdgeCommand,(a1)+
        move.w  d0,(a1)+
        move.w  d1,(a1)+
        move.l  sbApexPoint(a3),(a1)+
        clr.w   (a1)+
        move.w  #SpanEdgeCommand,(a1)+
        move.l  sbApexPoint(a3),(a1)+
        move.w  d6,(a1)+
        move.w  d7,(a1)+
        clr.w   (a1)+
        bra     BodySurfaceRegions

; The arc's apex W (twice the far extreme out along (u, v) = radialCos, radialSin), and its
; control points P0 to P3 (pixels, the view plane): P0 and P3 arcEndDistance along (u, v) and
; arcEndOffset across it, P1 and P2 at arcInnerDistance and arcInnerOffset, into
; ellipseNearPoint to ellipseFarPoint. Changes d0-d7.
ArcControlPoints:
        move.w  sbEllipseFarPoint(a3),d2
        add.w   d2,d2
        movem.w sbRadialCos(a3),d4-d5
        move.w  d4,d0
        Q15     d0,d2
        add.w   #160,d0
        move.w  d0,sbApexPoint(a3)
        move.w  d5,d0
        Q15     d0,d2
        neg.w   d0
        add.w   #84,d0
        move.w  d0,sbApexPoint+2(a3)
        move.w  sbArcEndDistance(a3),d0
        move.w  sbArcEndOffset(a3),d2
        bsr.s   .across
        movem.w d6-d7,sbEllipseNearPoint(a3)    ; P0
        movem.w d0-d1,sbEllipseFarPoint(a3)     ; P3
        move.w  sbArcInnerDistance(a3),d0
        move.w  sbArcInnerOffset(a3),d2
        bsr.s   .across
        movem.w d0-d1,sbEllipseNearControl(a3)  ; P1
        movem.w d6-d7,sbEllipseFarControl(a3)   ; P2
        rts
; d0 = a distance along (u, v) = (d4, d5), d2 = an offset across it. Out d0, d1 = the point
; (q(u, d) + q(v, o), q(v, d) - q(u, o)), d6, d7 = (q(u, d) - q(v, o), q(v, d) + q(u, o)).
.across:
        move.w  d0,d1
        Q15     d0,d4
        Q15     d1,d5
        move.w  d2,d3
        Q15     d2,d4
        Q15     d3,d5
        move.w  d0,d6
        sub.w   d3,d6
        move.w  d1,d7
        add.w   d2,d7
        add.w   d3,d0
        sub.w   d2,d1
        rts

; The halo list at a5: the sky colour, and unless it is 0 the bands, each a polygon node
; between the current curve and the curve scaled about the apex (a band not above the
; detail setting's threshold passed over, its colour word too); none when the arc's middle
; lies 178 pixels or more on the far side of the view centre. Out: a5 after the list; a0
; kept; d0-d7, a1, a2 changed.
EmitHaloBands:
        move.w  (a5)+,sbSkyColour(a3)
        beq     .open
        cmp.w   #-178,sbArcMiddleDistance(a3)
        bgt.s   .halo
.pass:  tst.w   (a5)+
        beq     .open
        addq.l  #2,a5
        bra.s   .pass
.halo:  move.w  (a5)+,sbBandScale(a3)
        move.l  a0,-(a7)
        bsr     ShadeFaceColour
        movem.w sbEllipseNearPoint(a3),d0-d7
        ScreenPoint d0,d1
        ScreenPoint d2,d3
        ScreenPoint d4,d5
        ScreenPoint d6,d7
        movem.w d0-d7,-(a7)             ; the current curve, in screen coordinates
        movea.l a7,a2
.band:  move.w  sbBandScale(a3),d7
        beq     .bandsDone
        cmp.w   GVB+haloDetailThreshold,d7
        ble     .passBand
        movea.l drawNodeAllocPtr,a1
        BodyRoom a1,12+BandNodeSize+BodyNodeReserve,a0,.noRoom ; the band and the body after it
        tst.w   openListCode
        bne.s   .entry
        moveq   #-1,d4                  ; behind every other node, in the order made
        jsr     InsertDrawNode
.entry: lea     BandNodeSize(a1),a0
        move.l  a0,drawNodeAllocPtr
        move.w  #PolygonNode,(a1)
        move.w  #BezierEdgeCommand,2(a1)
        movem.l (a2),d0-d3
        movem.l d0-d3,4(a1)             ; the current curve
        ; The scaled curve: W + (P - W) f, f Q14.
        movem.w sbApexPoint(a3),d4-d5
        moveq   #4-1,d6
.scale: move.w  (a2),d0
        sub.w   d4,d0
        muls    d7,d0
        asl.l   #2,d0
        swap    d0
        add.w   d4,d0
        move.w  d0,(a2)+
        move.w  (a2),d0
        sub.w   d5,d0
        muls    d7,d0
        asl.l   #2,d0
        swap    d0
        add.w   d5,d0
        move.w  d0,(a2)+
        dbf     d6,.scale
        lea     -16(a2),a2
        move.w  #BezierEdgeCommand,20(a1)
        movem.l (a2),d0-d3
        movem.l d0-d3,22(a1)
        move.w  #EdgeCommand,38(a1)
        move.l  22(a1),40(a1)           ; Q0 to P0
        move.l  4(a1),44(a1)
        move.w  #EdgeCommand,48(a1)
        move.l  16(a1),50(a1)           ; P3 to Q3
        move.l  34(a1),54(a1)
        move.w  #FillEndCommand,58(a1)
        move.w  (a5)+,d6
        add.w   sbShadeWord(a3),d6
        PaletteSlot d6,d0,a0
        move.w  d6,60(a1)
        bra.s   .nextBand
.noRoom:
        st      drawBufferFullFlag
.passBand:
        addq.l  #2,a5                   ; its colour word
.nextBand:
        move.w  (a5)+,sbBandScale(a3)
        bra     .band
.bandsDone:
        lea     16(a7),a7
        movea.l (a7)+,a0
.open:  rts

; The body's shade word from the light: the eight shade words by the Q15 dot product d of
; the light with the centre direction (d / 1024 words sunward of the middle one); and when the
; eye is near a lit body (nearnessClass 5 up), the sky colour into palette colour 14 of both
; pictures. Out: shadeWord; d0-d5 and a0 changed.
ShadeFaceColour:
        lea     mrfLightVectorView(a6),a0
        movem.w sbScaledCentre(a3),d0-d2
        muls    (a0)+,d0
        muls    (a0)+,d1
        muls    (a0),d2
        add.l   d1,d0
        add.l   d2,d0
        add.l   d0,d0
        swap    d0
        asr.w   #8,d0
        asr.w   #2,d0
        neg.w   d0
        and.w   #$fffe,d0
        cmp.w   #-8,d0
        bge.s   .low
        moveq   #-8,d0
.low:   cmp.w   #6,d0
        ble.s   .high
        moveq   #6,d0
.high:  move.w  mrfShadeColours+8(a6,d0.w),d1
        move.w  d1,sbShadeWord(a3)
        tst.w   d0
        bpl.s   .done
        cmp.w   #5,sbNearnessClass(a3)
        blt.s   .done
        add.w   sbSkyColour(a3),d1
        move.w  d1,GVB+pendingPalettes+2*14
        move.w  d1,GVB+pendingPalettes+32+2*14
        move.w  #-1,GVB+skyColourFlag
.done:  rts
