; What a surveyed site gives (docs/units.md): UnitYieldTable, picked by index (r x r) >> 5,
; and the item each kind of unit makes. The build checks every row as it assembles it and
; stops at a row that breaks a rule, naming it (a symbol no label has).

UnitKinds               equ     9       ; unitKind 0 to 8
UnitYieldRows           equ     27
UnitYieldBytes          equ     6

unitYieldIndex          set     0
unitItemIndex           set     0

; UnitYield kind,remark,stock: the next row. The remark is one of the site remarks.
UnitYield macro
        if      (\1)<0||(\1)>=UnitKinds
        dc.b    UnitYieldKindAbove8
        endif
        if      (\2)<txtUnitRemarkHot||(\2)>txtUnitRemarkRich
        dc.b    UnitYieldRemarkNotASiteRemark
        endif
        if      (\3)<0||(\3)>255
        dc.b    UnitYieldStockOutsideAByte
        endif
unitYieldIndex  set     unitYieldIndex+1
        dc.w    \1,\2,\3
        endm

UnitYieldEnd macro
        if      unitYieldIndex!=UnitYieldRows
        dc.b    UnitYieldTableNotOf27Rows
        endif
        endm

; UnitItem item: what the next kind makes, named by the item's name text ($8e00 + kind).
UnitItem macro
        if      (\1)<ItemNameTokens||(\1)>=ItemNameTokens+ItemKinds
        dc.b    UnitItemNotAnItem
        endif
unitItemIndex   set     unitItemIndex+1
        dc.b    (\1)-ItemNameTokens
        endm

UnitItemEnd macro
        if      unitItemIndex!=UnitKinds
        dc.b    UnitItemTableNotOf9Kinds
        endif
        endm

; The kinds: 0 iron ore, 1 bauxite, 2 volatiles, 3 copper, 4 nickel, 5 titanium, 6 uranium,
; 7 gold, 8 platinum. A stock is weeks of yield (one item a week). Low rows are the likely
; ones: with r below 8 (a worked-out place, a small body) six draws in eight give row 0. Rows
; 14, 17, 20, 23 and 25 lie between squares that r reaches and are never picked; they keep
; the order of the rows round them.
UnitYieldTable:
        UnitYield 0,txtUnitRemarkPoor,12        ;  0 a thin iron seam, the usual find
        UnitYield 1,txtUnitRemarkPoor,20        ;  1 scattered bauxite
        UnitYield 0,txtUnitRemarkSteady,40      ;  2 a fair iron seam
        UnitYield 1,txtUnitRemarkSteady,48      ;  3 a bauxite bed
        UnitYield 3,txtUnitRemarkSteady,36      ;  4 copper
        UnitYield 2,txtUnitRemarkSteady,60      ;  5 buried ice
        UnitYield 4,txtUnitRemarkSteady,30      ;  6 nickel
        UnitYield 0,txtUnitRemarkSteady,96      ;  7 a broad iron field
        UnitYield 3,txtUnitRemarkSteady,72      ;  8 a copper lode
        UnitYield 5,txtUnitRemarkPoor,24        ;  9 titanium sands, thin
        UnitYield 1,txtUnitRemarkSteady,120     ; 10 a bauxite plain
        UnitYield 4,txtUnitRemarkSteady,80      ; 11 a nickel lode
        UnitYield 6,txtUnitRemarkPoor,20        ; 12 a trace of uranium
        UnitYield 5,txtUnitRemarkSteady,60      ; 13 titanium ore
        UnitYield 3,txtUnitRemarkSteady,140     ; 14 (never picked) a copper field
        UnitYield 0,txtUnitRemarkRich,200       ; 15 an iron mountain
        UnitYield 6,txtUnitRemarkSteady,48      ; 16 uranium ore
        UnitYield 7,txtUnitRemarkPoor,16        ; 17 (never picked) a gold trace
        UnitYield 5,txtUnitRemarkRich,150       ; 18 a titanium field
        UnitYield 7,txtUnitRemarkSteady,30      ; 19 a gold vein
        UnitYield 4,txtUnitRemarkRich,200       ; 20 (never picked) a nickel field
        UnitYield 6,txtUnitRemarkRich,120       ; 21 a rich uranium body
        UnitYield 8,txtUnitRemarkPoor,20        ; 22 platinum grains
        UnitYield 7,txtUnitRemarkSteady,80      ; 23 (never picked) a gold reef
        UnitYield 7,txtUnitRemarkRich,120       ; 24 a gold reef
        UnitYield 8,txtUnitRemarkSteady,60      ; 25 (never picked) platinum ore
        UnitYield 8,txtUnitRemarkRich,100       ; 26 a platinum lode, the rarest find
        UnitYieldEnd

UnitKindItemTable:
        UnitItem txtItemIronOre
        UnitItem txtItemBauxite
        UnitItem txtItemChemicals
        UnitItem txtItemCopper
        UnitItem txtItemNickel
        UnitItem txtItemTitanium
        UnitItem txtItemUranium
        UnitItem txtItemGold
        UnitItem txtItemPlatinum
        UnitItemEnd
        even
