; Module 11, NpcShipModule: its header. Slot 0 fills a new game's place with ships, 5 and 6
; run each object's state (per update, per second), 7 makes the ships other modules ask for,
; 11 hears of removals and hits; slot 2 (the messages around jumps) is the second part's.
; The code is in npc.s (docs/npc.md); what it calls of modules not written yet stands in
; modules/interim.s (docs/kernel.md): module 16's jump fuel (ComputeJumpFuel).

        ModuleHeader 11,NoHotKey,SubMessages|SubObjectEvents|SubNewWeek,NoHook,NoHook
        Slot    0,PopulateNpcShips
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        Slot    5,UpdateNpcShipTimed
        Slot    6,UpdateNpcShipFrame
        Slot    7,HandleNpcShipRequest
        NoSlot  8
        NoSlot  9
        NoSlot  10
        Slot    11,HandleNpcShipObjectEvent
