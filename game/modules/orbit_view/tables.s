; Module 5's content: its click zones, the pictures of its strip and option row, and the
; markers' sizes.

; Over the strip at (256, 178): the time slider (line 188 down stays the console's keys)
; and the clock's two arrows, back above and forward below.
OrbitViewZones:
        dc.w    262,178,319,187,$80
        dc.w    256,178,261,182,$e2
        dc.w    256,183,261,187,$e3
        dc.w    -1

; The marker's size parameter by the hull rating of the object's model, in steps of 16: a
; hull of 0 to 15 the smallest (the disc 4 pixels across), 272 to 287 the largest (18).
MarkerSizeTable:
        dc.b    1,3,3,5,5,5,7,7,7,9,9,11,11,13,13,15,15,17
        even

        Picture OrbitViewStrip,orbit_view_strip
        Picture OrbitLiveViewMark,orbit_live_mark
        Picture OrbitOptionRow,orbit_option_row
        Picture OrbitRingsHiddenMark,orbit_rings_hidden
        Picture OrbitNamesHiddenMark,orbit_names_hidden
