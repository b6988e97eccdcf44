; Services whose routines are not written yet. Each stops the program with a failure status
; and the line "Service N (Name) is not written yet.", d0.w the entry and a0 its name. A
; routine that is written replaces its line here.

Pending macro
\1:
        move.w  #\2,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; never returns
.name\@:
        dc.b    '\1',0
        even
        endm


        Pending TestObjectCollisionMarked,131
        Pending TestObjectCollision,132
        Pending FireObjectWeapon,133
        Pending CreateObjectForObject,134
        Pending LaunchObjectFromObject,135
        Pending TraceRayFromObject,137
        Pending TraceRayFromObjectChecked,138
        Pending MarkObjectState2,143
        Pending MarkObjectState7,144
