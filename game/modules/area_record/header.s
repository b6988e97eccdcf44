; Module 6, AreaRecordModule: its header. LookupAreaRecord is its service (slot 7) and
; Module6GetText gives the areas' descriptions (slot 9); the code is in area.s
; (docs/bodies.md).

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
        Slot    9,Module6GetText
        NoSlot  10
