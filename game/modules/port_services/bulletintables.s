; The notices' tables (docs/ports.md). bulletinGeneratorTable: 32 longs, each the generator a
; draw calls (addresses, as the offers' table: the content lies too far from the code for a
; word). How many longs name a generator sets how often its notice comes up: the clients
; to carry and the people who want a post are a port's everyday notices; the ship contracts,
; the causes, the buyers and the people asked after come less often; the dealers and the
; offer boards stand once a port at most, so two each is enough; a person seen before comes
; back only while a seed is kept.
bulletinGeneratorTable:
        dc.l    BulletinPlaceValue,BulletinPlaceValue,BulletinPlaceValue
        dc.l    BulletinPlaceValue,BulletinPlaceValue,BulletinPlaceValue
        dc.l    BulletinSeedOnly,BulletinSeedOnly,BulletinSeedOnly
        dc.l    BulletinSeedOnly,BulletinSeedOnly
        dc.l    BulletinDeadline,BulletinDeadline,BulletinDeadline,BulletinDeadline
        dc.l    BulletinNewSeed,BulletinNewSeed,BulletinNewSeed
        dc.l    BulletinSeedText,BulletinSeedText,BulletinSeedText
        dc.l    BulletinWantedItem,BulletinWantedItem,BulletinWantedItem
        dc.l    BulletinFollowUp,BulletinFollowUp
        dc.l    BulletinContrabandA,BulletinContrabandA
        dc.l    BulletinContrabandB,BulletinContrabandB
        dc.l    BulletinRegional,BulletinRegional

; A client to carry, by e: how many travel (word +2 of the notice) and the fare a step of the
; distance (times step + 3). Lone travellers pay least a head; a family or a work crew pays
; more for the party; e = 7 is a courier's sealed packet, which needs no cabin.
PlaceValueEntries:
        dc.w    1,40
        dc.w    1,55
        dc.w    2,75
        dc.w    2,90
        dc.w    3,110
        dc.w    4,140
        dc.w    6,190
        dc.w    1,70

; The bonus by k (0 to 15, most often small): from 8 up the client is in a hurry or has
; reasons of his own, pays well and may be met again at a later place.
PlaceValueBonus:
        dc.w    0,0,0,10,20,30,40,50
        dc.w    100,150,200,300,400,500,700,1000

; The fare's factor by (seed & 7) + areaTradeIndex: a client from a trading place pays more.
; The largest fare, (190 x 5 + 1,000) x 4, stays far under 32,767.
PlaceValueFactors:
        dc.w    1,1,1,1,1,2,2,2,2,2,2,3,3,3,4

; A ship contract by j: the pay before 1,000 a step of the distance, and the description
; (word +2 - $999D). The escorts and deliveries pay least, the hunts and the salvage of a
; warship most.
DeadlineEntries:
        dc.w    800,0
        dc.w    1200,1
        dc.w    1500,2
        dc.w    2000,3
        dc.w    2500,4
        dc.w    3000,5
        dc.w    3500,6
        dc.w    4000,7
        dc.w    1000,8
        dc.w    1400,9
        dc.w    1800,10
        dc.w    2200,11
        dc.w    2800,12
        dc.w    3600,13
        dc.w    4500,14
        dc.w    6000,15
