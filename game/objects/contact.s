; Spheres against the shape of a model: the point brought into the model's axes and scale,
; and the model's hit script run on it, plane by plane (docs/hitdata.md). A solid step
; separates a sphere wholly in front of one of its planes, a hole one wholly in front of all
; of them, a region marks (or, final, touches) a sphere in front of none; a sub-model step
; runs another model's script in axes of its own, in a context of its own on the stack.

; The contact layout of ObjectHitContext (26 bytes on the stack, one a script being run).
chcTestPoint            equ     0       ; 3 words: the centre in the model's axes, 2^chcPointExponent a unit
chcNormalList           equ     6       ; long: the model's normal entries (header + word +6)
chcVertexList           equ     10      ; long: its vertex entries (header + word +2)
chcModelScaleExponent   equ     14      ; word: header word +10
chcPointExponent        equ     16      ; word: the exponent of the point and the radius
chcStepByte             equ     18      ; byte: the step being run (a sub-model's deciding step ORed in)
chcStepCode             equ     19      ; byte: its code byte
chcNestingDepth         equ     20      ; byte: 0 for a model's own script, 1 up for sub-models
ContactContextSize      equ     26
HitNestingLimit         equ     3       ; sub-model levels a script may open

; A context for model number \1 (a data register, an even byte offset into the table at
; modelTableBase): 26 bytes reserved on the stack at a4 := a7, its tables and exponent from
; the model's header (left in a2), a5 := its hit script. Changes \2.
OpenContext macro
        movea.l modelTableBase(a6),a2
        ModelOfTableUsing \1,a2,\2
        lea     -ContactContextSize(a7),a7
        movea.l a7,a4
        move.w  mhNormalTableOffset(a2),\2
        lea     0(a2,\2.w),a5
        move.l  a5,chcNormalList(a4)
        move.w  mhVertexTableOffset(a2),\2
        lea     0(a2,\2.w),a5
        move.l  a5,chcVertexList(a4)
        move.w  mhScaleExponent(a2),chcModelScaleExponent(a4)
        move.w  mhHitTestOffset(a2),\2
        lea     0(a2,\2.w),a5
        endm

; The vertex of record \1 (a data register) from the vertex list at \7(\2) of a hit test's
; context (the contact's or the ray's), in that context's point units: its x, y, z words into
; \3, \4, \5 (x negated as a byte first for an odd record), shifted by the model's scale
; exponent \8(\2) less the context's exponent \9(\2) (left when positive, right
; arithmetically when negative; word shifts, counts modulo 64). \1 is kept unless it is \4
; or \5. Changes a2 and \6.
ScaledModelVertex macro
        move.w  \1,\6
        and.w   #$fe,\6
        add.w   \6,\6
        movea.l \7(\2),a2
        adda.w  \6,a2
        move.w  \8(\2),\6
        sub.w   \9(\2),\6
        move.b  1(a2),\3
        btst    #0,\1
        beq.s   .even\@
        neg.b   \3
.even\@:
        ext.w   \3
        move.b  2(a2),\4
        ext.w   \4
        move.b  3(a2),\5
        ext.w   \5
        tst.w   \6
        beq.s   .done\@
        bmi.s   .right\@
        lsl.w   \6,\3
        lsl.w   \6,\4
        lsl.w   \6,\5
        bra.s   .done\@
.right\@:
        neg.w   \6
        asr.w   \6,\3
        asr.w   \6,\4
        asr.w   \6,\5
.done\@:
        endm

; ScaledModelVertex from the contact context at \2.
ContextVertex macro
        ScaledModelVertex \1,\2,\3,\4,\5,\6,chcVertexList,chcModelScaleExponent,chcPointExponent
        endm

