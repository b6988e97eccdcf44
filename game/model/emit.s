; The records of a model draw and the rules every primitive emitter shares, the byte-code
; interpreter's too: the vertex fetch, the primitive colour, the shade word of a normal, the
; depth key and the placement of an entry in the tree or in the open list. The palette slot
; is the PaletteSlot macro of draw2d/palette.s.

; A VertexCacheRecord: record n of a model draw at a4 + 32n (-1 to -5: the parent's).
VertexRecordSize        equ     32
screenX                 equ     0       ; word: 160 + x'; OffViewWord behind the near plane
screenY                 equ     2       ; word: 84 - y'
viewX                   equ     4       ; long: rotatedX + the x of viewOrigin
viewY                   equ     8
viewZ                   equ     12      ; below NearPlane: behind the near plane
reservedWord            equ     16
cacheState              equ     18      ; 0 not yet; -1 rotated for a view position; +1 to project
projectionStamp         equ     19      ; its low byte: vertexStamp when it was projected
rotatedX                equ     20      ; long: turned and scaled, from the model origin
rotatedY                equ     24
rotatedZ                equ     28

OffViewWord             equ     $8002
OffViewPoint            equ     $80028002       ; both screen words of a vertex behind the plane
; cacheState of a screen-space derived vertex (kinds 3, 4, 13, 14): the high byte $80 and the
; stamp. It has no rotated offset, so a later placement builds it again from its operands.
ScreenSpaceState        equ     $8000

; A ModelVertexEntry: entry k at vertexDataPtr + 4k gives vertices 2k and 2k + 1.
entryKind               equ     0       ; signed: 0, 1, 2 and below 0 plain, 3 to 127 derived
entryX                  equ     1
entryY                  equ     2
entryZ                  equ     3

; The class of a screen coordinate (ComputeOutcodeX, ComputeOutcodeY). The OR of the classes
; of several points has one bit set exactly when they all lie in one class.
OutcodeBefore           equ     $02     ; negative: left of or above the view
OutcodeOn               equ     $04
OutcodeBeyond           equ     $08     ; 320 or 168 and more
OutcodeBehind           equ     $10     ; the marker of a vertex behind the near plane

; The 15 words of a reject table after its rts, for the class sets 2 to 30 (its byte
; offsets): non-zero where every point lies off the view on one side, or behind the plane.
RejectWords macro
rejectSet set   2
        rept    15
        dc.w    (rejectSet==OutcodeBefore)|(rejectSet==OutcodeBeyond)|(rejectSet==OutcodeBehind)
rejectSet set   rejectSet+2
        endr
        endm

; a0 = the record at d0.w = 32n from a4, projected for this placement: a current record costs
; the stamp compare. Changes d0-d5 (d5 only when the record is current).
FetchRecord macro
        lea     0(a4,d0.w),a0
        move.w  cacheState(a0),d5
        cmp.b   mrfVertexStamp(a6),d5
        beq.s   .current\@
        bsr     ProjectVertex
.current\@:
        endm

; The same for vertex d0.w = n (a signed word).
FetchVertex macro
        lsl.w   #5,d0
        FetchRecord
        endm

; \1 = the colour field of the opcode word in \1 (its bits 4 to 15), finished with the shade
; word \2 (ShadeColour).
PrimitiveColour macro
        lsr.w   #4,\1
        ShadeColour \1,\2
        endm

; \1 = the colour word \1 with its flags applied: bit 8 clear adds the shade word \2 and keeps
; 12 bits, bit 4 set then adds baseColour (no mask); both flags are cleared.
ShadeColour macro
        bclr    #4,\1
        bne.s   .base\@
        bclr    #8,\1
        bne.s   .done\@
        add.w   \2,\1
        and.w   #$0fff,\1
        bra.s   .done\@
.base\@:
        bclr    #8,\1
        bne.s   .add\@
        add.w   \2,\1
        and.w   #$0fff,\1
.add\@: add.w   mrfBaseColour(a6),\1
.done\@:
        endm

; \1 = the colour of a circle's or a point list's colour field \1: bits 0 and 8 (the flat
; flag) and 12 up dropped, bit 4 adds baseColour.
CircleColour macro
        and.w   #$0efe,\1
        bclr    #4,\1
        beq.s   .plain\@
        add.w   mrfBaseColour(a6),\1
.plain\@:
        endm

; \1 (a data register) = 4k: d3.w, d4.w, d5.w = the x, y and z bytes of FaceNormalEntry k
; times 256, d1.w = its point byte (high) and x byte; a1 = the model's normal table. An odd
; normal's mirror (x negated) is the caller's.
FaceNormalWords macro
        movea.l mrfNormalTablePtr(a6),a1
        move.l  -4(a1,\1.w),d1          ; FaceNormalEntry: point, x, y, z
        move.w  d1,d5
        lsl.w   #8,d5                   ; z
        move.w  d1,d4
        clr.b   d4                      ; y
        swap    d1
        move.w  d1,d3
        lsl.w   #8,d3                   ; x
        endm

; a0 = the NormalShadeCache word of normal n, d0.w = 2n: computed when it still reads $8080
; (never for normals 0 and 1, the head long, which have no FaceNormalEntry).
EnsureFaceShade macro
        cmp.w   #$8080,(a0)
        bne.s   .known\@
        cmp.w   #4,d0
        blo.s   .known\@
        bsr     ComputeFaceShade
.known\@:
        endm

; d4 = the depth key of the view position at +4, +8, +12 of a0, by viewUnitExponent e: from
; e = 3 a point in front is $80000000 + (z >> 27 - e), drawn behind every key of the other
; form, ((|x| + |y|) >> 3) + z shifted by 3 - e (or 27 - e), 1 when it is negative or 0.
; Shifts are logical, their counts modulo 64. Changes d5.
DepthKey macro
        moveq   #3,d5
        sub.w   mrfViewUnitExponent(a6),d5
        bgt.s   .sum\@                  ; e below 3: s = 3 - e
        add.w   #24,d5                  ; s = 27 - e
        move.l  viewZ(a0),d4
        bmi.s   .sum\@
        lsr.l   d5,d4
        bset    #31,d4
        bra.s   .done\@
.sum\@: move.l  viewX(a0),d4
        bpl.s   .x\@
        neg.l   d4
.x\@:   tst.l   viewY(a0)
        bmi.s   .y\@
        add.l   viewY(a0),d4
        bra.s   .t\@
.y\@:   sub.l   viewY(a0),d4
.t\@:   lsr.l   #3,d4
        add.l   viewZ(a0),d4
        bmi.s   .one\@
        lsr.l   d5,d4
        bne.s   .done\@
.one\@: moveq   #1,d4
.done\@:
        endm

; a1 = where a primitive's entry goes, its kind word first: a new tree node keyed by the
; record at a0, or the end of the open list (no key, no links). The emitter then writes its
; entry and moves drawNodeAllocPtr past it. Changes d4, d5 and a0 for a node.
PlaceEntry macro
        movea.l drawNodeAllocPtr,a1
        tst.w   openListCode
        bne.s   .list\@
        bsr     InsertAtVertexDepth
.list\@:
        endm

; The entry at a1 (just past its kind word) finished: the colour d6 made its palette slot at
; \1(a1), drawNodeAllocPtr moved past the slot. Changes \2 (a data register) and a0.
SlotAndClose macro
        PaletteSlot d6,\2,a0
        move.w  d6,\1(a1)
        lea     \1+2(a1),a1
        move.l  a1,drawNodeAllocPtr
        endm

; d4 = VertexDepthKey of the view position of the record at a0. Changes d5.
VertexDepthKey:
        DepthKey
        rts

; a1 = a new node, a0 = its key record: the node inserted at the record's depth. Out a1 = its
; kind word; changes d4, d5 and a0 (InsertDrawNode).
InsertAtVertexDepth:
        DepthKey
        bra     InsertDrawNode
