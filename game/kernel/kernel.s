; The kernel's code, in address order after the global block: the vertical blank, input, the
; loops, the module manager around the service table, the least forms of later subsystems,
; and the kernel services.

        include "kernel/vbl.s"
        include "kernel/input.s"
        include "kernel/loops.s"
        include "kernel/modules.s"
        include "kernel/services.s"
        include "kernel/modtable.s"
        include "kernel/interim.s"
        include "kernel/arith.s"
        include "kernel/placement.s"
