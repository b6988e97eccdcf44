; Module 2's records (equates only; docs/placemap.md).

; PlaceId: cell y in bits 19 to 31, cell x in bits 6 to 18, the sub-place in bits 0 to 5.
PlaceIdYShift           equ     19
PlaceIdXShift           equ     6
PlaceIdCellMask         equ     $1fff
PlaceIdSubMask          equ     $3f
MapCells                equ     8192
; Positions are shown from the map's centre cell.
MapCentreCellX          equ     5912
MapCentreCellY          equ     5412

; SubPlaceWord: kind (its stars) in bits 8 to 10, the seed fraction in 11 to 15, bit 7 a
; predefined body list, the class in bits 1 to 6.
SubPlaceKindMask        equ     $0700
SubPlaceFractionMask    equ     $f8     ; of the high byte
SubPlacePredefinedBit   equ     7
SubPlaceClassMask       equ     $7e     ; of the low byte

; SubPlaceEntry: vertex kind, then the z, y and x offsets in 1/128 cell.
SubPlaceEntrySize       equ     4
SubPlaceVertexKind      equ     9

; MapPlaceRecord: a render record in ObjectRecord layout, on module 2's stack.
MapPlaceRecordSize      equ     506
mprViewPosition         equ     20      ; 3 longs
mprModel                equ     90
mprOptions              equ     116
mprCellX                equ     118
mprCellY                equ     120
mprCellKey              equ     118     ; long: x << 16 OR y
mprCount                equ     122     ; sub-places + 1, 0 for none
mprWords                equ     124     ; SubPlaceWord of sub-place s at +124 + 2s
mprEntries              equ     250     ; vertex entry 0, then sub-place s at +254 + 4s
mprSubEntries           equ     254
MapPlacesMost           equ     62      ; sub-places a cell has at most

; The selectors of the texts module 2 makes (their tokens are txtPlaceCoordinates and
; txtPlaceName).
selPlaceCoordinates     equ     1020
selPlaceName            equ     1022
