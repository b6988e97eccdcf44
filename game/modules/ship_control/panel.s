; The console panel's part of module 3: the status icon row at line 188 with the gauge page,
; the equipment panel (a pop-up page, drawn in the console's lent area, x 80 to 233: the eight
; mounts as clickable icons along its top, the caption, the fitted devices on the strip), and
; the deploy key. Every bitmap goes into both screens, so the panel is drawn only when what
; it shows changes.

IconRowY                equ     188
DeviceKindMask          equ     7
MountZoneHalf           equ     5       ; a mount's zone: 11 x 11 round its icon's centre
MountIconHalfWidth      equ     8       ; the mounts' icons are 16 x 11
MountIconHalfHeight     equ     5
StripX                  equ     80      ; the strip, 144 x 11, under the mounts and the caption
StripY                  equ     IconRowY
ScannerBit              equ     18      ; of stateBits: the contract scanner is fitted
ScanSample              equ     16
ContractSize            equ     42
ContractListMax         equ     6       ; the records a6+12926 to a6+13178
UnitCollect             equ     1       ; module 17's functions
UnitDeploy              equ     0
CameraPadX              equ     16
; The strip's wells, from StripX: the jump trace's read-out, the capsule, the shield, the
; selected mount's marker (two wells), the target analyser, the scanner (or the unit),
; the scoop, the two marks.
StripTracerWell         equ     0
StripCapsuleWell        equ     16
StripShieldWell         equ     32
StripMarkerWell         equ     48
StripAnalyserWell       equ     80
StripScannerWell        equ     96
StripScoopWell          equ     112
StripMarksWell          equ     128

; Bitmap \2 at x \1 on the icon row.
RowIcon macro
        lea     \2,a0
        move.w  #\1,d0
        bsr     BlitIconOnPanelRow
        endm

; Bitmap \2 in the strip's well at StripX + \1 (the strip stands on the icon row's lines).
StripIcon macro
        RowIcon StripX+\1,\2
        endm

DrawShipStatusIcons:
        tst.b   ShipFrameHook(a6)
        bpl     .done
        moveq   #0,d2
        move.b  ViewDirection(a6),d2
        add.w   #txtViewForward,d2
        movem.l a0-a1/a4,-(a7)
        moveq   #4,d0                   ; the gauge page, captioned with the view
        CallModuleSlot 4,SlotService
        RowIcon 256,IconRowBackground
        btst    #NameLabelsBit,PanelFlags(a6)
        beq     .noNames
        RowIcon 304,IconNames
.noNames:
        btst    #GearRaiseBit,PanelFlags(a6)
        beq     .noGear
        RowIcon 288,IconGearUp
.noGear:
        bsr     JumpIconWanted
        bne     .noJump
        RowIcon 272,IconJumpReady
.noJump:
        lea     IconViewAimed,a0
        move.b  ViewDirection(a6),d0
        bne     .notFront
        lea     IconViewFront,a0
.notFront:
        cmp.b   #1,d0
        bne     .notRear
        lea     IconViewRear,a0
.notRear:
        cmp.b   #4,d0
        bne     .view
        lea     IconViewOutside,a0
.view:  moveq   #0,d0
        bsr     BlitIconOnPanelRow
        bsr     StateIcon
        beq     .restore
        move.w  #256,d0
        bsr     BlitIconOnPanelRow
.restore:
        movem.l (a7)+,a0-a1/a4
        bra     UpdateCameraPad
.done:  rts

