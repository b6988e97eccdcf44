; Module 2, PlaceMapModule: its header. Until the module is written its slots return at once,
; but for the least form in modules/interim.s.

        ModuleHeader 2,NoHotKey,SubMessages,Hooked,Hooked
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,Module2Main
        NoSlot  8
        NoSlot  9
        NoSlot  10
