; The vertex cache. Every vertex a primitive names is turned into view axes and scaled once a
; model draw (its rotated offset), given a view position for the current placement of the
; model (viewOrigin), and projected once a placement (vertexStamp). The even and the odd
; record of a plain entry are a point and its mirror image across x = 0, rotated together.

; The view position of the record at a0 from its rotated offset in d3-d5 (which become it).
AddViewOrigin macro
        add.l   mrfViewOrigin(a6),d3
        add.l   mrfViewOrigin+4(a6),d4
        add.l   mrfViewOrigin+8(a6),d5
        movem.l d3-d5,viewX(a0)
        endm

; Branches to \2 when the cacheState word in \1 is a screen-space vertex's. Changes d3.
IfScreenSpace macro
        move.w  \1,d3
        clr.b   d3
        cmp.w   #ScreenSpaceState,d3
        beq     \2
        endm

; The words X (d1), Y (d3) and Z (d0) of an entry read as W1 (d1) and W2 (d3): each
; coordinate byte times 256.
EntryWords macro
        lsl.w   #8,d1
        move.w  d3,d0
        lsl.w   #8,d0
        clr.b   d3
        endm

; The entry words X (d1), Y (d3), Z (d0) turned into view axes by the transposed matrix and
; shifted right by 23 - e: the offset in d1-d3 and the contributions of X alone in d4-d6.
; Changes d0 and d7.
RotateEntry macro
        move.w  mrfModelToViewMatrix(a6),d4
        muls    d1,d4                   ; P0 = m00 X
        move.w  mrfModelToViewMatrix+2(a6),d5
        muls    d1,d5                   ; P1 = m01 X
        move.w  mrfModelToViewMatrix+4(a6),d6
        muls    d1,d6                   ; P2 = m02 X
        move.w  mrfModelToViewMatrix+6(a6),d1
        muls    d3,d1
        move.w  mrfModelToViewMatrix+12(a6),d2
        muls    d0,d2
        add.l   d2,d1
        add.l   d4,d1                   ; x' = m20 Z + m10 Y + P0
        move.w  mrfModelToViewMatrix+8(a6),d2
        muls    d3,d2
        move.w  mrfModelToViewMatrix+14(a6),d7
        muls    d0,d7
        add.l   d7,d2
        add.l   d5,d2                   ; y'
        move.w  mrfModelToViewMatrix+10(a6),d7
        muls    d3,d7
        move.w  mrfModelToViewMatrix+16(a6),d3
        muls    d0,d3
        add.l   d7,d3
        add.l   d6,d3                   ; z'
        moveq   #23,d0
        sub.w   mrfModelScaleExponent(a6),d0
        asr.l   d0,d1
        asr.l   d0,d2
        asr.l   d0,d3
        asr.l   d0,d4
        asr.l   d0,d5
        asr.l   d0,d6
        endm

; d0.b = a ModelOperandSpec byte b. Out d0.w = its value: b for 0 to 63, (b - 64) x 1024 for
; 64 to 127, object word b - 128 (modelParamWords) for 128 to 191, byte-code variable b - 192
; for 192 up. Changes a0 (object words).
DecodeModelOperand:
        and.w   #$ff,d0
        cmp.w   #64,d0
        blo.s   .value
        cmp.w   #128,d0
        bhs.s   .word
        lsl.w   #8,d0                   ; (b - 64) x 1024: bit 6 goes out at the top
        lsl.w   #2,d0
.value: rts
.word:  add.w   d0,d0
        sub.w   #256,d0
        cmp.w   #128,d0
        bhs.s   .variable
        movea.l mrfObjectRecordPtr(a6),a0
        move.w  modelParamWords(a0,d0.w),d0
        rts
.variable:
        sub.w   #128,d0
        move.w  mrfByteCodeVariables(a6,d0.w),d0
        rts

; d0.w = vertex number n. Out a0 = record n with its view position for the current
; viewOrigin; nothing is projected. Changes d0-d5.
GetVertexViewPos:
        lsl.w   #5,d0
        lea     0(a4,d0.w),a0
        move.w  cacheState(a0),d5
        beq.s   RotateProjectVertex
        IfScreenSpace d5,.screen
        movem.l rotatedX(a0),d3-d5
        AddViewOrigin
        rts
.screen:
        cmp.b   mrfVertexStamp(a6),d5
        bne.s   RotateProjectVertex     ; of an earlier placement: built again
        rts

; a0 = record n, d0.w = 32n, d5.w = its cacheState as the caller read it. Out: its view and
; screen positions for the current placement and stamp, the pair rotated first when the
; draw has not rotated it. Changes d0-d5.
ProjectVertex:
        moveq   #1,d2
        tst.w   d5
        beq.s   RotateProjectVertexMode
        IfScreenSpace d5,RotateProjectVertexMode
        movem.l rotatedX(a0),d3-d5
        AddViewOrigin
        bra     ProjectRecord

