; Stops for routines that are not written yet. Each ends the program with a failure status
; and a line naming the routine, d0.w its number and a0 its name (host call
; hcServiceNotWritten), so nothing silently does nothing. The caller's d0 and a0 lie on the
; stack meanwhile, and a return follows the host call: a test (or a test build) whose host
; call stands in for the routine reads them there, gives its results and comes back to the
; caller. Macros only: no bytes here.

; A service entry's routine: "Service \2 (\1) is not written yet."
Pending macro
\1:
        movem.l d0/a0,-(a7)
        move.w  #\2,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; ends the program (a stand-in comes back)
        addq.l  #8,a7
        rts
.name\@:
        dc.b    '\1',0
        even
        endm

; A routine a table of the model renderer names (an opcode handler, an edge command):
; "Routine \1 is not written yet."
PendingRoutine macro
\1:
        movem.l d0/a0,-(a7)
        moveq   #-1,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; ends the program (a stand-in comes back)
        addq.l  #8,a7
        rts
.name\@:
        dc.b    '\1',0
        even
        endm

; A stop at a point the program cannot go on from: "Game program stopped at \1: \2." and
; a failure status. \2 is the cause, a quoted text.
GameStop macro
\1:
        moveq   #-2,d0
        lea     .name\@,a0
        hcall   hcServiceNotWritten     ; never returns
.name\@:
        dc.b    '\1: ',\2,0
        even
        endm
