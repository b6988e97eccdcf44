; Moving and placing objects in their 64-bit positions relative to their parents: low longs
; x, y, z at +44, +48, +52, high longs at +56, +60, +64.

placementMantissa       equ     134     ; s: the radius is s * 2^(e - 15)
placementExponent       equ     136     ; e
placementStep           equ     138     ; 3 words: u(B + 16) - u(B)

; d3:d0, d4:d1 and d5:d2 halved arithmetically, d7.w + 1 times, one place at a time.
HalveThree64 macro
.h\@:   asr.l   #1,d3
        roxr.l  #1,d0
        asr.l   #1,d4
        roxr.l  #1,d1
        asr.l   #1,d5
        roxr.l  #1,d2
        dbf     d7,.h\@
        endm

; d3, d4, d5 := the signs of d0, d1, d2 (0 or -1): three longs made 64-bit vectors.
SignExtended64 macro
        move.l  d0,d3
        add.l   d3,d3
        subx.l  d3,d3
        move.l  d1,d4
        add.l   d4,d4
        subx.l  d4,d4
        move.l  d2,d5
        add.l   d5,d5
        subx.l  d5,d5
        endm

; Adds d3:d0, d4:d1, d5:d2 to the position of \1 and stores the six longs. Changes d6.
AddToPosition macro
        Position64 add,relativePosition,\1
        movem.l d0-d5,relativePosition(\1)
        endm

; a0 = object, d3:d2 = time step T (signed). Moves the object by its velocity over T: about
; v * T / 512. Out d0, d1, d2 = the new low longs, d3, d4, d5 the high longs; changes d6, d7.
AddObjectPosition64:
        movem.l objectVelocity(a0),d4-d6
        bsr     ScaleVectorByTimeStep
        AddToPosition a0
        rts

; a1 = object, d0.w = angle A, d1 = angle B with 16 bits of fraction, d6.w = radius mantissa s,
; d7.w = radius exponent e. Places the object at s * 2^(e - 15) along the direction of
; (A, B) from its parent, between the directions at B rounded down to 16 units and 16 units
; further on, and stores their difference as the step. Out d0 to d5 = the position longs;
; a0 and d6 are kept; changes d7.
PlaceObjectByAngles:
        move.l  a0,-(a7)
        move.l  d1,d2
        lsr.l   #4,d2                   ; f: the fraction of the 16-unit step
        swap    d1
        and.w   #$fff0,d1               ; Bc
        movem.w d0-d2,-(a7)
        bsr     AnglesToMatrixC         ; u1
        movem.w d0-d2,-(a7)
        move.w  6(a7),d0
        move.w  8(a7),d1
        add.w   #16,d1
        bsr     AnglesToMatrixC         ; u2
        sub.w   (a7),d0
        sub.w   2(a7),d1
        sub.w   4(a7),d2
        move.w  d0,placementStep(a1)
        move.w  d1,placementStep+2(a1)
        move.w  d2,placementStep+4(a1)
        move.w  10(a7),d3
        mulu    d6,d3
        swap    d3                      ; t = s * f / 65536
        muls    d3,d0
        move.w  (a7),d4
        muls    d6,d4
        add.l   d4,d0                   ; u1 s + d t
        muls    d3,d1
        move.w  2(a7),d4
        muls    d6,d4
        add.l   d4,d1
        muls    d3,d2
        move.w  4(a7),d4
        muls    d6,d4
        add.l   d4,d2
        lea     12(a7),a7
        move.l  d0,d3                   ; high longs; the low longs are 0
        move.l  d1,d4
        move.l  d2,d5
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        sub.w   #61,d7
        ble.s   .right
        subq.w  #1,d7                   ; times 2^(e - 62)
        lsl.l   d7,d3
        lsl.l   d7,d4
        lsl.l   d7,d5
        bra.s   .store
.right: neg.w   d7                      ; 62 - e places, one at a time
        HalveThree64
.store: movem.l d0-d5,relativePosition(a1)
        movea.l (a7)+,a0
        rts

; a0 = object placed by PlaceObjectByAngles, d1.w = g (unsigned). Moves it along its step
; vector by g * s / 65536 sixteenths, scaled as the placement was: for e below 62 by
; 62 - e halvings, for e of 62 and above by e - 62 doublings, as the placement scales.
; Changes d0 to d7.
UpdateObjectPlacement:
        mulu    placementMantissa(a0),d1
        swap    d1                      ; t = g * s / 65536
        move.w  placementStep(a0),d3
        muls    d1,d3
        move.w  placementStep+2(a0),d4
        muls    d1,d4
        move.w  placementStep+4(a0),d5
        muls    d1,d5
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        move.w  placementExponent(a0),d7
        cmp.w   #62,d7
        bge.s   .left
        sub.w   #61,d7
        neg.w   d7                      ; 62 - e places, one at a time
        HalveThree64
        bra.s   .add
.left:  sub.w   #62,d7
        lsl.l   d7,d3
        lsl.l   d7,d4
        lsl.l   d7,d5
.add:   AddToPosition a0
        rts

; a1 = object, d0, d1, d2 = offsets x, y, z (signed). Out d0 to d5 = the new position longs;
; changes d6, d7.
AddOffsetToObjectPosition:
        SignExtended64
        AddToPosition a1
        rts
