; The map's height: the grid of 128 x 128 bytes, one every 64 cells, interpolated between its
; points and scaled by a detail factor (docs/placemap.md).

; The level from the viewer's zoom (zoom - 1). d0.w = map x, d1.w = map y. Out: d0.w = the
; height, 8.8. Changes d0-d3, d5, d6, a0.
SampleMapHeight:
        move.w  mapViewZoom(a6),d2
        subq.w  #1,d2
; d2.w = the detail level: 0 the full detail, 18 and above the plain interpolation.
GetMapHeight:
        move.w  d2,-(a7)
        move.w  #MapCells,d2
        cmp.w   d2,d0
        bcc     .off
        cmp.w   d2,d1
        bcc     .off
        move.w  d1,d3
        and.w   #$1fc0,d3
        add.w   d3,d3                   ; the row x 128
        move.w  d0,d5
        lsr.w   #6,d5
        add.w   d5,d3
        lea     MapHeightGrid,a0
        adda.w  d3,a0
        moveq   #63,d3
        and.w   d3,d0                   ; a
        and.w   d3,d1                   ; b
        moveq   #0,d2
        move.b  (a0),d2                 ; h00
        moveq   #0,d3
        move.b  1(a0),d3                ; h10 (column 127's is the next row's column 0)
        moveq   #0,d5
        move.b  128(a0),d5              ; h01
        moveq   #0,d6
        move.b  129(a0),d6              ; h11
        sub.w   d3,d6
        sub.w   d5,d6
        add.w   d2,d6                   ; h11 - h10 - h01 + h00
        sub.w   d2,d3                   ; h10 - h00
        sub.w   d2,d5                   ; h01 - h00
        muls    d0,d6
        muls    d1,d6
        lsl.l   #3,d6                   ; x fxy = 8ab
        muls    d0,d3
        muls    d1,d5
        add.l   d5,d3
        moveq   #9,d5
        lsl.l   d5,d3                   ; x fx, x fy (512 a, 512 b)
        add.l   d6,d3                   ; D
        swap    d2                      ; 65536 h00
        add.l   d3,d3
        add.l   d3,d2                   ; V
        lsr.l   #8,d2                   ; H
        cmp.w   #18,(a7)
        bge     .plain
; The factor by a hash of the height and the place inside the square.
        move.w  d0,d3
        mulu    d1,d3
        lsl.w   #3,d3                   ; fxy
        moveq   #9,d5
        lsl.w   d5,d0                   ; fx
        add.w   d2,d0
        eor.w   d3,d0
        lsr.w   #4,d0
        and.w   #$fe,d0
        lea     MapDetailTable,a0
        move.w  0(a0,d0.w),d0           ; T
        move.w  (a7)+,d1
        beq     .factor
        add.w   d1,d1
        lea     MapDetailScaleTable,a0
        mulu    0(a0,d1.w),d0
        swap    d0
        not.w   d0                      ; 65535 - T x S / 65536
.factor:
        mulu    d2,d0
        swap    d0
        rts
.plain: addq.l  #2,a7
        move.l  d2,d0
        rts
.off:   addq.l  #2,a7
        moveq   #0,d0
        rts

; One step of the map's own generator. Out: d0 = A, d1 = B, N and Z by B, V and C clear.
NextMapRandom:
        movem.l mapRandomState(a6),d0-d1
        add.l   d0,d1
        rol.l   #3,d0
        add.l   d1,d0
        rol.l   #5,d1
        movem.l d0-d1,mapRandomState(a6)
        tst.l   d1
        rts
