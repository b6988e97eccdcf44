; The game program. The files are included in address order.

        include "kernel/lowmem.s"
        include "kernel/globals.s"
        include "kernel/tables.s"
        include "kernel/vbl.s"
        include "kernel/input.s"
        include "kernel/loops.s"
        include "kernel/modules.s"
        include "kernel/services.s"
        include "kernel/modtable.s"
        include "kernel/interim.s"
        include "kernel/pending.s"
        include "modules/headers.s"
