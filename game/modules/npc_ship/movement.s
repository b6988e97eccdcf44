; The flight of module-11 objects under their own power, over the game time since their last
; update: the parent's pull, the thrust, the turning, the motion, the counters, the damage
; trail, and the contact that docks a ship lining up with its bay. The missiles' two
; flights and the glide onto a target build on the same steps.

DockingContactBits      equ     $60     ; a berth's docking part (bits 5 and 6 of the contact)
DefenceBurstBit         equ     2       ; of modeFlags: a countermeasure fired this frame
MilitaryBurstBit        equ     3       ; the military countermeasures with it
GlideShift              equ     7       ; a glide covers 1/128 of the offset a time unit
ModelMissileLast        equ     16
ModelLance              equ     12      ; flies on through a plain countermeasure
ModelSpectre            equ     14      ; and these through every one
ModelSunhammer          equ     16
ModelPod                equ     6
ModelTrailFrom          equ     8       ; missiles above this trail sparks

; a0 = the object, d2/d3 = the time since its last update, a4 = the table. Pull, thrust and
; turning over the time's low long, then the motion over the whole time (\1 = 0: the pull
; alone, as a coasting object has it).
MoveSteps macro
        movem.l d2-d3,-(a7)
        if \1
        clr.b   updateCountdown(a0)
        endif
        move.l  d2,d7
        jsr     svcApplyParentGravity(a5)
        if \1
        move.l  (a7),d7
        jsr     svcApplyLimitedThrustToVelocity(a5)
        moveq   #1,d5
        move.l  (a7),d6
        move.l  d6,d7
        jsr     svcApplyObjectRotations(a5)
        endif
        movem.l (a7)+,d2-d3
        jsr     svcAddObjectPosition64(a5)
        endm

; \1/\2 = the low and high longs of a coordinate, less the velocity long at
; objectVelocity+\3, sign-extended: one velocity step back. Changes d6, d7.
MinusVelocity macro
        move.l  objectVelocity+\3(a0),d6
        move.l  d6,d7
        add.l   d7,d7
        subx.l  d7,d7
        sub.l   d6,\1
        subx.l  d7,\2
        endm

; A per-update handler: a0 = the object, d2/d3 = the time since its last update, a4 = the
; table. The flight's steps, the counters, sparks behind while the hull's hit timer runs,
; and the contact test: a ship lining up with its bay (128) that touches a docking part
; (contact bits 5 and 6) docks. Keeps a0; changes d0-d7, a1-a3.
MoveNpcShip:
        MoveSteps 1
        bsr     StepNpcShipCounters
        tst.b   hitTimer(a0)
        beq     .contact
        movem.l relativePosition(a0),d0-d5
        moveq   #0,d7
        jsr     svcLaunchObjectFromObject(a5)
.contact:
        jsr     svcTestObjectCollisionMarked(a5)
        beq     .done
        cmp.b   #AiApproachingBay,aiState(a0)
        bne     .done
        and.b   #DockingContactBits,d0
        cmp.b   #DockingContactBits,d0
        beq     StartNpcShipDocking
.done:  rts

; a0 = the ship, a1 = the port it touched. When it holds the port's permission the port
; holds its bay (3) and the ship is docking (116); otherwise it asks to dock again.
StartNpcShipDocking:
        moveq   #PortHold,d1
        move.b  ownSlot(a0),d0
        bsr     AskPort
        beq     RequestDockingPermission
        move.b  #AiDocking,aiState(a0)
        rts

; a0 = a ship. Its weapon cools by the frame's game ticks to exactly 0; its level word
; rises by half of them in the states above 108 (leaving and entering ports) up to $ffff and
; falls in those up to 40 (flying, fighting) down to 0. Changes d0, d1.
StepNpcShipCounters:
        move.l  frameGameTicks(a6),d1
        CoolWeapon
        lsr.l   #1,d1
        moveq   #0,d0
        move.w  modelLevelWord(a0),d0
        cmp.b   #LevelRisesAbove,aiState(a0)
        bhi     .rise
        cmp.b   #LevelFallsUpTo,aiState(a0)
        bhi     .done
        sub.l   d1,d0
        bcc     .store
        moveq   #0,d0
        bra     .store
.rise:  add.l   d1,d0
        cmp.l   #$ffff,d0
        bls     .store
        move.l  #$ffff,d0
.store: move.w  d0,modelLevelWord(a0)
.done:  rts

; A per-update handler: MoveNpcShip, then the ship's first weapon, which fires when it is
; fitted, cooled, not too hot and has energy.
MoveAndFireNpcShip:
        bsr     MoveNpcShip
        moveq   #0,d0
        jmp     svcFireObjectWeapon(a5)

; A per-update handler: a missile under thrust. The flight's steps, sparks one velocity
; step behind it (models above 8, while its flight count runs), the strike on a hard
; contact, and the burst when a countermeasure fired this frame: models 6, 14 and 16 fly
; on, 12 through a plain one.
UpdatePoweredProjectile:
        MoveSteps 1

; The rest of a missile's update, after its motion.
ProjectileAfterMotion:
        tst.w   modelLevelWord(a0)
        beq     .contact
        cmp.w   #ModelTrailFrom,modelNumber(a0)
        bls     .contact
        movem.l relativePosition(a0),d0-d5
        MinusVelocity d0,d3,0
        MinusVelocity d1,d4,4
        MinusVelocity d2,d5,8
        moveq   #0,d7
        jsr     svcLaunchObjectFromObject(a5)
.contact:
        jsr     svcTestObjectCollisionMarked(a5)
        bmi     StrikeTarget            ; bit 7: a hard contact
        btst    #DefenceBurstBit,modeFlags(a6)
        beq     .done
        move.w  modelNumber(a0),d0
        cmp.w   #ModelSunhammer,d0
        beq     .done
        cmp.w   #ModelSpectre,d0
        beq     .done
        cmp.w   #ModelPod,d0
        beq     .done
        cmp.w   #ModelLance,d0
        bne     ExplodeMissile
        btst    #MilitaryBurstBit,modeFlags(a6)
        bne     ExplodeMissile
.done:  rts

; A per-update handler: a missile coasting. The pull and the motion alone (no thrust, no
; turning, the update countdown left as it is), then as a powered missile.
UpdateCoastingProjectile:
        MoveSteps 0
        bra     ProjectileAfterMotion

; A per-update handler: the object drawn smoothly onto its target (aiTargetSlot), turning to
; the target's axes, at 1/128 of the offset's low longs a time unit. A target with
; objectFlags bit 6 leaves it where it is.
GlideToTarget:
        movem.l d2-d3,-(a7)
        bsr     FetchTarget
        btst    #PortSetDownBit,objectFlags(a1)
        bne     .still
        moveq   #-1,d7
        jsr     svcTurnTermsToFaceObject(a5)
        jsr     svcRelativePosition64(a5)
        moveq   #GlideShift,d7
        asr.l   d7,d0
        asr.l   d7,d1
        asr.l   d7,d2
        movem.l d0-d2,objectVelocity(a0)
        movem.l (a7)+,d2-d3
        jmp     svcAddObjectPosition64(a5)
.still: addq.l  #8,a7
        rts
