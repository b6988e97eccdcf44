; Least forms of routines of later subsystems that the loops call every frame, so that the
; loops run before those subsystems exist. Each is replaced where its subsystem is written
; (docs/kernel.md lists them).

SetDrawNodeBuffer:                      ; draw list
RenderDrawTree:                         ; draw list
InitObjectSlots:                        ; objects
UpdateAllObjects:                       ; objects
ResetObjectScreenMarks:                 ; objects
TickAllObjects:                         ; objects
        rts

; The frame's colour state, which the draw tree's reset owns with the tree: an empty
; extended-palette list, the reserved grey at slot 252 (value 60, palette index 15), and the
; colour-14 value in both pending palettes. The tree itself waits for the draw list.
ResetDrawTree:
        move.w  #4,ExtPaletteList
        clr.l   ExtPaletteList+2
        move.b  #252,ColourSlotTable+$aaa
        move.w  #60,$140.w
        move.w  GVB+colour14Value,GVB+pendingPalettes+28
        move.w  GVB+colour14Value,GVB+pendingPalettes+32+28
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
        rts

; The built-in model table: no models until the model renderer's sources bring them.
DefaultModelTable:
        dc.w    0
