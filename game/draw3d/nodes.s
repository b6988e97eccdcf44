; The draw-node handlers. A node's kind word, a list entry's kind word and a command word in
; a command list are all the distance of a handler from DrawNodeHandlers; the equates below
; (ListNode ... TextNode, EdgeCommand ... SpanDrawShortCommand) are those distances, for the
; emitters. The tree walk calls a handler with a0 = the node and the node at 4(a7).
;
; Inside a ListNode the entries are packed kind words and payloads without key or links;
; the list loop calls the 8 bytes before an entry's handler, its prefix, with a0 = the entry
; less 12 (so payload offsets are those of a node) and that base at 4(a7). A kind of fixed
; length sets listEntryLength there and falls into its handler; a kind of variable length
; has four nops and its handler sets the length at its end. Command handlers are entered by
; a jump with a0 = their first operand and end by dispatching the next command word.
;
; Colour operands are slot offsets c of ExtPaletteList; the colour value drawn with is the
; word at ExtPaletteList + 4 + c.

; A kind: \1 its name, \2 the length of its list entry (kind word included), or 0 for a
; kind whose handler sets the length. The prefix lies right before \1Handler.
NodeKind macro
        if      \2
\1Prefix:
        move.w  #\2,listEntryLength
        else
\1Prefix:
        nop
        nop
        nop
        nop
        endif
\1Handler:
\1      equ     \1Handler-DrawNodeHandlers
        endm

; DrawDisc's d2 and a0 for a star: the diameter \1[d2] and the colour operand at \2(a0).
StarDisc macro
        move.w  \2(a0),d6
        lea     \1,a1
        move.b  0(a1,d2.w),d2
        ext.w   d2
        ColourValue a0,d6
        endm

; A command: \1 its name.
NodeCommand macro
\1Handler:
\1      equ     \1Handler-DrawNodeHandlers
        endm

; The next command word of the list at a0 (a0 past it), run by a jump.
NextCommand macro
        move.w  (a0)+,d0
        lea     DrawNodeHandlers,a1
        jmp     0(a1,d0.w)
        endm

; \1 = the colour value of the colour operand in data register \2, through address register \1
; (\1 an address register).
ColourValue macro
        lea     ExtPaletteList+4,\1
        movea.w 0(\1,\2.w),\1
        endm

; spanColour = the colour value of the colour operand in data register \1 (changes a1).
SetSpanColour macro
        lea     ExtPaletteList+4,a1
        move.w  0(a1,\1.w),spanColour
        endm

; The handler of the frame's RootSentinel and of every nested one: drops its return and the
; walk's entry of the sentinel, restores a5 and a6 and leaves the walk.
RootSentinelHandler:
        addq.l  #8,a7
        movem.l (a7)+,a5-a6
        rts
RootSentinel            equ     RootSentinelHandler-DrawNodeHandlers
SubTreeNode             equ     SubTreeNodeHandler-DrawNodeHandlers

; The base of every kind and command word, and the handler of a ListNode: each entry in
; turn through its prefix, until the ListEnd entry ends the loop.
DrawNodeHandlers:
ListNodeHandler:
        addq.l  #2,a0                   ; 12(a0) is the first entry's kind word
.entry: move.l  a0,-(a7)
        move.w  12(a0),d0
        jsr     DrawNodeHandlers-8(pc,d0.w)
        movea.l (a7)+,a0
        adda.w  listEntryLength,a0
        bra.s   .entry
ListNode                equ     ListNodeHandler-DrawNodeHandlers

; ListEnd: in a list its prefix drops its return and the entry base, which ends the loop;
; as a tree node it draws nothing.
ListEndPrefix:
        clr.w   listEntryLength
        addq.l  #8,a7
ListEndHandler:
        rts
ListEnd                 equ     ListEndHandler-DrawNodeHandlers

        NodeKind EmptyEntry,2
        rts

