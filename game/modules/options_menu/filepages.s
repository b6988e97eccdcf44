; Module 10's saved games: the load, save and delete pages, their keys and the load of a named
; game are not written yet. Each stops the program under its name (kernel/stops.s); the
; options page's keys F7 to F9 and the title's choices 4 and 5 reach them (docs/kernel.md).

        PendingRoutine ShowLoadPage
        PendingRoutine ShowSavePage
        PendingRoutine ShowDeletePage
        PendingRoutine RedrawFilePage
        PendingRoutine HandleFilePageKeys
        PendingRoutine LoadNamedGame
