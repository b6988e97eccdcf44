; Stand-ins for labels of other areas that the text and line services use, until those areas
; are merged. Each host call below is an empty slot in the game, so reaching one stops the
; program with its line; tests serve the slots with recorders.

DrawLine:                               ; 2-D primitives: the line drawer
        hcall   33
        rts

        even
ColourSlotTable:                        ; 2-D primitives: a slot byte per ST colour
        dcb.b   4096,0

DefaultModelTable:                      ; models: the built-in model table
        dc.w    0
