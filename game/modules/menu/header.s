; Module 12, MenuModule: its header. Until the module is written its slots return at once,
; but for the least form in modules/interim.s.

        ModuleHeader 12,NoHotKey,SubMessages|SubNewDay,Hooked,Hooked
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        NoSlot  7
        NoSlot  8
        Slot    9,MenuGetText
        NoSlot  10
