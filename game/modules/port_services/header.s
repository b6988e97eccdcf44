; Module 7, PortServicesModule: its header. Until the module is written its slots return at once,
; but for the least forms in modules/interim.s.

        ModuleHeader 7,NoHotKey,SubMessages|SubNewDay,NoHook,NoHook
        Slot    0,Module7Init
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,Module7Main
        NoSlot  8
        NoSlot  9
        NoSlot  10
