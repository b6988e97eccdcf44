; The flight keys, one a frame: the pointer's fire, then the key taken from the queue and
; acted on; a key not used (and an outside-camera key after its step) is put back for the
; next reader. And the target picked with a click.

StateCommandKey         equ     $f7     ; F7: launch and the other state commands
JumpKey                 equ     $f8
ShiftJumpKey            equ     $c8
GearKey                 equ     $f9     ; F9: the undercarriage
NameLabelsKey           equ     $fa     ; F10
PanelKey                equ     $f5     ; F5: the equipment panel
FirstMountKey           equ     $10
LastMountKey            equ     $17
GearSample              equ     26
PickSample              equ     28
PickDistance            equ     6       ; |dx| + |dy| of a click from an object's mark
LeavingWithoutPermission equ    1       ; offence events of module 15
PenaltyFine             equ     2
FineThreshold           equ     5000
AutopilotBit            equ     5       ; of stateBits: the ship can fly to a target by itself
AutopilotAiState        equ     32
PanelShownBit           equ     2       ; of stateBits: the panel key can hide the panel

; The fire of the pointer only (one of the outside views' handlers).
HandleFlightKeysNoFire:
        btst    #0,modeFlags(a6)
        bne     FlightKeyDone
        bra     TakeFlightKey

HandleFlightKeys:
        btst    #0,modeFlags(a6)        ; no flight input at all
        bne     FlightKeyDone
        bsr     FireFromPointer
TakeFlightKey:
        jsr     svcReadKeyFromQueue(a5)
        beq     FlightKeyDone
        movea.l playerObject(a6),a0
        cmp.b   #PanelKey,d0
        beq     .panel
        cmp.b   #FirstMountKey,d0
        bcs     .letters
        cmp.b   #LastMountKey,d0
        bls     .mount
.letters:
        cmp.b   #'m',d0
        beq     .launch
        cmp.b   #'e',d0
        beq     .markE
        cmp.b   #'x',d0
        beq     .capsule
        cmp.b   #'b',d0
        beq     .markB
        cmp.b   #'r',d0
        beq     .readoutA
        cmp.b   #'/',d0
        beq     .readoutB
        cmp.b   #'d',d0
        beq     .deploy
        ; The keys below need the view.
        tst.b   ShipFrameHook(a6)
        bpl     PassFlightKey
        cmp.b   #NameLabelsKey,d0
        beq     .labels
        cmp.b   #JumpKey,d0
        beq     .jump
        cmp.b   #ShiftJumpKey,d0
        beq     .jump
        cmp.b   #GearKey,d0
        beq     .gear
        cmp.b   #KeyClick,d0
        beq     .pick
        cmp.b   #StateCommandKey,d0
        beq     StateCommand
        cmp.b   #$e0,d0
        bcs     .plusMinus
        cmp.b   #$e3,d0
        bls     OutsideCameraStep
.plusMinus:
        cmp.b   #'+',d0
        beq     OutsideCameraStep
        cmp.b   #'-',d0
        beq     OutsideCameraStep
        bra     PassFlightKey
.panel: move.l  stateBits(a0),d1
        btst    #PanelShownBit,d1
        beq     ShowEquipmentPanel
        btst    #EquipmentPanelBit,PanelFlags(a6)
        beq     ShowEquipmentPanel
        bra     HideEquipmentPanel
.mount: sub.b   #FirstMountKey-1,d0
        cmp.b   SelectedMount(a6),d0
        bne     .select
        moveq   #0,d0
.select:
        move.b  d0,SelectedMount(a6)
        bsr     ShowEquipmentPanel
        bra     PlayKeyClick
.launch:
        bsr     LaunchFromSelectedMount
        bra     PlayKeyClick
.markE: jsr     svcMarkObjectState2(a5)
        bra     PlayKeyClick
.capsule:
        bsr     LaunchShipObject
        bra     PlayKeyClick
.markB: jsr     svcMarkObjectState7(a5)
        bsr     RefreshEquipmentPanel
        bra     PlayKeyClick
.readoutA:
        bchg    #ReadoutABit,PanelFlags(a6)
        bra     PlayKeyClick
.readoutB:
        bchg    #ReadoutBBit,PanelFlags(a6)
        bra     PlayKeyClick
.deploy:
        bsr     HandleDeployKey
        bra     PlayKeyClick
.labels:
        bchg    #NameLabelsBit,PanelFlags(a6)
        bsr     DrawShipStatusIcons
        bra     PlayKeyClick
.jump:  CallModuleSlot 16,SlotActivate  ; Module16Slot1 starts a jump if it can
        rts
.gear:  cmp.b   #ApproachAiState,aiState(a0)
        beq     PlayKeyClick
        bchg    #GearRaiseBit,PanelFlags(a6)
        bclr    #SpeedWarnedBit,ShipAlertBits(a6)
        bsr     DrawShipStatusIcons
        Sample  GearSample,2
        bra     PlayKeyClick
.pick:  bsr     SelectTargetAtPointer
        cmp.b   #StateAutopilot,ShipStateByte(a6)
        bne     .picked
        clr.b   ShipStateByte(a6)
.picked:
        bra     DrawShipStatusIcons

; A key not used here goes back for the next reader.
PassFlightKey:
        jmp     svcUngetKey(a5)

; F7, by the state: launch from a port (96: after the payments and the leaving's offence),
; lift off (92 and up), climb away (72), end the autopilot (4); below 80 the manual thrust
; on or off, and switching it off hands the ship to the autopilot when a target is picked.
StateCommand:
        move.b  ShipStateByte(a6),d1
        cmp.b   #StateDocked,d1
        bne     .notDocked
        move.w  PaymentEntries(a6),d2
        cmp.w   PaymentsDue(a6),d2
        beq     .paid
        move.w  #txtPaymentsOutstanding,d0
        movea.l ReferenceObject(a6),a0
        moveq   #-1,d7
        CallModule 12
        rts
.paid:  tst.b   RestingEntryFlag(a6)
        bne     .rise
        movem.l d0/a1-a2,-(a7)
        moveq   #LeavingWithoutPermission,d0
        movea.l ReferenceObject(a6),a1
        CallModule 15
        cmp.l   #FineThreshold,PenaltyTotal(a6)
        bls     .fined
        moveq   #PenaltyFine,d0
        CallModule 15
.fined: movem.l (a7)+,d0/a1-a2
        bra     .rise
.notDocked:
        cmp.b   #StateSetDown,d1
        bge     .rise
        cmp.b   #StateDockingDone,d1
        bge     FlightKeyDone           ; 80 to 91: nothing
        cmp.b   #StateRising,d1
        beq     .climb
        cmp.b   #StateAutopilot,d1
        beq     .endAutopilot
        bchg    #ManualThrustBit,PanelFlags(a6)
        bne     .thrustOff
        bsr     DrawShipStatusIcons
        bra     PlayKeyClick
.thrustOff:
        movea.l playerObject(a6),a0
        move.b  TargetSlot(a6),AutopilotTarget(a0)
        beq     .free
        move.l  stateBits(a0),d0
        btst    #AutopilotBit,d0
        beq     .free
        cmp.b   #StateClimbing,d1
        bne     .autopilot
        bsr     ReleasePortBerth
.autopilot:
        move.b  #StateAutopilot,ShipStateByte(a6)
        movea.l playerObject(a6),a0
        move.b  #AutopilotAiState,aiState(a0)
        bra     .icons
.free:  clr.b   ShipStateByte(a6)
.icons: bsr     DrawShipStatusIcons
        bra     PlayKeyClick
.rise:  move.b  #StateRising,ShipStateByte(a6)
        bclr    #UnitNearBit,ShipAlertBits(a6)
        bsr     RefreshEquipmentPanel
        movea.l playerObject(a6),a0
        clr.b   aiState(a0)
        bsr     DrawShipStatusIcons
        bra     PlayKeyClick
.climb: move.b  #StateClimbing,ShipStateByte(a6)
        clr.b   aiState(a0)
        bsr     DrawShipStatusIcons
        bra     PlayKeyClick
.endAutopilot:
        move.l  ShipSpeed(a6),ThrottleSetting(a6)
        clr.b   ShipStateByte(a6)
        bsr     DrawShipStatusIcons
        bra     PlayKeyClick

; d0.b = an outside-camera key ($e0 to $e3, '+', '-'): in the outside view one step of the
; camera's pitch, angle or distance, by the frame's real time (more while held long); the
; key then goes back. The distance stays out of the ship's radius.
OutsideCameraStep:
        cmp.b   #4,ViewDirection(a6)
        bne     PassFlightKey
        move.w  d0,d6
        move.l  frameRealTicks(a6),d1
        cmp.l   #$ffff,d1
        bls     .held
        move.l  #$ffff,d1
.held:  move.w  holdCount(a6),d2
        cmp.w   #ThrottleFastHold,d2
        bcs     .steps
        mulu    d2,d1
        lsr.l   #4,d1
        cmp.l   #$ffff,d1
        bls     .steps
        move.l  #$ffff,d1
.steps: move.w  d1,d3
        lsr.w   #4,d3                   ; the angle's step
        moveq   #0,d4
        move.w  d1,d4
        lsl.l   #8,d4                   ; the distance's step
        cmp.b   #$e0,d6
        bne     .e1
        add.w   d3,ExternalViewPitch(a6)
        bra     .back
.e1:    cmp.b   #$e1,d6
        bne     .e2
        sub.w   d3,ExternalViewPitch(a6)
        bra     .back
.e2:    cmp.b   #$e2,d6
        bne     .e3
        add.w   d3,ExternalViewAngle(a6)
        bra     .back
.e3:    cmp.b   #$e3,d6
        bne     .farther
        sub.w   d3,ExternalViewAngle(a6)
        bra     .back
.farther:
        cmp.b   #'+',d6
        bne     .nearer
        sub.l   d4,ExternalViewDistance(a6)
        bmi     .nearest
        move.l  #$80000001,ExternalViewDistance(a6)     ; past the farthest
        bra     .back
.nearer:
        add.l   d4,ExternalViewDistance(a6)
.nearest:
        move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        moveq   #0,d1
        move.w  14(a3),d1               ; the radius, in model units
        move.w  10(a3),d2
        addq.w  #7,d2
        lsl.l   d2,d1
        neg.l   d1
        move.l  ExternalViewDistance(a6),d2
        bpl     .limit
        cmp.l   d1,d2
        bcs     .back
.limit: move.l  d1,ExternalViewDistance(a6)
.back:  move.w  d6,d0
        bra     PassFlightKey

; The ship fires while both pointer buttons are held (or the stick's fire is on), from the
; mount of the view (the front one in the outside view). Out: d0, d1 the pointer's motion;
; a0 = the ship, a4 = the table.
FireFromPointer:
        jsr     svcGetMouseMotion(a5)
        movea.l playerObject(a6),a0
        movea.l mainObjectAreaBase(a6),a4
        btst    #0,stickFireWord+1(a6)
        bne     .fire
        cmp.w   #3,d2
        bne     FlightKeyDone
.fire:  movem.l d0-d1,-(a7)
        moveq   #0,d0
        move.b  ViewDirection(a6),d0
        cmp.b   #4,d0
        bne     .mount
        moveq   #0,d0
.mount: jsr     svcFireObjectWeapon(a5)
        movem.l (a7)+,d0-d1
FlightKeyDone:
        rts

; The object under a click becomes the target (the first found from slot 114 down that is
; not the target already); a click on nothing, or on the target alone, drops it.
SelectTargetAtPointer:
        clr.b   TargetPickFlag(a6)
        lea     TargetPickCallback,a3
        movea.l mainObjectAreaBase(a6),a4
        jsr     svcForEachObjectOnScreen(a5)
        tst.b   TargetPickFlag(a6)
        bne     .done
        clr.b   TargetSlot(a6)
.done:  rts

; a0 = an object on the screen, d1 = its x + 3, d2 = its y - 4.
TargetPickCallback:
        tst.b   TargetPickFlag(a6)
        bne     .done
        subq.w  #3,d1
        addq.w  #4,d2
        sub.w   clickPosition(a6),d1
        bpl     .x
        neg.w   d1
.x:     sub.w   clickPosition+2(a6),d2
        bpl     .y
        neg.w   d2
.y:     add.w   d2,d1
        cmp.w   #PickDistance,d1
        bgt     .done
        move.b  ownSlot(a0),d1
        cmp.b   TargetSlot(a6),d1
        beq     .done
        st      TargetPickFlag(a6)
        move.b  d1,TargetSlot(a6)
        Sample  PickSample,0
.done:  rts

; The click that ends most commands.
PlayKeyClick:
        Sample  0,0
        rts
