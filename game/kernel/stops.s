; Stops for routines that are not written yet. Each ends the program with a failure status
; and a line naming the routine, d0.w its number and a0 its name (host call
; hcServiceNotWritten), so nothing silently does nothing. Macros only: no bytes here.

; A service entry's routine: "Service \2 (\1) is not written yet."
Pending macro
\1:
        move.w  #\2,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; never returns
.name\@:
        dc.b    '\1',0
        even
        endm

; A routine a table of the model renderer names (an opcode handler, an edge command):
; "Routine \1 is not written yet."
PendingRoutine macro
\1:
        moveq   #-1,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; never returns
.name\@:
        dc.b    '\1',0
        even
        endm
