; Module 3, ShipControlModule: its header. F1 is its key (the next view). Until the module is
; written its slots return at once.

        ModuleHeader 3,KeyF1,SubClockTick|SubMessages|SubObjectEvents|SubMessage23|SubMessage18,Hooked,Hooked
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
        NoSlot  11
