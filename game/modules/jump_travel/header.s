; Module 16, JumpTravelModule: its header. No hot key: module 3's flight keys enter slot 1 on
; the jump key. It hears the messages for the restart after a load (slot 2).

        ModuleHeader 16,NoHotKey,SubMessages,NoHook,NoHook
        NoSlot  0
        Slot    1,Module16Slot1
        Slot    2,Module16Message
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,Module16Main
        NoSlot  8
        NoSlot  9
        NoSlot  10
