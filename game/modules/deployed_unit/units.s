; Module 17, DeployedUnitModule: the production units the player buys, carries in the hold,
; sets down beside a body, collects from and takes back aboard (docs/units.md). The records
; are DeployedUnitList (globals.s); slot 7 (Module17Main) is the other modules' way in.

UnitModule              equ     17
UnitSubscriptions       equ     ModuleTable+8*UnitModule+FlagSubscriptions
UnitListening           equ     SubMessages|SubObjectEvents|SubNewWeek  ; while a unit is out
UnitCodeDeploy          equ     0
UnitCodeCollect         equ     1
UnitCodeAdd             equ     2
UnitCodeRemove          equ     3

UnitModel               equ     120     ; no other object may use it: it marks a unit
UnitTakenModel          equ     194     ; a unit back aboard, as its object is removed
UnitStatus              equ     13      ; updated, colliding, drawn; never taken over
UnitKindMark            equ     249
UnitPhase               equ     modelParamWords+2       ; the model unfolds by it
UnitPhaseFull           equ     $ffff
UnitHoldSize            equ     30      ; what a carried unit takes of the hold
UnitReadyMost           equ     10
UnitNearSize            equ     5       ; drawSizeClass at or below it: near the ship
UnitWeekMessage         equ     16
UnitChangedMessage      equ     23      ; module 3 redraws its icons, module 14 its page
UnitMenuModule          equ     12
UnitAreaModule          equ     6
UnitOffenceModule       equ     15
UnitDeployOffence       equ     4

; The survey's thresholds and the models it knows (docs/units.md).
SiteTooHot              equ     473     ; kelvin above it: nothing works
SiteTooCold             equ     50      ; below it: nothing works
SiteColdDraw            equ     263     ; at or below it: volatiles one time in two
SiteBareModel           equ     130     ; a bare rocky planet
SiteTemperateModel      equ     140
SiteWetModels           equ     4       ; SiteWetModelList's length
SiteVolatilesKind       equ     2
SiteFullStock           equ     255
SiteLargeExponent       equ     29      ; massExponent at or above it: a large body
CelsiusZero             equ     273
UnitSiteNameBytes         equ     20

; ---- Slots 0 and 9 ---------------------------------------------------------------------

; Slot 0, at start-up and in each phase of a new game: no records. The list's bytes stay.
Module17Init:
        clr.l   DeployedUnitListCount(a6)       ; and UndeployedUnits
        rts

; Slot 9: d0.w = the token x 2, a0 = the output.
Module17GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts17,a1
        jmp     svcCopyIndexedString(a5)

; ---- The record list -------------------------------------------------------------------

; Slot 7: d0.w = the code. 0 deploys a unit from the hold, 1 collects from or takes back the
; unit near the ship, 2 adds one to the hold, 3 removes one from it (d0 = -1, Z clear; none
; there: d0 = 0, Z set), any other removes every carried unit. Codes 2 and up change d0, d6,
; d7 and a0 only.
Module17Main:
        cmp.w   #UnitCodeAdd,d0
        beq     AddUnitToHold
        cmp.w   #UnitCodeRemove,d0
        beq     RemoveUnitFromHold
        cmp.w   #UnitCodeDeploy,d0
        beq     DeployUnit
        cmp.w   #UnitCodeCollect,d0
        beq     CollectUnit
; Every carried unit goes; the deployed ones stay.
RemoveHeldUnits:
        tst.w   UndeployedUnits(a6)
        beq     .done
        bsr     RemoveUnitFromHold
        bne     RemoveHeldUnits
.done:  rts

; A record in the next free slot, carried. Only its place is written: deployment sets the rest.
AddUnitToHold:
        move.w  DeployedUnitListCount(a6),d0
        mulu    #DeployedUnitRecordSize,d0
        lea     DeployedUnitList(a6),a0
        clr.l   unitPlaceId(a0,d0.l)
        addq.w  #1,DeployedUnitListCount(a6)
        addq.w  #1,UndeployedUnits(a6)
        rts

RemoveUnitFromHold:
        bsr     FindUnitInHold
        beq     .none
        bsr     CloseUnitGap
        subq.w  #1,DeployedUnitListCount(a6)
        subq.w  #1,UndeployedUnits(a6)
        moveq   #-1,d0
.none:  rts

; Out: a0 = the first carried record, d7.w = the records after it, d0 = -1 with Z clear; none:
; d0 = 0 with Z set.
FindUnitInHold:
        lea     DeployedUnitList(a6),a0
        move.w  DeployedUnitListCount(a6),d7
        bra     .next
