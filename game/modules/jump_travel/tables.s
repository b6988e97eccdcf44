; Module 16's content.

; The outcomes of a diverted jump, one drawn of 16 (docs/jump.md gives the mix): 5 a notice
; and the time lost, 0 out elsewhere in the destination's cell, 1 the drive failing on
; arrival, 3 failing on the way, 6 the ship lost.
JumpOutcomeTable:
        dc.b    5,5,5,5,5,5,5
        dc.b    0,0,0
        dc.b    1,1
        dc.b    3,3
        dc.b    5
        dc.b    6
        even
