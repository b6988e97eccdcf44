; The module's frame: the player's ship made and placed at the start of a game, the hold
; reset, the focus slot and the text slot.

; The start word's kinds that differ from the others (any other kind starts as kind 0).
StartKindDocked95       equ     1
StartKindParked         equ     2

; A StartingShip record (tables.s): what each start kind gives the new ship.
ssModel                 equ     0       ; word
ssSeed                  equ     2       ; word: the registration seed
ssDrive                 equ     4       ; byte: driveClass
ssForwardMount          equ     5       ; byte: the forward mount's weapon
ssEquipmentCount        equ     6       ; byte: equipment mounts filled from mount 1
ssClearShield           equ     7       ; byte: non-zero clears shieldCapacity
ssStateBits             equ     8       ; long
ssHoldLess              equ     12      ; word: taken from the hold for the equipment
ssJumpRange             equ     14      ; word
ssFuel                  equ     16      ; word: fuel units held (also the hold used)
ssParentSlot            equ     18      ; byte
ssReferenceSlot         equ     19      ; byte
ssReserve               equ     20      ; long: fuelLevel
ssParked                equ     24      ; byte: non-zero for the parked set-up
ssPenalties             equ     26      ; long: savedPenaltyTotals of the second and third regions
ssCounters              equ     30      ; word: ShipCountersA's second and third words
ssSize                  equ     32
StartEquipment          equ     $82     ; the unit each filled equipment mount holds

; a0 = a template record, d1.w = the model, d7.w = the registration seed. Makes the player's
; ship from the template: the object, playerSlot and playerObject, the hold taken from the
; model, the fields a new ship starts with, and its registration. Out: a1 = the ship; the
; other registers as the name generator leaves them.
CreateDefaultPlayerShip:
        lea     PlayerShipTemplate,a0
CreatePlayerShip:
        moveq   #ShipStatus,d0
        jsr     svcAllocateObject(a5)
        beq     ShipCreationHalt
        move.b  #KindPlayerShip,kindByte(a1)
        move.l  a1,playerObject(a6)
        movem.l d0/d7,-(a7)
        move.l  modelStatWords(a1),ShipStatWords(a6)
        move.l  modelStatWords+4(a1),ShipStatWords+4(a6)
        move.l  modelStatWords+8(a1),ShipStatWords+8(a6)
        clr.b   drawSizeClass(a1)
        bsr     ShipControlMain         ; the hold from the new ship's capacity
        movem.l (a7)+,d0/d7
        clr.w   cargoCapacity(a1)
        clr.b   TargetSlot(a6)
        clr.b   PickedObjectSlot(a6)
        move.b  d0,playerSlot(a6)
        move.b  #ShipModule,controllerModule(a1)
        clr.l   ThrottleSetting(a6)
        clr.w   HullHeat(a6)
        clr.l   ShipSpeed(a6)
        clr.w   PlayerStanding(a6)
        clr.w   ShipCountersA(a6)
        clr.l   ShipCountersA+2(a6)
        clr.b   ShipSecondsCounter(a6)
        clr.b   RestingEntryFlag(a6)
        clr.b   ViewDirection(a6)
        move.l  #NoStateTimer,StateTimer(a6)
        move.l  gameClockDay(a6),d1
        subq.l  #1,d1
        move.l  d1,equipmentServiceDay(a6)
        move.l  d1,driveServiceDay(a6)
        move.w  #500,systemServiceLevel(a6)
        move.w  #500,driveServiceLevel(a6)
        moveq   #0,d1
        move.w  d7,d1
        mulu    #SeedStep,d1
        move.l  d1,NameSeed(a1)
        moveq   #15,d0                  ; a ship's registration
        lea     objectName(a1),a0
        CallModule 9                    ; GenerateName
        rts

; No object slot was free for the player's ship: the game cannot go on without it.
        GameStop ShipCreationHalt,"no object slot for the player's ship"

; The ship of the start kind in GameStartWord, made and placed.
SetUpStartingShip:
        moveq   #0,d0
        move.l  d0,PreviousPlaceId(a6)
        move.l  d0,PlaceHistory+4(a6)
        move.l  d0,PlaceHistory(a6)
        move.l  d0,combatScore(a6)
        move.l  d0,OnceEventMask(a6)
        move.l  d0,savedPenaltyTotals(a6)
        move.l  d0,savedPenaltyTotals+4(a6)
        move.l  d0,savedPenaltyTotals+8(a6)
        move.l  d0,PowerStandings(a6)
        move.l  #1000,MoneyBalance(a6)
        lea     StartingShips,a2
        move.b  GameStartWord(a6),d0
        cmp.b   #StartKindDocked95,d0
        beq   .make
        lea     ssSize(a2),a2
        cmp.b   #StartKindParked,d0
        beq   .make
        lea     ssSize(a2),a2
