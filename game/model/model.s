; The model renderer's first half: what the byte-code interpreter calls. The vertex cache and
; derived vertices, face shading, and the primitives and list opcodes that turn operands into
; draw nodes. emit.s holds the records and the rules every emitter shares; the content
; (part-list tables, sub-pixel shapes, the models) is model/tables.s. The interpreter and its
; own opcodes are model/program.s, after the objects.

        include "model/emit.s"
        include "model/vertices.s"
        include "model/derived.s"
        include "model/shading.s"
        include "model/circles.s"
        include "model/points.s"
        include "model/lines.s"
        include "model/faces.s"
        include "model/nearclip.s"
        include "model/lists.s"
        include "model/partlist.s"
