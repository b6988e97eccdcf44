; The models of the template bodies: the ports that developed places add round their worlds.
; Four groups of 12 words, one for each kind of world that asks for them; a template takes
; word (D >> 5) + (two bits of its seed) of its group, 0 to 10, D the place's development
; (0 to 255), so the first words are the ports of barely developed places and the last the
; ports of the most developed. Every template is of a four-berth port class, so each of
; these models has four berths. Word 11 is never reached; it repeats the group's greatest.
        even
TemplateModelTable:
; Settled worlds: relay posts at the start, then trade hubs, shipyards and, at the top,
; fortresses guarding them.
        dc.w    mdlRelayPost,mdlRelayPost,mdlTradeHub,mdlTradeHub
        dc.w    mdlRelayPost,mdlTradeHub,mdlShipyard,mdlTradeHub
        dc.w    mdlShipyard,mdlFortress,mdlFortress,mdlFortress
; Named cold, warm and hot bodies (moons, rocks, ice): mostly mining stations, a trade hub and
; a shipyard for the ore once the place is developed, fortresses at the top.
        dc.w    mdlRelayPost,mdlMiningStation,mdlRelayPost,mdlMiningStation
        dc.w    mdlMiningStation,mdlTradeHub,mdlMiningStation,mdlShipyard
        dc.w    mdlMiningStation,mdlFortress,mdlShipyard,mdlFortress
; Temperate worlds: agricultural stations, with trade hubs to sell their crops.
        dc.w    mdlRelayPost,mdlFarmStation,mdlRelayPost,mdlFarmStation
        dc.w    mdlFarmStation,mdlTradeHub,mdlFarmStation,mdlTradeHub
        dc.w    mdlFarmStation,mdlFortress,mdlTradeHub,mdlFortress
; Hot temperate worlds: too hot to farm from orbit; relay posts, mining stations for their
; metals, trade hubs, a shipyard and fortresses.
        dc.w    mdlRelayPost,mdlRelayPost,mdlMiningStation,mdlTradeHub
        dc.w    mdlMiningStation,mdlTradeHub,mdlShipyard,mdlTradeHub
        dc.w    mdlFortress,mdlShipyard,mdlFortress,mdlFortress
TemplateModelTableEnd:
