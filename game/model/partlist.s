; Object part lists: an object whose record holds a count (+122) and a row of part bytes
; (+125 + 2n) is drawn part by part while its model is: the vertex window moves on one entry a
; part, so that vertices 0 and 1 name the part's pair, and the part's type t (its byte & $7F,
; 2 x the type) picks a line between them (when bit 5 of record byte +117 asks for lines), a
; circle at vertex 0 and, when vertex 0 is near enough and bit 6 of byte +117 asks for names,
; a label there. The map's sub-places are drawn this way, t their class; the tables are in
; model/tables.s.

PartLabelText           equ     $8400   ; the place-map module's text 0: a sub-place's name
PartTypes               equ     14

; From ShiftVertexWindowOp (W $8010 to $801F), as that opcode. A count below 2 draws nothing;
; a part byte odd or above 26 draws nothing of its part but moves the window on. The window
; stays moved for the rest of the draw. Changes d0-d7, a0-a3.
DrawObjectPartList:
        movea.l mrfObjectRecordPtr(a6),a0
        move.w  partListOptions(a0),mrfPartOptions(a6)
        move.w  partListCount(a0),d0
        subq.w  #1,d0
        move.w  d0,mrfPartCountdown(a6)
        clr.w   mrfPartIndex(a6)
        tst.w   d0
        ble     .done
.part:  movea.l mrfObjectRecordPtr(a6),a0
        move.w  mrfPartIndex(a6),d0
        add.w   d0,d0
        moveq   #$7f,d1
        and.b   partTypes(a0,d0.w),d1
        move.w  d1,mrfPartTypeOffset(a6)
        addq.l  #4,mrfVertexDataPtr(a6)
        lea     2*VertexRecordSize(a4),a4
        cmp.w   #2*PartTypes-2,d1
        bhi     .next
        btst    #0,d1
        bne     .next
        btst    #5,mrfPartOptions+1(a6)
        beq.s   .circle
        lea     PartLineOpcodeTable,a0
        move.w  0(a0,d1.w),d6
        moveq   #1,d7                   ; from vertex 1 to vertex 0
        bsr     DrawLineOp
.circle:
        move.w  mrfPartTypeOffset(a6),d1
        lea     PartCircleOperandTable,a0
        move.w  0(a0,d1.w),d7
        ror.w   #8,d7                   ; the size operand, its bytes as the byte code has them
        swap    d7
        clr.w   d7                      ; centre vertex 0, flag byte 0
        lea     PartCircleOpcodeTable,a0
        move.w  0(a0,d1.w),d6
        bsr     DrawCircleOp
        move.w  mrfPartTypeOffset(a6),d1
        add.w   d1,d1
        lea     PartLabelDepthTable,a0
        move.l  0(a0,d1.w),d0
        cmp.l   viewZ(a4),d0
        blt     .next
        btst    #6,mrfPartOptions+1(a6)
        beq.s   .next                   ; the map's option: no names
        moveq   #18,d6                  ; vertex 0
        move.w  #PartLabelText,d7
        bsr     DrawVertexLabel
.next:  addq.w  #1,mrfPartIndex(a6)
        subq.w  #1,mrfPartCountdown(a6)
        bne     .part
.done:  rts

; The label opcode: its text id into d7.
DrawVertexLabelOp:
        move.w  (a5)+,d7
; d6.w bits 5 to 12 = a vertex (0 to 255), d7.w = a text id: a TextNode with the text at the
; vertex's screen point, 2 right and 4 up, its values the record's long +118 and partIndex,
; keyed by the vertex. Nothing when the text would start above line 0, below 159 or right of
; 315, or the vertex lies behind the near plane. Changes d0-d5, a0, a1.
DrawVertexLabel:
        move.w  d6,d0
        and.w   #$1fe0,d0
        FetchRecord
        movem.w (a0),d2-d3
        subq.w  #4,d3
        bmi.s   .off
        cmp.w   #159,d3
        bgt.s   .off
        addq.w  #2,d2
        cmp.w   #315,d2
        bgt.s   .off
        PlaceEntry
        move.w  #TextNode,(a1)+
        move.w  d7,(a1)+
        move.w  d2,(a1)+
        move.w  d3,(a1)+
        movea.l mrfObjectRecordPtr(a6),a0
        move.l  partLabelValue(a0),(a1)+
        move.w  mrfPartIndex(a6),(a1)+
        move.l  a1,drawNodeAllocPtr
.off:   rts
