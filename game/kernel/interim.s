; Least forms of routines of later subsystems that the loops call every frame, so that the
; loops run before those subsystems exist. Each is replaced where its subsystem is written
; (docs/kernel.md lists them).

ResetDrawTree:                          ; draw list
SetDrawNodeBuffer:                      ; draw list
RenderDrawTree:                         ; draw list
ResetModelAndTextTables:                ; model and text tables
InitObjectSlots:                        ; objects
UpdateAllObjects:                       ; objects
ResetObjectScreenMarks:                 ; objects
TickAllObjects:                         ; objects
        rts

; Screen fills through the host: the 320 x 168 view, or the whole 320 x 200 screen, of
; the drawing target.
ClearViewArea:
        move.l  $38.w,-(a7)
        move.l  #53760,-(a7)
        hcall   1
        addq.l  #8,a7
        rts

FillViewAreaBlue:
        move.l  $38.w,-(a7)
        move.l  #53760,-(a7)
        hcall   2
        addq.l  #8,a7
        rts

ClearWholeScreen:
        move.l  $38.w,-(a7)
        move.l  #64000,-(a7)
        hcall   1
        addq.l  #8,a7
        rts
