; Module 9, NameGeneratorModule: its header. Slot 7 makes a name from a kind and a seed,
; slot 9 the name of a module-9 text token; every other slot returns at once. The code is in
; generator.s (docs/naming.md).

        ModuleHeader 9,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,GenerateName
        NoSlot  8
        Slot    9,Module9GetText
        NoSlot  10
