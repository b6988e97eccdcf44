; Services whose routines are not written yet: each stops the program under the routine's
; name (the Pending macro, kernel/stops.s). A routine that is written replaces its line here.

