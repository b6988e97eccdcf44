; The scene passes: every drawn object of a table handed to RenderObject with the scene's
; light and the frame's phase word, from slot 114 down; the effects of the flight view (the
; flash, the shield, the mount effect), the model ahead of the viewer, and the screen marks
; of frames the flight view did not draw.

FlightViewDrawnBit      equ     1       ; of modeFlags: the flight view's pass ran this frame
InFrontDistance         equ     512     ; RenderModelInFrontOfObject's model, straight ahead

; RenderObject on the record at \1 (an address register) with a3 the viewer, the caller's
; registers \2 saved around it (the entry may change a3, a5 and everything but a6).
RenderRecord macro
        movem.l \2,-(a7)
        movea.l \1,a6
        bsr     RenderObject
        movem.l (a7)+,\2
        endm

; a3 = the viewer, a4 = the table, a5 = ServiceJumpTable. The flight view: every drawn object
; but the one the view is seen from (hiddenObjectSlot) and those whose updates are being
; skipped, with its flash, mount effect and shield when its effectFlags ask for them.
; Out: d0.w = $ffff. Keeps a3-a6; changes d1-d7, a0-a2.
RenderObjectsWithEffects:
        bset    #FlightViewDrawnBit,modeFlags(a6)
        bsr     SetUpSceneLighting
        move.w  d0,-(a7)                ; the phase word, 12(a7) in the loop
        moveq   #LastObjectSlot,d0
.next:  NextSlotWith StatusDrawn,.end
        movem.l d0/a3-a4,-(a7)
        bsr     ObjectAddressToA0
        tst.b   updateCountdown(a0)
        bne     .after
        move.w  12(a7),modelParamWords(a0)
        tst.b   effectFlags(a0)
        beq     .plain
        tst.b   effectTimer(a0)
        beq     .effects
        ; Two flash copies, each turned at random.
        move.l  a0,-(a7)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a1
        moveq   #0,d1
        bsr     InitObjectFromTemplate
        move.w  #ModelFlash,modelNumber(a1)
        move.w  rayCheckCountdown(a0),modelParamWords+2(a1)
        rept    2
        bsr     NextRandom
        movea.l a7,a1
        bsr     AnglesToMatrixA
        RenderRecord a1,a3/a5/a6
        endr
        lea     ObjectRecordSize(a7),a7
        movea.l (a7)+,a0
.effects:
        bclr    #MountEffectBit,effectFlags(a0)
        beq     .shield
        bsr     RenderMountPointEffect
.shield:
        bclr    #ShieldEffectBit,effectFlags(a0)
        beq     .plain
        ; The shield in place of the model, at the size of the object's model.
        move.w  modelNumber(a0),d0
        move.w  d0,-(a7)
        movea.l modelTableBase(a6),a1
        ModelOfTable d0,a1
        move.w  mhScaleExponent(a1),drawSizeBias(a0)
        move.w  #ModelShield,modelNumber(a0)
        RenderRecord a0,a0/a5/a6
        clr.w   drawSizeBias(a0)
        move.w  (a7)+,modelNumber(a0)
        bra     .after
.plain: move.b  ownSlot(a0),d0
        cmp.b   hiddenObjectSlot(a6),d0
        bne     .draw
        move.l  #OffScreen,screenPosition(a0)
        bra     .after
.draw:  RenderRecord a0,a5/a6
.after: movem.l (a7)+,d0/a3-a4
        dbf     d0,.next
.end:   addq.l  #2,a7
        rts

; a3 = the viewer, a4 = the table. Every drawn object, with no hidden slot and no effects;
; an object whose updates are being skipped counts its updateCountdown down here instead of
; being drawn. Out: d0.w = $ffff. Keeps a3-a6; changes d1-d7, a0-a2.
RenderAllObjects:
        movem.l a5-a6,-(a7)
        bsr     SetUpSceneLighting
        move.w  d0,-(a7)
        moveq   #LastObjectSlot,d0
.next:  NextSlotWith StatusDrawn,.end
        movem.l d0/a3-a4,-(a7)
        bsr     ObjectAddressToA6
        tst.b   updateCountdown(a6)
        beq     .draw
        subq.b  #1,updateCountdown(a6)
        bra     .after
.draw:  move.w  12(a7),modelParamWords(a6)
        bsr     RenderObject
.after: movem.l (a7)+,d0/a3-a4
        dbf     d0,.next
.end:   addq.l  #2,a7
        movem.l (a7)+,a5-a6
        rts