.make:  move.w  ssModel(a2),d1
        move.w  ssSeed(a2),d7
        move.l  a2,-(a7)
        bsr     CreateDefaultPlayerShip
        movea.l (a7)+,a2
        move.b  ssDrive(a2),driveClass(a1)
        move.b  ssForwardMount(a2),mountEffectBytes(a1)
        moveq   #0,d0
        move.b  ssEquipmentCount(a2),d0
        lea     mountEffectBytes+4(a1),a0
        bra   .fit
.unit:  move.b  #StartEquipment,(a0)+
.fit:   dbf     d0,.unit
        tst.b   ssClearShield(a2)
        beq   .shield
        clr.w   shieldCapacity(a1)
.shield:
        move.l  ssStateBits(a2),stateBits(a1)
        move.w  ssHoldLess(a2),d0
        sub.w   d0,HoldCapacity(a6)
        move.w  ssJumpRange(a2),JumpRange(a6)
        move.w  ssFuel(a2),HoldUsed(a6)
        move.w  ssFuel(a2),HeldItemCounts+2*19(a6)
        move.l  ssReserve(a2),fuelLevel(a1)
        move.l  ssPenalties(a2),savedPenaltyTotals+4(a6)
        move.l  ssPenalties(a2),savedPenaltyTotals+8(a6)
        move.w  ssCounters(a2),ShipCountersA+2(a6)
        move.w  ssCounters(a2),ShipCountersA+4(a6)
        move.b  ssParentSlot(a2),parentSlot(a1)
        move.b  ssReferenceSlot(a2),ReferenceSlot(a6)
        movea.l mainObjectAreaBase(a6),a4
        tst.b   ssParked(a2)
        beq   .docked
        ; Parked: at the body, where the template puts the ship.
        move.b  ReferenceSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.l  a0,ReferenceObject(a6)
        st      inParentFrame(a1)
        move.l  #-1,NearestObjectDistance(a6)
        move.b  playerSlot(a6),PortBerthBytes(a0)      ; the body's first berth
        clr.w   DockingBay(a6)                  ; and NoBerthToRelease
        move.b  #StateDockedAfter,ShipStateByte(a6)
        movea.l a1,a0
        moveq   #ShipStatusDocked,d0
        jmp     svcSetObjectSlotStatus(a5)
        ; Docked: in a berth of the port.
.docked:
        move.b  ReferenceSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        move.l  a0,ReferenceObject(a6)
        move.b  ownSlot(a0),HomePortSlot(a6)
        move.b  #1<<BodyInRangeBit,ProximityBits(a6)
        move.b  #StateDocked,ShipStateByte(a6)
        moveq   #18/2-1,d0
        movea.l a0,a2
        movea.l a1,a3
.matrix:
        move.w  (a2)+,(a3)+
        dbf     d0,.matrix
        lea     relativePosition(a0),a2
        lea     relativePosition(a1),a3
        moveq   #6-1,d0
.position:
        move.l  (a2)+,(a3)+
        dbf     d0,.position
        move.b  inParentFrame(a0),inParentFrame(a1)     ; in the port's axes, or out as it is
        st      PortBerthBytes+1(a0)    ; marks the berth asked for
        movea.l a1,a2
        movea.l a0,a1
        moveq   #0,d0
        move.b  ownSlot(a2),d0
        moveq   #1,d1                   ; AssignPortSlot
        CallModule 7
        move.b  d7,DockingBay(a6)
        movea.l ReferenceObject(a6),a0
        clr.b   PortBerthBytes+1(a0)
        clr.b   NoBerthToRelease(a6)
        movea.l playerObject(a6),a0
        Position64 add,relativePosition,a0
        move.l  d0,relativePosition(a0)
        move.l  d1,relativePosition+4(a0)
        move.l  d2,relativePosition+8(a0)
        move.l  d3,relativePosition+12(a0)
        move.l  d4,relativePosition+16(a0)
        move.l  d5,relativePosition+20(a0)
        movea.l mainObjectAreaBase(a6),a4
        jmp     svcTestObjectCollision(a5)

