; Least forms of other modules' services that the written modules call (docs/kernel.md),
; each replaced where its module is written. None is left at present: the modules whose
; slots are still returns (the contracts, the deployed units) say so in their headers.