; ---- Polygons: +14 a command list, filled even-odd into the polygon work area that
; BeginPolygonEdges leaves on the stack (a6 its base).
        NodeKind PolygonNode,0
        bsr     BeginPolygonEdges       ; keeps a0
        lea     DrawNodeHead(a0),a0
        NextCommand

; x0, y0, x1, y1: an edge.
        NodeCommand EdgeCommand
        movem.w (a0)+,d0-d3
        bsr     AddPolygonEdge          ; keeps a0, a6
        NextCommand

; x, y: an edge from the point of the two words before this command.
        NodeCommand EdgeToCommand
        movem.w -6(a0),d0-d1
        movem.w (a0)+,d2-d3
        bsr     AddPolygonEdge
        NextCommand

; Four control points: a curved edge.
        NodeCommand BezierEdgeCommand
        movem.w (a0)+,d0-d7
        bsr     AddBezierEdges          ; keeps a0, a6
        NextCommand

; x, y: no edge; the start of a following EdgeToCommand.
        NodeCommand MoveToCommand
        addq.l  #4,a0
        NextCommand

; Nothing: the next command. Serves both kinds of command list.
        NodeCommand NopCommand
        NextCommand

; colour: fills what the edges made and starts a new polygon.
        NodeCommand FillRestartCommand
        move.w  (a0)+,d6
        move.l  a0,commandListPtr
        ColourValue a0,d6
        bsr     FillPolygonEdges        ; releases the work area
        bsr     BeginPolygonEdges
        movea.l commandListPtr,a0
        NextCommand

; colour: fills what the edges made; the end of the node.
        NodeCommand FillEndCommand
        move.w  (a0)+,d6
        move.l  a0,commandListPtr
        ColourValue a0,d6
        bsr     FillPolygonEdges
        movea.l commandListPtr,a0
; a0 just past the last word of a node of variable length, its base at 4(a7): the length of
; its list entry from the kind word, then back to the walk or the list.
EndOfVariableNode:
        move.l  a0,d0
        sub.l   4(a7),d0
        sub.w   #12,d0
        move.w  d0,listEntryLength
        rts

; ---- Span lists: +14 a command list, drawn from the span-list work area that
; BeginSpanLists leaves on the stack (a6 its base).
        NodeKind SpanListNode,0
        bsr     BeginSpanLists          ; keeps a0
        lea     DrawNodeHead(a0),a0
        NextCommand

; The mask operand at a0 to the adder \1 in a0, the place kept on the stack meanwhile;
; then the next command.
WithMask macro
        movea.w (a0)+,a1
        move.l  a0,-(a7)
        movea.l a1,a0
        bsr     \1
        movea.l (a7)+,a0
        NextCommand
        endm

; x0, y0, x1, y1, mask: an edge.
        NodeCommand SpanEdgeCommand
        movem.w (a0)+,d0-d3
        WithMask AddSpanListEdge

; Four control points, mask: a curved edge.
        NodeCommand SpanBezierCommand
        movem.w (a0)+,d0-d7
        WithMask AddBezierToSpanLists

; index, mask: the toggle word of a line.
        NodeCommand SpanToggleCommand
        movem.w (a0)+,d0-d1
        bsr     ToggleMaskWord          ; keeps a0
        NextCommand

; The low words of d0-d7, colour operands, made their colour values (a1 = the value words).
ColourValuesD0D7 macro
        lea     ExtPaletteList+4,a1
        move.w  0(a1,d0.w),d0
        move.w  0(a1,d1.w),d1
        move.w  0(a1,d2.w),d2
        move.w  0(a1,d3.w),d3
        move.w  0(a1,d4.w),d4
        move.w  0(a1,d5.w),d5
        move.w  0(a1,d6.w),d6
        move.w  0(a1,d7.w),d7
        endm

