; Code names texts by their equates; a name no text has is refused at its line.
        include "ids.s"
Start:  move.w  #txtFirst,d0
        move.w  #txtMissing,d0
        rts
