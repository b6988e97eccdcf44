; Text ids and lookup, value formatters, number formatting and line input, and the text and
; line services. The texts themselves are compiled from their *.texts sources by textc and
; sit with the content (text/tables.s).

        include "texts/ids.s"
        include "text/textlookup.s"
        include "text/formatters.s"
        include "text/numbers.s"
        include "text/textdraw.s"
