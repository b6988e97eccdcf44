; The dated offers' tables (docs/ports.md). OfferGeneratorTable: 16 longs, each the generator
; that a draw calls. The local offers come most often (five of 16 for every rating, three more
; for the better ratings); the regional ones two each, for the standings that earn them; two
; plain returns keep a board from filling at once.
OfferGeneratorTable:
        dc.l    OfferG4,OfferG4,OfferG4,OfferG4,OfferG4
        dc.l    OfferG5,OfferG5,OfferG6
        dc.l    OfferG1,OfferG1,OfferG2,OfferG2,OfferG3,OfferG3
        dc.l    OfferNone,OfferNone

; The regional offers' base places, by currentRegion: the first power's capital (Aurelia), the
; second power's market (Lyra), the border's mining post (Hollow). Every one has places near it.
OfferBasePlaces:
        dc.l    $A935C580,$A8EDC444,$A98DC940

; A regional offer's constants: the rating it needs (above), the least level of its place,
; the values of its eight descriptions, the offer's token, the first description.
roThreshold             equ     0
roLeastLevel            equ     2
roValues                equ     4
roToken                 equ     8
roDescription           equ     10

; G1: errands for a power that trusts the player a little, to its developed places.
RegionalOfferG1:
        dc.w    256,3
        dc.l    RegionalValuesG1
        dc.w    $9856,$99A5
; G2 and G3: the power's own work, for those it trusts more, to any settled place.
RegionalOfferG2:
        dc.w    625,1
        dc.l    RegionalValuesG2
        dc.w    $9854,$994F
RegionalOfferG3:
        dc.w    1296,1
        dc.l    RegionalValuesG3
        dc.w    $9855,$994F

; The values, by the description: a courier's fee for G1, a contract's for G2, the trusted
; agent's for G3 (the same eight tasks, paid better).
RegionalValuesG1:
        dc.w    800,1000,1200,1500,1800,2200,2600,3000
RegionalValuesG2:
        dc.w    2000,2500,3000,3500,4000,5000,6000,8000
RegionalValuesG3:
        dc.w    5000,6000,8000,10000,12000,15000,20000,25000