.look:  tst.l   unitPlaceId(a0)
        beq     .found
        lea     DeployedUnitRecordSize(a0),a0
.next:  dbf     d7,.look
        moveq   #0,d0
        rts
.found: moveq   #-1,d0
        rts

; d0.b = an object slot. Out: a1 = the first record whose object it is, d7.w = the records
; after it, d0 = -1 with Z clear; none: d0 = 0 with Z set.
FindUnitBySlot:
        lea     DeployedUnitList(a6),a1
        move.w  DeployedUnitListCount(a6),d7
        bra     .next
.look:  cmp.b   unitObjectSlot(a1),d0
        beq     .found
        lea     DeployedUnitRecordSize(a1),a1
.next:  dbf     d7,.look
        moveq   #0,d0
        rts
.found: moveq   #-1,d0
        rts

; a0 = a record, d7.w = the records after it: they move down over it, in order. The last
; slot keeps its old bytes; the counts are the caller's. Changes d7, a0.
CloseUnitGap:
        mulu    #DeployedUnitRecordSize/2,d7
        bra     .next
.word:  move.w  DeployedUnitRecordSize(a0),(a0)+
.next:  dbf     d7,.word
        rts

; ---- Deployment ------------------------------------------------------------------------

; Code 0: the first carried unit set down beside the ship's parent body, surveyed, and
; reported to the offence module (event 4; which keeps every register, so d0 ends as 4).
; Nothing carried, or no object slot free: d0 = 0 with Z set and nothing changed.
DeployUnit:
        bsr     FindUnitInHold
        beq     .none
        move.l  a4,-(a7)
        movea.l a0,a2
        movea.l mainObjectAreaBase(a6),a4
        bsr     MakeUnitObject
        beq     .noSlot
        movea.l a1,a0
        clr.w   UnitPhase(a0)
        lea     orientationMatrix(a0),a3
        bsr     UnitDeployOffset
        jsr     svcAddOffsetToObjectPosition(a5)
        move.l  a2,-(a7)
        jsr     svcTestObjectCollision(a5)
        movea.l (a7)+,a2
        add.w   #UnitHoldSize,HoldCapacity(a6)
        move.l  CurrentPlaceId(a6),unitPlaceId(a2)
        lea     relativePosition(a0),a1
        lea     unitSitePosition(a2),a3
        moveq   #5,d0
.copy:  move.l  (a1)+,(a3)+
        dbf     d0,.copy
        move.b  ownSlot(a0),unitObjectSlot(a2)
        clr.b   unitReadyItems(a2)
        subq.w  #1,UndeployedUnits(a6)
        bsr     SurveyUnitSite
        move.b  d5,unitKind(a2)
        move.b  d3,unitStockLeft(a2)
        movem.l d2/d4/a2-a3,-(a7)
        move.w  #txtUnitDeployedNotice,d0
        move.l  d5,d1
        bsr     ShowUnitNotice
        movem.l (a7),d2/d4
        move.l  d4,d1
        sub.l   #CelsiusZero,d1
        move.w  #txtUnitSiteNotice,d0
        bsr     ShowUnitNotice
        movem.l (a7)+,d2/d4/a2-a3
        lea     unitSiteName(a2),a1
        clr.b   (a1)
        move.l  a3,d0
        beq     .named
        lea     objectName(a3),a0
        moveq   #UnitSiteNameBytes-1,d0
.name:  move.b  (a0)+,(a1)+
        dbeq    d0,.name
        clr.b   -1(a1)                  ; a name that fills its field still ends
.named: move.b  #UnitListening,UnitSubscriptions(a6)
        movea.l (a7)+,a4
        moveq   #UnitDeployOffence,d0
        suba.l  a1,a1                   ; no object of its own: the offence needs a witness
        movea.l ModuleTable+8*UnitOffenceModule(a6),a3
        jsr     SlotService(a3)
        rts
.noSlot:
        movea.l (a7)+,a4
.none:  moveq   #0,d0
        rts

; a4 = the main table: a unit object copied from the player's ship (the main table made the
; one in use), its controller, kind and state set. Out: a1 = it with Z clear; no slot: Z set.
; Changes d0, d1, a0.
MakeUnitObject:
        move.l  a4,objectAreaBase(a6)
        movea.l playerObject(a6),a0
        moveq   #UnitStatus,d0
        move.w  #UnitModel,d1
        jsr     svcAllocateObject(a5)
        beq     .done
        move.b  #UnitModule,controllerModule(a1)
        move.b  #UnitKindMark,kindByte(a1)
        clr.b   aiState(a1)             ; in place; Z clear from the address below
        cmpa.w  #0,a1
