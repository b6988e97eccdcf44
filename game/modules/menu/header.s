; Module 12, MenuModule: its header. Esc is its key (the docked menu, or the flight menu); it
; hears messages 3, 5 and 25 and message 15 (a new day). Its two hook bytes are its own: it
; switches them itself (menuPageShown, menuFlags), so the header gives none. The code is in
; menu.s (docs/menus.md).

        ModuleHeader 12,KeyEsc,SubMessages|SubNewDay,NoHook,NoHook
        Slot    0,ClearMenuState
        Slot    1,OpenTopMenu
        Slot    2,HandleMenuMessage
        Slot    3,HandleMenuModuleKeys
        Slot    4,HandleMenuNumberKeys
        NoSlot  5
        NoSlot  6
        Slot    7,MenuServiceEntry
        Slot    8,FinishMenuInput
        Slot    9,Module12GetText
        NoSlot  10
