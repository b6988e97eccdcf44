; Value formatters: text ids $3000 up write a value from the caller's d1-d3/a2/a3 into the
; text. ValueFormatTable (made by textc with the escape names) gives each code its entry.
; The entries of a family copy d3 to d2 to d1 (or an address register) into the register the
; family works on; FormatValueByCode gives d1-d3 back afterwards.

FormatRoom      equ     20              ; the longest number text a formatter writes, and its 0

; d0.w 2 x id ($6000 to $7ffe), a0 output.
FormatValueByCode:
        sub.w   #$6000,d0
        cmp.w   #2*FormatCodeCount,d0
        bcc     EndText                 ; no formatter has this code
        lea     FormatRoom(a0),a1
        cmpa.l  textLimit,a1
        bhi     EndText                 ; no room for it
        addq.w  #1,textDepth
        cmp.w   #TextMaxDepth,textDepth
        bhi     EndText
        movem.l d1-d3,-(a7)
        lea     ValueFormatTable,a1
        adda.w  (a1,d0.w),a1
        jsr     (a1)
        movem.l (a7)+,d1-d3
        subq.w  #1,textDepth
        rts

        include "texts/formats.s"

; An empty text: only the 0, so that an escape for it takes nothing away from the text.
FormatNothing:
        clr.b   (a0)+
        rts

FormatStringArgument:
FormatStringA2:
        movea.l a2,a1
        bra     CopyLoop
FormatStringA3:
        movea.l a3,a1
        bra     CopyLoop

; The text at a2, wrapped at 40 pixels as if it began a line.
FormatWrappedStringArgument:
FormatWrappedA2:
        move.l  a0,-(a7)
        bsr.s   FormatStringA2
        movem.l d1-d3/a0/a2-a3,-(a7)
        movea.l 24(a7),a0
        moveq   #40,d7
        bsr     WrapTextToWidth
        movem.l (a7)+,d1-d3/a0/a2-a3
        addq.l  #4,a7
        rts

; The text whose id is the low word of the register, with the same d1-d3/a2/a3.
FormatTextA3:
        move.w  a3,d0
        bra     TextById
FormatTextA2:
        move.w  a2,d0
        bra     TextById
FormatTextD3:
        move.w  d3,d0
        bra     TextById
FormatTextD2:
        move.w  d2,d0
        bra     TextById
FormatTextArgument:
FormatTextD1:
        move.w  d1,d0
        bra     TextById

FormatDecimalA2:
        move.l  a2,d0
        bra     FormatSignedDecimal
FormatDecimalA3:
        move.l  a3,d0
        bra     FormatSignedDecimal
FormatDecimalD3:
        move.l  d3,d2
FormatDecimalD2:
        move.l  d2,d1
FormatDecimalArgument:
FormatDecimalD1:
        move.l  d1,d0
        bra     FormatSignedDecimal

FormatHexD3:
        move.l  d3,d2
FormatHexD2:
        move.l  d2,d1
FormatHexArgument:
FormatHexD1:
        move.l  d1,d0
        bra     FormatHex32

; "-" for 0, else the number and the letter t.
FormatAmountD3:
        move.l  d3,d2
FormatAmountD2:
        move.l  d2,d1
FormatAmountOrDash:
FormatAmountD1:
        move.l  d1,d0
        bne.s   .number
        move.b  #'-',(a0)+
        clr.b   (a0)+
        rts
.number:
        bsr     FormatSignedDecimal
        move.b  #'t',-1(a0)
        clr.b   (a0)+
        rts

; n / 10, n / 100, n / 1000 with one, two or three decimals.
FormatTenthsD3:
        move.l  d3,d2
FormatTenthsD2:
        move.l  d2,d1
FormatTenthsD1:
        move.l  d1,d0
FormatTenths:
        moveq   #1,d1
        bsr     FormatSignedDecimalPadded
        moveq   #1,d2
        bra.s   InsertDecimalPoint

FormatHundredthsD3:
        move.l  d3,d2
FormatHundredthsD2:
        move.l  d2,d1
FormatHundredthsD1:
        move.l  d1,d0
FormatHundredths:
        moveq   #2,d1
        bsr     FormatSignedDecimalPadded
        moveq   #2,d2
        bra.s   InsertDecimalPoint

FormatThousandthsD3:
        move.l  d3,d2
FormatThousandthsD2:
        move.l  d2,d1
FormatThousandthsD1:
        move.l  d1,d0
FormatThousandths:
        moveq   #3,d1
        bsr     FormatSignedDecimalPadded
        moveq   #3,d2

; a0 just past a number's 0, d2.w decimals: the last d2 digits move one place right and a
; '.' fills the gap.
InsertDecimalPoint:
        subq.l  #1,a0
        move.w  d2,d1
        subq.w  #1,d1