; The rotate pass of the pair of vertex n: d0.w = 32n, a0 = a4 + 32n. RotateProjectVertex
; gives record n its view position (the pair's cacheState -1), RotateProjectVertexMode with
; d2 = +1 projects it too (cacheState +1). Negative numbers copy the parent's record, derived
; entries go to BuildDerivedVertex. Keeps d6, d7, a0, a1; changes d0-d5.
RotateProjectVertex:
        moveq   #-1,d2
RotateProjectVertexMode:
        movem.l d6-d7/a0-a1,-(a7)
        bclr    #5,d0                   ; the even record of the pair
        tst.w   d0
        bmi     CopySharedVertex
        lea     0(a4,d0.w),a0
        lsr.w   #4,d0                   ; 4k
        movea.l mrfVertexDataPtr(a6),a1
        move.w  0(a1,d0.w),d1
        ext.l   d1                      ; W1: kind and x
        move.w  2(a1,d0.w),d3
        ext.l   d3                      ; W2: y and z
        cmp.w   #$02ff,d1
        bgt     BuildDerivedVertex      ; kinds 3 to 127; $80 to $ff are plain
        move.w  d2,cacheState(a0)
        move.w  d2,cacheState+VertexRecordSize(a0)
        EntryWords
        RotateEntry
        movem.l d1-d3,rotatedX(a0)
        sub.l   d4,d1                   ; the mirror: the x contributions taken twice
        sub.l   d5,d2
        sub.l   d6,d3
        sub.l   d4,d1
        sub.l   d5,d2
        sub.l   d6,d3
; The finish of every pass that builds both records: d1-d3 = the odd record's rotated
; offset, a0 = the even record, the pass's registers on the stack.
FinishOddRecord:
        movem.l d1-d3,rotatedX+VertexRecordSize(a0)
        movem.l (a7)+,d6-d7/a0-a1
; The requested record (a0) from its rotated offset: its view position, and its projection
; unless the pass was for the view position only.
FinishRequested:
        movem.l rotatedX(a0),d3-d5
        bra.s   FinishView
; The same with its rotated offset in d3-d5, stored first.
FinishRequestedOffset:
        movem.l d3-d5,rotatedX(a0)
FinishView:
        AddViewOrigin
        tst.w   cacheState(a0)
        bmi.s   ViewOnly
; a0 = a record whose view position is d3-d5: its screen point and stamp. Behind the near
; plane both screen words are OffViewWord. Changes d0-d2.
ProjectRecord:
        move.b  mrfVertexStamp(a6),projectionStamp(a0)
        cmp.l   #NearPlane,d5
        blt.s   .behind
        move.l  d3,d0
        move.l  d4,d1
        move.l  d5,d2
        bsr     ProjectPoint
        add.w   #160,d0
        neg.w   d1
        add.w   #84,d1
        move.w  d0,screenX(a0)
        move.w  d1,screenY(a0)
        rts
.behind:
        move.l  #OffViewPoint,screenX(a0)
ViewOnly:
        rts

; Vertices -1 to -5: the parent's record (sharedVertexLinks) copied with this frame's stamp
; and the rotated offset that gives the parent's view position from this frame's origin. The
; parent's screen point is taken as it is. a0 = the requested record, the pass's registers on
; the stack.
CopySharedVertex:
        move.l  a0,d0
        sub.l   a4,d0
        asr.w   #3,d0                   ; 4n
        movea.l mrfSharedVertexLinks+20(a6,d0.w),a1
        movem.l (a1),d0-d4              ; screen point, view position, reserved word and state
        move.l  d1,d5
        sub.l   mrfViewOrigin(a6),d5
        move.l  d2,d6
        sub.l   mrfViewOrigin+4(a6),d6
        move.l  d3,d7
        sub.l   mrfViewOrigin+8(a6),d7
        move.b  mrfVertexStamp(a6),d4
        movem.l d0-d7,(a0)
        movem.l (a7)+,d6-d7/a0-a1
        rts

; The opcode that moves the window of vertex numbers: d6.w = W. W >> 4 (arithmetic) not
; negative: bits 5 to 12 are an operand v, and vertex 0 becomes vertex 2v (vertexDataPtr
; += 4v, a4 += 64v, 4v taken as a word). -2047 (W $8010 to $801F): the object's part list.
; Other negative words: modelToViewMatrix = savedMatrix again. Changes d0, d6, a0.
ShiftVertexWindowOp:
        asr.w   #4,d6
        bmi.s   .negative
        move.w  d6,d0
        lsr.w   #1,d0
        bsr     DecodeModelOperand
        add.w   d0,d0
        add.w   d0,d0
        ext.l   d0
        add.l   d0,mrfVertexDataPtr(a6)
        lsl.l   #4,d0
        adda.l  d0,a4
        rts
.negative:
        cmp.w   #-2047,d6
        beq     DrawObjectPartList
        lea     mrfAuxMatrix(a6),a0
        move.l  (a0)+,mrfModelToViewMatrix(a6)
        move.l  (a0)+,mrfModelToViewMatrix+4(a6)
        move.l  (a0)+,mrfModelToViewMatrix+8(a6)
        move.l  (a0)+,mrfModelToViewMatrix+12(a6)
        move.w  (a0),mrfModelToViewMatrix+16(a6)
        rts
