; Least forms of routines of later subsystems that the loops call every frame, so that the
; loops run before those subsystems exist. Each is replaced where its subsystem is written
; (docs/kernel.md lists them).

DrawModel:                              ; model interpreter
DrawModelWithVertexData:                ; model interpreter
        rts

; The built-in model table: no models until the model renderer's sources bring them.
DefaultModelTable:
        dc.w    0
