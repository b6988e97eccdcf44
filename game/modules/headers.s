; The headers of the 18 program modules: the ModuleFlags long (hot key, subscriptions,
; frame hook, overlay hook), then the slots. Until a module is written its slots return at
; once; modules 3, 11 and 17 have slot 11 (object events).

ReturnSlot macro
        rts
        nop
        endm

; 0: BodyGeneratorModule
ModuleHeader0:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 1: OrbitingBodyModule
ModuleHeader1:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 2: PlaceMapModule
ModuleHeader2:
        dc.b    0,$02,1,1
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 3: ShipControlModule
ModuleHeader3:
        dc.b    0,$67,1,1
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot
.slot11:
        ReturnSlot

; 4: PanelConsoleModule
ModuleHeader4:
        dc.b    0,$0b,1,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 5: OrbitViewModule
ModuleHeader5:
        dc.b    0,$00,1,1
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 6: AreaRecordModule
ModuleHeader6:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 7: PortServicesModule
ModuleHeader7:
        dc.b    0,$0a,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 8: TitleSequenceModule
ModuleHeader8:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 9: NameGeneratorModule
ModuleHeader9:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 10: OptionsMenuModule
ModuleHeader10:
        dc.b    0,$00,1,1
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 11: NpcShipModule
ModuleHeader11:
        dc.b    0,$16,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot
.slot11:
        ReturnSlot

; 12: MenuModule
ModuleHeader12:
        dc.b    0,$0a,1,1
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 13: CompositePictureModule
ModuleHeader13:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 14: ContractsModule
ModuleHeader14:
        dc.b    0,$3b,1,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 15: OffenceRecordModule
ModuleHeader15:
        dc.b    0,$03,1,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 16: JumpTravelModule
ModuleHeader16:
        dc.b    0,$00,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot

; 17: DeployedUnitModule
ModuleHeader17:
        dc.b    0,$16,0,0
.slot0:
        ReturnSlot
.slot1:
        ReturnSlot
.slot2:
        ReturnSlot
.slot3:
        ReturnSlot
.slot4:
        ReturnSlot
.slot5:
        ReturnSlot
.slot6:
        ReturnSlot
.slot7:
        ReturnSlot
.slot8:
        ReturnSlot
.slot9:
        ReturnSlot
.slot10:
        ReturnSlot
.slot11:
        ReturnSlot