; d0 = a normal number i (a byte, zero-extended), d7 = the threshold (the radius in the
; separation's units), a4 = the context. The separation s = 2 n . (p - q) of the point p
; from the plane of entry i >> 1 (through its vertex q, n the bytes times 256; for an odd i
; x negated and the vertex's mirror partner): Z clear and d4 = s when s > d7 (the sphere lies
; wholly in front), Z set and d4 = 0 otherwise. The low words of d1-d3 hold the normal.
; Keeps d7, a0, a1, a3-a6; changes d0-d6, a2.
TestModelFacePlane:
        move.w  d0,d6
        lsr.w   #1,d0
        lsl.w   #2,d0
        movea.l chcNormalList(a4),a2
        lea     -4(a2,d0.w),a2
        moveq   #0,d5
        move.b  (a2)+,d5                ; v
        move.b  (a2)+,d1
        lsl.w   #8,d1
        move.b  (a2)+,d2
        lsl.w   #8,d2
        move.b  (a2),d3
        lsl.w   #8,d3
        btst    #0,d6
        beq.s   .vertex
        neg.w   d1                      ; the mirror: x negated, the vertex's partner
        eori.b  #1,d5
.vertex:
        ContextVertex d5,a4,d0,d4,d5,d6
        sub.w   chcTestPoint(a4),d0     ; q - p
        sub.w   chcTestPoint+2(a4),d4
        sub.w   chcTestPoint+4(a4),d5
        muls    d1,d0
        muls    d2,d4
        muls    d3,d5
        add.l   d4,d0
        add.l   d5,d0
        add.l   d0,d0
        neg.l   d0                      ; s = 2 n . (p - q)
        cmp.l   d7,d0
        ble.s   .touches
        move.l  d0,d4
        moveq   #1,d6                   ; Z clear, also when s is 0
        rts
.touches:
        moveq   #0,d4
        rts

; a0 = the tested object, a1 = the partner whose model is tested, d0, d1, d2 = the sphere's
; centre relative to a1 (longs), d7 = its radius (unsigned, the same units). Out: d0 = -1 (N)
; separated, 0 (Z) touching a final region, 1 touching because the script ran out; d1.b =
; the deciding step byte (d1 = 0 for 1); hitScriptCodes has the codes of the steps that
; decided or marked. Keeps a0, a1, a3-a6; changes d2-d7, a2.
TestSphereAgainstModel:
        movem.l a4/a5,-(a7)
        move.w  modelNumber(a1),d3
        OpenContext d3,d4
        clr.b   chcNestingDepth(a4)
        ShiftBelow4000                   ; n: the least shift that brings |z|, |x|, |y| below $4000
        ; No finer than 7 bits below the model's unit: its bytes are never shifted left
        ; by more than 7.
        move.w  chcModelScaleExponent(a4),d3
        subq.w  #7,d3
        sub.w   d6,d3
        ble.s   .exponent
        asr.w   d3,d0
        asr.w   d3,d1
        asr.w   d3,d2
        add.w   d3,d6
.exponent:
        ; The radius in the separation's units, 2^(16 - e) a unit: raised e (and the point
        ; halved) until it fits 31 bits, which leaves a radius that fitted as it was.
.radius:
        move.w  d6,d3
        sub.w   #16,d3
        bge.s   .down
        neg.w   d3                      ; 16 - e, 1 to 16
        moveq   #31,d4
        sub.w   d3,d4
        move.l  d7,d5
        lsr.l   d4,d5
        bne.s   .raise                  ; a bit would reach bit 31
        lsl.l   d3,d7
        bra.s   .axes
.down:  move.l  d7,d5
        lsr.l   d3,d5
        bmi.s   .raise
        move.l  d5,d7
        bra.s   .axes
.raise: addq.w  #1,d6
        asr.w   #1,d0
        asr.w   #1,d1
        asr.w   #1,d2
        bra.s   .radius
.axes:  move.w  d6,chcPointExponent(a4)
        ; In the partner's axes: as it stands for an object in its parent's turning axes
        ; tested against that parent, else through the transpose of the partner's matrix.
        tst.b   inParentFrame(a0)
        beq.s   .turn
        move.b  parentSlot(a0),d3
        cmp.b   ownSlot(a1),d3
        bne.s   .turn
        movem.w d0-d2,chcTestPoint(a4)
        bra.s   RunContactScript
.turn:  move.w  d0,d3
        move.w  d1,d4
        move.w  d2,d5
        move.l  a0,-(a7)
        movea.l a1,a0
        bsr     RotateIntoObjectAxes
        movea.l (a7)+,a0
        movem.w d0-d2,chcTestPoint(a4)
        ; falls into RunContactScript

; The hit script at a5 run on the context at a4 (on the stack, with the caller's a4 and a5
; saved above it), d7 the radius: ends by freeing the context, restoring a4 and a5 and
; returning to the caller of the entry that made it, with d0 and d1 as
; TestSphereAgainstModel gives them.
RunContactScript:
.step:  moveq   #0,d0
        move.b  (a5)+,d0
        beq     .ranOut
        move.b  d0,chcStepByte(a4)
        move.b  (a5)+,chcStepCode(a4)
        btst    #5,d0
        beq.s   .kind
        moveq   #0,d2
        move.b  (a5)+,d2                ; I
        add.w   d2,d2
        moveq   #0,d3
        move.w  modelParamWords(a1,d2.w),d3
        move.b  (a5)+,d2                ; B: bit 7 runs the step while the bit is set
        btst    d2,d3
        sne     d4
        eor.b   d2,d4
        bmi.s   .skip
.kind:  add.b   d0,d0
        bcs.s   .high
        bmi.s   .hole
        ; A solid: separated by the first plane it lies wholly in front of.
