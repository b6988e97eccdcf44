; Module 9's content: the pattern ranges and the figures textc measures over NameTextTable
; (the table itself comes with the texts), and the room a name of each kind needs in a text.

        include "texts/namekinds.s"

; NameRoom k: the bytes before a text's limit that a name of kind k can take: its longest,
; or for a pattern kind, when that is more, the room a formatter asks for (FormatRoom) after
; the longest text before the surname.
NameRoom macro
nameRoom        set     NameLongest\1
        if      NameLead\1+FormatRoom>nameRoom
nameRoom        set     NameLead\1+FormatRoom
        endif
        dc.b    nameRoom
        endm

; A byte per kind 0 to 17 (17 for every kind above it), read by Module9GetText.
NameRoomTable:
        dc.b    NameLongest0,NameLongest1,NameLongest2,NameLongest3,NameLongest4,NameLongest5
        NameRoom 6
        NameRoom 7
        NameRoom 8
        NameRoom 9
        NameRoom 10
        NameRoom 11
        NameRoom 12
        NameRoom 13
        NameRoom 14
        dc.b    NameLongest15,NameLongest16,NameLongest17
        even