.move:  move.b  -1(a0),(a0)
        subq.l  #1,a0
        dbf     d1,.move
        move.b  #'.',(a0)+
        adda.w  d2,a0
        clr.b   (a0)+
        rts

; A value in one of two units: up to 290909 in tenths of the small unit (about 3.4375 v),
; above it in hundredths of the large one (about v x 39 / 4096).
FormatScaledD3:
        move.l  d3,d2
FormatScaledD2:
        move.l  d2,d1
FormatScaledNumber:
FormatScaledD1:
        move.l  d1,d0
        cmp.l   #290909,d0
        bgt.s   .large
        move.l  d0,d2
        add.l   d0,d0
        add.l   d2,d0
        move.l  d2,d3
        asr.l   #1,d3
        add.l   d3,d0
        asr.l   #4,d2
        sub.l   d2,d0
        bsr     FormatTenths
        subq.l  #1,a0
        lea     SmallUnitSuffix,a1
        bra     CopyLoop
.large: asr.l   #7,d0
        move.l  d0,d2
        asr.l   #2,d2
        move.l  d0,d3
        asr.l   #5,d3
        add.l   d2,d0
        sub.l   d3,d0
        bsr     FormatHundredths
        subq.l  #1,a0
        lea     LargeUnitSuffix,a1
        bra     CopyLoop

; Hours:minutes:seconds of a time-of-day long (2^32 a day, 49710 a second).
FormatTimeD3:
        move.l  d3,d2
FormatTimeD2:
        move.l  d2,d1
FormatTimeOfDay:
FormatTimeD1:
        move.l  d1,d0
        moveq   #0,d2                   ; remainder
        moveq   #31,d3
.bit:   add.l   d0,d0                   ; the quotient's bits come in from the right
        addx.l  d2,d2
        cmp.l   #49710,d2
        bcs.s   .zero
        sub.l   #49710,d2
        addq.l  #1,d0
.zero:  dbf     d3,.bit
        divu    #3600,d0                ; seconds to 86400: the hours fit a word
        move.l  d0,-(a7)
        and.l   #$ffff,d0
        bsr     FormatSignedDecimal
        move.b  #':',-1(a0)
        moveq   #0,d0
        move.w  (a7)+,d0                ; the seconds left in the hour
        addq.l  #2,a7
        divu    #60,d0
        move.l  d0,-(a7)
        and.l   #$ffff,d0
        moveq   #1,d1
        bsr     FormatSignedDecimalPadded
        move.b  #':',-1(a0)
        moveq   #0,d0
        move.w  (a7)+,d0
        addq.l  #2,a7
        moveq   #1,d1
        bra     FormatSignedDecimalPadded

; Day-month or day-month-year of a day number. Every fourth year, from year 0, has 366 days.
FormatDateD3:
        move.l  d3,d2
FormatDateD2:
        move.l  d2,d1
FormatDateD1:
        moveq   #0,d3
        bra.s   FormatGameDate
FormatDateYearToday:
        move.l  gameClockDay(a6),d3
FormatDateYearD3:
        move.l  d3,d2
FormatDateYearD2:
        move.l  d2,d1
FormatDateYearD1:
        moveq   #1,d3

; d1 day number, d3 0 without the year, 1 with it.
FormatGameDate:
        move.l  d1,d0
        divu    #1461,d0
        bvs.s   .none                   ; past year 262143
        moveq   #0,d2
        move.w  d0,d2
        lsl.l   #2,d2                   ; the cycle's long year
        clr.w   d0
        swap    d0                      ; the day in the cycle
        cmp.w   #366,d0
        bcs.s   .index
        sub.w   #366,d0
        addq.l  #1,d2
.year:  cmp.w   #365,d0
        bcs.s   .short
        sub.w   #365,d0
        addq.l  #1,d2
        bra.s   .year
.short: cmp.w   #59,d0
        bcs.s   .index
        addq.w  #1,d0                   ; from March on: the long year's table serves
.index: add.w   d0,d0
        lea     DayOfYearTable,a1
        moveq   #0,d1
        move.w  (a1,d0.w),d1
        move.l  d2,-(a7)
        move.w  d1,-(a7)
        moveq   #$1f,d0
        and.l   d1,d0
        bsr     FormatSignedDecimal
        move.b  #'-',-1(a0)
        move.w  (a7)+,d1
        lsr.w   #3,d1
        and.w   #$0f<<2,d1
        lea     MonthNameTable,a1
        adda.w  d1,a1
        move.b  (a1)+,(a0)+
        move.b  (a1)+,(a0)+
        move.b  (a1)+,(a0)+
        move.l  (a7)+,d0
        tst.w   d3
        bne.s   .withYear
        clr.b   (a0)+
        rts
.withYear:
        move.b  #'-',(a0)+
        bra     FormatSignedDecimal
.none:  clr.b   (a0)+                   ; an empty text, still terminated
        rts
