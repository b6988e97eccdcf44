; The drive classes 0 to 14, one line each, and the three tables made from them: the hold
; space a drive takes (DriveSpaceTable, a word a class), the jump module's JumpDriveTable
; (8 bytes a class: the range constant R, the space, the rating) and the rating the target
; read-out and the ship page show (DriveRatingTable, a word a class). docs/jump.md gives the
; reasons.
;
; Drive space,R,rating. A ship's longest jump is R / its hullRating, in the map's distance
; units (802 a cell); a jump of the whole range burns about R / 20,001 units of fuel. R is
; 20,000 a point of the rating, so the rating is the range in cells of a hull of 25 and the
; fuel of a full jump. Classes 1 to 9 burn fuel (item kind 19), 10 to 14 military fuel (20)
; and pack more power into their space. A damaged drive becomes class 1, which keeps 4 units
; fitted, so every other class takes at least 4.
DriveClasses            equ     15      ; the classes listed below
DriveClassList macro
        Drive   \1,0,0,0                ; 0 no drive: no range
        Drive   \1,4,80000,4            ; 1 the smallest drive, and what a damaged one still is
        Drive   \1,10,140000,7          ; 2 a small ship's drive
        Drive   \1,20,200000,10         ; 3
        Drive   \1,35,280000,14         ; 4 a trader's drive
        Drive   \1,55,360000,18         ; 5
        Drive   \1,80,460000,23         ; 6 a freighter's drive
        Drive   \1,120,560000,28        ; 7
        Drive   \1,170,680000,34        ; 8 a bulk carrier's
        Drive   \1,240,800000,40        ; 9 the largest civilian drive
        Drive   \1,25,940000,47         ; 10 the smallest military drive
        Drive   \1,45,1100000,55        ; 11
        Drive   \1,70,1280000,64        ; 12
        Drive   \1,110,1500000,75       ; 13
        Drive   \1,160,1800000,90       ; 14 a warship's drive
        endm

; Drive table,space,R,rating: the class's entry of table 0 (the space), 1 (the jump entry)
; or 2 (the rating).
Drive macro
        if      \1==0
        dc.w    \2
        endif
        if      \1==1
        dc.l    \3
        dc.w    \2,\4
        endif
        if      \1==2
        dc.w    \4
        endif
        endm
