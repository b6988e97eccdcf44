; The 3-D view's draw list and object rendering: the draw tree and its walk, the node
; handlers on the 2-D fillers, the object hierarchy, and the render entries with the
; services of their frames. The frame's and the model header's fields are in frame.s.

        include "draw3d/drawtree.s"
        include "draw3d/nodes.s"
        include "draw3d/hierarchy.s"
        include "draw3d/render.s"