; a3 = the viewer. Model 176 drawn 512 units straight ahead of it, in its axes (its composed
; matrix when it is in its parent's axes), from a record on the stack that holds nothing
; else. Keeps a3-a6; changes d0-d7, a0-a2.
RenderModelInFrontOfObject:
        movem.l a3-a6,-(a7)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a0
        moveq   #0,d0
        move.w  #ObjectRecordSize/2-1,d1
.clear: move.w  d0,(a0)+
        dbf     d1,.clear
        lea     orientationMatrix(a3),a1
        tst.b   inParentFrame(a3)
        beq     .matrix
        movea.l a3,a0
        bsr     ComputeObjectViewMatrix
        lea     viewMatrixCache(a3),a1
.matrix:
        movem.l (a1)+,d0-d3             ; nine words
        movem.l d0-d3,orientationMatrix(a7)
        move.w  (a1),orientationMatrix+16(a7)
        move.l  #InFrontDistance,worldPositionCache+8(a7)      ; view-space x, y 0
        move.w  #ModelInFront,modelNumber(a7)
        movea.l a7,a6
        bsr     RenderModelAtViewPosition
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,a3-a6
        rts

; a4 = the table. Once a frame: when the flight view's pass did not run, every object with
; status bit 6 is marked off the screen and its effects dropped. Out after such a pass: d0.w
; = $ffff, a0 = the last record reset. Keeps a1-a6.
ResetObjectScreenMarks:
        bclr    #FlightViewDrawnBit,modeFlags(a6)
        bne     .done
        moveq   #LastObjectSlot,d0
.next:  NextSlotWith StatusScreenMarks,.done
        move.w  d0,-(a7)
        bsr     ObjectAddressToA0Word
        clr.b   effectFlags(a0)
        move.l  #OffScreen,screenPosition(a0)
        move.w  (a7)+,d0
        dbf     d0,.next
.done:  rts

; \1 = row \2 / 6 of the copy's matrix (a1) times (0, b, a): m[i][2] a + m[i][1] b, with a
; in d3 and b in d4. Changes d5.
MountOffsetRow macro
        move.w  \2+4(a1),\1
        muls    d3,\1
        move.w  \2+2(a1),d5
        muls    d4,d5
        add.l   d5,\1
        endm

; a0 = an object, a3 = the viewer. Model 190 at the mount its effectFlags name (bit 2 the
; forward mount, 3 the rear one, else the aimed mount aimPitchAngle picks, turned by the
; aim angles), from a copy of the object moved by the mount's stats words. Bits 2-4 end
; clear. Keeps a0, a3, a5, a6; changes d0-d7, a1, a2.
RenderMountPointEffect:
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a1
        moveq   #0,d1
        bsr     InitObjectFromTemplate
        movea.l modelTableBase(a6),a2
        move.w  modelNumber(a1),d0
        ModelOfTable d0,a2
        adda.w  mhStatsOffset(a2),a2    ; the ModelStatsRecord
        moveq   #0,d2                   ; word +122 is the mount's byte alone
        moveq   #0,d7                   ; a fixed mount
        bclr    #ForwardMountBit,effectFlags(a0)
        beq     .rear
        move.b  mountEffectBytes(a0),d2
        movem.w msForwardMount(a2),d3-d4
        bra     .offset
.rear:  bclr    #RearMountBit,effectFlags(a0)
        beq     .aimed
        move.b  mountEffectBytes+1(a0),d2
        movem.w msRearMount(a2),d3-d4
        neg.w   4(a1)                   ; column 2 reversed, and the offset along it
        neg.w   10(a1)
        neg.w   16(a1)
        neg.w   d3
        bra     .offset
.aimed: bclr    #AimedMountBit,effectFlags(a0)
        moveq   #-1,d7
        move.b  mountEffectBytes+2(a0),d2
        movem.w msAimedMountA(a2),d3-d4
        tst.w   aimPitchAngle(a6)
        bmi     .offset
        move.b  mountEffectBytes+3(a0),d2
        movem.w msAimedMountB(a2),d3-d4
.offset:
        move.w  d2,vertexEntryCount(a1)
        ; o = column 2 times a plus column 1 times b, 4,096 to the position's unit.
        MountOffsetRow d0,0
        MountOffsetRow d1,6
        MountOffsetRow d2,12
        tst.w   d7
        beq     .move
        ; The aimed mount turns with the aim: yaw about the y axis, then pitch about x.
        movem.l d0-d2/a0-a1,-(a7)
        lea     4(a1),a0
        move.w  aimYawAngle(a6),d7
        bsr     RotateMatrixAxes        ; columns 2 and 0
        movem.l 12(a7),a0-a1
        lea     2(a1),a0
        lea     4(a1),a1
        move.w  aimPitchAngle(a6),d7
        bsr     RotateMatrixAxes        ; columns 1 and 2
        movem.l (a7)+,d0-d2/a0-a1
.move:  moveq   #12,d6
        asr.l   d6,d0
        asr.l   d6,d1
        asr.l   d6,d2
        bsr     AddOffsetToObjectPosition
        move.w  #ModelMountEffect,modelNumber(a1)
        RenderRecord a1,a0/a3/a5/a6
        lea     ObjectRecordSize(a7),a7
        rts

; a0 = a record: its updateCountdown cleared (ClearObjectMarks hands it to ForEachObject).
; Out: Z set. Keeps every register.
ClearUpdateCountdown:
        clr.b   updateCountdown(a0)
        rts
