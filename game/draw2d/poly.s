; Even-odd polygon filler, Bezier outlines and span lists with XOR masks.
;
; Edges are scan-converted one line at a time into a per-line table on the 68000 stack; an
; edge from (x0, y0) down to (x1, y1) gives one crossing to each line y0 .. y1 - 1, so a
; closed outline crosses every line an even number of times. The view is columns 0 to 319
; and lines 0 to 167 of the drawing screen (the long at $38).

; The polygon crossing table (a6), 3,702 bytes: count words at 2 y (336 x the crossings
; stored), crossing k of line y at 336 k + 2 y (k = 1 to 10), then these words.
polyMaxCrossings equ    10
polyXInside     equ     3696            ; -1 while every edge's x lay in 0..319
polyMinY        equ     3698
polyMaxY        equ     3700
PolygonEdgeTableSize equ 3702

; The span-list area (a6), 21,912 bytes.
slMinY          equ     0
slMaxY          equ     2
slColours       equ     4               ; 16 longs, the colour value of combined mask 4 k
slLineMask      equ     68
slLists         equ     70              ; 128 bytes a line: count word, 31 entries (mask, x)
slListSize      equ     128
slMaxEntryBytes equ     124
slToggles       equ     21574           ; a word a line
SpanListAreaSize equ    21912

; Shared by the polygon table and the span lists; both edge adders keep a0, a2, a3, a6.

; Y range of the edge d0/d1 - d2/d3: both rows are brought into 0..168 by clipping one end
; at a time (\1 = the clipping call just before the adder's entry, which lands back on the
; entry); an edge wholly above or below the view returns.
EdgeRows macro
        cmp.w   #169,d3
        bhs.s   .y1out\@
        cmp.w   #169,d1
        blo.s   .inrange\@
        bra.s   \1
.y1out\@:
        cmp.w   #169,d1
        blo.s   .swap\@
        move.w  d1,d4
        eor.w   d3,d4
        bpl.s   .drop\@                 ; both above or both below
.swap\@:
        exg     d0,d2
        exg     d1,d3
        bra.s   \1
.drop\@:
        rts
.inrange\@:
        endm

; Orders the edge d0/d1 - d2/d3 top to bottom and widens the area's row range (fields \1
; and \2 of a6) to it.
EdgeRange macro
        cmp.w   d1,d3
        bge.s   .r\@
        exg     d0,d2
        exg     d1,d3
.r\@:   cmp.w   \2(a6),d3
        blt.s   .x\@
        move.w  d3,\2(a6)
.x\@:   cmp.w   \1(a6),d1
        bgt.s   .n\@
        move.w  d1,\1(a6)
.n\@:
        endm

; Walks the lines y0 .. y1 - 1 of an edge whose ends are in order (rows d1 = y0 < d3 = y1,
; d0 = x0, d2 = x1), producing one x a line in d0 and running \1 for each with a1 on the
; line's slot (\1 moves a1 on to the next line). Registers: d3 the line count, d4 the
; error, d5 = |x1 - x0|, d6 = the x step (+1 or -1), d7 = dy; in the very shallow walk d1
; holds the whole columns a line takes at once and d2 their share of the error.
EdgeWalk macro
        move.w  d3,d7
        sub.w   d1,d7                   ; dy > 0
        moveq   #1,d6
        move.w  d2,d5
        sub.w   d0,d5
        cmp.w   d0,d2
        bge.s   .ltr\@
        moveq   #-1,d6
        neg.w   d5
.ltr\@: move.w  d7,d3
        subq.w  #1,d3
        cmp.w   d5,d7
        ble.s   .flat\@
        move.w  d7,d4                   ; steep: at most one column a line
        asr.w   #1,d4
        neg.w   d4
        add.w   d5,d4
        bmi.s   .sline\@
        sub.w   d7,d4
        add.w   d6,d0
.sline\@:
        \1
        add.w   d5,d4
        bmi.s   .snext\@
        sub.w   d7,d4
        add.w   d6,d0
.snext\@:
        dbf     d3,.sline\@
        rts
.flat\@:
        move.w  d5,d4
        asr.w   #1,d4
        cmp.w   d4,d7
        blt.s   .vflat\@
        neg.w   d4                      ; shallow: at least one column a line
