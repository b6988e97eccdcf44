; Module 3, ShipControlModule: its header. F1 is its key (the next view). The code is in
; ship.s (docs/ship.md). Its hooks are $ff: the frame hook's sign says that the module holds
; the view, and every pass of the start copies the header's flags again.

ShipHooksOn             equ     $ff

        ModuleHeader 3,KeyF1,SubClockTick|SubMessages|SubObjectEvents|SubMessage23|SubMessage18,ShipHooksOn,ShipHooksOn
        Slot    0,ShipControlStart
        Slot    1,CycleViewDirection
        Slot    2,ShipControlMessage
        Slot    3,ShipControlTick
        Slot    4,DrawCockpitOverlay
        Slot    5,ShipControlSlot5
        Slot    6,CountDownShipTimers
        Slot    7,ShipControlMain
        Slot    8,ShipControlSlot8
        Slot    9,ShipControlGetText
        Slot    10,ShipControlSeconds
        Slot    11,ShipControlSlot11
