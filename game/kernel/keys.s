; Key values: what ReadKeyFromQueue gives for a key (through KeyTableUnshifted and
; KeyTableShifted) or for a click. Printable keys give their characters. The click zones of
; pages use $80-$bf and $e0-$e3 for their rows and items, and the equipment panel $10-$17
; for its mounts, so no key gives a value there: a key is never read as a click, nor a click
; as a key (docs/kernel.md has the whole table).

KeyBackspace            equ     8
KeyTab                  equ     9
KeyReturn               equ     13
KeyEsc                  equ     $1b
KeyDelete               equ     $7f

; The function keys, and the same with a shift key down.
KeyF1                   equ     $f1
KeyF2                   equ     $f2
KeyF3                   equ     $f3
KeyF4                   equ     $f4
KeyF5                   equ     $f5
KeyF6                   equ     $f6
KeyF7                   equ     $f7
KeyF8                   equ     $f8
KeyF9                   equ     $f9
KeyF10                  equ     $fa
KeyShiftF1              equ     $c1
KeyShiftF2              equ     $c2
KeyShiftF3              equ     $c3
KeyShiftF4              equ     $c4
KeyShiftF5              equ     $c5
KeyShiftF6              equ     $c6
KeyShiftF7              equ     $c7
KeyShiftF8              equ     $c8
KeyShiftF9              equ     $c9
KeyShiftF10             equ     $ca

; The cursor block, shifted or not. The stick's four directions give the cursor keys.
KeyUp                   equ     $d0
KeyDown                 equ     $d1
KeyLeft                 equ     $d2
KeyRight                equ     $d3
KeyHome                 equ     $d4
KeyHelp                 equ     $d5
KeyUndo                 equ     $d6
KeyInsert               equ     $d7

; A left click outside every click zone.
KeyClick                equ     $ff
