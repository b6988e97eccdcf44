; Circles in view space turned into two projected cubic Bezier halves with handles of 4/3
; of the radius. The caller lowers a7 by 104 for the work area just before its jsr; here the
; area lies 4 above a7 (8 inside ProjectIfInFront).

circleAxis      equ     0               ; 3 words: the unit normal
axisLength      equ     6               ; word
circleCentre    equ     8               ; 3 longs
radiusVector    equ     20              ; 3 words: V, in the plane, length r
rimPointA       equ     26              ; 3 longs: centre + V
rimPointB       equ     38              ; 3 longs: centre - V
handleVector    equ     50              ; 3 words: W, in the plane, length 4r/3, across V
circleRadius    equ     56              ; word
outlinePoints   equ     72              ; 8 x (column, row)
CircleArea      equ     4               ; the area above the routine's return address

; Projects d0, d1, d2 into outline point \1.
OutlinePoint macro
        bsr     ProjectIfInFront
        move.w  d0,CircleArea+outlinePoints+4*\1(a7)
        move.w  d1,CircleArea+outlinePoints+4*\1+2(a7)
        endm

; Projects d0, d1, d2 into outline points \1 and \2.
OutlinePoint2 macro
        OutlinePoint \1
        move.w  d0,CircleArea+outlinePoints+4*\2(a7)
        move.w  d1,CircleArea+outlinePoints+4*\2+2(a7)
        endm

; d0, d1, d2 = the point at \1 of the area (three longs) with the word vector at \2 added
; (\3 = add.l) or subtracted (\3 = sub.l). Changes d3.
OffsetPoint macro
        movem.l CircleArea+\1(a7),d0-d2
        move.w  CircleArea+\2(a7),d3
        ext.l   d3
        \3      d3,d0
        move.w  CircleArea+\2+2(a7),d3
        ext.l   d3
        \3      d3,d1
        move.w  CircleArea+\2+4(a7),d3
        ext.l   d3
        \3      d3,d2
        endm

; d7 = the least shift (from d7 up) that brings |\1| below 16384. Changes d6.
LeastShift macro
        move.l  \1,d6
        bpl.s   .pos\@
        neg.l   d6
.pos\@:
        lsr.l   d7,d6
.test\@:
        cmp.l   #16384,d6               ; unsigned: |-2^31| is 2^31
        bcs.s   .done\@
        addq.w  #1,d7
        lsr.l   #1,d6
        bra.s   .test\@
.done\@:
        endm

; \1.w = the upper word of 4 (\1.w * -21846): about -4/3 of it. The word is held to
; +-24575 first, so that the handle of a radius above 24575 stays a word (32766 at most)
; instead of wrapping to the other side.
HandleWord macro
        cmp.w   #24575,\1
        ble.s   .low\@
        move.w  #24575,\1
.low\@:
        cmp.w   #-24575,\1
        bge.s   .held\@
        move.w  #-24575,\1
.held\@:
        muls    #-21846,\1
        add.l   \1,\1
        add.l   \1,\1
        swap    \1
        endm

; d0, d1, d2 = centre (view space), d3, d4, d5 = unit normal as sign-extended Q15 words,
; d6.w = radius 0 to 16383. V lies in the view's x-y plane. Out d0.l = 1 with Z clear and the
; eight points in the area, or d0.l = 0 with Z set when a point lies nearer than 64.
; Changes d0 to d7.
ProjectCircleOutline:
        movem.l d0-d2,CircleArea+circleCentre(a7)
        move.w  d3,CircleArea+circleAxis(a7)
        move.w  d4,CircleArea+circleAxis+2(a7)
        move.w  d5,CircleArea+circleAxis+4(a7)
        move.w  d3,d7
        muls    d3,d7
        move.w  d4,d0
        muls    d4,d0
        add.l   d0,d7                   ; nx^2 + ny^2
        cmp.l   #40000,d7
        bcs.w   CircleFaceOn            ; the normal lies along z
        move.l  d7,d0
        bsr     SquareRoot32
        move.w  d0,CircleArea+axisLength(a7)
        move.w  d0,d7                   ; L, at least 200
        swap    d3                      ; nx * 65536 + the sign word
        asr.l   #2,d3
        divs    d7,d3                   ; px = nx / L in Q14
        swap    d4
        asr.l   #2,d4
        divs    d7,d4                   ; py
        move.w  d6,d2
        add.w   d2,d2                   ; 2r
        move.w  d4,d0
        Q15     d0,d2
        neg.w   d0
        move.w  d0,CircleArea+radiusVector(a7)          ; -r ny / L
        move.w  d3,d0
        Q15     d0,d2
        move.w  d0,CircleArea+radiusVector+2(a7)        ; r nx / L
        clr.w   CircleArea+radiusVector+4(a7)
        move.w  #21845,d1
        mulu    d2,d1
        add.l   d1,d1
        swap    d1                      ; h = 4r / 3
        move.w  CircleArea+circleAxis(a7),d3
        muls    d5,d3
        divs    d7,d3                   ; hx = nx nz / L
        Q15     d3,d1
        move.w  CircleArea+circleAxis+2(a7),d4
        muls    d5,d4
        divs    d7,d4                   ; hy = ny nz / L
        Q15     d4,d1
        neg.w   d7                      ; hz = -L
        Q15     d7,d1
        move.w  d3,d0
        move.w  d4,d1
        move.w  d7,d2

; d0.w, d1.w, d2.w = W: stored, then the six points projected.
CircleStoreHandle:
        move.w  d0,CircleArea+handleVector(a7)
        move.w  d1,CircleArea+handleVector+2(a7)
        move.w  d2,CircleArea+handleVector+4(a7)

; Rim points = centre -+ V, and the handle points beside them; the first point nearer
; than 64 ends the routine through ProjectIfInFront.
CircleProjectTail:
        OffsetPoint circleCentre,radiusVector,add.l
        movem.l d0-d2,CircleArea+rimPointA(a7)
        OutlinePoint2 4,0
        OffsetPoint rimPointA,handleVector,add.l
        OutlinePoint 1
        OffsetPoint rimPointA,handleVector,sub.l
        OutlinePoint 5
        OffsetPoint circleCentre,radiusVector,sub.l
        movem.l d0-d2,CircleArea+rimPointB(a7)
        OutlinePoint2 7,3
        OffsetPoint rimPointB,handleVector,add.l
        OutlinePoint 2
        OffsetPoint rimPointB,handleVector,sub.l
        OutlinePoint 6
        moveq   #1,d0
        rts

; d0, d1, d2 = a view-space point. Out d0.w, d1.w = its screen column and row. A point
; nearer than 64 gives up the whole circle: the circle routine's own return address is
; dropped and its caller gets d0 = 0 with Z set, the area still reserved.
ProjectIfInFront:
        cmp.l   #64,d2
        blt.s   .behind
        bsr     ProjectPoint
        add.w   #160,d0
        neg.w   d1
        add.w   #84,d1
        rts
.behind:
        addq.l  #4,a7
        moveq   #0,d0
        rts

; Face-on: V = (r, 0, 0) and W = (0, 4r / 3, 0), r = d6.w; the handle is held to 32767
; for a radius above 24575, where 4r / 3 would not fit the word.
CircleReloadRadius:
        move.w  CircleArea+circleRadius(a7),d6
CircleFaceOn:
        move.w  d6,CircleArea+radiusVector(a7)
        clr.w   CircleArea+radiusVector+2(a7)
        clr.w   CircleArea+radiusVector+4(a7)
        move.w  #43690,d1
        mulu    d6,d1
        add.l   d1,d1
        swap    d1
        cmp.w   #$7fff,d1
        bls.s   .fits
        move.w  #$7fff,d1
.fits:
        moveq   #0,d0
        moveq   #0,d2
        bra     CircleStoreHandle

; As ProjectCircleOutline with the radius 0 to 32767, V taken across both the normal and the
; line of sight to the centre (the cross product A = centre x normal).
ProjectCircleOutlineFromNormal:
        movem.l d0-d2,CircleArea+circleCentre(a7)
        move.w  d3,CircleArea+circleAxis(a7)
        move.w  d4,CircleArea+circleAxis+2(a7)
        move.w  d5,CircleArea+circleAxis+4(a7)
        move.w  d6,CircleArea+circleRadius(a7)
        moveq   #0,d7                   ; s: the shift that brings the centre below 16384
        LeastShift d2
        LeastShift d0
        LeastShift d1
        asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        move.w  d1,d6                   ; Ax = Qy nz - ny Qz
        muls    d5,d6
        move.w  d4,d7
        muls    d2,d7
        sub.l   d7,d6
        add.l   d6,d6
        swap    d6
        move.w  d6,CircleArea+radiusVector(a7)
        move.w  d2,d6                   ; Ay = Qz nx - nz Qx; the low word stays in d6
        muls    d3,d6
        move.w  d5,d7
        muls    d0,d7
        sub.l   d7,d6
        add.l   d6,d6
        swap    d6
        move.w  d6,CircleArea+radiusVector+2(a7)
        muls    d4,d0                   ; Az = Qx ny - nx Qy
        muls    d3,d1
        sub.l   d1,d0
        add.l   d0,d0
        swap    d0
        move.w  d0,CircleArea+radiusVector+4(a7)
        move.w  d0,d2
        move.w  d6,d1
        move.w  CircleArea+radiusVector(a7),d0
        bsr     VectorLength3
        tst.l   d0
        beq.w   CircleReloadRadius      ; the centre lies on the normal's line
        move.w  d0,CircleArea+axisLength(a7)
        move.w  CircleArea+circleRadius(a7),d6
        swap    d6                      ; r over the low word of Ay's doubled difference
        asr.l   #1,d6
        divs    d0,d6                   ; f = 32768 r / L
        bvs.w   CircleReloadRadius      ; A too short against r
        move.w  CircleArea+radiusVector(a7),d0
        Q15     d0,d6
        move.w  CircleArea+radiusVector+2(a7),d1
        Q15     d1,d6
        move.w  CircleArea+radiusVector+4(a7),d2
        Q15     d2,d6
        move.w  d0,CircleArea+radiusVector(a7)          ; V = r A / L
        move.w  d1,CircleArea+radiusVector+2(a7)
        move.w  d2,CircleArea+radiusVector+4(a7)
        move.w  d4,d6                   ; Xx = ny Vz - Vy nz
        muls    d2,d6
        move.w  d1,d7
        muls    d5,d7
        sub.l   d7,d6
        add.l   d6,d6
        swap    d6
        HandleWord d6
        move.w  d6,CircleArea+handleVector(a7)
        move.w  d5,d6                   ; Xy = nz Vx - Vz nx
        muls    d0,d6
        move.w  d2,d7
        muls    d3,d7
        sub.l   d7,d6
        add.l   d6,d6
        swap    d6
        HandleWord d6
        move.w  d6,CircleArea+handleVector+2(a7)
        muls    d1,d3                   ; Xz = nx Vy - Vx ny
        muls    d4,d0
        sub.l   d0,d3
        add.l   d3,d3
        swap    d3
        HandleWord d3
        move.w  d3,CircleArea+handleVector+4(a7)
        bra     CircleProjectTail
