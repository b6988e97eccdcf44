; The model renderer's second half: the byte-code interpreter with the draw entries, the
; control, arithmetic and sound opcodes, the outline polygons' tables, and the stops of the
; routines the renderer's tables name that are still to come. modeltables.s (written by the
; build from the one definition of the numbers, tools/modelc/opcodes.h) holds the words of
; the tables. It lies after the objects, so that the kernel's calls into the objects stay
; within a word.

        include "modeltables.s"
        include "model/interp.s"
        include "model/control.s"
        include "model/sound.s"
        include "model/floats.s"
        include "model/body.s"
        include "model/outline.s"
        include "model/curves.s"
        include "model/tubes.s"
        include "model/orient.s"
        include "model/submodel.s"
        include "model/text3d.s"
        include "model/pending.s"
