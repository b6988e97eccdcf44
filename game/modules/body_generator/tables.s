; Module 0's content (docs/bodies.md).

; The object a body without a parent starts as: the axes, no place on the screen yet, and a
; port's doors shut (the model word +116); everything else the body's record or its model
; gives.
        even
BodyObjectTemplate:
        dc.w    32767,0,0,0,32767,0,0,0,32767   ; orientationMatrix
        dc.b    60                              ; renormaliseCountdown
        dcb.b   screenPosition-renormaliseCountdown-1,0
        dc.w    $8000,$8000                     ; screenPosition
        dc.w    0
        dc.w    $ffff                           ; +116: doors shut
        dcb.b   ObjectTemplateSize-118,0
BodyObjectTemplateEnd:

        include "bodies/bodies.s"               ; the classes, the curve, templates, lists
