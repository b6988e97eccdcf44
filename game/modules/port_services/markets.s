; The markets' tables (docs/ports.md has the reasons at length). Every factor is Q15
; (32767 about 1.0). A price is (base +- swing x level x flags) x trade x 2; a stock is
; (base -+ swing x flags) x level x trade, raised by a draw. The tests enumerate every level,
; trade row and flags byte with these values: no 16-bit step wraps, and every price lies in
; 1 to 32,767 for every draw.

; By the item's area flags bits 0 to 2: how far its price and stock swing at this place,
; k eighths for factor k (0: the base alone).
itemFlagFactors:
        dc.w    0,4096,8192,12288,16384,20480,24576,28672

; By areaLevel 0 to 9: a price swings most where little is made (level 0, the full swing)
; and least in the core worlds, which level the market (a little under half at 9).
priceLevelFactors:
        dc.w    32767,30720,28672,26624,24576,22528,20480,18432,16384,14336

; By areaTradeIndex 0 to 7: the whole price, doubled after it: the poorest rows pay a quarter
; over the base, the richest trade at a fifth under it (1.25 down to 0.8125).
priceTradeFactors:
        dc.w    20480,19456,18432,17408,16384,15360,14336,13312

; By areaLevel: a developed place keeps more in store, a quarter of the base at level 0 to
; the whole of it at 9.
stockLevelFactors:
        dc.w    8192,10923,13653,16384,19114,21845,24576,27306,30037,32767

; By areaTradeIndex: a trading place's warehouses are fuller, half the stock at row 0 to the
; whole at 7.
stockTradeFactors:
        dc.w    16384,18725,21065,23406,25746,28087,30427,32767

; An item kind's row: base price, price swing, base stock, stock swing. The swings are at most
; about 0.42 of the base, so that a price stays at or above a third of its base where the
; place makes it; the dearest base with its swing (weapons, 1,700) doubled where unlawful and
; at the poorest row stays under 32,767 by a margin.
MarketRow macro
        dc.w    \1,\2,\3,\4
        endm

itemMarketTable:
        MarketRow 40,16,400,200         ; 0 grain: cheap and plentiful everywhere
        MarketRow 60,24,300,150         ; 1 food: what farms ship to the stations
        MarketRow 90,36,200,100         ; 2 cloth
        MarketRow 480,200,80,40         ; 3 machinery: the core makes it, the frontier pays
        MarketRow 20,8,30,20            ; 4 carcasses: what livestock spoils into, sold as scrap meat
        MarketRow 420,180,60,40         ; 5 medicine
        MarketRow 360,150,80,50         ; 6 electronics
        MarketRow 960,400,30,20         ; 7 robots: few made, dear where there are no hands
        MarketRow 720,300,40,30         ; 8 luxuries: the core's wealth buys them
        MarketRow 24,10,200,100         ; 9 fertiliser: spoiled algae, still some use to a farm
        MarketRow 160,60,150,80         ; 10 alloys: the foundries' output
        MarketRow 240,80,40,20          ; 11 livestock: needs the hold's life support
        MarketRow 120,40,60,30          ; 12 algae: live cultures, the same
        MarketRow 260,110,80,50         ; 13 liquor
        MarketRow 1200,500,30,25        ; 14 weapons: banned almost everywhere, dear where not
        MarketRow 30,12,20,15           ; 15 salvage: a wreck's pieces, bought for their metal
        MarketRow 140,60,120,60         ; 16 chemicals
        MarketRow 110,40,150,80         ; 17 plastics
        MarketRow 600,250,50,30         ; 18 computers
        MarketRow 100,40,200,100        ; 19 fuel: the common drives' units, stocked by every port
        MarketRow 300,120,40,40         ; 20 navy fuel: the military drives'; the navy alone sells it
        MarketRow 30,12,500,300         ; 21 iron ore: cheapest where it is dug
        MarketRow 50,20,300,200         ; 22 copper
        MarketRow 40,16,300,200         ; 23 bauxite
        MarketRow 60,24,250,150         ; 24 nickel
        MarketRow 110,45,150,100        ; 25 titanium
        MarketRow 220,90,80,60          ; 26 uranium
        MarketRow 800,320,20,15         ; 27 gold
        MarketRow 1100,450,15,12        ; 28 platinum
        MarketRow 5,2,0,20              ; 29 spent fuel: taken for almost nothing, never stocked
        MarketRow 12,4,0,10             ; 30 ruined cargo: sold off for scrap, no port keeps it
