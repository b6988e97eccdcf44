; The title sequence's content (docs/title.md): the 23 time windows and their scene records,
; the title's light, the captions, and the logo with its palette. The scenes' models are in
; title.models (the title's model table), their 3-D texts in title.texts (titleTextTable).

; TitleWindow start,end,divisor,offset,record: one TitleTimeWindow (title.s). Each starts
; where the one before it ended, and the phase it writes stays within the record word's
; range, 0 to 2,047: the build stops at a window that breaks either.
TitlePhaseTop           equ     2047
titleWindowEnd          set     0
TitleWindow macro
        dc.l    \1,\2
        dc.w    \3,\4
        dc.l    \5
        if      \1-titleWindowEnd
        dc.w    TitleWindowDoesNotStartWhereTheLastEnded
        endif
        if      \3
        if      (\4+(16*(\2-\1-1))/\3)>TitlePhaseTop
        dc.w    TitleWindowPhasePassesTheRecordsRange
        endif
        endif
titleWindowEnd          set     \2
        endm

; Window 2's divisor 0: its phase is the time >> 10 (0 to 1,021) under the swinging light.
TitleTimeWindows:
        TitleWindow 0,381760,11953,0,TitleScene1
        TitleWindow 381760,1428288,0,0,TitleScene2
        TitleWindow 1428288,1619168,11976,0,TitleScene3
        TitleWindow 1619168,2000928,11953,0,TitleScene4
        TitleWindow 2000928,2382688,5970,0,TitleScene5
        TitleWindow 2382688,3337088,14927,0,TitleScene6
        TitleWindow 3337088,3527968,15906,0,TitleScene7
        TitleWindow 3527968,3718848,15906,0,TitleScene8
        TitleWindow 3718848,3909728,15906,0,TitleScene9
        TitleWindow 3909728,4100608,15906,0,TitleScene10
        TitleWindow 4100608,4673248,17930,0,TitleScene11
        TitleWindow 4673248,4959568,13634,112,TitleScene12
        TitleWindow 4959568,5723088,27329,64,TitleScene13
        TitleWindow 5723088,6104848,5970,0,TitleScene14
        TitleWindow 6104848,6486608,5970,0,TitleScene15
        TitleWindow 6486608,6868368,5970,0,TitleScene16
        TitleWindow 6868368,7250128,5970,0,TitleScene17
        TitleWindow 7250128,7727328,14941,0,TitleScene18
        TitleWindow 7727328,7918208,5976,0,TitleScene19
        TitleWindow 7918208,8490848,17930,0,TitleScene20
        TitleWindow 8490848,8777168,8965,0,TitleScene21
        TitleWindow 8777168,9874728,17166,0,TitleScene22
        TitleWindow 9874728,10733688,13434,1024,TitleScene23
TitleTimeWindowsEnd:

; TitleSceneRecord label,model,x,y,z, then the record's other operand words (obj 1 on, from
; +116, as many as the models read), then TitleSceneEnd label,name: a TitleSceneRecord, of
; the ObjectRecord's layout (286 bytes), whose model is drawn with its axes the viewer's and
; its origin at (x, y, z) in view space; only its phase word (+114) is ever written. The
; name (+246, 0 for none) is what a port's 3-D text shows (ObjectName).
TitleSceneRecord macro
\1:
        dc.w    32767,0,0, 0,32767,0, 0,0,32767 ; +0 the model's axes are the viewer's
        dc.w    0                       ; +18
        dc.l    \3,\4,\5                ; +20 the origin in view space
        dcb.b   modelNumber-32,0
        dc.w    ttl\2                   ; +90 the model, by its number in the title's table
        dcb.b   modelParamWords-92,0
        dc.w    0                       ; +114 the phase
        endm
TitleSceneEnd macro
        dcb.b   objectName-(*-\1),0
        dc.b    \2,0                    ; +246 the name
        dcb.b   ObjectRecordSize-(*-\1),0
        endm

