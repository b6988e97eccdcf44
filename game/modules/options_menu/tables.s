; Module 10's content so far: the step icons (art/*.art, compiled by bitmapc), 64 x 7 strips
; drawn over the clock's strip at (0, 179) whose five fields are the kernel's panel zones
; $c1 to $c5, and the speed keys' table (docs/panel.md).

        Picture StepIconStopped,step_stopped            ; game time stopped
        Picture StepIconOptionsStopped,step_stopped_options ; already stopped at the options key
        Picture StepIconNormal,step_normal              ; normal speed, and the jump's step
        Picture StepIcon10,step_10
        Picture StepIcon100,step_100
        Picture StepIcon1000,step_1000
        Picture StepIcon10000,step_10000

; The speed keys: key, shift, game ticks a vertical blank, icon. The normal step is 994, the
; 49,710 ticks of a game second / 50 cut to a whole number; the faster ones are exact
; multiples of 994.2, their shifts about the base-2 logarithm of the factor.
SpeedKey macro
        dc.w    \1,\3
        dc.l    \2,\4
        endm
SpeedKeyTable:
        SpeedKey KeyShiftF1,994,0,StepIconNormal
        SpeedKey KeyShiftF2,9942,3,StepIcon10
        SpeedKey KeyShiftF3,99420,7,StepIcon100
        SpeedKey KeyShiftF4,994200,10,StepIcon1000
        SpeedKey KeyShiftF5,9942000,12,StepIcon10000
        dc.w    -1
