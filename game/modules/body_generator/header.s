; Module 0, BodyGeneratorModule: its header. GenerateBodies is its service (slot 7) and
; Module0GetText its text slot; the code is in bodies.s (docs/bodies.md).

        ModuleHeader 0,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,GenerateBodies
        NoSlot  8
        Slot    9,Module0GetText
        NoSlot  10
