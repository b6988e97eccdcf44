; The game program. The files are included in address order.

        include "kernel/lowmem.s"
