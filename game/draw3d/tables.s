; The draw list's and the render entries' content: the disc sizes of the StarNode, the
; shapes of the ShapeNode (compiled from draw3d/shapes.art) and the built-in models.

; The StarNode's disc diameters by size index 0 to 9 (the circles use 1 to 9): the star, a
; bright core, and its halo, a glow about the circle's size. The halo's table starts at the
; star's entry 8, so star 8 and 9 are halo 0 and 1. Diameters below 6 are the small blobs.
StarSizeTable:
        dc.b    0,0,0,0,1,1,2,2
HaloSizeTable:
        dc.b    2,2,2,3,4,5,6,7,8,9

        include "shapetable.s"          ; ShapeTable, made by shapec
        even

; The built-in models, the same layout as a game's model table: unsigned offsets from the
; table to each ModelHeader by model number (an even byte offset). The program draws 4, 6,
; 8, 22 and 24; until the models are written every entry names the empty model.
BuiltInModelTable:
        rept    13
        dc.w    EmptyModel-BuiltInModelTable
        endr

; A model that draws nothing: no size, never beyond range, never a disc, one vertex entry.
EmptyModel:
        dc.w    .program-EmptyModel     ; +0 the byte code
        dc.w    .vertices-EmptyModel    ; +2 one vertex entry, at the origin
        dc.w    64                      ; +4 its two cache records
        dc.w    .normals-EmptyModel     ; +6 no face normals
        dc.w    4                       ; +8 the shade cache's head only
        dc.w    0                       ; +10 scale exponent
        dc.w    0                       ; +12 size-scale exponent
        dc.w    0                       ; +14 radius
        dc.w    $7fff                   ; +16 never beyond range
        dc.w    0                       ; +18 no far disc
        dc.w    $7fff                   ; +20 never a disc
        dc.w    0,0                     ; +22, +24 no radii
        dc.w    0                       ; +26 no hit test
        dc.w    0                       ; +28 no stats
.vertices:
        dc.l    0
.normals:
.program:
        dc.w    0                       ; the model interpreter's end, when it is written