; The scenes' records, window by window (docs/title.md has the plan).
        TitleSceneRecord TitleScene1,TitleFirstLight,0,0,0
        TitleSceneEnd TitleScene1,0
        TitleSceneRecord TitleScene2,TitleGiantDawn,0,0,0
        TitleSceneEnd TitleScene2,0
        TitleSceneRecord TitleScene3,TitleStation,0,0,0
        TitleSceneEnd TitleScene3,"Halden Orbital"
        TitleSceneRecord TitleScene4,TitleLaunch,0,0,0
        TitleSceneEnd TitleScene4,"Halden Orbital"
        TitleSceneRecord TitleScene5,TitleOutbound,0,0,0
        TitleSceneEnd TitleScene5,0
        TitleSceneRecord TitleScene6,TitleRingCrossing,0,0,0
        TitleSceneEnd TitleScene6,0
        TitleSceneRecord TitleScene7,TitleTanker,0,0,0
        TitleSceneEnd TitleScene7,0
        TitleSceneRecord TitleScene8,TitleCourier,0,0,0
        TitleSceneEnd TitleScene8,0
        TitleSceneRecord TitleScene9,TitlePatrol,0,0,0
        TitleSceneEnd TitleScene9,0
        TitleSceneRecord TitleScene10,TitleRaider,0,0,0
        TitleSceneEnd TitleScene10,0
        TitleSceneRecord TitleScene11,TitleSkirmish,0,0,0
        dc.w    0,0,0,0,0               ; obj 1 to 5
        dc.w    6,16<<10                ; obj 6, 7: the explosion's creation time, 400
        TitleSceneEnd TitleScene11,0
        TitleSceneRecord TitleScene12,TitleJumpOpens,0,0,0
        TitleSceneEnd TitleScene12,0
        TitleSceneRecord TitleScene13,TitleJumpTunnel,0,0,0
        TitleSceneEnd TitleScene13,0
        TitleSceneRecord TitleScene14,TitleTradeHub,0,0,0
        dc.w    $8000                   ; obj 1: the docking core's shutters open
        TitleSceneEnd TitleScene14,"Corvan Exchange"
        TitleSceneRecord TitleScene15,TitleShipyard,0,0,0
        dc.w    $8000
        TitleSceneEnd TitleScene15,0
        TitleSceneRecord TitleScene16,TitleMining,0,0,0
        dc.w    $8000
        TitleSceneEnd TitleScene16,0
        TitleSceneRecord TitleScene17,TitleFortress,0,0,0
        TitleSceneEnd TitleScene17,0
        TitleSceneRecord TitleScene18,TitleDescent,0,0,0
        TitleSceneEnd TitleScene18,0
        TitleSceneRecord TitleScene19,TitleTouchdown,0,0,0
        dc.w    $ffff                   ; obj 1: the Wren's undercarriage down
        TitleSceneEnd TitleScene19,0
        TitleSceneRecord TitleScene20,TitleCityPort,0,0,0
        TitleSceneEnd TitleScene20,0
        TitleSceneRecord TitleScene21,TitleLiftOff,0,0,0
        dc.w    $ffff
        TitleSceneEnd TitleScene21,0
        TitleSceneRecord TitleScene22,TitleDeparture,0,0,0
        TitleSceneEnd TitleScene22,0
        TitleSceneRecord TitleScene23,TitleDeparture,0,0,0
        TitleSceneEnd TitleScene23,0

; The title's light: the direction it travels in the viewer's axes (from above, to the left
; of and a little behind the viewer), and its shade words, a warm white sun's.
titleLightDefault:
        dc.w    19560,-16300,20210
titleShadeWords:
        LightRecord 8,8,6

; TitleCaptionRecord: a text of DefaultTextTable, its colour, x, y and wrap width (0: none),
; loaded into d0 and d4 to d7. Each is shown from its start on the clock to the next one's;
; the last, the start choices, to the end of the sequence. Captions 1 and 2 fall in window
; 22, 3 and 4 in window 23; the fourth starts at the kernel's TitleSkipPoint, where a key
; brings the sequence.
TitleCaptionSize        equ     10
TitleCaptionCount       equ     4
TitleCaptionStarts:
        dc.l    9659988,9850868,10041748,TitleSkipPoint
TitleCaptionRecords:
        dc.w    txtTitleCaption1,15,0,0,0
        dc.w    txtTitleCaption2,15,0,0,0
        dc.w    txtTitleCaption3,15,0,0,0
        dc.w    txtTitleStartChoices,15,0,0,0

; The logo, 192 x 30 (art/title_logo.art), drawn at (64, 169) in the panel's rows with its
; own palette as the panel's.
titleLogoBitmap:
        incbin  "bitmaps/title_logo.bin"
        even
titleLogoPalette:
        dc.w    $000,$112,$224,$335,$446,$fff,$ffd,$fe9 ; ground, outline, shadow, the rule, white, ...
        dc.w    $fd6,$fb4,$e93,$c72,$a52,$731,$68c,$9bf ; ... the letters' golds down to their shade, blue, glint
