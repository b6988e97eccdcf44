; Module 5, OrbitViewModule: its header. No hot key: the map's key pressed over the map opens
; the live view (module 2's slot 1), the map's body view the place view (slot 7). Its hooks
; start off, so the view is closed until it is entered; the code is in orbitview.s
; (docs/bodies.md).

        ModuleHeader 5,NoHotKey,NoSubscriptions,NoHook,NoHook
        Slot    0,Module5Init
        Slot    1,OrbitViewSlot1
        NoSlot  2
        Slot    3,OrbitViewFrame
        Slot    4,DrawOrbitView
        Slot    5,UpdateViewShip
        NoSlot  6
        Slot    7,OrbitViewSlot7
        Slot    8,Module5Slot8
        Slot    9,Module5GetText
        NoSlot  10
