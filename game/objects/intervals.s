; The interval list of the model ray test. A ray context (a RayHitContext on the stack, one a
; model and one more a sub-model) holds a pool of 200 IntervalNodes: a list sorted by key,
; the distance along the ray at which each node's segment starts; the segment runs to the
; next node's key. A segment's state says whether later volumes may still claim it (bit 1,
; open) and whether the final scan stops there (bit 0, stop). The three operations are the
; hit script's volumes: a hole covers what is open of [d0, d1), a region stops the ray at d0,
; a solid restricts the open part to [d0, d1). Keys compare unsigned.

; The ray context (the ray in the model's axes and units, its tables and the list).
rhcOrigin               equ     0       ; 3 words, in context units
rhcDirection            equ     6       ; 3 words, Q15, unit length
rhcFaceTable            equ     12      ; long: the model's normals (header + word +6)
rhcPointTable           equ     16      ; long: its vertices (header + word +2)
rhcScaleExponent        equ     20      ; header word +10: a point unit is 2^this world units
rhcScaleShift           equ     22      ; a context unit is 2^this world units
rhcStepWord             equ     24      ; the running step's second byte, then its step byte
rhcStepByte             equ     25      ; (the tag the list operations give their nodes)
rhcPlacement            equ     26      ; a sub-model's context: nesting depth, placement code
rhcFreeNode             equ     28      ; pool offset of the next free node
rhcNodes                equ     30      ; the pool: the node at pool offset n lies at +30 + n
RayHitContextSize       equ     2430

; An IntervalNode, addressed as rhcNodes + field (a4, node offset).
IntervalNodeSize        equ     12
IntervalPoolSize        equ     200*IntervalNodeSize
nKey                    equ     rhcNodes+0      ; unsigned
nNext                   equ     rhcNodes+2      ; pool offset of the next node (0 in the end node)
nFlags                  equ     rhcNodes+4      ; state, then tag
nState                  equ     rhcNodes+4
nTag                    equ     rhcNodes+5      ; the step byte of the volume that made it
nVector                 equ     rhcNodes+6      ; 3 words: the surface normal at the key
HeadNode                equ     0
EndNode                 equ     12
FirstFreeNode           equ     24

; Node states; bit 0 stop, bit 1 open.
NodeStopBit             equ     0
NodeOpenBit             equ     1
NodeOpen                equ     2
NodeOpenStop            equ     7       ; inside a solid: a hit can begin here
NodeCovered             equ     8       ; in a hole
NodeStop                equ     13      ; a region's surface: the list ends after it
NodeClosed              equ     16      ; outside a solid (always with tag 31)
NodeEnd                 equ     21
ClosedFlags             equ     NodeClosed<<8|31
HeadFlags               equ     NodeOpen<<8|31
EndFlags                equ     NodeEnd<<8|29

; The initial list of the context at a4: the open head [0, $ffff) and the end node.
InitialIntervalList macro
        move.l  #HeadNode<<16|EndNode,nKey+HeadNode(a4)
        move.w  #HeadFlags,nFlags+HeadNode(a4)
        move.l  #$ffff0000,nKey+EndNode(a4)
        move.w  #EndFlags,nFlags+EndNode(a4)
        move.w  #FirstFreeNode,rhcFreeNode(a4)
        endm

; \1 (a data register) := a new node (its pool offset).
NewNode macro
        move.w  rhcFreeNode(a4),\1
        add.w   #IntervalNodeSize,rhcFreeNode(a4)
        endm

; Node \1 split at key \3: \2 := a new node after it, keyed \3, linked into the list.
SplitNode macro
        NewNode \2
        move.w  nNext(a4,\1.w),nNext(a4,\2.w)
        move.w  \2,nNext(a4,\1.w)
        move.w  \3,nKey(a4,\2.w)
        endm

; The same, the new node taking \1's flags (the rest of \1's segment from \3 on).
SplitKeepingFlags macro
        SplitNode \1,\2,\3
        move.w  nFlags(a4,\1.w),nFlags(a4,\2.w)
        endm

; Node \1 claimed with state \2: the caller's flags word, then the state.
ClaimNode macro
        move.w  a0,nFlags(a4,\1.w)
        move.b  #\2,nState(a4,\1.w)
        endm

; Z clear when node \1 is open.
IfOpen  macro
        btst    #NodeOpenBit,nState(a4,\1.w)
        endm

