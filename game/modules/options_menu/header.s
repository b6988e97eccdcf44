; Module 10, OptionsMenuModule: its header. 'p' is its key: time stopped, then the options
; page, then the page closed (docs/options.md). The frame hook reads the speed keys every
; frame (timestep.s, docs/panel.md); the overlay hook stays off, so that slot 4, the options
; menu's keys, runs only from the step's own code while a page of the menu is open.

OptionsHotKey           equ     'p'

        ModuleHeader 10,OptionsHotKey,NoSubscriptions,Hooked,NoHook
        Slot    0,OptionsMenuStart
        Slot    1,OpenOptionsMenu
        NoSlot  2
        Slot    3,HandleTimeStepKeys
        Slot    4,HandleOptionsMenuKeys
        NoSlot  5
        NoSlot  6
        Slot    7,ResetTimeStep
        Slot    8,OptionsMenuFocusLost
        Slot    9,OptionsMenuGetText
        NoSlot  10
