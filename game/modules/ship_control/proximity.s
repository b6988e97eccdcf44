; The one test of the flying ship against everything about it: the collision test, the flag
; of being far from everything, fuel scooped and heat taken near a body, and the slow change
; of two cargo kinds away from bodies.

FarFromAll              equ     12000000
FirstScoopBody          equ     146
LastScoopBody           equ     174
FirstHotBody            equ     152
HotterBody              equ     158
ScoopDistance           equ     30000000
ScoopSpeed              equ     9000
ScoopPeriod             equ     3*GameUnitsPerSecond
ScoopBit                equ     4       ; of stateBits: a fuel scoop is fitted
NoConversionBit         equ     1       ; of stateBits
FuelItem                equ     19
FuelScoopedMessage      equ     22

; a0 = the ship, a4 = the table. Out: d0.b the contact flags, d2 the nearest distance, a1 the
; object, d3.b the part, as the collision test gave them (d0 = -1 and a1 = the ship after
; the heat ran over). Changes d1, d4, d6, d7 and d3's high word.
CheckShipProximity:
        jsr     svcTestObjectCollisionMarked(a5)
        move.l  d2,NearestObjectDistance(a6)
        move.b  d0,ProximityBits(a6)
        cmp.l   #FarFromAll,d2
        bcc     .far
        bclr    #FarFromAllBit,ShipAlertBits(a6)
        beq     .body
        bra     .redraw
.far:   cmp.b   #StateLost,ShipStateByte(a6)
        beq     .body
        bset    #FarFromAllBit,ShipAlertBits(a6)
        bne     .body
.redraw:
        tst.b   ShipFrameHook(a6)
        bpl     .body
        movem.l d0-d7/a0-a1,-(a7)
        bsr     DrawShipStatusIcons
        movem.l (a7)+,d0-d7/a0-a1
.body:  btst    #BodyInRangeBit,d0
        beq     .open
        move.w  d3,-(a7)
        move.w  modelNumber(a1),d4
        cmp.w   #FirstScoopBody,d4
        bcs     .back
        cmp.w   #LastScoopBody,d4
        bhi     .back
        move.l  stateBits(a0),d1
        btst    #ScoopBit,d1
        beq     .heat
        cmp.l   #ScoopDistance,d2
        bhi     .back
        cmp.l   #ScoopSpeed,ShipSpeed(a6)
        blt     .back
        move.l  frameGameTicks(a6),d1
        sub.l   d1,ScoopTimer(a6)
        bcc     .back
        move.w  HoldUsed(a6),d1
        cmp.w   HoldCapacity(a6),d1
        bcc     .heat
        movem.l d0/d2/a0-a1,-(a7)
        addq.w  #1,HoldUsed(a6)
        addq.w  #1,HeldItemCounts+2*FuelItem(a6)
        moveq   #0,d1
        move.w  HeldItemCounts+2*FuelItem(a6),d1
        move.w  #txtFuelScooped,d0
        bsr     ShowShipMessage
        moveq   #FuelScoopedMessage,d0
        moveq   #FuelItem,d1
        jsr     svcBroadcastModuleMessage(a5)
        Sample  32,1
        movem.l (a7)+,d0/d2/a0-a1
.heat:  move.w  modelNumber(a1),d4
        cmp.w   #FirstHotBody,d4
        bcs     .timer
        move.l  frameGameTicks(a6),d1
        lsr.l   #8,d1
        cmp.w   #HotterBody,d4
        bcc     .add
        lsr.l   #2,d1
.add:   add.w   d1,HullHeat(a6)
        bcc     .timer
        movea.l a0,a1                   ; the heat ran over: the ship is destroyed
        moveq   #-1,d0
        moveq   #0,d7
        jsr     svcApplyObjectHit(a5)
        moveq   #-1,d0
        movea.l a0,a1
.timer: move.l  #ScoopPeriod,ScoopTimer(a6)
.back:  move.w  (a7)+,d3
        rts
        ; Away from bodies: a unit of items 12 and 11 becomes one of 9 and 4.
.open:  move.l  stateBits(a0),d1
        btst    #NoConversionBit,d1
        bne     .done
        tst.w   HeldItemCounts+2*12(a6)
        beq     .eleven
        subq.w  #1,HeldItemCounts+2*12(a6)
        addq.w  #1,HeldItemCounts+2*9(a6)
.eleven:
        tst.w   HeldItemCounts+2*11(a6)
        beq     .done
        subq.w  #1,HeldItemCounts+2*11(a6)
        addq.w  #1,HeldItemCounts+2*4(a6)
.done:  rts
