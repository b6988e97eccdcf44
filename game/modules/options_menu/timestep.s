; Module 10, OptionsMenuModule: the game-time step (docs/panel.md). The vertical blank adds
; gameTicksPerVbl, the step in force, to the game clock's ticks; GameTimeStep is the step
; chosen, put in force by ApplyTimeStep. The speed keys ($c1 to $c5) are read every frame,
; ResetTimeStep brings back the normal step for the other modules, and StopGameTime halts
; the clock while the options and file menus show. The step's icon stands under the clock.

NormalStep              equ     994
JumpStep                equ     $f880000        ; 994 x 2^18
JumpStepShift           equ     18
StepIconX               equ     0
StepIconY               equ     179
StepClickSample         equ     0
RefusedSample           equ     25

; A SpeedKeyTable record.
skKey                   equ     0
skShift                 equ     2
skStep                  equ     4
skIcon                  equ     8
skSize                  equ     12

; Slot 3, every frame: at most one key. A speed key sets its step; during a jump every speed
; key gives the jump's step; while the NPC module refuses the faster steps they bring its
; message once. Other keys go back for the next reader.
HandleTimeStepKeys:
        btst    #0,modeFlags(a6)
        bne     OptionsKeysIfOpen
        jsr     svcReadKeyFromQueue(a5)
        beq     OptionsKeysIfOpen
        cmp.b   #StateJump,ShipStateByte(a6)
        beq     JumpSpeedKey
        btst    #TimeStepRefusedBit,npcModuleFlags(a6)
        beq     SpeedKeyStep
        cmp.b   #KeyShiftF2,d0
        blo     SpeedKeyStep
        cmp.b   #KeyShiftF5,d0
        bhi     SpeedKeyStep
        bra     RefuseFasterStep

; d0 a key: the step of SpeedKeyTable's record for it, one more whole second handed to the
; modules at the faster ones; any other key put back.
SpeedKeyStep:
        lea     SpeedKeyTable,a0
.find:  move.w  skKey(a0),d1
        bmi     PutKeyBack
        cmp.b   d1,d0
        beq     .step
        lea     skSize(a0),a0
        bra     .find
.step:  move.l  skStep(a0),GameTimeStep(a6)
        move.w  skShift(a0),gameTimeStepShift(a6)
        cmp.b   #KeyShiftF1,d0
        beq     .icon
        sub.l   #GameUnitsPerSecond,lastSecondMark(a6)
.icon:  movea.l skIcon(a0),a0
        bra     SetTimeStepTail

; d0 a key during a jump: a speed key gives the jump's step with the normal icon.
JumpSpeedKey:
        cmp.b   #KeyShiftF1,d0
        blo     PutKeyBack
        cmp.b   #KeyShiftF5,d0
        bhi     PutKeyBack
        move.l  #JumpStep,GameTimeStep(a6)
        move.w  #JumpStepShift,gameTimeStepShift(a6)
        lea     StepIconNormal,a0
        bra     SetTimeStepTail

PutKeyBack:
        jsr     svcUngetKey(a5)
        bra     OptionsKeysIfOpen

; A faster step refused while a ship closes in: the refusal's sound and module 12's message,
; once while that message shows. The options keys wait for the next frame.
RefuseFasterStep:
        cmp.w   #txtFasterTimeRefused,menuWindowRequest+2(a6)
        beq     .shown
        Sample  RefusedSample,1
        move.w  #txtFasterTimeRefused,d0
        moveq   #-1,d7                  ; no sound of its own
        CallModule 12
.shown: rts

; d0 the key, a0 its icon: the end of every accepted speed key. With a page of the options
; menu open, module 3 takes the view back, which closes the menu (and the menu's close sets
; the normal step): the key's step is kept across that call.
SetTimeStepTail:
        Sample  StepClickSample,0
        tst.b   optionsPageState(a6)
        beq     ApplyTimeStep
        move.l  a0,-(a7)
        move.l  GameTimeStep(a6),-(a7)
        move.w  gameTimeStepShift(a6),-(a7)
        CallModuleSlot 3,SlotActivate
        move.w  (a7)+,gameTimeStepShift(a6)
        move.l  (a7)+,GameTimeStep(a6)
        movea.l (a7)+,a0

; a0 = the icon: the chosen step put in force and the icon drawn. The second entry draws the
; icon only. Both go on to the options keys while a page of the menu is open.
ApplyTimeStep:
        move.l  GameTimeStep(a6),gameTicksPerVbl(a6)
        move.w  gameTimeStepShift(a6),activeTimeStepShift(a6)
DrawTimeStepIcon:
        moveq   #StepIconX,d0
        move.w  #StepIconY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
OptionsKeysIfOpen:
        tst.b   optionsPageState(a6)
        bne     HandleOptionsMenuKeys
        rts

; Game time halted: nothing more in this frame, the stopped icon. The ticks the vertical
; blank has already counted stay for the next frame.
StopGameTime:
        clr.l   GameTimeStep(a6)
        clr.w   gameTimeStepShift(a6)
        clr.l   frameGameTicks(a6)
        lea     StepIconStopped,a0
        bra     ApplyTimeStep

; Module 3 takes the view back (an open menu closes), and game time stays stopped.
ReactivateShipAndStop:
        CallModuleSlot 3,SlotActivate
        bra     StopGameTime

; Slot 7: the normal step back. Z set when it was already in force (nothing done); else the
; step chosen and in force both 994, the ticks counted at the faster step dropped, the icon
; drawn, and Z clear. Keeps every register.
ResetTimeStep:
        cmp.l   #NormalStep,gameTicksPerVbl(a6)
        beq     .done
        movem.l d0-d7/a0-a4,-(a7)
        move.l  #NormalStep,GameTimeStep(a6)
        clr.w   gameTimeStepShift(a6)
        move.l  #NormalStep,gameTicksPerVbl(a6)
        clr.w   activeTimeStepShift(a6)
        clr.l   frameGameTicks(a6)
        clr.l   gameTickAccumulator(a6)
        lea     StepIconNormal,a0
        moveq   #StepIconX,d0
        move.w  #StepIconY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        moveq   #-1,d0                  ; Z clear; the restore leaves the flags
        movem.l (a7)+,d0-d7/a0-a4
.done:  rts
