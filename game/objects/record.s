; The object table and the object record as every subsystem reads them. A table is the 115
; status bytes, a pad byte, then the 115 records of 286 bytes, found through
; ObjectOffsetTable. Multi-byte fields are big-endian; positions are 64-bit, the three low
; longs x, y, z first and the three high longs after them.

ObjectSlots             equ     115
ObjectRecordSize        equ     286
ObjectRecordsAt         equ     116     ; the first record, after the status bytes and the pad

orientationMatrix       equ     0       ; 9 Q15 words, rows at +0, +6, +12
worldPositionStamp      equ     19      ; frameCounter when the cache below was filled
worldPositionCache      equ     20      ; 6 longs
relativePosition        equ     44      ; 6 longs: the offset from the parent
parentSlot              equ     68      ; 0: no parent
inParentFrame           equ     69      ; non-zero: the offset and orientation are in the parent's axes
viewMatrixCache         equ     70      ; 9 words: the orientation composed with the parent's
drawSizeBias            equ     88
modelNumber             equ     90      ; an even byte offset into the model table
viewMatrixStamp         equ     92
ownSlot                 equ     93
drawSizeClass           equ     95
updatePeriod            equ     96
updateCountdown         equ     97
objectVelocity          equ     98      ; 3 longs
screenPosition          equ     110     ; x, y words; $8000, $8000 when not on the screen
modelParamWords         equ     114     ; the byte-code's object operands
vertexEntryCount        equ     122     ; the vertex data a caller hands RenderModelAtViewPositionB
; A part list's words (the map's place records have them).
partListOptions         equ     116     ; byte-code variable 1 of the list; bit 5 of +117: lines
partLabelValue          equ     118     ; long: the part labels' first text values
partListCount           equ     122     ; the parts + 1
partTypes               equ     125     ; the type byte of part n at +125 + 2n (2 x the type)
objectFlags             equ     280

; d3:d0, d4:d1, d5:d2 \1 (add or sub) the six longs of a position at \2(\3), low longs
; first with the carry or borrow into the high ones. Changes d6.
Position64 macro
        move.l  \2+12(\3),d6
        \1.l   \2(\3),d0
        \1x.l  d6,d3
        move.l  \2+16(\3),d6
        \1.l   \2+4(\3),d1
        \1x.l  d6,d4
        move.l  \2+20(\3),d6
        \1.l   \2+8(\3),d2
        \1x.l  d6,d5
        endm