; 16 colours, those of the combined masks 0 to 60: draws the lists; the end of the node.
        NodeCommand SpanDrawCommand
        movem.w (a0)+,d0-d7
        ColourValuesD0D7
        movem.w d0-d7,-(a7)             ; masks 0 to 28, just below the work area
        movem.w (a0)+,d0-d7
        ColourValuesD0D7
        move.l  a0,commandListPtr
        bsr     DrawSpanLists           ; releases the area and the pushed colours
        movea.l commandListPtr,a0
        bra     EndOfVariableNode

; 8 colours, those of the masks 0 to 28: the same.
        NodeCommand SpanDrawShortCommand
        movem.w (a0)+,d0-d7
        ColourValuesD0D7
        move.l  a0,commandListPtr
        bsr     DrawSpanListsEightColours
        movea.l commandListPtr,a0
        bra     EndOfVariableNode

; ---- Discs and stars.

; +14 colour, +16 x, +18 y, +20 diameter.
        NodeKind DiscNode,10
        move.w  14(a0),d6
        movem.w 16(a0),d0-d2
        ColourValue a0,d6
        jmp     DrawDisc

; +14 colour, +16 x, +18 y, +20 size index, +22 halo colour: the halo disc, then the star
; over it, both centred on (x, y).
        NodeKind StarNode,12
DrawStarWithHalo:
        movem.w 16(a0),d0-d2
        movem.l d0-d2/a0,-(a7)
        StarDisc HaloSizeTable,22
        bsr     DrawDisc
        movem.l (a7)+,d0-d2/a0
        StarDisc StarSizeTable,14
        jmp     DrawDisc

; +14 inner colour, +16 x, +18 y, +20 shape number, +22 outer colour: the shape's outer rows,
; then its inner rows over them.
        NodeKind ShapeNode,12
        move.w  16(a0),d0
        move.w  18(a0),d3
        move.w  20(a0),d4
        lsl.w   #5,d4                   ; 32 bytes a shape
        move.w  22(a0),d6
        movem.l d0/d3-d4/a0,-(a7)
        SetSpanColour d6
        lea     ShapeTable,a5
        adda.w  d4,a5
        lea     SpanHandlerTable,a0
        bsr     DrawShapeRows
        movem.l (a7)+,d0/d3-d4/a0       ; a5 stays after the outer rows
        move.w  14(a0),d6
        SetSpanColour d6
        lea     SpanHandlerTable,a0

; d0 x, d3 y, a5 a run of row bytes, a0 = SpanHandlerTable, spanColour set. The rows start
; 6 lines above y; a row byte w draws 2w - 1 pixels from x + 2 - w, a 0 is an empty row and
; a byte with bit 7 set ends the run (a5 past it). A row outside lines 0 to 167 is left out;
; one reaching left of the screen starts at column 0 with its width, one reaching past it
; ends at column 318; one starting at column 320 or beyond is left out.
DrawShapeRows:
        move.w  d3,d7
        subq.w  #7,d7                   ; the line before the first row
        move.w  d0,d1
        addq.w  #2,d1
.row:   addq.w  #1,d7
        moveq   #0,d2
        move.b  (a5)+,d2
        beq.s   .row
        bmi.s   .end
        cmp.w   #ViewLines,d7
        bhs.s   .row
        move.w  d1,d4
        sub.w   d2,d4                   ; the first pixel
        bpl.s   .left
        moveq   #0,d4
.left:  cmp.w   #ScreenWidth,d4
        bge.s   .row
        move.w  d2,d5
        add.w   d5,d5
        subq.w  #1,d5                   ; pixels
        move.w  d4,d6
        add.w   d5,d6
        cmp.w   #ScreenWidth,d6
        blt.s   .fit
        move.w  #ScreenWidth-1,d5
        sub.w   d4,d5
.fit:   add.w   d5,d5
        move.w  d7,d6
        muls    #160,d6
        movea.l drawTarget.w,a3
        adda.l  d6,a3
        movea.w 0(a0,d5.w),a2
        jsr     0(a0,a2.w)
        bra.s   .row
.end:   rts

; ---- Lines and filled shapes of fixed length.

