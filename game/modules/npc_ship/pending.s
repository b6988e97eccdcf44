; The second part of the module's handlers that this part's routines reach: the strike of a
; missile on what it touched and its burst (the missiles' states hand nothing to them yet,
; their entries being NoAction). Each stops the program under its name until it is written.

        PendingRoutine StrikeTarget
        PendingRoutine ExplodeMissile
