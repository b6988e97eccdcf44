; Module 8, TitleSequenceModule: its header. No hot key, no subscriptions, both hooks off:
; the title loop calls its slots 7 (the scene) and 4 (the logo and captions) itself. The
; code is in title.s (docs/title.md).

        ModuleHeader 8,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        Slot    4,DrawTitleOverlay
        NoSlot  5
        NoSlot  6
        Slot    7,StepTitleSequence
        NoSlot  8
        NoSlot  9
        NoSlot  10