.hline\@:
        add.w   d6,d0
        add.w   d7,d4
        bmi.s   .hline\@
        sub.w   d5,d4
        \1
        dbf     d3,.hline\@
        rts
.vflat\@:
        moveq   #0,d2                   ; very shallow: q = a / dy columns a line at once
        move.w  d5,d2
        divu    d7,d2
        move.w  d2,d1
        asr.w   #1,d1
        muls    d6,d1
        sub.w   d1,d0                   ; x = x0 - s half(q)
        subq.w  #1,d2
        move.w  d2,d1
        muls    d6,d1                   ; s (q - 1)
        mulu    d7,d2                   ; m = (q - 1) dy
        movea.l d1,a4
        move.w  d2,d1
        asr.w   #1,d1
        add.w   d1,d4
        neg.w   d4                      ; e = -(half(a) + half(m))
        move.l  a4,d1
.vline\@:
        add.w   d2,d4
        add.w   d1,d0
.vstep\@:
        add.w   d6,d0
        add.w   d7,d4
        bmi.s   .vstep\@
        sub.w   d5,d4
        \1
        dbf     d3,.vline\@
        rts
        endm

; One crossing of the polygon table: stored when the line has room, dropped otherwise.
PolyCrossing macro
        move.w  (a1),a4
        cmpa.w  #polyMaxCrossings*336,a4
        bge.s   .full\@
        lea     336(a4),a4
        move.w  d0,0(a1,a4.w)
        move.w  a4,(a1)
.full\@:
        addq.l  #2,a1
        endm

; One crossing of a span list, inserted in x order after the entries of equal x; dropped
; when the line holds 31 already.
ListCrossing macro
        move.w  (a1),a4
        cmpa.w  #slMaxEntryBytes,a4
        bge.s   .full\@
        addq.w  #4,(a1)
        lea     2(a1,a4.w),a4
        lea     2(a1),a5
.move\@:
        cmpa.l  a5,a4
        beq.s   .put\@
        cmp.w   -2(a4),d0
        bge.s   .put\@
        move.l  -4(a4),(a4)
        subq.l  #4,a4
        bra.s   .move\@
.put\@: move.w  a0,(a4)
        move.w  d0,2(a4)
.full\@:
        lea     slListSize(a1),a1
        endm

; One step of a Bezier walk over the frame at a7: the chord from the current point to the
; next, d0/d1 - d2/d3 (integer parts, rounded down), with the frame advanced. Changes
; d0-d7, a2, a3.
BezierChord macro
        movem.l bezSecondDiff(a7),d0-d7 ; D2, P, D1, D3
        movea.l d2,a2
        movea.l d3,a3
        add.l   d4,d2                   ; P += D1
        add.l   d5,d3
        add.l   d0,d4                   ; D1 += D2
        add.l   d1,d5
        add.l   d6,d0                   ; D2 += D3
        add.l   d7,d1
        movem.l d0-d5,bezSecondDiff(a7)
        swap    d2
        swap    d3
        move.l  a2,d0
        swap    d0
        move.l  a3,d1
        swap    d1
        endm

; Brings the point d0/d1 into columns 0 to 319 and rows 0 to 167: the view clipper can
; leave an end that lay far out one pixel beyond the border.
ClampToView macro
        tst.w   d0
        bpl.s   .x0\@
        moveq   #0,d0
.x0\@:  cmp.w   #ScreenWidth-1,d0
        ble.s   .x1\@
        move.w  #ScreenWidth-1,d0
.x1\@:  tst.w   d1
        bpl.s   .y0\@
        moveq   #0,d1
.y0\@:  cmp.w   #ViewLines-1,d1
        ble.s   .y1\@
        move.w  #ViewLines-1,d1
.y1\@:
        endm

; The cubic Bezier curve through d0/d1, d2/d3, d4/d5, d6/d7 drawn in the colour value a0.w
; as 4 to 32 straight chords, each clipped to the view; a chord with both ends outside is
; left out. a6 follows the line of the current point from chord to chord. Keeps a1.
DrawBezierOutline:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
        lea     -BezierStepAreaSize(a7),a7
        jsr     SetupBezierSteps
        move.w  bezCurvePoint+4(a7),d1
        muls    #160,d1
        movea.l drawTarget.w,a6
        adda.l  d1,a6
