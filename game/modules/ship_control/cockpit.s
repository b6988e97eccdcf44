; The 3-D scene of a flight frame: a camera record made from the player's ship for the view
; direction (the cockpit, the rear, the two aimed views, the outside camera), the stars in
; front of it, and every object rendered into the frame's draw tree.

CameraBytes             equ     96      ; what the services that take a camera read of it
AimEyeLift              equ     62      ; the aimed views' eyes, above and below their words
TargetColour            equ     $292    ; the target squares' colour
CameraRayOptions        equ     $1a80
CameraRayRange          equ     10

; The stats record's eye words (8 units a unit): forward, then up.
msFrontEye              equ     24
msRearEye               equ     28

; Out: Z set when the scene was rendered; d0 = -1 (Z clear) when the outside camera is
; behind something and nothing was rendered. Keeps a5, a6.
UpdateCockpitView:
        movea.l playerObject(a6),a0
        lea     -CameraBytes(a7),a7
        movea.l a7,a1
        moveq   #CameraBytes/4-1,d0
.copy:  move.l  (a0)+,(a1)+
        dbf     d0,.copy
        movea.l playerObject(a6),a0
        clr.b   viewMatrixStamp(a7)
        ; The camera's place is its own: the ship's world position, cached this frame, must
        ; not stand for it.
        clr.b   worldPositionStamp(a7)
        move.b  ViewDirection(a6),d0
        beq     .front
        cmp.b   #1,d0
        beq     .rear
        cmp.b   #4,d0
        beq     .outside
        ; The aimed views: the eye from the unturned axes, then the aim's turn.
        clr.b   HiddenObjectSlot(a6)
        StatsRecordOf a2,a0
        cmp.b   #2,d0
        bne     .view3
        move.w  msAimedMountB(a2),d4
        move.w  msAimedMountB+2(a2),d5
        sub.w   #AimEyeLift,d5
        bra     .aim
.view3: move.w  msAimedMountA(a2),d4
        move.w  msAimedMountA+2(a2),d5
        add.w   #AimEyeLift,d5
.aim:   bsr     CameraEyeOffset
        movem.l d0-d2,-(a7)
        lea     12+4(a7),a0             ; column 2 turned towards column 0 by the yaw
        lea     12+0(a7),a1
        move.w  AimYaw(a6),d7
        jsr     svcRotateMatrixAxes(a5)
        lea     12+2(a7),a0             ; column 1 towards column 2 by the pitch
        lea     12+4(a7),a1
        move.w  AimPitch(a6),d7
        jsr     svcRotateMatrixAxes(a5)
        move.w  12+4(a7),AimDirection(a6)
        move.w  12+10(a7),AimDirection+2(a6)
        move.w  12+16(a7),AimDirection+4(a6)
        movem.l (a7)+,d0-d2
        bra     .units
.front: tst.b   inParentFrame(a0)
        beq     .hide
        jsr     svcComputeObjectViewMatrix(a5)  ; of the ship itself
.hide:  move.b  playerSlot(a6),HiddenObjectSlot(a6)
        StatsRecordOf a2,a0
        move.w  msFrontEye(a2),d4
        move.w  msFrontEye+2(a2),d5
        bra     .eye
.rear:  neg.w   orientationMatrix+4(a7) ; half a turn about the up axis
        neg.w   orientationMatrix+10(a7)
        neg.w   orientationMatrix+16(a7)
        neg.w   orientationMatrix+0(a7)
        neg.w   orientationMatrix+6(a7)
        neg.w   orientationMatrix+12(a7)
        clr.b   HiddenObjectSlot(a6)
        StatsRecordOf a2,a0
        move.w  msRearEye(a2),d4
        move.w  msRearEye+2(a2),d5
.eye:   tst.w   d5
        bne     .lifted
        bsr     CameraEyeAhead
        bra     .units
.lifted:
        bsr     CameraEyeOffset
