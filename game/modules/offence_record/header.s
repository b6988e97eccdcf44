; Module 15, OffenceRecordModule: its header (the code is in offences.s, docs/offences.md).
; Slot 7 records an offence; 2 hears the jump (1), the inspection (5) and the dumped cargo
; (17); 3 and 10 run a port's response, which the module switches on itself (frame hook and
; subscriptions bit 0 start clear); 9 gives its texts.

        ModuleHeader 15,NoHotKey,SubMessages,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        Slot    2,Module15Message
        Slot    3,Module15Frame
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,Module15Main
        NoSlot  8
        Slot    9,Module15GetText
        Slot    10,Module15ClockTick
