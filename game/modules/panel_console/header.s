; Module 4, PanelConsoleModule: its header. The console panel under the 3-D view; the code
; is in console.s (docs/panel.md). Its frame hook draws the scanner and the gauge bars every
; frame, the clock tick the time, messages 3 and 15 the date box.

        ModuleHeader 4,NoHotKey,SubClockTick|SubMessages|SubNewDay,Hooked,NoHook
        Slot    0,PanelConsoleInit
        NoSlot  1
        Slot    2,PanelConsoleMessage
        Slot    3,PanelConsoleFrame
        NoSlot  4
        NoSlot  5
        NoSlot  6
        Slot    7,ShowPanelPage
        NoSlot  8
        NoSlot  9
        Slot    10,PanelConsoleSeconds
