; Least forms of routines of later subsystems that the loops call every frame, so that the
; loops run before those subsystems exist. Each is replaced where its subsystem is written
; (docs/kernel.md lists them).

ResetDrawTree:                          ; draw list
SetDrawNodeBuffer:                      ; draw list
RenderDrawTree:                         ; draw list
CommitExtPalette:                       ; extended palette
InitObjectSlots:                        ; objects
UpdateAllObjects:                       ; objects
ResetObjectScreenMarks:                 ; objects
TickAllObjects:                         ; objects
        rts
