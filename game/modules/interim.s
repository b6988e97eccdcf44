; Least forms of other modules' services (docs/kernel.md), each replaced where its module
; is written. None is left here: the slots still to be written return from their headers.
