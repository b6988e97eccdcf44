; OffenceEventTable: a row per offence event (Module15Main, docs/offences.md), checked by the
; rules of eventrules.s. Columns: the region's count added, the points (the fine is ten times
; them), the flags, the witness threshold's bias (added to watchLevel; a watcher whose
; drawSizeClass is at most the threshold sees it, above 50 anything is seen).

OffenceEventTable:
; 0 The ship kept its berth after the port's warnings: the port itself saw it, logs a small
; fine and tells the player; it sends no ships at a docked ship.
        OffenceRow 1,50,OffenceTold,0
; 1 Lifted off without clearance: the port saw it, fines, tells and answers, its first offence
; the response is for.
        OffenceRow 2,200,OffenceTold|OffenceResponds,0
; 2 The same with more than 5,000 in fines unpaid: raised right after event 1, so no second
; window; the heavier fine and the mark of a debtor who runs.
        OffenceRow 3,500,OffenceResponds,0
; 3 A weapon fired or an item launched (once until the alert bit is cleared): only where a
; port is near enough to see; close in, where the flash is plain.
        OffenceRow 1,100,OffenceWitnessed|OffenceTold|OffenceResponds,0
; 4 A unit deployed: a port in sight takes it as a mine laid in its space.
        OffenceRow 1,250,OffenceWitnessed|OffenceTold|OffenceResponds,2
; 5 A trap dealer's offer taken: the desk fines 5,000 itself and tells; the record only.
        OffenceRow 2,0,0,0
; 6 A bribe offered: the desk raised the fines by 20,000 and tells; the record only.
        OffenceRow 3,0,0,0
; 7 Unlawful cargo found by the inspection: the port fines the cargo and tells; the ship is
; docked, so no ships.
        OffenceRow 2,300,OffenceTold,0
; 8 Cargo dumped in space: seen only from close by (a smaller threshold), fined and told.
        OffenceRow 1,50,OffenceWitnessed|OffenceTold,-4
; 9 Arriving at a restricted place: its ports watch the approaches from far off.
        OffenceRow 2,200,OffenceWitnessed|OffenceTold|OffenceResponds,20
; 10 An attack: a ship made a target, or a port threatened; seen from farther than a shot.
        OffenceRow 3,500,OffenceWitnessed|OffenceTold|OffenceResponds,8
        OffenceRowsEnd
