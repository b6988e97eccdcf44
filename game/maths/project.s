; Perspective projection onto the 320 x 168 view: x * 256 / z and y * 256 / z without a
; divide, by one entry of ReciprocalTable (32768 * 256 / k) and a shift.

; d0.l = x, d1.l = y, d2.l = z (at least 64). Out d0.w = x', d1.w = y', offsets from the
; view centre with y' upwards. Changes d0, d1 and d2 (the multiplier) only.
ProjectPoint:
        cmp.l   d0,d2                   ; 0 <= x <= z: inside
        bhs.s   .testY
        neg.l   d2
        cmp.l   d0,d2                   ; -z < x < 0: inside
        bcs.s   .xInside
.reduceX:                               ; the negated z rounds its magnitude up: never 0
        cmp.l   #$7fff,d0
        bgt.s   .quarterX
        cmp.l   #-$8000,d0
        bge.s   .xInside
.quarterX:
        asr.l   #2,d0
        asr.l   #2,d1
        asr.l   #2,d2
        bra.s   .reduceX
.xInside:
        neg.l   d2
.testY: cmp.l   d1,d2
        bhs.s   .classes
        neg.l   d2
        cmp.l   d1,d2
        bcs.s   .yInside
        neg.l   d2
.reduceY:                               ; the positive z may fall to 0 here
        cmp.l   #$7fff,d1
        bgt.s   .quarterY
        cmp.l   #-$8000,d1
        bge.s   .classes
.quarterY:
        asr.l   #2,d0
        asr.l   #2,d1
        asr.l   #2,d2
        bra.s   .reduceY
.yInside:
        neg.l   d2
.classes:
        cmp.l   #$4000,d2
        bhs.s   .far
        cmp.l   #$1000,d2
        bhs.w   .middle
        cmp.l   #$400,d2
        bhs.w   .near
        cmp.l   #$100,d2
        bhs.w   .close
        bra.w   .closest
.farHalve:
        asr.l   #1,d0
        asr.l   #1,d1
        lsr.l   #1,d2
.far:   cmp.l   #$8000,d2               ; z >= 0x8000: halve until it fits a word
        bhs.s   .farHalve
        lsr.w   #5,d2                   ; k = z >> 6
        bra.w   .lookFar

; Shifts after the product, by class. The clamped classes work on longs, so that the
; nearest one, whose products can pass a word, keeps its direction.
.shift21:
        asr.l   #5,d0
        asr.l   #5,d1
        swap    d0
        swap    d1
        rts
.shift19:
        asr.l   #3,d0
        asr.l   #3,d1
        swap    d0
        swap    d1
        rts
.shift17:
        asr.l   #1,d0
        asr.l   #1,d1
        swap    d0
        swap    d1
        ext.l   d0
        ext.l   d1
        bra.s   .clampX
.shift15:
        add.l   d0,d0
        add.l   d1,d1
        swap    d0
        swap    d1
        ext.l   d0
        ext.l   d1
        bra.s   .clampX
.shift13:
        asr.l   #8,d0
        asr.l   #5,d0
        asr.l   #8,d1
        asr.l   #5,d1
        bra.s   .clampX
; Points far outside the view: halve both offsets, keeping the direction, until each lies
; inside +-7936.
.halveX:
        asr.l   #1,d0
        asr.l   #1,d1
.clampX:
        cmp.l   #7936,d0
        bge.s   .halveX
        cmp.l   #-7936,d0
        ble.s   .halveX
        bra.s   .clampY
.halveY:
        asr.l   #1,d0
        asr.l   #1,d1
.clampY:
        cmp.l   #7936,d1
        bge.s   .halveY
        cmp.l   #-7936,d1
        ble.s   .halveY
        rts

; Table reads: each within reach of the table behind them. d2.w = k * 2 after the mask.
.middle:
        lsr.w   #3,d2                   ; k = z >> 4
        and.w   #$fffe,d2
        move.w  ReciprocalTable(pc,d2.w),d2
        muls    d2,d0
        muls    d2,d1
        bra.s   .shift19
.near:  lsr.w   #1,d2                   ; k = z >> 2
        and.w   #$fffe,d2
        move.w  ReciprocalTable(pc,d2.w),d2
        muls    d2,d0
        muls    d2,d1
        bra.s   .shift17
.close: add.w   d2,d2                   ; k = z
        move.w  ReciprocalTable(pc,d2.w),d2
        muls    d2,d0
        muls    d2,d1
        bra.s   .shift15
.closest:                               ; z below 256: k = 4z, whose entry fits a word
        lsl.w   #3,d2
        move.w  ReciprocalTable(pc,d2.w),d2
        muls    d2,d0
        muls    d2,d1
        bra.s   .shift13
.lookFar:
        and.w   #$fffe,d2
        move.w  ReciprocalTable(pc,d2.w),d2
        muls    d2,d0
        muls    d2,d1
        bra.w   .shift21

        include "reciprocaltable.s"

; d0.l = x, d1.l = y, d2.l = z (any). Out d0.w = column, d1.w = row; 0x8000 in both for a
; point nearer than 64 (d2 then unchanged).
ProjectToScreen:
        cmp.l   #64,d2
        bge.s   .front
        move.w  #$8000,d0
        move.w  #$8000,d1
        rts
.front: bsr     ProjectPoint
        add.w   #160,d0
        neg.w   d1
        add.w   #84,d1
        rts