; While node \1 is open and d1 lies beyond the key of the node after it (\2 := that node),
; \1 is unlinked from \3, the node before it, and \2 takes its place: the open segments inside
; an interval merge. Out to \4 when \1 is not open, to \5 (with the flags of d1's comparison
; with \2's key) when d1 is at most that key.
MergeOpenSegments macro
.m\@:   IfOpen  \1
        beq.s   \4
        move.w  nNext(a4,\1.w),\2
        cmp.w   nKey(a4,\2.w),d1
        bls.s   \5
        move.w  \2,nNext(a4,\3.w)
        move.w  \2,\1
        bra.s   .m\@
        endm

; d6 := prev, the last node whose key is at most d0 (ties go forward), d2 := the node after it.
SearchIntervals macro
        moveq   #HeadNode,d6
        move.w  nNext+HeadNode(a4),d2
.s\@:   cmp.w   nKey(a4,d2.w),d0
        blo.s   .f\@
        move.w  d2,d6
        move.w  nNext(a4,d2.w),d2
        bra.s   .s\@
.f\@:
        endm

; A list operation needs at most two new nodes. While two are left it goes ahead; with fewer
; it first counts what it needs (\1, which returns the count in d7) and changes nothing when
; the pool cannot give them, so that a wrong script never writes past its context.
PoolGuard macro
        cmp.w   #IntervalPoolSize-2*IntervalNodeSize,rhcFreeNode(a4)
        bls.s   .go\@
        bsr     \1
        mulu    #IntervalNodeSize,d7
        add.w   rhcFreeNode(a4),d7
        cmp.w   #IntervalPoolSize,d7
        bhi     .done
.go\@:
        endm

; d0.w, d1.w = the keys [d0, d1) (d0 < d1; d1 may be $ffff for a segment that runs to the end
; of a sub-model's list), a0.w = the flags word (the tag in its low byte), d3.w-d5.w = a
; vector, a4 = the context. Every open part of [d0, d1) becomes covered (state 8); other
; parts are left. The node that begins at d1 takes the vector when the segment that ends
; there was open before. Keeps d0, d1, d3-d5, a0-a6; changes d2, d6, d7.
InsertIntervalNode:
        PoolGuard CountInsertInterval
        SearchIntervals
        IfOpen  d6
        beq     .walk                   ; prev not open: the walk, from cur
        move.w  d2,d7                   ; E = cur when d1 is its key
        cmp.w   nKey(a4,d2.w),d1
        bhi.s   .runs
        ; The interval lies in prev's segment: E at d1, S at d0 (E allocated first).
        beq.s   .atd1
        SplitKeepingFlags d6,d7,d1
.atd1:  movem.w d3-d5,nVector(a4,d7.w)
        cmp.w   nKey(a4,d6.w),d0
        beq.s   .sprev
        SplitNode d6,d2,d0
        ClaimNode d2,NodeCovered
        bra     .done
.sprev: ClaimNode d6,NodeCovered
        bra     .done
        ; The interval runs past cur: whole open segments inside it merge into prev's.
.runs:  MergeOpenSegments d2,d7,d6,.curShut,.curFits
.curFits:
        beq.s   .curE                   ; d1 = Y's key: E = Y
        SplitKeepingFlags d2,d7,d1
.curE:  move.w  d0,nKey(a4,d2.w)        ; prev's open segment now ends at d0
        ClaimNode d2,NodeCovered
        movem.w d3-d5,nVector(a4,d7.w)
        bra     .done
.curShut:
        SplitNode d6,d7,d0              ; covers [d0, cur's key)
        ClaimNode d7,NodeCovered
        move.w  nNext(a4,d2.w),d2
        ; The walk, X in d2.
.walk:  cmp.w   nKey(a4,d2.w),d1
        bls   .done
        IfOpen  d2
        bne.s   .xOpen
        move.w  nNext(a4,d2.w),d2
        bra.s   .walk
.xOpen: move.w  nNext(a4,d2.w),d7       ; Y
        cmp.w   nKey(a4,d7.w),d1
        bhi.s   .xRuns
        beq.s   .xE
        SplitKeepingFlags d2,d7,d1
.xE:    ClaimNode d2,NodeCovered
        movem.w d3-d5,nVector(a4,d7.w)
        bra.s   .done
.xRuns: ClaimNode d2,NodeCovered
.yNext: MergeOpenSegments d7,d6,d2,.yShut,.yFits
.yFits: bne.s   .rekey
        move.w  d6,nNext(a4,d2.w)       ; d1 = Z's key: Y goes as well
        move.w  d6,d7
.rekey: move.w  d1,nKey(a4,d7.w)        ; the open rest starts at d1
        movem.w d3-d5,nVector(a4,d7.w)
        bra.s   .done
.yShut: move.w  nNext(a4,d7.w),d2
        bra   .walk
.done:  rts

; As InsertIntervalNode. When d0 lies in an open segment, the list ends at d0 with one stop
; segment (state 13) that takes the vector; otherwise the first open node before d1 becomes
; covered and ends the list, without the vector. Changes d2, d6.
InsertStopNode:
        cmp.w   #IntervalPoolSize-IntervalNodeSize,rhcFreeNode(a4)
        bls.s   .go
        SearchIntervals                 ; the last node: only a split at d0 needs it
        IfOpen  d6
        beq.s   .shut
        cmp.w   nKey(a4,d6.w),d0
        bne.s   .done
.go:    SearchIntervals
        IfOpen  d6
        beq.s   .shut
        cmp.w   nKey(a4,d6.w),d0
        beq.s   .sprev
        NewNode d2
        move.w  d0,nKey(a4,d2.w)
        move.w  d2,nNext(a4,d6.w)
        move.w  d2,d6
.sprev: movem.w d3-d5,nVector(a4,d6.w)
        ClaimNode d6,NodeStop
        move.w  #EndNode,nNext(a4,d6.w)
        rts
.shut:  cmp.w   nKey(a4,d2.w),d1
        bls.s   .done
        IfOpen  d2
        bne.s   .cover
        move.w  nNext(a4,d2.w),d2
        bra.s   .shut
.cover: ClaimNode d2,NodeCovered
        move.w  #EndNode,nNext(a4,d2.w)
.done:  rts

; As InsertIntervalNode. The open segments that end at or before d0 and the open ones from
; d1 on are closed (flags $101f), the open parts of [d0, d1) become open-stop (state 7), and
; the node at d0 takes the vector when d0 lay in an open segment; the part of that segment
; before d0 keeps its state. Changes d2, d6, d7.
RestrictToInterval:
        PoolGuard CountRestrict
        moveq   #HeadNode,d2
.close: IfOpen  d2
        beq.s   .shut
        move.w  nNext(a4,d2.w),d6
        cmp.w   nKey(a4,d6.w),d0
        blo.s   .inOpen                 ; d0 lies in X's open segment
        move.w  #ClosedFlags,nFlags(a4,d2.w)
        move.w  d6,d2
        bra.s   .close
.shut:  move.w  nNext(a4,d2.w),d2
        cmp.w   nKey(a4,d2.w),d0
        bhs.s   .close
        ; d0 lay in a segment that is not open; X is the first node after d0.
.after: cmp.w   nKey(a4,d2.w),d1
        bls   .rest
        IfOpen  d2
        bne.s   .claim
        move.w  nNext(a4,d2.w),d2
        bra.s   .after
.inOpen:
        cmp.w   nKey(a4,d2.w),d0
        beq.s   .vector
        SplitNode d2,d7,d0
        move.w  d7,d2
.vector:
        movem.w d3-d5,nVector(a4,d2.w)
        ; X open, its key below d1: claimed, the open segments inside [d0, d1) merged into it.
.claim: move.w  nNext(a4,d2.w),d6       ; Y
        ClaimNode d2,NodeOpenStop
.merge: cmp.w   nKey(a4,d6.w),d1
        bls.s   .fits
        IfOpen  d6
        beq.s   .past
        move.w  nNext(a4,d6.w),d6
        move.w  d6,nNext(a4,d2.w)       ; unlink Y
        bra.s   .merge
.past:  move.w  nNext(a4,d6.w),d2
        bra.s   .after
.fits:  beq.s   .fromY
        SplitNode d2,d7,d1
        move.w  #ClosedFlags,nFlags(a4,d7.w)
.fromY: move.w  d6,d2
        ; From X to the end node: every open node is closed.
.rest:  tst.w   nNext(a4,d2.w)
        beq.s   .done
        IfOpen  d2
        beq.s   .on
        move.w  #ClosedFlags,nFlags(a4,d2.w)
.on:    move.w  nNext(a4,d2.w),d2
        bra.s   .rest
.done:  rts

; The counts of new nodes, for a pool that is nearly full: the walks of the operations above
; without their writes (a merge only skips nodes). Out: d7 = the count. Keep what the
; operations keep; d2 and d6 are changed.
CountInsertInterval:
        moveq   #0,d7
        SearchIntervals
        IfOpen  d6
        beq.s   .walk
        cmp.w   nKey(a4,d2.w),d1
        bhi.s   .runs
        beq.s   .d0
        addq.w  #1,d7                   ; the split at d1
.d0:    cmp.w   nKey(a4,d6.w),d0
        beq.s   .done
        addq.w  #1,d7                   ; and at d0
        rts
.runs:  IfOpen  d2
        beq.s   .curShut
        move.w  nNext(a4,d2.w),d6
        cmp.w   nKey(a4,d6.w),d1
        bls.s   .curFits
        move.w  d6,d2
        bra.s   .runs
.curFits:
        beq.s   .done
        addq.w  #1,d7
        rts
.curShut:
        addq.w  #1,d7                   ; the split at d0
        move.w  nNext(a4,d2.w),d2
.walk:  cmp.w   nKey(a4,d2.w),d1
        bls.s   .done
        IfOpen  d2
        bne.s   .xOpen
        move.w  nNext(a4,d2.w),d2
        bra.s   .walk
.xOpen: move.w  nNext(a4,d2.w),d6       ; Y
        cmp.w   nKey(a4,d6.w),d1
        bhi.s   .yNext
        beq.s   .done
        addq.w  #1,d7
        rts
.yNext: IfOpen  d6
        beq.s   .yShut
        move.w  nNext(a4,d6.w),d6
        cmp.w   nKey(a4,d6.w),d1
        bls.s   .done                   ; the rest re-keyed, nothing new
        bra.s   .yNext
.yShut: move.w  nNext(a4,d6.w),d2
        bra.s   .walk
.done:  rts

CountRestrict:
        moveq   #0,d7
        moveq   #HeadNode,d2
.close: IfOpen  d2
        beq.s   .shut
        move.w  nNext(a4,d2.w),d6
        cmp.w   nKey(a4,d6.w),d0
        blo.s   .inOpen
        move.w  d6,d2
        bra.s   .close
.shut:  move.w  nNext(a4,d2.w),d2
        cmp.w   nKey(a4,d2.w),d0
        bhs.s   .close
.after: cmp.w   nKey(a4,d2.w),d1
        bls.s   .done
        IfOpen  d2
        bne.s   .claim
        move.w  nNext(a4,d2.w),d2
        bra.s   .after
.inOpen:
        cmp.w   nKey(a4,d2.w),d0
        beq.s   .claim
        addq.w  #1,d7                   ; the split at d0
.claim: move.w  nNext(a4,d2.w),d6
.merge: cmp.w   nKey(a4,d6.w),d1
        bls.s   .fits
        IfOpen  d6
        beq.s   .past
        move.w  nNext(a4,d6.w),d6
        bra.s   .merge
.past:  move.w  nNext(a4,d6.w),d2
        bra.s   .after
.fits:  beq.s   .done
        addq.w  #1,d7                   ; the split at d1
.done:  rts

; d3.w, d4.w, d5.w = a vector in a sub-model's axes, a2 = its placement code (low byte). Out:
; the vector in the parent's axes, the inverse of the sub-model's set-up: the components at
; the byte offsets of SubModelAxisTable's entry (code & 7) taken as x, y, z, then x negated
; for bit 5 of the code, y for bit 4, z for bit 3. Code 0 leaves the vector (d2.w = a2.w);
; otherwise the upper words of d3-d5 become 0 and a2 its low word sign-extended. Changes d2,
; d7.
PermuteVectorAxes:
        move.w  a2,d2
        tst.b   d2
        beq.s   .done
        move.w  d2,d7
        movem.w d3-d5,-(a7)
        lea     SubModelAxisTable,a2
        and.w   #7,d2
        lsl.w   #3,d2
        adda.w  d2,a2
        moveq   #0,d3
        moveq   #0,d4
        moveq   #0,d5
        move.w  (a2)+,d2
        move.w  0(a7,d2.w),d3
        move.w  (a2)+,d2
        move.w  0(a7,d2.w),d4
        move.w  (a2),d2
        move.w  0(a7,d2.w),d5
        addq.l  #6,a7
        btst    #5,d7
        beq.s   .y
        neg.w   d3
.y:     btst    #4,d7
        beq.s   .z
        neg.w   d4
.z:     btst    #3,d7
        beq.s   .code
        neg.w   d5
.code:  movea.w d7,a2
.done:  rts
