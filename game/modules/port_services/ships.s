; The ship types of a place by the kind of ship wanted (RegionalTypeIndex, tables.s) and the
; ships each port offers.

RegionalKinds           equ     13      ; kinds 0 to 12
SeededKind              equ     12      ; a notice's ship: the caller's seed picks it
PortTraderKind              equ     9       ; the ports' own ships
HalfListLevel           equ     4       ; below it kind 1 draws from its list's first half

; d5.w = a kind (0 to 12; a larger one is taken as the traders', 9), d4 = the seed of kind
; 12. Out: d1.w = a model (N and Z by it), d0.w = the draw that picked it. Kinds 0 and 1 by
; the region (entry kind + 2 x currentRegion). Changes d2, d3, a2.
PickRegionalType:
        move.w  d5,d2
        cmp.w   #RegionalKinds,d2
        bcs     .kind
        moveq   #PortTraderKind,d2
.kind:  cmp.w   #2,d2
        bcc     .index
        add.w   currentRegion(a6),d2
        add.w   currentRegion(a6),d2
.index: lsl.w   #2,d2
        lea     RegionalTypeIndex,a2
        move.w  0(a2,d2.w),d3           ; the list's words
        adda.w  2(a2,d2.w),a2           ; the list
        jsr     svcNextRandom(a5)
        cmp.w   #SeededKind,d5
        bne     .half
        move.l  d4,d0
.half:  cmp.w   #1,d5
        bne     .pick
        cmp.w   #HalfListLevel,areaLevel(a6)
        bcc     .pick
        lsr.w   #1,d0
.pick:  move.w  d0,d2
        mulu    d3,d2
        swap    d2
        add.w   d2,d2
        move.w  0(a2,d2.w),d1
        rts

; a0 = a PortRecord, a1 = the next pair of its ship list, d5.w = a kind: one time in two,
; while fewer than 14 are listed, a ship of the kind is added (model, then its draw) and a1
; moves past it. Changes d0 to d3, a2.
Module7Helper:
        jsr     svcNextRandom(a5)
        btst    #3,d0
        bne     .done
        cmp.w   #MaxListedShips,prShipCount(a0)
        bcc     .done
        bsr     PickRegionalType
        move.w  d1,(a1)+
        move.w  d0,(a1)+
        addq.w  #1,prShipCount(a0)
.done:  rts

; a0 = a PortRecord: its ship list drawn afresh at a new place: (portCount - 1) / 2 + 1
; draws of the traders (kind 9), 2 x shipSupplyKind0 + 1 of kind 0, 2 x shipSupplyKind1 +
; 1 of kind 1. Changes d0 to d3, d5, d7, a1, a2.
SetUpPortShips:
        clr.w   prShipCount(a0)
        lea     prShipList(a0),a1
        move.w  portCount(a6),d7
        subq.w  #1,d7
        lsr.w   #1,d7
        moveq   #PortTraderKind,d5
        bsr     .draws
        move.w  shipSupplyKind0(a6),d7
        add.w   d7,d7
        moveq   #0,d5
        bsr     .draws
        move.w  shipSupplyKind1(a6),d7
        add.w   d7,d7
        moveq   #1,d5
.draws: bsr     Module7Helper           ; d7 + 1 times
        dbf     d7,.draws
        rts

; a0 = a PortRecord: a day's turnover of its ships. A ship drawn from 14 places leaves if
; there is one there (those after it move down); then a kind-0 ship by RandomBelow(9) <
; shipSupplyKind0, a kind-1 one by shipSupplyKind1, a trader by RandomBelow(27) <
; portCount. Changes d0 to d3, d5, a1, a2.
TurnOverPortShips:
        moveq   #MaxListedShips,d0
        jsr     svcRandomBelow(a5)
        move.w  prShipCount(a0),d1
        cmp.w   d1,d0
        bge     .added
        subq.w  #1,prShipCount(a0)
        lea     prShipList(a0),a1
        lsl.w   #2,d0
        adda.w  d0,a1
        lsr.w   #2,d0
        sub.w   d0,d1
        subq.w  #2,d1                   ; the pairs after it, less one for dbf
        bmi     .added
.down:  move.l  4(a1),(a1)+
        dbf     d1,.down
.added: move.w  prShipCount(a0),d0
        lsl.w   #2,d0
        lea     prShipList(a0),a1
        adda.w  d0,a1
        moveq   #9,d0
        jsr     svcRandomBelow(a5)
        cmp.w   shipSupplyKind0(a6),d0
        bge     .kind1
        moveq   #0,d5
        bsr     Module7Helper
.kind1: moveq   #9,d0
        jsr     svcRandomBelow(a5)
        cmp.w   shipSupplyKind1(a6),d0
        bge     .trader
        moveq   #1,d5
        bsr     Module7Helper
.trader:
        moveq   #27,d0
        jsr     svcRandomBelow(a5)
        cmp.w   portCount(a6),d0
        bge     .done
        moveq   #PortTraderKind,d5
        bsr     Module7Helper
.done:  rts