.step:  BezierChord
        cmp.w   #ScreenWidth,d0
        bhs.s   .fromOut
        cmp.w   #ViewLines,d1
        bhs.s   .fromOut
        cmp.w   #ScreenWidth,d2
        bhs.s   .toOut
        cmp.w   #ViewLines,d3
        bhs.s   .toOut
        move.w  d0,d4                   ; inside all along
        sub.w   d0,d2
        sub.w   d1,d3
        jsr     DrawLineByDelta
        bra.s   .next
.toOut: exg     d0,d2
        exg     d1,d3
        jsr     ClipLineToView
        ClampToView
        exg     d0,d2
        exg     d1,d3
        jsr     DrawLineInCurrentColour
        bra.s   .next
.fromOut:
        cmp.w   #ScreenWidth,d2
        bhs.s   .next
        cmp.w   #ViewLines,d3
        bhs.s   .next
        jsr     ClipLineToView
        ClampToView
        jsr     DrawLineInCurrentColour
.next:  subq.w  #1,bezStepsLeft(a7)
        bpl     .step
        lea     BezierStepAreaSize(a7),a7
        rts

; The curve d0-d7 added to the polygon table a6 as 4 to 32 straight edges. Keeps a0, a6.
AddBezierEdges:
        lea     -BezierStepAreaSize(a7),a7
        jsr     SetupBezierSteps
.step:  BezierChord
        jsr     AddPolygonEdge
        subq.w  #1,bezStepsLeft(a7)
        bpl.s   .step
        lea     BezierStepAreaSize(a7),a7
        rts

; Opens a polygon crossing table below the caller's stack and returns with it there: a6 =
; a7 = its base, every count word 0, the range empty and the x flag -1. d0-d7 = 0.
BeginPolygonEdges:
        movea.l (a7)+,a5
        lea     -(PolygonEdgeTableSize-336)(a7),a7
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        moveq   #0,d6
        moveq   #0,d7
        rept    10
        movem.l d0-d7,-(a7)             ; the count words of lines 167 down to 0
        endr
        movem.l d0-d3,-(a7)
        movea.l a7,a6
        move.w  #-1,polyXInside(a6)
        move.w  #ViewLines,polyMinY(a6)
        move.w  #-1,polyMaxY(a6)
        jmp     (a5)

AddPolygonEdgeClip:
        jsr     ClipEdgeToViewHeight    ; returns onto the entry: both rows tested again
; The edge d0/d1 - d2/d3 added to the polygon table a6: one crossing on each of its lines
; in the view, its top line included and its bottom line not. Keeps a0, a2, a3, a6.
AddPolygonEdge:
        EdgeRows AddPolygonEdgeClip
        cmp.w   #ScreenWidth,d0
        bhs.s   .xout
        cmp.w   #ScreenWidth,d2
        blo.s   .order
.xout:  clr.w   polyXInside(a6)
.order: EdgeRange polyMinY,polyMaxY
        cmp.w   d1,d3
        beq     .flat                   ; a horizontal edge crosses no line
        move.w  d1,d4
        add.w   d4,d4
        lea     0(a6,d4.w),a1
        EdgeWalk PolyCrossing
.flat:  rts

; Puts two crossing registers in order.
Order   macro
        cmp.w   \2,\1
        ble.s   .o\@
        exg     \1,\2
.o\@:
        endm

; The span \1 .. \2 (\2 - \1 pixels from column \1) through the span table; \3 = 1 clamps
; it to the columns first, dropping it when it lies wholly outside. Unclamped spans lie in
; 0..320 already; one that starts at 320 is empty and left out too.
PolySpan macro
        move.w  \1,d4
        if \3
        bpl.s   .l\@
        moveq   #0,d4
.l\@:
        endif
        cmp.w   #ScreenWidth,d4
        bge.s   .s\@
        move.w  \2,d5
        if \3
        bmi.s   .s\@
        cmp.w   #ScreenWidth,d5
        ble.s   .r\@
        move.w  #ScreenWidth,d5
.r\@:
        endif
        sub.w   d4,d5
        add.w   d5,d5
        move.w  0(a0,d5.w),a2
        jsr     0(a0,a2.w)
.s\@:
        endm

