; Module 8, TitleSequenceModule: its header. Until the module is written its slots return at once.

        ModuleHeader 8,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        NoSlot  7
        NoSlot  8
        NoSlot  9
        NoSlot  10
