; Module 11, NpcShipModule: its header. Until the module is written its slots return at once,
; slot 7 but for its least form (interim.s).

        ModuleHeader 11,NoHotKey,SubMessages|SubObjectEvents|SubNewWeek,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,Module11Main
        NoSlot  8
        NoSlot  9
        NoSlot  10
        NoSlot  11
