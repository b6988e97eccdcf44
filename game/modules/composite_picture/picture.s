; Module 13's one routine: a picture put together from the background quad and the part
; bitmaps that the picture code picks from one of the two part sets (pictures/kit.s, made
; from pictures.kit), with four colours of the pending palettes. docs/pictures.md.

PictureVariantMask      equ     6       ; flags bits 1-2: the variant
PicturePaletteMask      equ     $38     ; flags bits 3-5, and code bits 25-27 moved there
PictureIndexMask        equ     $e      ; three code bits as an even table index
RoomVariant             equ     0       ; parts 1 and 2, the palette from the code when flags are 0
BoardVariant            equ     6       ; the overlay of index 6 behind
PictureColours          equ     2       ; colours 1 to 4: bytes 2 to 9 of a palette
PanelPaletteOffset      equ     32      ; the panel's pending palette after the view's
OverlayTable            equ     78

; d0 = the picture code, d1.w = the flags. Draws into the drawing screen and sets colours 1
; to 4 of both pending palettes. Keeps d1, a5 and a6; returns a1 = the part set's base.
DrawCompositePicture:
        movem.l d0-d1/a5-a6,-(a7)
        movem.w PictureBackground,d0-d7/a0
        jsr     svcFillQuad(a5)
        movem.l (a7)+,d0-d1/a5-a6
        lea     PictureSet0,a1
        btst    #0,d0
        beq.s   .set
        lea     PictureSet1,a1
.set:   moveq   #PictureVariantMask,d2
        and.w   d1,d2
        bne.s   .board
        moveq   #0,d3                   ; part 1: bits 1-3
        moveq   #64,d4
        bsr     DrawPicturePart
        moveq   #4,d3                   ; part 2: bits 5-7
        moveq   #-64,d4
        bsr     DrawPicturePart
        bra.s   .person
.board: cmp.w   #BoardVariant,d2
        bne.s   .person
        bsr     DrawPictureOverlay
.person:
        lea     PictureFrontParts,a2
.part:  move.b  (a2)+,d3
        bmi.s   .palette
        move.b  (a2)+,d4
        ext.w   d4
        bsr     DrawPicturePart
        bra.s   .part
.palette:
        moveq   #PicturePaletteMask,d3
        tst.w   d1
        bne.s   .entry
        move.l  d0,d3
        lsr.l   #8,d3
        lsr.l   #8,d3
        lsr.w   #6,d3                   ; code >> 22
        and.w   #PicturePaletteMask,d3
        bra.s   .copy
.entry: and.w   d1,d3
.copy:  lea     PicturePalettes,a0
        adda.w  d3,a0
        lea     pendingPalettes+PictureColours(a6),a2
        move.l  (a0),(a2)
        move.l  4(a0),4(a2)
        move.l  (a0),PanelPaletteOffset(a2)
        move.l  4(a0),PanelPaletteOffset+4(a2)
        cmp.w   #BoardVariant,d2
        beq.s   .done
        tst.w   d2
        bne.s   DrawPictureOverlay      ; 2 or 4: in front of all
.done:  rts

; d2.w = the overlay's index (2, 4 or 6), a1 = the set's base.
DrawPictureOverlay:
        move.w  d2,d3
        moveq   #OverlayTable,d4
        bra.s   PicturePartAt

; d0 = the code, d3.b = the shift that brings the part's three bits to bits 1-3, d4.w = its
; table's displacement, a1 = the set's base. Keeps d0-d2, a1 and a2.
DrawPicturePart:
        move.l  d0,d5
        lsr.l   d3,d5
        move.w  d5,d3
        and.w   #PictureIndexMask,d3

; d3.w = the index, d4.w = the table's displacement, a1 = the set's base: that part drawn.
PicturePartAt:
        lea     0(a1,d4.w),a0
        move.w  0(a0,d3.w),d5
        lea     0(a1,d5.w),a0

; a0 = a part record (x, y, the bitmap), a1 = the set's base: the part drawn at its place.
; Keeps d0-d3 and a1.
Module13Emit:
        movem.l d0-d1,-(a7)
        move.w  (a0)+,d0
        move.w  (a0)+,d1
        jsr     svcBlitBitmap(a5)
        movem.l (a7)+,d0-d1
        rts
