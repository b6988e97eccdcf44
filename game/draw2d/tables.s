; The 2-D primitives' tables that change with each frame, with the content after the code.

; One byte per ST colour word: the colour's slot offset in this frame's list, 0 for none.
; The grey $0AAA always resolves to 252, the word at $140 (palette index 15).
ColourSlotTable:
        dcb.b   $0aaa,0
        dc.b    252
        dcb.b   $1000-$0aaa-1,0
