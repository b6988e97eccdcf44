; Module 10, OptionsMenuModule: its header. So far its game-time step (timestep.s,
; docs/panel.md): the frame hook reads the speed keys every frame; the overlay hook stays off,
; so that slot 4, the options menu's keys, runs only from the step's own code while a page of
; the menu is open.

        ModuleHeader 10,NoHotKey,NoSubscriptions,Hooked,NoHook
        NoSlot  0
        NoSlot  1
        NoSlot  2
        Slot    3,HandleTimeStepKeys
        Slot    4,HandleOptionsMenuKeys
        NoSlot  5
        NoSlot  6
        Slot    7,ResetTimeStep
        NoSlot  8
        NoSlot  9
        NoSlot  10