.done:  rts

; a3 = the ship's orientationMatrix (the unit's copy): d0, d1, d2 = four times the third
; column less the second, a row each (with a matrix of unit columns, 131,072 out along the
; third and 32,768 back along the second). Changes d3, d4.
UnitDeployOffset:
        bsr     .row
        move.l  d3,d0
        addq.l  #6,a3
        bsr     .row
        move.l  d3,d1
        addq.l  #6,a3
        bsr     .row
        move.l  d3,d2
        lea     -12(a3),a3
        rts
.row:   move.w  4(a3),d3
        ext.l   d3
        asl.l   #2,d3
        move.w  2(a3),d4
        ext.l   d4
        sub.l   d4,d3
        rts

; a0 = the new unit, a4 = the main table: what its site gives, from its parent body's
; temperature and model, else a pick from UnitYieldTable. Out: d5.l = the kind, d3.l = the
; stock, d2.l = the remark's token, d4.l = the temperature (kelvin, 0 without a parent), a3 =
; the parent (0: none). Keeps a0, a2; changes d0, d1, d6, d7, a1.
SurveyUnitSite:
        moveq   #0,d5
        moveq   #0,d3
        moveq   #0,d4
        move.l  #txtUnitRemarkPoor,d2
        suba.l  a3,a3
        move.b  parentSlot(a0),d0
        beq     .done                   ; no body to survey: nothing found
        move.l  a0,-(a7)
        jsr     svcObjectAddressToA0(a5)
        movea.l a0,a3
        movea.l (a7)+,a0
        move.w  bodyTemperature(a3),d4
        move.w  #txtUnitRemarkHot,d2
        cmp.w   #SiteTooHot,d4
        bhi     .done
        move.w  #txtUnitRemarkCold,d2
        cmp.w   #SiteTooCold,d4
        bcs     .done
        move.w  #txtUnitRemarkPoor,d2
        move.w  modelNumber(a3),d0
        cmp.w   #SiteBareModel,d0
        beq     .done
        moveq   #SiteVolatilesKind,d5
        move.w  #SiteFullStock,d3
        move.w  #txtUnitRemarkSteady,d2
        cmp.w   #SiteTemperateModel,d0
        beq     .done
        move.w  #txtUnitRemarkRich,d2
        lea     SiteWetModelList,a1
        moveq   #SiteWetModels-1,d1
.wet:   cmp.w   (a1)+,d0
        dbeq    d1,.wet
        beq     .done
        move.w  #txtUnitRemarkSteady,d2
        cmp.w   #SiteColdDraw,d4
        bhi     .pick
        move.l  d2,-(a7)
        jsr     svcNextRandom(a5)
        movem.l (a7)+,d2                ; keeps N
        bmi     .done
.pick:  bsr     PickUnitYield
.done:  rts

; a3 = the parent body: an entry of UnitYieldTable, index (r x r) >> 5 with r below span x
; factor: the span shrinks as the place is developed (worked out), the factor is 3 for a
; large body. Out: d5.l = the kind, d2.l = the remark, d3.l = the stock. Keeps a0 to a3, d4.
PickUnitYield:
        movem.l d4/a0-a3,-(a7)
        moveq   #0,d0
        move.l  CurrentPlaceId(a6),d1
        movea.l ModuleTable+8*UnitAreaModule(a6),a3
        jsr     SlotService(a3)
        movea.l 16(a7),a3
        lea     UnitSpanTable,a0
.span:  cmp.w   (a0)+,d0
        bcs     .spanned
        addq.l  #2,a0
        bra     .span
.spanned:
        move.w  (a0),d0                 ; the span
        moveq   #2,d1
        cmp.w   #SiteLargeExponent,massExponent(a3)
        blt     .factor
        moveq   #3,d1
.factor:
        mulu    d1,d0
        jsr     svcRandomBelow(a5)
        mulu    d0,d0
        lsr.l   #5,d0
        mulu    #UnitYieldBytes,d0
        lea     UnitYieldTable,a0
        adda.l  d0,a0
        moveq   #0,d5
        move.w  (a0)+,d5
        moveq   #0,d2
        move.w  (a0)+,d2
        moveq   #0,d3
        move.w  (a0),d3
        movem.l (a7)+,d4/a0-a3
        rts

; ---- Collection and taking back --------------------------------------------------------