; +14 x0, +16 y0, +18 x1, +20 y1, +22 colour.
        NodeKind LineNode,12
        move.w  22(a0),d6
        movem.w 14(a0),d0-d3
        ColourValue a0,d6
        jmp     DrawLine

; +14 to +24 three corners, +26 colour.
        NodeKind TriangleNode,16
        move.w  26(a0),d6
        movem.w 14(a0),d0-d5
        ColourValue a0,d6
        jmp     FillTriangle

; The four points at +14 in d0-d7 and the colour value of +30 in a0, into the filler \1.
FourPointsTo macro
        move.w  30(a0),d0
        ColourValue a1,d0
        movem.w 14(a0),d0-d7
        movea.l a1,a0
        jmp     \1
        endm

; +14 to +28 four corners in strip order (the outline runs 0, 1, 3, 2), +30 colour.
        NodeKind QuadNode,20
        FourPointsTo FillQuad

; +14 to +28 four control points, +30 colour: the curve's outline.
        NodeKind BezierNode,20
        FourPointsTo DrawBezierOutline

; ---- Points: +14 mode, +16 colour, +18 x, y pairs, ended by a word with bit 15 set in the
; place of an x. Mode 0 and below: a pixel a point; 2: a small cross, points with x or y 0
; left out; any other mode m: a disc of diameter m a point.
        NodeKind PointListNode,0
        lea     DrawNodeHead(a0),a5
        move.w  (a5)+,d7
        move.w  (a5)+,d6
        SetSpanColour d6
        lea     SpanHandlerTable,a0
        cmp.w   #1,d7
        blt.s   .pixel
        cmp.w   #2,d7
        beq.s   .cross
        move.w  d7,-(a7)
.disc:  move.w  (a5)+,d0
        bmi.s   .discs
        move.w  (a5)+,d1
        move.w  (a7),d2
        bsr     FillDisc                ; keeps a0, a5 and spanColour
        bra.s   .disc
.discs: addq.l  #2,a7
        bra.s   .done
.pixel: move.w  (a5)+,d4
        bmi.s   .done
        move.w  (a5)+,d1
        bsr.s   PointLine
        movea.w (a0),a2
        jsr     0(a0,a2.w)
        bra.s   .pixel
.cross: move.w  (a5)+,d4
        bmi.s   .done
        beq.s   .noX
        move.w  (a5)+,d1
        beq.s   .cross
        bsr.s   PointLine
        subq.w  #1,d4
        moveq   #6,d5                   ; three pixels
        movea.w 6(a0),a2
        jsr     0(a0,a2.w)
        addq.w  #1,d4
        lea     -160(a3),a3
        movea.w (a0),a2
        jsr     0(a0,a2.w)
        lea     320(a3),a3
        movea.w (a0),a2
        jsr     0(a0,a2.w)
        bra.s   .cross
.noX:   addq.l  #2,a5                   ; its y too
        bra.s   .cross
.done:  movea.l a5,a0
        bra     EndOfVariableNode

; a3 = line d1.w of the drawing screen (changes d2).
PointLine:
        move.w  d1,d2
        muls    #160,d2
        movea.l drawTarget.w,a3
        adda.l  d2,a3
        rts

; ---- Texts: +14 text id, +16 x, +18 y, +20, +22, +24 values (in d3, d4, d5 for the text),
; drawn in colour 15. The text is made in a buffer on the stack as large as textDrawBuffer:
; a text reaches 512 bytes with its 0.
TextNodeBuffer          equ     TextMaxLength+4

        NodeKind TextNode,14
        movem.w 14(a0),d0-d5
        lea     -TextNodeBuffer(a7),a7
        lea     GVB,a6
        lea     ServiceJumpTable,a5
        movea.l a7,a0
        movem.l d1-d2,-(a7)
        jsr     svcGetTextById(a5)
        movem.l (a7)+,d1-d2
        movea.l a7,a0
        bsr     DrawStringColour15
        lea     TextNodeBuffer(a7),a7
        rts
