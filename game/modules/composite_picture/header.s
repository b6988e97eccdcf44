; Module 13, CompositePictureModule: its header. Slot 7 alone works: the composite picture of
; a place or a person (picture.s, docs/pictures.md). It has no key, hears no message and keeps
; no state.

        ModuleHeader 13,NoHotKey,NoSubscriptions,NoHook,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        NoSlot  3
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,DrawCompositePicture
        NoSlot  8
        NoSlot  9
        NoSlot  10
