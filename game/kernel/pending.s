; Services whose routines are not written yet: each stops the program under the routine's
; name (the Pending macro, kernel/stops.s). A routine that is written replaces its line here.

        Pending FireObjectWeapon,133
        Pending CreateObjectForObject,134
        Pending LaunchObjectFromObject,135
        Pending TraceRayFromObject,137
        Pending TraceRayFromObjectChecked,138
        Pending MarkObjectState2,143
        Pending MarkObjectState7,144
