; Module 2, PlaceMapModule: its header. A game starts with the map off (its hook bytes are its
; screen mode); the code is in placemap.s (docs/placemap.md).

        ModuleHeader 2,KeyF2,SubMessages,NoHook,NoHook
        Slot    0,Module2Init
        Slot    1,Module2Slot1
        Slot    2,Module2Message
        Slot    3,Module2Frame
        Slot    4,Module2ShowPosition
        NoSlot  5
        NoSlot  6
        Slot    7,Module2Main
        Slot    8,Module2Slot8
        Slot    9,Module2GetText
        NoSlot  10
