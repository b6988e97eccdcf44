; The positional sound opcode: a model drawn near the eye asks for a sample (an engine hum, a
; beacon). Every model sound plays on channel 3, which nothing else uses, and its sample runs
; on from frame to frame: it is started again only when another sample takes the channel or
; when no model asked for it in the frame before. Of the models that ask in one frame the
; nearest has the channel; a farther one never takes it from the sample the nearest had in
; the frame before.

ModelSoundChannel       equ     3
ModelSoundReach         equ     63      ; closeness 63 - (|x| + |y| + |z|) >> 17, from 1 up

modelSoundSample:
        dc.w    -1                      ; the sample the opcode last started on channel 3
modelSoundCloseness:
        dc.w    0                       ; its closeness in the frame it was last asked for
modelSoundBest:
        dc.w    0                       ; the nearest closeness asked for in this frame
modelSoundFrame:
        dc.w    0                       ; drawFrameCount when the sample was last asked for
modelSoundBestFrame:
        dc.w    0                       ; drawFrameCount of modelSoundBest

; d0.l = the magnitude of the long \1 added; a carry goes to .far. Changes d2.
AddDistanceTerm macro
        move.l  \1,d2
        bpl.s   .pos\@
        neg.l   d2
.pos\@: add.l   d2,d0
        bcs     .far
        endm

; d6.w bits 15 to 5 = the sample S (0 to 32). The closeness c = 63 - D, D = (|x| + |y| + |z|)
; >> 17 of the model's origin, from 1 (D = 62) to 63 (at the eye); nothing from D = 63 on.
; Changes d0, d1, d2, d6.
PlayModelSoundOp:
        lsr.w   #5,d6                   ; S
        moveq   #0,d0
        AddDistanceTerm mrfViewOrigin(a6)
        AddDistanceTerm mrfViewOrigin+4(a6)
        AddDistanceTerm mrfViewOrigin+8(a6)
        swap    d0
        lsr.w   #1,d0                   ; D
        moveq   #ModelSoundReach,d1
        sub.w   d0,d1                   ; c
        bls.s   .far
        move.w  drawFrameCount,d0
        cmp.w   modelSoundBestFrame,d0
        beq.s   .best
        move.w  d0,modelSoundBestFrame
        clr.w   modelSoundBest
.best:  cmp.w   modelSoundBest,d1
        bls.s   .far                    ; a model as near asked already
        move.w  d1,modelSoundBest
        move.w  d0,d2
        sub.w   modelSoundFrame,d2      ; 0: asked this frame, 1: in the one before
        cmp.w   #1,d2
        bhi.s   .start                  ; not asked for since: started again
        cmp.w   modelSoundSample,d6
        beq.s   .keep                   ; still playing: no restart
        tst.w   d2
        beq.s   .start                  ; a farther model's, from this frame
        cmp.w   modelSoundCloseness,d1
        bls.s   .far                    ; the nearer sample of the frame before keeps it
.start: move.w  d6,modelSoundSample
        move.w  d0,-(a7)
        move.w  d6,d0
        move.w  d1,-(a7)
        moveq   #ModelSoundChannel,d1
        jsr     PlaySoundEffect         ; the kernel's stub: d0.w sample, d1.w channel
        move.w  (a7)+,d1
        move.w  (a7)+,d0
.keep:  move.w  d0,modelSoundFrame
        move.w  d1,modelSoundCloseness
.far:   rts