; The outside camera's pad: shown with its six zones in the outside view while the equipment
; panel is closed (one set of the ship's controls on the console at a time) and the ship is
; not lost; taken away otherwise. Whether the zones are up is read from the zone list itself,
; which the pages of other modules start afresh. Keeps every register.
UpdateCameraPad:
        tst.b   ShipFrameHook(a6)
        bpl     .done
        movem.l d0-d7/a0-a2,-(a7)
        cmp.b   #4,ViewDirection(a6)
        bne     .off
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .off                    ; the loss keeps the zone list empty
        btst    #EquipmentPanelBit,PanelFlags(a6)
        bne     .off
        RowIcon CameraPadX,CameraPad
        bsr     CameraZonesUp
        bne     .restore
        lea     OutsideCameraZones,a0
        jsr     svcAddClickZones(a5)
        bra     .restore
.off:   bsr     HideCameraPad
.restore:
        movem.l (a7)+,d0-d7/a0-a2
.done:  rts

; The pad taken away while its zones are up: the zones removed and, the equipment panel
; closed, its place cleared.
HideCameraPad:
        bsr     CameraZonesUp
        beq     .done
        bsr     RemoveCameraZones
        btst    #EquipmentPanelBit,PanelFlags(a6)
        bne     .done
        RowIcon CameraPadX,CameraPadClear
.done:  rts

; Z clear when the zone list holds the camera pad's zones (its first key); the walk stops at
; the list's capacity whatever its words hold.
CameraZonesUp:
        lea     clickZoneList(a6),a0
        move.w  OutsideCameraZones+8,d0
        move.w  #ClickZoneCapacity-1,d1
.next:  tst.w   (a0)
        bmi     .no
        cmp.w   8(a0),d0
        beq     .yes
        lea     10(a0),a0
        dbf     d1,.next
.no:    moveq   #0,d0
        rts
.yes:   moveq   #-1,d0
        rts

RemoveCameraZones:
        lea     OutsideCameraZones,a1
.zone:  move.w  8(a1),d0
        move.l  a1,-(a7)
        jsr     svcRemoveClickZone(a5)
        movea.l (a7)+,a1
        lea     10(a1),a1
        tst.w   (a1)
        bpl     .zone
        rts

; Z set when the jump is ready: a destination, flying, far from everything, and the drive's
; range and the fuel enough (module 16 function 1 with the distance).
JumpIconWanted:
        tst.b   JumpDestinationSet(a6)
        beq     .no
        cmp.b   #StateCleared,ShipStateByte(a6)
        bhi     .no
        btst    #FarFromAllBit,ShipAlertBits(a6)
        beq     .no
        moveq   #1,d0
        move.l  JumpDistance(a6),d1
        movea.l playerObject(a6),a0
        CallModule 16
        tst.w   d0
        bmi     .no
        moveq   #0,d0
        rts
.no:    moveq   #-1,d0
        rts

; a0 = the state's icon, Z clear; Z set for none.
StateIcon:
        move.b  ShipStateByte(a6),d0
        cmp.b   #StateAutopilot,d0
        beq     .none
        cmp.b   #StateRising,d0
        beq     .none
        cmp.b   #StateDockingDone,d0
        bhs     .docking
        lea     IconThrustSet,a0
        btst    #ManualThrustBit,PanelFlags(a6)
        beq     .some
        tst.b   TargetSlot(a6)
        beq     .none
        movea.l playerObject(a6),a0
        btst    #5,stateBits+3(a0)
        beq     .none
        lea     IconManualLocked,a0
        bra     .some
.docking:
        cmp.b   #StateSetDown,d0
        bhs     .docked
        lea     IconDocking,a0
        bra     .some
.docked:
        lea     IconDocked,a0
        tst.b   RestingEntryFlag(a6)
        beq     .some
        lea     IconResting,a0
.some:  moveq   #-1,d0
        rts
.none:  moveq   #0,d0
        rts

; a0 = a bitmap, d0.w = x: drawn at (x, 188) on the icon row, or in the strip beside it, in
; both screens. Keeps d6, d7, a0-a2.
BlitIconOnPanelRow:
        move.w  #IconRowY,d1
        movem.l d6-d7/a0-a2,-(a7)
        jsr     svcBlitBitmapBothBuffers(a5)
        movem.l (a7)+,d6-d7/a0-a2
        rts

RefreshEquipmentPanel:
        btst    #EquipmentPanelBit,PanelFlags(a6)
        bne     ShowEquipmentPanel
        rts

; Out: d0 = -1 (Z clear): the owner has drawn its panel.
ShowEquipmentPanel:
        moveq   #1,d0                   ; the pop-up page, module 3's, palette 1
        moveq   #ShipModuleOffset,d1
        moveq   #1,d2
        CallModuleSlot 4,SlotService
        moveq   #7,d5                   ; the mount
.mount: movea.l playerObject(a6),a1
        lea     EquipmentBytes(a1),a1
        moveq   #0,d4
        move.b  0(a1,d5.w),d4
        beq     .next
        and.w   #DeviceKindMask,d4
        move.w  d5,d0
        add.w   d0,d0
        add.w   d0,d0
        lea     MountPositionTable,a0
        movem.w 0(a0,d0.w),d0-d1        ; the centre
        btst    #EquipmentPanelBit,PanelFlags(a6)
        bne     .icon
        movem.l d0-d1/d4-d5,-(a7)
        moveq   #MountZoneHalf,d2
        moveq   #16,d3
        add.w   d5,d3
        jsr     svcAddSquareClickZone(a5)
        movem.l (a7)+,d0-d1/d4-d5
.icon:  cmp.w   #MountIconKinds,d4
        bhs     .next                   ; a kind without a picture
        add.w   d4,d4
        btst    #0,d5
        beq     .even
        addq.w  #1,d4
.even:  add.w   d4,d4
        lea     EquipmentIconTable,a0
        adda.w  0(a0,d4.w),a0
        subq.w  #MountIconHalfWidth,d0
        subq.w  #MountIconHalfHeight,d1
        move.w  d5,-(a7)
        jsr     svcBlitBitmapBothBuffers(a5)
        move.w  (a7)+,d5
.next:  dbf     d5,.mount

        move.w  #txtMountNone,d1
        moveq   #0,d0
        move.b  SelectedMount(a6),d0
        beq     .caption
        movea.l playerObject(a6),a1
        lea     EquipmentBytes-1(a1),a1
        move.b  0(a1,d0.w),d0
        bne     .device
        clr.b   SelectedMount(a6)       ; its mount was emptied
        bra     .caption
.device:
        and.w   #DeviceKindMask,d0
        cmp.w   #MountIconKinds,d0
        blo     .named
        moveq   #MountIconKinds,d0      ; kinds 6 and 7: the unknown device
.named: add.w   #txtDeviceProbe,d0
        move.w  d0,d1
.caption:
        lea     MountCaption,a0
        movem.w (a0),d0/d4-d7
        jsr     svcDrawFormattedTextBothBuffers(a5)
        lea     PanelStrip,a0
        move.w  #StripX,d0
        move.w  #StripY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        tst.b   SelectedMount(a6)
        beq     .devices
        StripIcon StripMarkerWell,SelectedMountMarker
.devices:
        movea.l playerObject(a6),a1
        move.l  stateBits(a1),d7
        btst    #7,d7
        beq     .noShieldB
        StripIcon StripShieldWell,DeviceShieldB
        bra     .shieldDone
.noShieldB:
        btst    #3,d7
        beq     .shieldDone
        StripIcon StripShieldWell,DeviceShieldA
.shieldDone:
        btst    #6,d7
        beq     .b6
        StripIcon StripAnalyserWell,DeviceAnalyser
.b6:    btst    #11,d7
        beq     .b11
        StripIcon StripCapsuleWell,DeviceCapsule
.b11:   btst    #10,d7
        beq     .b10
        StripIcon StripScoopWell,DeviceScoop
.b10:   btst    #8,d7
        beq     .b8
        StripIcon StripTracerWell,DeviceTracer
.b8:    btst    #ScannerBit,d7
        beq     .b18
        StripIcon StripScannerWell,DeviceScanner
.b18:   tst.w   UndeployedUnits(a6)
        beq     .units
        cmp.b   #StateResting,ShipStateByte(a6)
        bne     .units
        StripIcon StripScannerWell,DeviceUnitReady
.units: btst    #UnitNearBit,ShipAlertBits(a6)
        beq     .near
        StripIcon StripScannerWell,DeviceUnitNear
.near:  bset    #EquipmentPanelBit,PanelFlags(a6)
        bne     .shown
        bsr     UpdateCameraPad         ; the pad makes way while the panel is open
        lea     EquipmentPanelZones,a0
        jsr     svcAddClickZones(a5)
.shown: moveq   #-1,d0
        rts

HideEquipmentPanel:
        bclr    #EquipmentPanelBit,PanelFlags(a6)
        moveq   #0,d0
        moveq   #ShipModuleOffset,d1
        CallModuleSlot 4,SlotService
        bsr     RemovePanelZones
        bra     UpdateCameraPad         ; the pad back in the outside view

; Key 'd' (a0 = the player's ship): collect the unit near the ship, deploy one while
; resting, or scan for the contracts' targets here.
HandleDeployKey:
        btst    #UnitNearBit,ShipAlertBits(a6)
        bne     CollectUnitEntry
        tst.w   UndeployedUnits(a6)
        beq     .scan
        cmp.b   #StateResting,ShipStateByte(a6)
        beq     DeployUnitEntry
.scan:  btst    #ScannerBit-16,stateBits+1(a0)
        beq     .done
        move.w  ContractCount(a6),d5
        beq     .sound
        cmp.w   #ContractListMax,d5
        bls     .counted
        moveq   #ContractListMax,d5     ; the list holds six
.counted:
        subq.w  #1,d5
        lea     ContractList(a6),a2
        movea.l objectAreaBase(a6),a4
.contract:
        move.b  (a2),d0
        and.b   #15,d0
        cmp.b   #3,d0
        beq     .kind
        cmp.b   #4,d0
        bne     .nextContract
.kind:  move.l  2(a2),d0
        cmp.l   CurrentPlaceId(a6),d0
        bne     .nextContract
        move.b  14(a2),d0
        beq     .nextContract
        jsr     svcObjectAddressToA0(a5)
        move.b  drawSizeClass(a0),d0
        cmp.b   #13,d0
        bhi     .nextContract
        st      1(a2)                   ; found
        cmp.b   15(a2),d0
        bhi     .nextContract
        move.b  d0,15(a2)
.nextContract:
        lea     ContractSize(a2),a2
        dbf     d5,.contract
.sound: Sample  ScanSample,1
        move.w  #txtScanDone,d0
        bra     ShowShipMessage
.done:  rts

CollectUnitEntry:
        moveq   #UnitCollect,d0
        bra     UnitEntry
DeployUnitEntry:
        moveq   #UnitDeploy,d0
UnitEntry:
        CallModule 17
        rts
