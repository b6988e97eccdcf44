; Low memory: the entry stubs from $1c, then the fixed low-memory data.

LowEntryStubs:
        jmp     StartProgram            ; the first dispatch of the machine comes here

PlaySoundEffect:
        hcall   18                      ; d0.w sample, d1.w channel
        rts

ReturnAtOnce:
        rts
        rts
        rts
        rts

        org     $30
screenPointers:
        ds.l    4                       ; back, front, drawing target, pointer screen

; Until the kernel is written the program stops here.
StartProgram:
        lea     $f0000,a7
.stop:  bra     .stop