; Code 1: the unit that last reported itself near. Items waiting: as many as the hold takes
; come aboard. None: taking the unit back begins, when the hold has room for it (free space
; compared signed: a hold filled past its capacity has none).
CollectUnit:
        move.l  a4,-(a7)
        movea.l mainObjectAreaBase(a6),a4
        move.b  NearUnitSlot(a6),d0
        jsr     svcObjectAddressToA0(a5)
        movea.l (a7)+,a4
        cmp.w   #UnitModel,modelNumber(a0)
        bne     .done
        move.b  ownSlot(a0),d0
        bsr     FindUnitBySlot
        beq     .done
        moveq   #0,d1
        move.b  unitReadyItems(a1),d1
        move.w  HoldCapacity(a6),d2
        sub.w   HoldUsed(a6),d2
        tst.w   d1
        bne     .collect
        move.w  #txtHoldFull,d0
        cmp.w   #UnitHoldSize,d2
        blt     ShowUnitNotice
        st      aiState(a0)
        bclr    #UnitNearBit,ShipAlertBits(a6)
        move.w  #txtUnitTakingBack,d0
        bra     ShowUnitNotice
.collect:
        move.w  #txtUnitCollectedAll,d0
        cmp.w   d2,d1
        ble     .take
        move.w  #txtUnitCollectedPart,d0
        move.w  d2,d1
        bpl     .take
        moveq   #0,d1
.take:  add.w   d1,HoldUsed(a6)
        sub.b   d1,unitReadyItems(a1)
        moveq   #0,d3
        move.b  unitKind(a1),d3
        lea     UnitKindItemTable,a0
        move.b  0(a0,d3.w),d3
        lea     HeldItemCounts(a6),a0
        add.w   d3,d3
        add.w   d1,0(a0,d3.w)
        lsr.w   #1,d3
        add.w   #ItemNameTokens,d3
        ext.l   d1
        bsr     ShowUnitNotice
        bra     BroadcastUnitsChanged
.done:  rts

; d0.w = a token, d1 to d3 its fields: the menu module's message window, plain. Keeps a0 to
; a2 and a4; changes d0 to d7, a3.
ShowUnitNotice:
        moveq   #-1,d7
        movea.l ModuleTable+8*UnitMenuModule(a6),a3
        jsr     SlotService(a3)
        rts

; Module 3 recomputes the jump range and redraws its icons; module 14 redraws its page.
BroadcastUnitsChanged:
        moveq   #UnitChangedMessage,d0
        jmp     svcBroadcastModuleMessage(a5)

; Once every unit is in the hold the module stops listening.
QuietWhenAllHeld:
        move.w  UndeployedUnits(a6),d0
        cmp.w   DeployedUnitListCount(a6),d0
        bne     .done
        clr.b   UnitSubscriptions(a6)
.done:  rts

; ---- Slot 5: a unit object every frame -------------------------------------------------

; a0 = the unit. In place its phase rises to full and, seen near while the ship rests, it
; reports itself (message 23 on the first frame of it); being taken back the phase runs down,
; and when it is spent the unit is in the hold again and its object goes.
Module17Slot5:
        move.l  frameGameTicks(a6),d0
        lsr.l   #2,d0
        tst.b   aiState(a0)
        bne     TakeUnitBack
        add.w   d0,UnitPhase(a0)
        bcc     .near
        move.w  #UnitPhaseFull,UnitPhase(a0)
.near:  cmp.b   #UnitNearSize,drawSizeClass(a0)
        bhi     .done
        cmp.b   #StateResting,ShipStateByte(a6)
        bne     .done
        move.b  ownSlot(a0),NearUnitSlot(a6)
        bset    #UnitNearBit,ShipAlertBits(a6)
        beq     BroadcastUnitsChanged
.done:  rts

TakeUnitBack:
        sub.w   d0,UnitPhase(a0)
        bcc     .done
        move.b  ownSlot(a0),d0
        bsr     FindUnitBySlot
        beq     .done
        clr.l   unitPlaceId(a1)
        addq.w  #1,UndeployedUnits(a6)
        sub.w   #UnitHoldSize,HoldCapacity(a6)
        move.w  #txtUnitBackAboard,d0
        bsr     ShowUnitNotice
        move.w  #UnitTakenModel,modelNumber(a0)         ; its removal is no loss
        jsr     svcRemoveObject(a5)
        bsr     BroadcastUnitsChanged
        bra     QuietWhenAllHeld
.done:  rts

; ---- Slot 11: a unit object removed by anything else -----------------------------------

