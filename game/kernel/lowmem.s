; Low memory: the entry stubs from $1c, then the fixed low-memory data.

LowEntryStubs:
        jmp     StartProgram            ; the first dispatch of the machine comes here

PlaySoundEffect:
        hcall   hcPlaySfx               ; d0.w sample, d1.w channel
        rts

ReturnAtOnce:
        rts
        rts
        rts
        rts

        org     $30
screenPointers:
        ds.l    4                       ; back, front, drawing target, pointer screen
backScreenPointer       equ     screenPointers
frontScreenPointer      equ     screenPointers+4
drawTarget              equ     screenPointers+8        ; the buffer drawing goes to
pointerScreen           equ     screenPointers+12

        org     $40
ExtPaletteList:
        dc.w    0                       ; length word, then up to 62 entries of two words
        ds.w    2*62

        org     $140
        dc.w    0                       ; set to 60 by the draw tree's reset

        org     $144
frameCountdown:
        dc.w    0                       ; counted down by the vertical blank