; Slot 0: d0.w = start kind << 8 | phase. Phase 1 of a new game: the place, the ship, the
; panel, the focus and the hooks.
ShipControlStart:
        cmp.b   #1,d0
        bne     ShipControlStartEnd
        move.w  d0,GameStartWord(a6)
        moveq   #0,d0                   ; ArriveAtPlace
        CallModule 16
        clr.b   PanelFlags(a6)
        clr.b   ShipAlertBits(a6)
        move.l  #512,PointerMotionBase(a6)      ; x 0, y 512
        move.l  #512,ExternalViewAngle(a6)      ; angle 0, pitch 512
        move.l  #$ff400000,ExternalViewDistance(a6)
        bsr     SetUpStartingShip
        moveq   #2,d0                   ; the gauge page
        move.w  #txtMountFront,d2
        CallModule 4                    ; ShowPanelPage
; Module 3 takes the focus again (the view cycle's key while another module holds it).
ShipActivationTail:
        moveq   #ShipModuleOffset,d0
        jsr     svcSetFocusModule(a5)
        jsr     svcSetDefaultClickZones(a5)
        bsr     RestoreEquipmentPanel
        move.w  #$ffff,ShipFrameHook(a6)        ; both hooks on
        move.w  PointerMotionBase(a6),d0
        move.w  PointerMotionBase+2(a6),d1
        jsr     svcSetMouseMotion(a5)
        bra     DrawShipStatusIcons
ShipControlStartEnd:
        rts

; Slot 7: the hold emptied and its capacity taken from the player's ship. Keeps a0, a1, a3.
ShipControlMain:
        movem.l a0/a3,-(a7)
        movea.l playerObject(a6),a0
        move.w  cargoCapacity(a0),HoldCapacity(a6)
        clr.w   HoldUsed(a6)
        clr.w   ExtraCapacityUsed(a6)
        clr.w   ExtraCapacity(a6)
        lea     HeldItemCounts(a6),a0
        moveq   #31-1,d0
.clear: clr.w   (a0)+
        dbf     d0,.clear
        movem.l (a7)+,a0/a3
        rts

; Slot 8: d0.w = 0 another module took the focus (slot 3 stays on, the overlay stops, the
; camera pad's zones go: the docked menu adds its own to the list as it stands, and reads
; $e0 to $e2 as its own); > 0 the console panel came back (the equipment panel is drawn
; again, Z clear); < 0 another module took the console panel (the panel's and the pad's
; zones removed).
ShipControlSlot8:
        tst.w   d0
        bmi   .panelTaken
        bne     ShowEquipmentPanel
        move.w  #$7f00,ShipFrameHook(a6)
        bset    #0,viewFlags(a6)        ; the 3-D view cleared at the next drawn frame
        bra     HideCameraPad           ; before the new holder adds its zones to the list
.panelTaken:
        bclr    #EquipmentPanelBit,PanelFlags(a6)
        bsr     CameraZonesUp           ; the pad's zones go with the panel
        beq     RemovePanelZones
        bsr     RemoveCameraZones
RemovePanelZones:
        moveq   #14,d4
.zone:  lea     EquipmentPanelZoneKeys,a0
        moveq   #0,d0
        move.b  0(a0,d4.w),d0
        move.w  d4,-(a7)
        jsr     svcRemoveClickZone(a5)
        move.w  (a7)+,d4
        dbf     d4,.zone
        rts

; The equipment panel drawn again as it stands: shown (its zones put up again) or hidden.
RestoreEquipmentPanel:
        bclr    #EquipmentPanelBit,PanelFlags(a6)
        bne     ShowEquipmentPanel
        bra     HideEquipmentPanel

; Slot 9: d0.w = twice the text's number, a0 = the buffer.
; A number past the table gives an empty text (its offset word would lie in the strings).
ShipControlGetText:
        and.w   #$3fe,d0
        lea     ModuleTexts3,a1
        cmp.w   -2(a1),d0               ; the table's bytes of offsets
        bcs     .copy
        moveq   #0,d0
        lea     EmptyTextTable,a1
.copy:  jmp     svcCopyIndexedString(a5)

; A table of one empty text.
EmptyTextTable:
        dc.w    2
        dc.b    0,0
