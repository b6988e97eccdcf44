; The AreaRecord of a place (docs/bodies.md): 48 bytes, the same in the keyed table and in the
; zones' records. Every field carries the prefix ar. No bytes.
arAreaKey               equ     0       ; long: the place id (keyed table); 0 ends the table
arLevel                 equ     4       ; 0 to 9
arDevelopment           equ     5       ; 0: no bodies to show; GenerateBodies' d7
arShipSupply0           equ     6
arEnforcementLevel      equ     7
arShipSupply1           equ     8
arFurtherValue          equ     9       ; read by no module yet
arAreaType              equ     10      ; bits 0-5 the type, 6 and 7 the region (0 to 2)
arTradeIndex            equ     11      ; 0 to 7
arItemFlags             equ     12      ; 31 bytes: bits 0-2 a factor, 3 the swing turned, 7 unlawful
arPowerPresence         equ     43      ; low nibble the first power's, high the second's
arAreaTextA             equ     44      ; the short description's text id
arAreaTextB             equ     46      ; the long one's
AreaRecordSize          equ     48
AreaZones               equ     7
