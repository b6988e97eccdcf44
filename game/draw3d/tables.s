; The draw list's content: the disc sizes of the StarNode and the shapes of the ShapeNode
; (compiled from draw3d/shapes.art). The model tables are the models' (model/tables.s).

; The StarNode's disc diameters by size index 0 to 9 (the circles use 1 to 9): the star, a
; bright core, and its halo, a glow about the circle's size. The halo's table starts at the
; star's entry 8, so star 8 and 9 are halo 0 and 1. Diameters below 6 are the small blobs.
StarSizeTable:
        dc.b    0,0,0,0,1,1,2,2
HaloSizeTable:
        dc.b    2,2,2,3,4,5,6,7,8,9

        include "shapetable.s"          ; ShapeTable, made by shapec
        even
