; Module 3, ShipControlModule: its header. F1 is its key (the next view). The code is in
; ship.s (docs/ship.md).

        ModuleHeader 3,KeyF1,SubClockTick|SubMessages|SubObjectEvents|SubMessage23|SubMessage18,Hooked,Hooked
        Slot    0,ShipControlStart
        Slot    1,CycleViewDirection
        NoSlot  2
        NoSlot  3
        Slot    4,DrawCockpitOverlay
        NoSlot  5
        NoSlot  6
        Slot    7,ShipControlMain
        Slot    8,ShipControlSlot8
        Slot    9,ShipControlGetText
        NoSlot  10
        NoSlot  11