.units: moveq   #12,d3                  ; the stats words count 8 units each
        asr.l   d3,d0
        asr.l   d3,d1
        asr.l   d3,d2
        bra     .place
        ; The outside camera, turned with the ship or fixed in space, on its own forward axis
        ; at the distance's high word; not used when something is in the way.
.outside:
        tst.b   ChaseCameraOption(a6)
        beq     .fixed
        clr.b   HiddenObjectSlot(a6)
        lea     4(a7),a0
        lea     0(a7),a1
        move.w  ExternalViewAngle(a6),d7
        jsr     svcRotateMatrixAxes(a5)
        lea     2(a7),a0
        lea     4(a7),a1
        move.w  ExternalViewPitch(a6),d7
        jsr     svcRotateMatrixAxes(a5)
        bra     .distance
.fixed: move.w  ExternalViewAngle(a6),d0
        move.w  ExternalViewPitch(a6),d1
        movea.l a7,a1
        jsr     svcAnglesToMatrixA(a5)
.distance:
        move.w  ExternalViewDistance(a6),d3
        move.w  orientationMatrix+4(a7),d0
        muls    d3,d0
        asr.l   #7,d0
        move.w  orientationMatrix+10(a7),d1
        muls    d3,d1
        asr.l   #7,d1
        move.w  orientationMatrix+16(a7),d2
        muls    d3,d2
        asr.l   #7,d2
        movem.l d0-d2,-(a7)
        lea     12(a7),a0
        move.l  a0,-(a7)
        move.w  orientationMatrix+4(a0),d3      ; the ray runs back along the camera's axis
        neg.w   d3
        move.w  orientationMatrix+10(a0),d4
        neg.w   d4
        move.w  orientationMatrix+16(a0),d5
        neg.w   d5
        moveq   #0,d6
        movea.w #CameraRayOptions,a2
        moveq   #CameraRayRange,d7
        suba.l  a3,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcTraceRayFromObject(a5)
        addq.l  #4,a7
        tst.l   d2
        movem.l (a7)+,d0-d2
        bne     .place
        lea     CameraBytes(a7),a7      ; in the way: no scene this frame
        bsr     AllocTargetColour
        clr.b   HiddenObjectSlot(a6)
        moveq   #-1,d0
        rts
.place: movea.l a7,a1
        jsr     svcAddOffsetToObjectPosition(a5)        ; the camera's place
        tst.b   ViewModelOption(a6)
        beq     .scene
        tst.w   BackgroundColourSet(a6)
        bmi     .noStars
        movea.l a7,a3
        jsr     svcRenderModelInFrontOfObject(a5)
.noStars:
        clr.w   BackgroundColourSet(a6)
.scene: movea.l a7,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcRenderObjectsWithEffects(a5)
        lea     CameraBytes(a7),a7
        bsr     AllocTargetColour
        clr.b   HiddenObjectSlot(a6)
        rts

; With a target selected, its squares' colour taken for this frame.
AllocTargetColour:
        tst.b   TargetSlot(a6)
        beq     .none
        move.w  #TargetColour,d0
        jsr     svcAllocExtPaletteSlotForColour(a5)
        move.w  d0,BracketColour(a6)
.none:  rts

; d4.w = f, d5.w = u; the camera record at 4(a7) (the caller's a7). Out: d0-d2 = f x column
; 2 + u x column 1 of the record's matrix, longs of the products' sums; CameraEyeAhead leaves
; out the second.
CameraEyeOffset:
        move.w  4+orientationMatrix+2(a7),d0
        muls    d5,d0
        move.w  4+orientationMatrix+8(a7),d1
        muls    d5,d1
        move.w  4+orientationMatrix+14(a7),d2
        muls    d5,d2
        bra     EyeForward
CameraEyeAhead:
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d2
EyeForward:
        move.w  4+orientationMatrix+4(a7),d3
        muls    d4,d3
        add.l   d3,d0
        move.w  4+orientationMatrix+10(a7),d3
        muls    d4,d3
        add.l   d3,d1
        move.w  4+orientationMatrix+16(a7),d3
        muls    d4,d3
        add.l   d3,d2
        rts

