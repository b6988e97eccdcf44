; Point lists: model vertices drawn as dots of one colour and one size in one PointListNode,
; keyed once by the depth of the model origin. The size operand is a mode given directly or a
; dot diameter in 1/128 model units projected at the origin's depth.

PointListMaximum        equ     4096    ; points written to one entry at most

; The point of the record of vertex d0.w, when it lies 64 deep or more and its point less 1 on
; 0 to 318 by 0 to 166, written at a1 (a1 moved on, d6 counted down; nothing once d6 is 0).
PointOfVertex macro
        FetchVertex
        cmp.l   #NearPlane,viewZ(a0)
        blt.s   .left\@
        tst.w   d6
        beq.s   .left\@
        movem.w (a0),d0-d1
        subq.w  #1,d0
        subq.w  #1,d1
        cmp.w   #ViewLines-1,d1
        bhs.s   .left\@
        cmp.w   #ScreenWidth-1,d0
        bhs.s   .left\@
        move.w  d0,(a1)+
        move.w  d1,(a1)+
        subq.w  #1,d6
.left\@:
        endm

; The point-list opcode: d6.w = its word (bits 4 to 15 the colour field), then the size (a
; WideOperandSpec), then words of two vertex numbers each, high byte first. A low byte $7F
; ends the list after the high byte's vertex, a later word $7F00 to $7FFF before either.
; Bit 15 of the size value gives the mode directly; otherwise it is S x 2^(e - 7) x 256 / z
; of the origin, and an origin at or behind the eye (z 0 or less) passes the list over, to
; the same end. Changes d0-d7, a0, a1.
DrawPointListOp:
        move.w  (a5)+,d0
        lsr.w   #4,d6
        CircleColour d6
        bsr     WideOperandValue
        bclr    #15,d0
        bne.s   .place                  ; the mode as it stands
        and.l   #$ffff,d0
        ScaledSize                      ; a dot diameter in 1/128 model units: D
        move.l  mrfViewOrigin+8(a6),d2
        ble     .passOver
.depth: cmp.l   #$8000,d2
        blt.s   .divide
        asr.l   #1,d0
        lsr.l   #1,d2
        bra.s   .depth
.divide:
        cmp.l   #$00800000,d0
        bhs.s   .huge                   ; D x 256 would not fit a long
        lsl.l   #8,d0
        divs    d2,d0
        bvc.s   .place
.huge:  move.w  #$7fff,d0               ; larger than any dot the node draws
.place: lea     mrfViewOrigin-4(a6),a0  ; the origin's key
        move.w  d0,d1
        PlaceEntry
        move.w  #PointListNode,(a1)+
        move.w  d1,(a1)+
        PaletteSlot d6,d4,a0
        move.w  d6,(a1)+
        move.w  #PointListMaximum,d6
        move.w  (a5)+,d7                ; its high byte is always a vertex
.high:  move.w  d7,d0
        asr.w   #8,d0
        PointOfVertex
        cmp.b   #$7f,d7
        beq     .end
        move.b  d7,d0
        ext.w   d0
        PointOfVertex
        move.w  (a5)+,d7
        cmp.w   #$7f00,d7
        blt     .high
.end:   move.w  #-1,(a1)+
        move.l  a1,drawNodeAllocPtr
        rts
.passOver:
        move.w  (a5)+,d7
        cmp.b   #$7f,d7
        beq.s   .passed
.next:  move.w  (a5)+,d7
        cmp.w   #$7f00,d7
        bge.s   .passed
        cmp.b   #$7f,d7
        bne.s   .next
.passed:
        rts
