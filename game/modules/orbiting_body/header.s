; Module 1, OrbitingBodyModule: its header. The bodies' motion is its object update (slot 5)
; and a port's permission timer its object tick (slot 6); the code is in orbit.s
; (docs/bodies.md).

        ModuleHeader 1,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        Slot    5,UpdateBodyOrbit
        Slot    6,CountDownBodyTimer
        NoSlot  7
        NoSlot  8
        NoSlot  9
        NoSlot  10
