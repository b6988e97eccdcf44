; Six faults, each reported once with its file and line.
Start:  moveq   #1,d0
        frobnicate d0
        move.l  (a0)+
        rts
        dc.b    999
        dcb.w   5
        dc.l    (1<<63)/-1
        org     $ffffffff
