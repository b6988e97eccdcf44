; Module 12's content: its pictures (art/*.art, compiled by bitmapc), the docked pages'
; palettes and layout tables, the window's layouts, the text placements, the click zones and
; the fees (docs/menus.md gives the reason of each value).

        Picture RowMarker,menu_row_marker               ; 16 x 10: a row's button
        Picture MoreBelowMarker,menu_more_below         ; 16 x 10: more rows below
        Picture MoreAboveMarker,menu_more_above         ; 16 x 10: more rows above
        Picture WindowFace,menu_window_face             ; 144 x 30 at (89, 169)
        Picture WindowFaceAlt,menu_window_face_alt      ; the same, its other grille
        Picture CallIcon,menu_call_icon                 ; 16 x 12 at (88, 169): a call
        Picture AlarmIcon,menu_alarm_icon               ; the same: an alarm

; The docked pages' palettes (SetPalettePair): the view's 16 colours twice, for the vertical
; blank shows the pair's two halves on alternate frames, and the pages do not blink. 1 to 4
; are the composite picture's, which module 13 sets; 5 to 8 the buttons' steel and lamp, 11
; the arrows' amber, 12 the rows, 13 the heading and the status line, 14 the deep blue of the
; page (also the pair's colour-14 word), 15 white. The console keeps its own palette.
MenuPalettePair:
        rept    2
        dc.w    $000,$753,$a86,$358,$9bd,$ccd,$88a,$335
        dc.w    $4d6,$999,$555,$fa3,$def,$fe7,$124,$fff
        endr

; The docked pages by id (entry n for page 2n): the rows on show less one, the step from a
; row to the next, the rows the scroll and the more-below marker count. The list pages (6 to
; 12) have two buttons a row and ten rows of 12 lines; the others eight rows of 14.
MenuPageRowsTable:
        dc.w    7,7,7,9,9,9,0,7,7
MenuPageRowStepTable:
        dc.w    14,14,14,12,12,12,14,14,14
MenuPageVisibleRowsTable:
        dc.w    8,8,8,10,10,10,1,8,8
; The rows' text x: the more-items row first, then pages 0 to 16 (beside one button at 124,
; or two at 124 and 136).
MenuRowTextXTable:
        dc.w    152
        dc.w    138,138,138,150,150,150,150,138,138

; The default action of each page (a row code), 0 for none: the dialogues' button leaves.
PageDefaultActionTable:
        dc.w    0,txtLeaveItem,0,0,0,0,0,0,0

; The message window: the frame text of the framed layout; then colour, x, y and width of
; the messages (on the face, right of its emblem) and of the plain windows (the whole middle).
MenuWindowLayout:
        dc.w    txtMessageFrame
        dc.w    15,108,170,122
        dc.w    3,82,170,150

; TextPlacements: text, colour, x, y, width.
DefaultActionLabel:
        dc.w    txtDefaultActionLabel,12,212,157,0
PictureWaitLabel:
        dc.w    txtPictureWait,5,16,76,96
EndNoticePlacement:
        dc.w    txtEndNotice,13,128,24,184

; The picture area under the title, left of the rows: its four corners in FillQuad's order
; (0, 1, 3, 2 round the outline) and its colour value (the dark steel, 7).
PictureBackdrop:
        dc.w    4,30,119,30,4,132,119,132,7*4

; Click zones: x1, y1, x2, y2, key.
Zone    macro
        dc.w    \1,\2,\3,\4,\5
        endm
; A row's zone, \1 = the row, \2 = its key, on a page of 14-line rows.
WideRow macro
        Zone    122,FirstRowY-2+14*\1,316,FirstRowY+10+14*\1,\2
        endm
; The more-items row's markers and the default-action button.
PageButtonZones macro
        Zone    122,155,134,167,ScrollDownCode
        Zone    135,155,147,167,ScrollUpCode
        Zone    198,155,260,167,DefaultActionCode
        endm

; The flight menu: its four rows and the more-items line ('5').
FlightMenuClickZones:
        Zone    28,18,300,29,'1'
        Zone    28,48,300,59,'2'
        Zone    28,78,300,89,'3'
        Zone    28,108,300,119,'4'
        Zone    28,138,300,149,'5'
        dc.w    -1

; The docked menu (page 0) and the offer board (14): eight rows, the first four as the
; digits that pick them, then the row codes.
DockedMenuClickZones:
        WideRow 0,'1'
        WideRow 1,'2'
        WideRow 2,'3'
        WideRow 3,'4'
        WideRow 4,FirstZoneCode+4
        WideRow 5,FirstZoneCode+5
        WideRow 6,FirstZoneCode+6
        WideRow 7,FirstZoneCode+7
        PageButtonZones
        dc.w    -1

; The dialogue pages (2), the services (4) and the repair yard (16): eight rows.
DetailPageClickZones:
        WideRow 0,FirstZoneCode+0
        WideRow 1,FirstZoneCode+1
        WideRow 2,FirstZoneCode+2
        WideRow 3,FirstZoneCode+3
        WideRow 4,FirstZoneCode+4
        WideRow 5,FirstZoneCode+5
        WideRow 6,FirstZoneCode+6
        WideRow 7,FirstZoneCode+7
        PageButtonZones
        dc.w    -1

; The list pages (6 to 12): ten rows of 12 lines, the first button the row's first column,
; the second button and the text its second.
ListRow macro
        Zone    122,FirstRowY-2+12*\1,134,FirstRowY+9+12*\1,FirstZoneCode+\1
        Zone    135,FirstRowY-2+12*\1,316,FirstRowY+9+12*\1,SecondColumnCode+\1
        endm
ListPageClickZones:
        ListRow 0
        ListRow 1
        ListRow 2
        ListRow 3
        ListRow 4
        ListRow 5
        ListRow 6
        ListRow 7
        ListRow 8
        ListRow 9
        PageButtonZones
        dc.w    -1

; The rows the menus build (codes, ended by 0).
DockedMenuRows:
        dc.w    txtTradeItem,txtEquipmentItem,txtServicesItem,txtMoreServicesItem,0
DockedSubMenuRows:
        dc.w    txtShipOffersItem,txtRepairYardItem,txtPenaltyDeskItem,txtDepartureItem,0
OwnShipRows:
        dc.w    txtRegistrationItem,txtBeaconItem,0
ObjectRows:
        dc.w    txtHailItem,txtQueryItem,txtRegistrationItem,txtBeaconItem,txtThreatenItem,0
PortRows:
        dc.w    txtThreatenItem,txtPortDetailsItem,0

; The fees by the place's development (areaDevelopment below each step, or above the last):
; a docking, and each day in port.
DevelopmentSteps:
        dc.w    179,204,238
DockingFeeTable:
        dc.w    10,20,30,40
DailyFeeTable:
        dc.w    5,10,20,30
