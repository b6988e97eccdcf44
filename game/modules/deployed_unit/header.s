; Module 17, DeployedUnitModule: its header (the code is in units.s, docs/units.md). Slot 7
; keeps the unit records; 2 hears the week and the arrival, 5 runs a unit object, 11 hears
; its removal. The module listens only while a unit is out (it writes its subscriptions).

        ModuleHeader 17,NoHotKey,NoSubscriptions,NoHook,NoHook
        Slot    0,Module17Init
        NoSlot  1
        Slot    2,Module17Message
        NoSlot  3
        NoSlot  4
        Slot    5,Module17Slot5
        NoSlot  6
        Slot    7,Module17Main
        NoSlot  8
        Slot    9,Module17GetText
        NoSlot  10
        Slot    11,Module17Slot11
