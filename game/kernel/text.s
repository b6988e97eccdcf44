; Text ids and lookup, value formatters, number formatting and line input, and the text and
; line services. The texts themselves are compiled from game/data/texts by textc.

        include "texts/ids.s"
        include "kernel/textlookup.s"
        include "kernel/formatters.s"
        include "kernel/numbers.s"
        include "kernel/textdraw.s"
        include "texts/kernel.s"