; The lines of the table from a5 (the bottom line) up to a1 (the top one), a3 on the bottom
; line. Pairs the first two, four or six crossings of a line in x order, an unpaired last
; one left out. \1 as for PolySpan.
FillLines macro
.line\@:
        move.w  (a5),d0
        cmp.w   #2*336,d0
        blo     .next\@
        move.w  336(a5),d1
        move.w  672(a5),d2
        cmp.w   #4*336,d0
        bhs.s   .four\@
        Order   d1,d2
        PolySpan d1,d2,\1
        bra     .next\@
.four\@:
        move.w  1008(a5),d3
        move.w  1344(a5),d6
        cmp.w   #6*336,d0
        bhs.s   .six\@
        Order   d1,d2
        Order   d3,d6
        Order   d1,d3
        Order   d2,d6
        Order   d2,d3
        PolySpan d1,d2,\1
        PolySpan d3,d6,\1
        bra     .next\@
.six\@:
        move.w  1680(a5),d7
        move.w  2016(a5),d0
        Order   d1,d0                   ; a sorting network over d1 d2 d3 d6 d7 d0
        Order   d2,d6
        Order   d3,d7
        Order   d2,d3
        Order   d6,d7
        Order   d1,d6
        Order   d3,d0
        Order   d1,d2
        Order   d3,d6
        Order   d7,d0
        Order   d2,d3
        Order   d6,d7
        PolySpan d1,d2,\1
        PolySpan d7,d0,\1
        PolySpan d3,d6,\1
.next\@:
        lea     -160(a3),a3
        subq.l  #2,a5
        cmpa.l  a1,a5
        bhs     .line\@
        endm

; Fills the polygon table at the caller's a7 even-odd in the colour value a0.w, from its
; bottom line up, and releases it: the caller's a7 is back where it was before
; BeginPolygonEdges. Keeps a1 and a4; a6 = the return address.
FillPolygonEdges:
        move.w  a0,spanColour
        lea     SpanHandlerTable,a0
        movem.l a1/a4,-(a7)
        move.w  polyMaxY(a6),d7
        subq.w  #1,d7
        bmi     .release
        move.w  polyMinY(a6),d6
        cmp.w   d6,d7
        blt     .release
        move.w  d7,d0
        add.w   d0,d0
        lea     0(a6,d0.w),a5
        add.w   d6,d6
        lea     0(a6,d6.w),a1
        muls    #160,d7
        movea.l drawTarget.w,a3
        adda.l  d7,a3
        tst.w   polyXInside(a6)
        beq     .clamp
        FillLines 0
        bra     .release
.clamp: FillLines 1
.release:
        movem.l (a7)+,a1/a4
        movea.l (a7)+,a6
        lea     PolygonEdgeTableSize(a7),a7
        jmp     (a6)

; Opens a span-list area below the caller's stack and returns with it there: a6 = a7 = its
; base, every list and toggle word cleared, the range empty. Changes d0-d4, a1, a2, a5.
BeginSpanLists:
        movea.l (a7)+,a5
        lea     -SpanListAreaSize(a7),a7
        movea.l a7,a6
        lea     slLists(a6),a1
        lea     slToggles(a6),a2
        moveq   #0,d0
        moveq   #20,d1                  ; 21 rounds of eight lines
.clear: move.w  d0,(a1)
        move.w  d0,128(a1)
        move.w  d0,256(a1)
        move.w  d0,384(a1)
        move.w  d0,512(a1)
        move.w  d0,640(a1)
        move.w  d0,768(a1)
        move.w  d0,896(a1)
        lea     1024(a1),a1
        move.l  d0,(a2)+
        move.l  d0,(a2)+
        move.l  d0,(a2)+
        move.l  d0,(a2)+
        dbf     d1,.clear
        move.w  #ViewLines,slMinY(a6)
        move.w  #-1,slMaxY(a6)
        jmp     (a5)

; The toggle mask of line d0.w XOR d1.w; a line outside 0..167 is left alone (it has no
; word). a1 = the toggle words, d0.w doubled.
ToggleMaskWord:
        lea     slToggles(a6),a1
        cmp.w   #ViewLines,d0
        bhs.s   .out
        add.w   d0,d0
        eor.w   d1,0(a1,d0.w)
        rts
.out:   add.w   d0,d0
        rts

AddSpanListEdgeClip:
        jsr     ClipEdgeToViewHeight    ; returns onto the entry: both rows tested again
; The edge d0/d1 - d2/d3 with the mask a0.w added to the span lists a6: one entry on each
; of its lines in the view, kept in x order. Keeps a0, a2, a3, a6.
AddSpanListEdge:
        EdgeRows AddSpanListEdgeClip
        EdgeRange slMinY,slMaxY
        cmp.w   d1,d3
        beq     .flat
        move.w  d1,d4
        lsl.w   #7,d4
        lea     slLists(a6,d4.w),a1
        EdgeWalk ListCrossing
.flat:  rts

; The curve d0-d7 added to the span lists a6 as 4 to 32 edges with the mask a0.w. Keeps
; a0, a6.
AddBezierToSpanLists:
        lea     -BezierStepAreaSize(a7),a7
        jsr     SetupBezierSteps
.step:  BezierChord
        jsr     AddSpanListEdge
        subq.w  #1,bezStepsLeft(a7)
        bpl.s   .step
        lea     BezierStepAreaSize(a7),a7
        rts

; Draws the span lists with the host's line call and releases the area. Entered with the
; colour values of the masks 0 to 28 pushed as eight words just below the area and those of
; 32 to 60 in d0-d7; DrawSpanListsEightColours takes 0 to 28 in d0-d7 and leaves 32 to 60
; as the area holds them. Each line's combined mask starts from the running toggle mask
; and takes the XOR of the masks left of a pixel; only the stretch between the first two
; mask-0 entries is drawn. a0 = SpanHandlerTable, a6 = the return address.
DrawSpanLists:
        movea.l (a7)+,a4
        lea     16(a7),a6
        movem.l d0-d7,slColours+32(a6)
        movem.w (a7)+,d0-d7
        move.l  a4,-(a7)
DrawSpanListsEightColours:
        lea     4(a7),a6
        movem.l d0-d7,slColours(a6)
        move.w  slMaxY(a6),d7
        subq.w  #1,d7
        bmi     .release
        moveq   #0,d6                   ; the running mask
        cmp.w   #ViewLines-1,d7
        beq.s   .walk
        move.w  slToggles+2*167(a6),d6
.walk:  move.w  d7,d0
        mulu    #ScreenWidth,d0
        movea.l drawTarget.w,a3
        adda.l  d0,a3                   ; the host's line call takes the plain line address
        move.w  d7,d0
        lsl.w   #7,d0
        lea     slLists(a6,d0.w),a4
        lea     slToggles(a6),a5
        adda.w  d7,a5
        adda.w  d7,a5
.line:  move.w  (a5),d0
        eor.w   d0,d6
        move.w  d6,d3                   ; the combined mask
        move.w  (a4),d2                 ; bytes of entries left
        beq.s   .next
        lea     2(a4),a0
.lead:  move.w  (a0),d0
        beq.s   .span                   ; the window opens
        eor.w   d0,d3
        addq.l  #4,a0
        subq.w  #4,d2
        bne.s   .lead
        bra.s   .next
.span:  move.w  2(a0),d4
        bpl.s   .lpos
        moveq   #0,d4
.lpos:  cmp.w   #ScreenWidth,d4
        bge.s   .next
        subq.w  #4,d2
        beq.s   .next                   ; a window left open ends with its last entry
        addq.l  #4,a0
        move.w  2(a0),d5
        bmi.s   .skip
        cmp.w   #ScreenWidth,d5
        ble.s   .right
        move.w  #ScreenWidth,d5
.right: sub.w   d4,d5
        beq.s   .skip
        move.w  d3,d0
        and.w   #$3c,d0
        move.l  slColours(a6,d0.w),d1
        hcall   hcHLine
.skip:  move.w  (a0),d0
        beq.s   .next                   ; the window closes
        eor.w   d0,d3
        bra.s   .span
.next:  lea     -ScreenWidth(a3),a3
        lea     -slListSize(a4),a4
        subq.l  #2,a5
        dbf     d7,.line
.release:
        lea     SpanHandlerTable,a0
        movea.l (a7)+,a6
        lea     SpanListAreaSize(a7),a7
        jmp     (a6)
