; A stand-in game program that shows one still frame for ever: a red picture over a green
; panel, the screen all pixel 0. It installs no handler, so the timer raises nothing.

Entry:
        jmp     Main

Main:
        lea     $f0000,a7
        pea     PictureColours
        hcall   12                      ; main palette
        addq.l  #4,a7
        pea     PanelColours
        hcall   13                      ; panel palette
        addq.l  #4,a7
        pea     $f0000
        hcall   14                      ; screen base
        addq.l  #4,a7
.frame: hcall   15                      ; present the frame
        hcall   31                      ; idle a moment
        bra     .frame

PictureColours:
        dcb.w   16,$700
PanelColours:
        dcb.w   16,$070
