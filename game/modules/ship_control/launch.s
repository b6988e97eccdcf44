; The escape capsule, the launch of a mount's unit at the target, the ship's messages, and
; the matrix reset that several handlers share.

CapsuleBit              equ     11      ; of stateBits: an escape capsule is carried
CapsuleStateBits        equ     $4020   ; the capsule's: the autopilot, no speed heating
AbandonedKind           equ     1
AbandonedAiState        equ     80
CapsuleSample           equ     22
UnitsRemoved            equ     4       ; module 17's function: the undeployed units go
OffenceModule           equ     15
ResetDiagonal           equ     $7f00

; a0 = the player's ship. The pilot leaves in the escape capsule: it becomes the player's
; ship (rising, 72, the front view), its hold emptied and its equipment none; the old ship
; goes to the NPC module. Out: d0 = -1, Z clear, a0 = the capsule; Z set when the ship has
; no capsule or no slot is free (nothing changed).
LaunchShipObject:
        move.l  stateBits(a0),d0
        btst    #CapsuleBit,d0
        beq     .none
        moveq   #ShipStatus,d0
        move.w  #mdlEscapeCapsule,d1
        jsr     svcAllocateObject(a5)
        beq     .none
        move.l  a1,playerObject(a6)
        move.b  #AbandonedKind,kindByte(a0)
        clr.l   localSteerVector(a0)
        clr.w   localSteerVector+4(a0)
        move.b  #NpcModule3,controllerModule(a0)
        move.b  #AbandonedAiState,aiState(a0)
        move.b  #KindPlayerShip,kindByte(a1)
        move.b  ownSlot(a1),playerSlot(a6)
        move.b  #StateRising,ShipStateByte(a6)
        clr.b   ViewDirection(a6)
        movea.l a1,a0
        bsr     ShipControlMain
        move.l  #CapsuleStateBits,stateBits(a0)
        clr.l   damagedSystemBits(a0)
        clr.l   mountEffectBytes+4(a0)  ; the equipment mounts
        clr.l   mountEffectBytes+8(a0)
        clr.l   mountEffectBytes(a0)
        clr.w   shieldLevel(a0)
        clr.w   shieldCapacity(a0)
        clr.w   PaymentsDue(a6)
        clr.w   PaymentEntries(a6)
        clr.w   DeliveryCount(a6)
        clr.l   DebtTotal(a6)
        clr.b   contractsFlagByte(a6)
        move.l  #FuelUnit,fuelLevel(a0)
        move.w  orientationMatrix+2(a0),d0      ; clear of the ship along its up axis
        ext.l   d0
        move.w  orientationMatrix+8(a0),d1
        ext.l   d1
        move.w  orientationMatrix+14(a0),d2
        ext.l   d2
        movea.l a0,a1
        jsr     svcAddOffsetToObjectPosition(a5)
        movem.l d0-d7/a0-a5,-(a7)
        moveq   #UnitsRemoved,d0
        CallModule 17
        movem.l (a7)+,d0-d7/a0-a5
        bsr     ShowEquipmentPanel
        Sample  CapsuleSample,1
        bsr     DrawShipStatusIcons
        clr.b   ModuleTable+8*OffenceModule+FlagFrameHook(a6)   ; module 15 stops for good
        bclr    #0,ModuleTable+8*OffenceModule+FlagSubscriptions(a6)
        movea.l playerObject(a6),a0
        moveq   #-1,d0
.none:  rts

; The unit of the selected mount launched at the target; without a target a message, and
; the mount stays selected.
LaunchFromSelectedMount:
        moveq   #0,d0
        move.b  SelectedMount(a6),d0
        beq     .done
        movea.l playerObject(a6),a0
        tst.b   TargetSlot(a6)
        beq     ShowNoTargetMessage
        clr.b   SelectedMount(a6)
        moveq   #0,d7
        move.b  TargetSlot(a6),d7
        jsr     svcCreateObjectForObject(a5)
        bra     RefreshEquipmentPanel
.done:  rts

; d0.w = a text: shown in the message window, without the message sound.
ShowNoTargetMessage:
        move.w  #txtNoTargetForMount,d0
ShowShipMessage:
        moveq   #-1,d7
        CallModule 12
        rts

; a0 = a matrix: the axes of the unit matrix, a little short ($7f00). Out: d0, d1, d3, d4 =
; 0, the low word of d2 = $7f00.
ResetOrientationMatrix:
        moveq   #0,d0
        moveq   #0,d1
        moveq   #0,d3
        moveq   #0,d4
        move.w  #ResetDiagonal,d2
        move.w  d2,0(a0)
        move.l  d0,2(a0)
        move.w  d0,6(a0)
        move.w  d2,8(a0)
        move.l  d0,10(a0)
        move.w  d0,14(a0)
        move.w  d2,16(a0)
        rts
