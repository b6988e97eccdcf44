; Module 7, PortServicesModule: its header (the code is in ports.s, docs/ports.md). Slot 0 sets
; up a new game's ports, 2 hears the new place (2) and the new day (15), 5 stamps an object's
; clock, 7 serves the other modules, 9 gives the item names and a port's price list.

        ModuleHeader 7,NoHotKey,SubMessages|SubNewDay,NoHook,NoHook
        Slot    0,Module7Init
        NoSlot  1
        Slot    2,Module7Message
        NoSlot  3
        NoSlot  4
        Slot    5,Module7ObjectUpdate
        NoSlot  6
        Slot    7,Module7Main
        NoSlot  8
        Slot    9,Module7GetText
        NoSlot  10
