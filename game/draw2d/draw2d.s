; 2-D drawing primitives: palette slots, span handlers, fillers, lines, markers, polygons and
; span lists.

        include "draw2d/palette.s"
        include "draw2d/fillers.s"
        include "draw2d/discs.s"
        include "draw2d/markers.s"
        include "draw2d/poly.s"
