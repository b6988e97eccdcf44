; Least forms of other modules' services that the written modules call (docs/kernel.md), each
; replaced where its module is written: none stands now.
