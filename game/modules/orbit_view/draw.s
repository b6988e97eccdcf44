; Module 5's aids over the scene: the orbit ring of every orbiting body and a marker at every
; other object (in the frame, unless hidden), and the view clock with the bodies' names and
; the blinking target mark (the overlay, slot 4).

RingExponentBias        equ     25
MarkerStatLimit         equ     287     ; statistics up to this read the size table (by 16s)
DefaultMarkerSize       equ     7
TraceModelParameter     equ     1
PlayerModelParameter    equ     0
ClockLineColour         equ     15
ClockLineX              equ     10
ClockLineY              equ     158
LabelColour             equ     15
TargetMarkOffset        equ     8
NameClearance           equ     10      ; a name nearer its parent than this is left out
TargetBlinkBit          equ     0       ; of gameClock+2: bit 8 of its low long

; ForEachObject's routine over the view table: a0 = an object. Keeps a3, a4 and a6.
DrawOrbitRingOrMarker:
        cmp.b   #BodyModule,controllerModule(a0)
        bne     DrawViewMarker
        tst.b   parentSlot(a0)
        beq     .done
        btst    #NotOrbitingBit,objectFlags(a0)
        bne     .done
; The ring: a record of its own on the stack, cleared (the renderer and the ring's model read
; more than the fields set), centred on the parent and turned into the orbit's plane.
        movem.l a3-a6,-(a7)
        lea     -ObjectRecordSize(a7),a7
        movea.l a7,a1
        moveq   #0,d0
        move.w  #ObjectRecordSize/2-1,d1
.clear: move.w  d0,(a1)+
        dbf     d1,.clear
        movea.l a0,a2
        move.b  parentSlot(a2),d0
        jsr     svcObjectAddressToA0(a5)
        movea.l a7,a1
        move.b  parentSlot(a0),parentSlot(a1)
        movem.l relativePosition(a0),d0-d5
        movem.l d0-d5,relativePosition(a1)
        move.w  #mdlOrbitRing,modelNumber(a1)
        move.w  orbitRadius(a2),orbitRadius(a1)
        move.w  orbitRadius+2(a2),d0
        sub.w   #RingExponentBias,d0
        move.w  d0,orbitRadius+2(a1)
        move.w  d0,drawSizeBias(a1)
        move.w  orbitTilt(a2),d0
        move.w  orbitAngle+4(a2),d1     ; the angle's top word
        jsr     svcAnglesToMatrixA(a5)
        lea     orbitViewCamera(a6),a3
        movea.l a7,a6
        jsr     svcRenderObject(a5)
        lea     ObjectRecordSize(a7),a7
        movem.l (a7)+,a3-a6
.done:  rts

; Any other object: drawn once more as a marker, its record lent for the draw: the player's
; ship and the jump traces their own marker, the rest one sized by the hull.
DrawViewMarker:
        movem.l a3-a6,-(a7)
        move.w  modelNumber(a0),-(a7)
        move.w  MarkerParameter(a0),-(a7)
        cmp.w   #mdlJumpTunnel,modelNumber(a0)
        bne     .player
        move.w  #mdlOrbitShipMarker,modelNumber(a0)
        move.w  #TraceModelParameter,MarkerParameter(a0)
        bra     .draw
.player:
        cmp.b   #KindPlayerShip,kindByte(a0)
        bne     .sized
        move.w  #mdlOrbitShipMarker,modelNumber(a0)
        move.w  #PlayerModelParameter,MarkerParameter(a0)
        bra     .draw
.sized: move.w  modelNumber(a0),d0
        jsr     svcGetModelAddress(a5)
        moveq   #DefaultMarkerSize,d1
        moveq   #0,d0
        move.w  mhStatsOffset(a3),d0
        beq     .size                   ; no statistics
        adda.l  d0,a3
        move.w  msHullRating(a3),d0
        cmp.w   #MarkerStatLimit,d0
        bhi     .size
        lsr.w   #4,d0
        lea     MarkerSizeTable,a1
        move.b  0(a1,d0.w),d1
.size:  move.w  #mdlOrbitMarker,modelNumber(a0)
        move.w  d1,MarkerParameter(a0)
.draw:  lea     orbitViewCamera(a6),a3
        movea.l a0,a6
        jsr     svcRenderObject(a5)
        move.w  (a7)+,MarkerParameter(a6)
        move.w  (a7)+,modelNumber(a6)
        movem.l (a7)+,a3-a6
        rts

; Slot 4: the view clock's line, then the names unless hidden.
DrawOrbitView:
        moveq   #0,d0
        movem.l orbitViewClock(a6),d1-d2
        moveq   #ClockLineColour,d4
        moveq   #ClockLineX,d5
        move.l  #ClockLineY,d6
        bsr     DrawOrbitViewText
        btst    #NamesHiddenBit,orbitViewFlags(a6)
        bne     .done
        move.l  a4,-(a7)
        lea     viewWorldArea(a6),a4
        lea     LabelViewObject,a3
        jsr     svcForEachObjectOnScreen(a5)
        movea.l (a7)+,a4
.done:  rts

; ForEachObjectOnScreen's routine: a0 = an object, d1 = its x + 3, d2 = its y - 4. The target
; blinks its mark; a body is named unless it lies within 10 pixels of its parent (a moon on
; its planet). Keeps d0 to d2, a0, a3, a4 and a6.
LabelViewObject:
        movem.l d0-d2/a0,-(a7)
        move.b  ownSlot(a0),d0
        cmp.b   TargetSlot(a6),d0
        bne     .body
        btst    #TargetBlinkBit,gameClock+2(a6)
        bne     .body
        lea     OrbitTargetMark,a0
        moveq   #LabelColour,d0
        subq.l  #TargetMarkOffset,d1
        jsr     svcDrawString(a5)
        movem.l 4(a7),d1-d2/a0
.body:  cmp.b   #BodyModule,controllerModule(a0)
        bne     .done
        moveq   #0,d0
        move.b  parentSlot(a0),d0
        beq     .name
        jsr     svcObjectAddressToA0(a5)
        move.w  screenPosition(a0),d0
        sub.w   d1,d0
        bpl     .x
        neg.w   d0
.x:     move.w  screenPosition+2(a0),d3
        sub.w   d2,d3
        bpl     .y
        neg.w   d3
.y:     add.w   d3,d0
        cmp.w   #NameClearance,d0
        bcs     .done
        movea.l 12(a7),a0
.name:  lea     objectName(a0),a0
        moveq   #LabelColour,d0
        jsr     svcDrawStringShadowed(a5)
.done:  movem.l (a7)+,d0-d2/a0
        rts

; d0.w = twice a text's number, d1/d2 its values, d4.l = colour, d5.l = x, d6.l = y: the
; text made in textDrawBuffer and drawn there.
DrawOrbitViewText:
        lea     textDrawBuffer(a6),a0
        movem.l d4-d6,-(a7)
        bsr     Module5GetText
        movem.l (a7)+,d4-d6
        move.l  d4,d0
        move.l  d5,d1                   ; whole longs: the drawing reads them so
        move.l  d6,d2
        lea     textDrawBuffer(a6),a0
        jmp     svcDrawString(a5)
