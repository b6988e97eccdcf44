; Module 6, AreaRecordModule: its header. Until the module is written its slots return at once,
; but for the least form in modules/interim.s.

        ModuleHeader 6,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,LookupAreaRecord
        NoSlot  8
        NoSlot  9
        NoSlot  10