.solid: moveq   #0,d0
        move.b  (a5)+,d0
        beq.s   .step
        bsr     TestModelFacePlane
        beq.s   .solid
        bra.s   .separated
        ; A hole: separated when wholly in front of every plane.
.hole:  moveq   #0,d0
        move.b  (a5)+,d0
        beq.s   .separated
        bsr     TestModelFacePlane
        bne.s   .hole
        bra.s   .passList
.high:  bpl.s   .subModel
        ; A region: in it when in front of none of its planes.
.region:
        moveq   #0,d0
        move.b  (a5)+,d0
        beq.s   .mark
        bsr     TestModelFacePlane
        beq.s   .region
.passList:
        tst.b   (a5)+
        bne.s   .passList
        bra.s   .step
.skip:  add.b   d0,d0
        bcc.s   .passList               ; kinds 0 and 1
        bmi.s   .passList               ; kind 3
        addq.l  #4,a5                   ; a sub-model step's four bytes
        bra.s   .step
.subModel:
        move.b  (a5)+,d6
        lsl.w   #8,d6
        move.b  (a5)+,d6
        add.w   d6,d6                   ; 2M, the model number
        move.b  (a5)+,d3                ; X
        moveq   #0,d5
        move.b  (a5)+,d5                ; V
        move.l  a3,-(a7)
        bsr     TestSphereAgainstSubModel
        movea.l (a7)+,a3
        or.b    d1,chcStepByte(a4)
        tst.l   d0
        bmi.s   .separated
        beq.s   .mark
        bra     .step
.separated:
        moveq   #$7f,d1
        and.b   chcStepCode(a4),d1
        or.b    d1,hitScriptCodes(a6)
        moveq   #-1,d0
        bra.s   .decided
.mark:  move.b  chcStepCode(a4),d1
        or.b    d1,hitScriptCodes(a6)
        tst.b   d1
        bpl     .step                   ; a mark: the script goes on
        moveq   #0,d0
.decided:
        moveq   #0,d1
        move.b  chcStepByte(a4),d1
        bra.s   .free
.ranOut:
        moveq   #1,d0
        moveq   #0,d1
.free:  lea     ContactContextSize(a7),a7
        movem.l (a7)+,a4/a5
        rts

; d6.w = the sub-model's number (2M), d3.b = the axis code X, d5 = the attach vertex V, a4 =
; the calling step's context, a1 = the partner, d7 = the radius in that context's units.
; The sub-model's script in a context of its own: the point less the attach vertex, in the
; axes X gives. Out as TestSphereAgainstModel, with the caller's a4 and a5. A step past
; HitNestingLimit levels goes on as if the sub-model's script had run out. Changes d0-d6,
; a2, a3.
TestSphereAgainstSubModel:
        cmpi.b  #HitNestingLimit,chcNestingDepth(a4)
        bcc     .tooDeep
        movem.l a4/a5,-(a7)
        movea.l a4,a3
        OpenContext d6,d0
        move.w  chcPointExponent(a3),chcPointExponent(a4)
        move.b  chcNestingDepth(a3),d0
        addq.b  #1,d0
        move.b  d0,chcNestingDepth(a4)
        ; The attach point in the caller's point units, and the point less it.
        ContextVertex d5,a3,d0,d1,d2,d4
        neg.w   d0
        neg.w   d1
        neg.w   d2
        add.w   chcTestPoint(a3),d0
        add.w   chcTestPoint+2(a3),d1
        add.w   chcTestPoint+4(a3),d2
        move.w  d3,d6
        lea     chcTestPoint(a4),a3
        bsr.s   PlaceInSubModelAxes
        bra     RunContactScript
.tooDeep:
        moveq   #1,d0
        moveq   #0,d1
        rts

; d0-d2 = a vector in the axes of a hit script's step, d6.b = its sub-model step's axis code X,
; a3 = three words: the vector in the sub-model's axes, negated by bits 5, 4, 3 of X (x, y,
; z), then component i at the byte offset word i of SubModelAxisTable entry X & 7 gives.
; Changes d0-d2, d6, a2.
PlaceInSubModelAxes:
        btst    #5,d6
        beq.s   .y
        neg.w   d0
.y:     btst    #4,d6
        beq.s   .z
        neg.w   d1
.z:     btst    #3,d6
        beq.s   .place
        neg.w   d2
.place: and.w   #7,d6
        lsl.w   #3,d6
        lea     SubModelAxisTable,a2
        adda.w  d6,a2
        move.w  (a2)+,d6
        move.w  d0,0(a3,d6.w)
        move.w  (a2)+,d6
        move.w  d1,0(a3,d6.w)
        move.w  (a2),d6
        move.w  d2,0(a3,d6.w)
        rts
