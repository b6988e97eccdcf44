; The text system's constant tables, kept with the content after the code, and the texts
; compiled by textc (texts last, so that editing one moves nothing the code names).

; Widths in pixels for word wrap, one signed byte per character code: the host font's
; advances for the glyphs 32 to 144; a negative width starts a new line.
CharWidthTable:
        dc.b    0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0                ; 0: 13 new line
        dc.b    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
        dc.b    2,2,4,6,5,6,4,2,3,3,6,4,2,3,2,6                 ; 32
        dc.b    4,4,4,4,4,4,4,4,4,4,2,2,4,4,4,4                 ; 48
        dc.b    8,5,6,4,6,5,4,5,5,4,4,5,4,6,5,5                 ; 64
        dc.b    5,5,5,5,3,5,5,6,6,5,5,4,6,4,4,6                 ; 80
        dc.b    4,4,4,3,4,4,3,4,4,2,3,5,2,6,4,4                 ; 96
        dc.b    4,4,3,3,3,4,4,6,4,4,5,9,8,7,8,8                 ; 112
        dc.b    7,9,4,4,4,4,4,4,4,4,4,4,4,4,4,4                 ; 128
        dc.b    4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0                 ; 144: no glyphs after it
        dcb.b   96,0

; The text being made: its nesting depth (0 when none), where it must end, and the stack
; level to return from.
        even
textDepth:
        dc.w    0
textLimit:
        dc.l    0
textEntryStack:
        dc.l    0

; Day of the month (bits 0-4) and month (bits 5-8) of each day of a 366-day year.
DaysOfMonth macro
monthDay        set     1
        rept    \2
        dc.w    (\1<<5)|monthDay
monthDay        set     monthDay+1
        endr
        endm

DayOfYearTable:
        DaysOfMonth 0,31
        DaysOfMonth 1,29
        DaysOfMonth 2,31
        DaysOfMonth 3,30
        DaysOfMonth 4,31
        DaysOfMonth 5,30
        DaysOfMonth 6,31
        DaysOfMonth 7,31
        DaysOfMonth 8,30
        DaysOfMonth 9,31
        DaysOfMonth 10,30
        DaysOfMonth 11,31

; The text of an id past its table's texts.
EmptyText:
        dc.b    0
        even

        include "texts/content.s"
