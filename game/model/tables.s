; The model renderer's content: the part-list tables of the map's sub-place classes, the
; shapes of spheres smaller than a pixel, and the models with their tables (DefaultModelTable,
; BuiltInModelTable), compiled by modelc from game/data/models/*.models.

; The sub-place classes of the place map, the part types of its place records (the low byte
; of a SubPlaceWord, & $7F, is 2 x the class). Each is drawn as a flat star or disc of its
; colour and size S (256 x its radius in model units: one unit is 1/128 of a map cell, so a
; star of S = 1000 is about 7 pixels across from the map's usual height of 140,000), a stalk
; down to the map plane in the stalk colour, and its name from the depth given on. Colours are
; ST words with even components (bits 4 and 8 of the colour field are the primitives' flags).
;
;       class                 star    size   stalk   named from
SubPlaceClasses macro
        PartClass \1,$0ace,1100,$0246,200000    ;  0 blue giant
        PartClass \1,$0cee,820,$0246,150000     ;  1 blue-white star
        PartClass \1,$0eee,690,$0444,120000     ;  2 white star
        PartClass \1,$0eec,620,$0444,110000     ;  3 yellow-white star
        PartClass \1,$0ee6,550,$0442,100000     ;  4 yellow star
        PartClass \1,$0ea4,480,$0442,90000      ;  5 orange star
        PartClass \1,$0c42,340,$0420,60000      ;  6 red dwarf
        PartClass \1,$0e64,960,$0420,180000     ;  7 red giant
        PartClass \1,$0cce,200,$0244,50000      ;  8 white dwarf
        PartClass \1,$0824,180,$0402,40000      ;  9 brown dwarf
        PartClass \1,$0aee,140,$0246,40000      ; 10 neutron star
        PartClass \1,$0eea,760,$0444,140000     ; 11 binary star
        PartClass \1,$0a4c,1400,$0406,220000    ; 12 nebula
        PartClass \1,$0422,260,$0222,60000      ; 13 collapsed star
        endm

; One class's entry of table \1: 0 the line opcode word (no shade), 1 the circle opcode word
; (flat), 2 the size word with its bytes exchanged as the part list stores it (an immediate
; size S reads back as S itself), 3 the label depth.
PartClass macro
        if      \1==0
        dc.w    (\4)<<4|$1000
        endif
        if      \1==1
        dc.w    (\2)<<4|$1000
        endif
        if      \1==2
        dc.w    \3
        endif
        if      \1==3
        dc.l    \5
        endif
        endm

PartLineOpcodeTable:
        SubPlaceClasses 0
PartCircleOpcodeTable:
        SubPlaceClasses 1
PartCircleOperandTable:
        SubPlaceClasses 2
PartLabelDepthTable:
        SubPlaceClasses 3

; The shape of a sphere thinner than a pixel, by q >> 3 with q = 65536 x its diameter over
; its depth: 1/32 of a pixel a step. A dim dot, a bright dot from half a pixel, a small glow
; from three quarters.
SubPixelSizeTable:
        dc.b    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
        dc.b    1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2

; Where a tube's terminator meets the near half of an end circle, by the cosine of its angle
; from the half's end (tools/modelc/arc_fraction.h, written by the build).
ArcFractionTable:
        ArcFractionWords

        include "models/content.s"
