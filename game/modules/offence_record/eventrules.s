; The rules of OffenceEventTable, checked while the build assembles it (docs/offences.md): the
; build stops at the line of a row that breaks one, naming the rule (a symbol no label has).
; Macros and equates only: no bytes.

OffenceResponds         equ     1       ; flag bit 0: the witnessing port answers (Module15ClockTick)
OffenceTold             equ     2       ; flag bit 1: the message window and its sound
OffenceWitnessed        equ     4       ; flag bit 2: recorded only when a port sees it
OffenceEventCount       equ     11
oeRegionCount           equ     0       ; a row: the region's count added, the points,
oePoints                equ     2       ; the flags, the witness threshold's bias
oeFlags                 equ     4
oeWatchBias             equ     6
OffenceRowBytes         equ     8

offenceIndex            set     0

; OffenceRow count,points,flags,bias: the row of the next event. A row that answers or tells
; must record a port (the response works on it, the window names it): through a witness, or
; from a caller that hands the port over, which only events 0, 1, 2, 6 and 7 do (the berth
; and departure events, the bribe, the inspection: each passes ReferenceObject).
OffenceRow macro
        if      ((\3)&~(OffenceResponds|OffenceTold|OffenceWitnessed))!=0
        dc.b    OffenceFlagsOutsideBits0To2         ; not a label: the build stops here
        endif
        if      ((\3)&(OffenceResponds|OffenceTold))!=0&&((\3)&OffenceWitnessed)==0&&offenceIndex!=0&&offenceIndex!=1&&offenceIndex!=2&&offenceIndex!=6&&offenceIndex!=7
        dc.b    OffenceAnsweredWithoutAPort
        endif
        if      (\1)<0||(\1)>$ffff||(\2)<0||(\2)>$ffff||(\4)<-$8000||(\4)>$7fff
        dc.b    OffenceRowValueOutsideItsWord
        endif
offenceIndex    set     offenceIndex+1
        dc.w    \1,\2,\3,\4
        endm

; After the last row: a row for every event 0 to 10, no more.
OffenceRowsEnd macro
        if      offenceIndex!=OffenceEventCount
        dc.b    OffenceTableNotOf11Rows
        endif
        endm
