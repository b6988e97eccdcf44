; The game program, in address order: the fixed low memory and the global block, then all
; the code, then the content (tables, texts and later models and bitmaps), so that editing
; content moves no code address and leaves the translated code as it was.

        include "hostcalls.s"           ; hc<name>: the host-call slots (made by the build)
        include "kernel/lowmem.s"
        include "kernel/globals.s"
        include "kernel/keys.s"         ; key values (equates only)
        include "objects/record.s"
        include "draw3d/frame.s"
        include "models/ids.s"          ; mdl<name>: the model numbers (made by the build)

; ---- Code
        include "kernel/kernel.s"
        include "text/text.s"
        include "maths/maths.s"
        include "draw2d/draw2d.s"
        include "draw3d/draw3d.s"
        include "model/model.s"
        include "objects/objects.s"
        include "kernel/weapons.s"        ; the kernel's services on objects, beside them
        include "model/program.s"
        include "modules/modules.s"
        include "kernel/pending.s"

; ---- Content, after the last instruction, from ContentStart on. Among its labels, those
; whose names end in Zones are the click-zone lists (the tests check every one of them).
ContentStart:
        include "kernel/tables.s"
        include "draw2d/tables.s"
        include "maths/tables.s"
        include "draw3d/tables.s"
        include "objects/tables.s"
        include "data/ports/slots.s"     ; the ports' docking-slot and launch places
        include "model/tables.s"
        include "data/bodies/templates.s"  ; the template bodies' models
        include "modules/tables.s"
        include "text/tables.s"         ; the texts last

; The saved games' reserved area (the file buffer, the staging copy, the path) lies between
; the image's end and the kernel's draw buffer: the image must end below it.
        if      *>SaveAreaStart
        dc.b    ImageRunsIntoTheSavedGamesArea  ; not a label: the build stops here
        endif
