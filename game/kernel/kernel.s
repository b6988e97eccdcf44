; The kernel's code, in address order after the global block: the vertical blank, input, the
; loops, the module manager around the service table, and the kernel services.

        include "kernel/stops.s"        ; macros of the stops of routines to come
        include "kernel/vbl.s"
        include "kernel/input.s"
        include "kernel/loops.s"
        include "kernel/modules.s"
        include "kernel/services.s"
        include "kernel/modtable.s"
        include "kernel/arith.s"
        include "kernel/placement.s"