; a0 = the object, d1 = 0 for a removal (-1, a hit, is nothing to the unit). A unit's record
; goes with it; the hold keeps the room the unit left.
Module17Slot11:
        tst.l   d1
        bne     .done
        cmp.w   #UnitModel,modelNumber(a0)
        bne     .done
        movem.l d0-d7/a0-a4,-(a7)
        move.b  ownSlot(a0),d0
        bsr     FindUnitBySlot
        beq     .kept
        movea.l a1,a0
        bsr     CloseUnitGap
        subq.w  #1,DeployedUnitListCount(a6)
        bsr     BroadcastUnitsChanged
        bsr     QuietWhenAllHeld
.kept:  movem.l (a7)+,d0-d7/a0-a4
.done:  rts

; ---- Slot 2: the week and the arrival --------------------------------------------------

; d0.w = the message, given back unchanged: 16 a new week, 2 the arrival at a place.
Module17Message:
        cmp.w   #UnitWeekMessage,d0
        beq     UnitsWeeklyYield
        cmp.w   #NewPlaceMessage,d0
        beq     RemakeUnits
        rts

; Every record, carried or not, makes an item while its site has stock, up to 10 waiting.
UnitsWeeklyYield:
        movem.l d7/a0,-(a7)
        lea     DeployedUnitList(a6),a0
        move.w  DeployedUnitListCount(a6),d7
        bra     .next
.unit:  tst.b   unitStockLeft(a0)
        beq     .skip
        cmp.b   #UnitReadyMost,unitReadyItems(a0)
        bcc     .skip
        subq.b  #1,unitStockLeft(a0)
        addq.b  #1,unitReadyItems(a0)
.skip:  lea     DeployedUnitRecordSize(a0),a0
.next:  dbf     d7,.unit
        movem.l (a7)+,d7/a0
        rts

; The objects of the units deployed here, made again in list order where their records say,
; each beside the object named as its site (the ship's parent when none is). A unit with no
; slot free has no object on this visit.
RemakeUnits:
        movem.l d0-d7/a0-a4,-(a7)
        movea.l mainObjectAreaBase(a6),a4
        lea     DeployedUnitList(a6),a2
        move.w  DeployedUnitListCount(a6),-(a7)
        bra     .next
.unit:  clr.b   unitObjectSlot(a2)
        move.l  unitPlaceId(a2),d0
        cmp.l   CurrentPlaceId(a6),d0
        bne     .skip
        bsr     MakeUnitObject
        beq     .skip
        move.w  #UnitPhaseFull,UnitPhase(a1)
        st      inParentFrame(a1)
        lea     unitSitePosition(a2),a0
        lea     relativePosition(a1),a3
        moveq   #5,d0
.copy:  move.l  (a0)+,(a3)+
        dbf     d0,.copy
        move.b  ownSlot(a1),unitObjectSlot(a2)
        lea     MatchUnitSiteName,a3
        jsr     svcForEachObject(a5)
        movea.l a1,a0
        move.l  a2,-(a7)
        jsr     svcTestObjectCollision(a5)
        movea.l (a7)+,a2
.skip:  lea     DeployedUnitRecordSize(a2),a2
.next:  subq.w  #1,(a7)
        bpl     .unit
        addq.l  #2,a7
        movem.l (a7)+,d0-d7/a0-a4
        rts

; ForEachObject's routine: a0 = an object, a1 = the new unit, a2 = its record. An object
; whose name is the record's siteName, byte for byte, becomes the unit's parent; the last
; seen (the lowest slot) wins. An empty siteName names no body, and a unit is never its own
; parent. Changes d1, a3 is kept.
MatchUnitSiteName:
        tst.b   unitSiteName(a2)
        beq     .done
        cmpa.l  a0,a1
        beq     .done
        movem.l a0/a2,-(a7)
        lea     objectName(a0),a0
        lea     unitSiteName(a2),a2
        moveq   #UnitSiteNameBytes-1,d1
.byte:  cmpm.b  (a0)+,(a2)+
        bne     .differs
        tst.b   -1(a0)
        dbeq    d1,.byte
        movem.l (a7)+,a0/a2
        move.b  ownSlot(a0),parentSlot(a1)
        rts
.differs:
        movem.l (a7)+,a0/a2
.done:  rts

; ---- The module's data -----------------------------------------------------------------

; The survey's bodies rich in water: the settled, ocean and ice worlds and the grey moon.
SiteWetModelList:
        dc.w    142,138,136,144

; The pick's span by the place's development (arDevelopment): the first row whose bound
; lies above it.
UnitSpanTable:
        dc.w    1,10
        dc.w    3,9
        dc.w    14,8
        dc.w    27,6
        dc.w    $ffff,4

        include "modules/deployed_unit/yield.s"
