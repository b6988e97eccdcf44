; The ship types of a place by the kind of ship wanted (PickRegionalType, docs/ports.md):
; entry k of RegionalTypeIndex is the words of kind k's list and the list's offset from the
; index. Kinds 0 and 1 take entry kind + 2 x region (regions 0 and 1 the two powers' cores,
; 2 the unclaimed border), so kinds 2 to 5 read those entries too. Every list names models
; with a stats record (the build checks them: tests/game/modules/port_services).
; Kind 1 below area level 4 draws from its list's first half: the plainer ships come first.

RegionalEntry macro
        dc.w    (\2-\1)/2,\1-RegionalTypeIndex
        endm

RegionalTypeIndex:
        RegionalEntry TypesCoreFirstLight,TypesCoreFirstHeavy           ; 0 region 0: small ships
        RegionalEntry TypesCoreFirstHeavy,TypesCoreSecondLight          ; 1 region 0: freighters
        RegionalEntry TypesCoreSecondLight,TypesCoreSecondHeavy         ; 0 region 1 (2)
        RegionalEntry TypesCoreSecondHeavy,TypesBorderLight             ; 1 region 1 (3)
        RegionalEntry TypesBorderLight,TypesBorderHeavy                 ; 0 region 2 (4)
        RegionalEntry TypesBorderHeavy,TypesWanted                      ; 1 region 2 (5)
        RegionalEntry TypesWanted,TypesRaiders                          ; 6 a lone bounty ship
        RegionalEntry TypesRaiders,TypesPursuers                        ; 7 a raiders' row of three
        RegionalEntry TypesPursuers,TypesTraders                        ; 8 pursuers
        RegionalEntry TypesTraders,TypesPatrols                         ; 9 a port's own traders
        RegionalEntry TypesPatrols,TypesParked                          ; 10 a port's or a base's guard
        RegionalEntry TypesParked,TypesNamed                            ; 11 ships parked at a port
        RegionalEntry TypesNamed,RegionalTypesEnd                       ; 12 a notice's ship

; Kind 0 in the first power's core: the small craft its settled worlds fly and sell, the
; couriers and shuttles of short hops, with its militia's fighter.
TypesCoreFirstLight:
        dc.w    mdlWren,mdlTern,mdlSkiff,mdlPetrel,mdlMidge,mdlHornet
; Kind 1 there: the freighters of its long routes, the plain ones first (the first half at
; low levels), the big carriers last.
TypesCoreFirstHeavy:
        dc.w    mdlDray,mdlCaravel,mdlBarge,mdlAlbatross,mdlTanker,mdlDrover,mdlOrca,mdlLeviathan
; Kind 0 in the second power's core: its yards build the faster small ships.
TypesCoreSecondLight:
        dc.w    mdlWren,mdlPetrel,mdlStingray,mdlTern,mdlHornet,mdlEgret
; Kind 1 there: the same plain haulers first, then its liners and transports.
TypesCoreSecondHeavy:
        dc.w    mdlDray,mdlCaravel,mdlAuger,mdlBarge,mdlAlbatross,mdlDrover,mdlAurora,mdlOrca
; Kind 0 on the border: cheap, armed and quick to run: what prospectors and smugglers fly.
TypesBorderLight:
        dc.w    mdlMidge,mdlWren,mdlDray,mdlStingray,mdlCorvid,mdlAuger
; Kind 1 there: the ore carriers and tankers that feed the border's mines, the colony ship
; rarely.
TypesBorderHeavy:
        dc.w    mdlAuger,mdlBarge,mdlCaravel,mdlTanker,mdlLeviathan,mdlArk
; Kind 6: a wanted ship flying alone: the raiders and the smuggler's fast trader.
TypesWanted:
        dc.w    mdlMarten,mdlCorvid,mdlReaver,mdlStingray
; Kind 7: a row of three raiders: light fighters that fly together.
TypesRaiders:
        dc.w    mdlMidge,mdlHornet,mdlCorvid
; Kind 8: ships that chase the player: fighters and gunships.
TypesPursuers:
        dc.w    mdlHornet,mdlCorvid,mdlMarten
; Kind 9: a port's traders: the ships a port sells, from a starter to a freighter.
TypesTraders:
        dc.w    mdlWren,mdlTern,mdlDray,mdlStingray,mdlCaravel,mdlBarge,mdlAuger,mdlAlbatross,mdlTanker,mdlDrover
; Kind 10: a port's or a base's guard: the police interceptor and cutter, the navy's patrol
; boat and frigate.
TypesPatrols:
        dc.w    mdlLancet,mdlPike,mdlWarden,mdlBastion
; Kind 11: ships parked at a port: traders and passenger ships waiting for their loads.
TypesParked:
        dc.w    mdlWren,mdlCaravel,mdlEgret,mdlBarge,mdlOrca
; Kind 12: a ship a notice names (the notice's seed picks it): what a contract asks to be
; carried on, escorted or hunted down.
TypesNamed:
        dc.w    mdlPetrel,mdlEgret,mdlCaravel,mdlStingray,mdlMarten,mdlReaver,mdlAurora,mdlSentinel
RegionalTypesEnd:

        include "modules/port_services/markets.s"
        include "modules/port_services/offertables.s"
        include "modules/port_services/bulletintables.s"
