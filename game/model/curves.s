; Stroked curves and teardrops between model vertices. A curve line is one BezierNode (the
; curve's chords in one colour), lit by a face normal and left out when that normal faces
; away; a teardrop is one flat PolygonNode of a single cubic edge from its tail round a head
; point and back, a disc when its ends meet on the screen and a line when it is small.
; Neither is cut at the near plane: a vertex behind it (or within 512 for a teardrop) drops
; the shape.

TeardropNearZ           equ     512     ; a teardrop's vertices lie beyond this depth
TeardropDiscStyle       equ     374     ; circleFlags: bit 7 of its low byte clear, no shapes

; \2.w = 1 + the middle of the screen words at \1 of the records a2 and a3 (the sum's
; arithmetic half, taken in 32 bits). Changes \3.
MiddleWord macro
        move.w  \1(a2),\2
        ext.l   \2
        move.w  \1(a3),\3
        ext.l   \3
        add.l   \3,\2
        asr.l   #1,\2
        addq.w  #1,\2
        endm

; d6.w = the opcode word (bits 5 to 15 the colour field: bit 4 relative, bit 8 unshaded),
; then a long of four vertex bytes b0 to b3 and a word of the normal n: the curve from b3
; through b1 and b2 to b0, keyed by b3. Changes d0-d7, a0-a3.
DrawCurveLineOp:
        move.l  (a5)+,d7
        move.w  (a5)+,d0
        HandlerShade
        bmi     .away
        lsr.w   #4,d6
        bclr    #0,d6
        ShadeColour d6,d1
        move.l  d7,d0
        swap    d0
        ext.w   d0                      ; b1
        FetchVertex
        movea.l a0,a2
        move.w  d7,d0
        asr.w   #8,d0                   ; b2
        FetchVertex
        movea.l a0,a3
        move.l  d7,d0
        swap    d0
        asr.w   #8,d0                   ; b0
        FetchVertex
        movea.l a0,a1
        move.b  d7,d0
        ext.w   d0                      ; b3
        FetchVertex
        moveq   #NearPlane,d0
        cmp.l   viewZ(a0),d0
        bgt     .away
        cmp.l   viewZ(a1),d0
        bgt     .away
        cmp.l   viewZ(a2),d0
        bgt     .away
        cmp.l   viewZ(a3),d0
        bgt     .away
        move.l  (a0),d0
        move.l  (a2),d1
        move.l  (a3),d2
        move.l  (a1),d3
        PlaceEntry
        move.w  #BezierNode,(a1)+
        movem.l d0-d3,(a1)
        SlotAndClose 16,d4
.away:  rts

; d6.w = the opcode word (bits 5 to 15 the colour field: bit 4 relative; never shaded), then
; a long: the tail vertex T, the head vertex A, and the size word (1/32 model units) that is
; projected at A's depth into p pixels. Small (p up to 8) a line from A to T; ends nearly
; together on the screen a disc of p / 4 at their middle; otherwise the drop from T round a
; point past A, as wide as about p / 2 there, keyed by A. Changes d0-d7, a0-a3.
DrawTeardropOp:
        move.l  (a5)+,d7
        lsr.w   #4,d6
        CircleColour d6
        move.l  d7,d0
        swap    d0
        ext.w   d0                      ; A
        FetchVertex
        cmp.l   #TeardropNearZ,viewZ(a0)
        ble     .none
        movea.l a0,a2
        move.l  d7,d0
        swap    d0
        asr.w   #8,d0                   ; T
        FetchVertex
        cmp.l   #TeardropNearZ,viewZ(a0)
        ble     .none
        movea.l a0,a3
        ; p = the size in view units over A's depth, times 256.
        move.w  d7,d1
        ext.l   d1
        move.w  mrfModelScaleExponent(a6),d0
        subq.w  #5,d0
        bmi.s   .finer
        asl.l   d0,d1
        bra.s   .depth
.finer: neg.w   d0
        lsr.l   d0,d1
.depth: move.l  viewZ(a2),d0
.fit:   cmp.l   #$8000,d0
        blt.s   .divide
        asr.l   #1,d1
        lsr.l   #1,d0
        bra.s   .fit
.divide:
        lsl.l   #8,d1
        HeldQuotient d1                 ; a quotient past a word held, not its dividend's
        move.w  d1,d7                   ; p
        beq     .none
        cmp.w   #8,d7
        bgt.s   .shape
        movea.l a2,a0
        movea.l a3,a1
        bra     DrawLineOpEmit
.shape: move.w  screenX(a2),d4
        sub.w   screenX(a3),d4          ; dx
        bvs     .none
        move.w  screenY(a2),d5
        sub.w   screenY(a3),d5          ; dy
        bvs     .none
        move.w  d4,d0
        muls    d4,d0
        move.w  d5,d1
        muls    d5,d1
        add.l   d1,d0
        jsr     SquareRoot32            ; beyond a branch
        move.w  d0,d3                   ; len
        move.w  d7,d0
        asr.w   #4,d0
        cmp.w   d0,d3
        bge.s   .drop
        ; Nearly end on: a disc at the middle, and the drop only when the ends still part.
        movem.l d3-d7/a2-a3,-(a7)
        MiddleWord screenX,d0,d1
        MiddleWord screenY,d1,d2
        move.w  d7,d2
        lsr.w   #2,d2
        move.w  #TeardropDiscStyle,mrfCircleFlags(a6)
        or.w    #$0100,d6
        movea.l a2,a0
        bsr     ClipCircleToView
        movem.l (a7)+,d3-d7/a2-a3
        move.w  d7,d0
        asr.w   #6,d0
        cmp.w   d0,d3
        blt     .none
.drop:  move.w  d4,d0
        move.w  d5,d1
        movea.l a2,a0
        PlaceEntry                      ; keeps d0-d3, d6, d7
        ; The direction from T to A as a Q15 vector a little short of unit length.
        move.w  d3,d2
        addq.w  #5,d2                   ; len + 5
        swap    d0
        clr.w   d0
        asr.l   #1,d0                   ; dx x 32768
        divs    d2,d0                   ; ux
        swap    d1
        clr.w   d1
        asr.l   #1,d1
        divs    d2,d1                   ; uy
        moveq   #0,d3
        move.w  d2,d3
        divu    #3,d3                   ; k = (len + 5) / 3
        move.w  d7,d2
        asr.w   #4,d2
        add.w   d2,d3
        add.w   d3,d3                   ; R = 2 (k + p / 16)
        move.w  d0,d4
        muls    d3,d4
        swap    d4
        add.w   screenX(a2),d4          ; H.x
        move.w  d1,d5
        muls    d3,d5
        swap    d5
        add.w   screenY(a2),d5          ; H.y
        move.w  d1,d2
        muls    d7,d2
        swap    d2                      ; a = hi(p uy)
        move.w  d0,d3
        muls    d7,d3
        swap    d3                      ; b = hi(p ux)
        move.w  #PolygonNode,(a1)+
        move.w  #BezierEdgeCommand,(a1)+
        move.l  (a3),(a1)+              ; T
        move.w  d4,d0
        sub.w   d2,d0
        move.w  d0,(a1)+                ; C1 = H + (-a, b)
        move.w  d5,d0
        add.w   d3,d0
        move.w  d0,(a1)+
        add.w   d2,d4
        move.w  d4,(a1)+                ; C2 = H + (a, -b)
        sub.w   d3,d5
        move.w  d5,(a1)+
        move.l  (a3),(a1)+              ; T again
        move.w  #FillEndCommand,(a1)+
        SlotAndClose 0,d4
.none:  rts
