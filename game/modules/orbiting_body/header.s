; Module 1, OrbitingBodyModule: its header. Until the module is written its slots return at once,
; but for the least form in modules/interim.s (the ports' doors).

        ModuleHeader 1,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        Slot    5,UpdateBodyOrbit
        NoSlot  6
        NoSlot  7
        NoSlot  8
        NoSlot  9
        NoSlot  10
