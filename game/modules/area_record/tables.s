; Module 6's content (docs/bodies.md).

; The zones' lower bounds of S (compared unsigned, the first met wins; below the last, zone
; 6): the squares of 90, 15, 10, 7, 5 and 3 map units from the centre.
AreaZoneBounds:
        dc.w    8100,225,100,49,25,9

        include "bodies/areas.s"                ; the zones' records and the keyed table
