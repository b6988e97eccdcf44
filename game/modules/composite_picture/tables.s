; Module 13's content: the background quad, the palette entries, the order of the parts in
; front of the room and the two part sets (docs/pictures.md).

; The background: the menu page's picture area (its backdrop, PictureBackdrop) in the wall's
; steel blue, 6, in FillQuad's order.
PictureBackground:
        dc.w    4,30,119,30,4,132,119,132,6*4

; Colours 1 to 4 of the eight entries: the skin, its shade, the hair and the clothes.
PicturePalettes:
        dc.w    $fca,$c86,$532,$36a     ; 0: fair, brown hair, blue clothes
        dc.w    $da7,$a64,$211,$a33     ; 1: olive, black hair, red clothes (the sub-menu)
        dc.w    $b75,$843,$cb5,$384     ; 2: brown, fair hair, green clothes
        dc.w    $fdb,$c98,$a42,$448     ; 3: pale, red hair, navy clothes (the docked menu)
        dc.w    $964,$642,$888,$663     ; 4: dark, grey hair, olive clothes (the offer board)
        dc.w    $ec9,$b96,$321,$747     ; 5: light, dark hair, plum clothes
        dc.w    $8cb,$598,$236,$a72     ; 6: pale green, ochre clothes (the other board)
        dc.w    $cb9,$987,$444,$555     ; 7: grey, grey uniform (the penalty desk)

; Parts 3 to 9 in the order they are drawn: the shift that brings each part's three code bits
; to bits 1-3 (an even index), and its table's displacement from the set's base.
PictureFrontParts:
        dc.b    7,48            ; part 3: bits 8-10
        dc.b    10,-32          ; part 4: bits 11-13
        dc.b    10,-16          ; part 5: the same bits
        dc.b    13,0            ; part 6: bits 14-16
        dc.b    16,16           ; part 7: bits 17-19
        dc.b    19,32           ; part 8: bits 20-22
        dc.b    22,-48          ; part 9: bits 23-25
        dc.b    -1
        even

        include "pictures/kit.s"
