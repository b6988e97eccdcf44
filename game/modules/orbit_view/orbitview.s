; Module 5, OrbitViewModule: a place's bodies as a small model circled by a camera, in an
; object table of the view's own (viewWorldArea) under a clock of its own. The place view
; generates the place module 2 picked; the live view copies the live table and takes the
; ships over, to coast under gravity as the view clock runs either way. The live table is
; the current one again whenever a slot returns, so what other modules make lands there.
; docs/bodies.md has the view.

OrbitViewOffset         equ     8*5     ; module 5's table offset
OrbitFrameHook          equ     ModuleTable+8*5+6
OrbitOverlayHook        equ     ModuleTable+8*5+7
PickArmedBit            equ     0       ; of orbitViewFlags
NamesHiddenBit          equ     1
RingsHiddenBit          equ     2
OptionRowBit            equ     3
LiveViewBit             equ     4
OrbitFlagsUsed          equ     $1f
ZoomMantissaTop         equ     $7fff
EntryZoomExponent       equ     51
NewGameZoomExponent     equ     42
ViewMotionStart         equ     256     ; a quarter turn on both angles
PlaceViewColour14       equ     $300
LiveViewColour14        equ     $030
ViewShipModule          equ     5
PlayerShipModule        equ     3
NpcShipModule           equ     11
HoldStillState          equ     132     ; a ship that keeps its place (in its parent's axes)
LeftPlaceState          equ     60
TraceKept               equ     1       ; a jump trace's word +116 when it stays in the view
MarkerParameter         equ     modelParamWords+2       ; a model's object word 1
DrawnBody               equ     1<<StatusDrawn|1<<StatusBody
OrbitStripX                  equ     256
OrbitStripY                  equ     178
OrbitIconRowY                equ     188
LiveMarkX               equ     304

; Slot 0: d0.w = the start kind << 8 | the phase; phase 1 only (a new game). The first live
; view circles the start place's body of the kind's start: slot 96, 112 or 111.
Module5Init:
        cmp.b   #1,d0
        bne     .done
        clr.b   orbitViewFlags(a6)
        move.l  gameClock(a6),orbitViewClock(a6)
        move.l  gameClockDay(a6),orbitViewClock+4(a6)
        move.w  #ZoomMantissaTop,savedOrbitViewZoom(a6)
        move.w  #NewGameZoomExponent,savedOrbitViewZoom+2(a6)
        lsr.w   #8,d0
        moveq   #96,d1
        cmp.b   #1,d0
        beq     .focus
        moveq   #112,d1
        cmp.b   #2,d0
        beq     .focus
        moveq   #111,d1
.focus: move.b  d1,savedOrbitFocus(a6)
.done:  rts

; The focus, the pick disarmed, the zoom and the clock, the pointer's sums, both hooks on and
; the view's click zones over the default ones.
EnterOrbitView:
        moveq   #OrbitViewOffset,d0
        jsr     svcSetFocusModule(a5)
        bclr    #PickArmedBit,orbitViewFlags(a6)
        move.w  #ZoomMantissaTop,orbitViewZoom(a6)
        move.w  #EntryZoomExponent,orbitViewZoom+2(a6)
        move.l  gameClock(a6),orbitViewClock(a6)
        move.l  gameClockDay(a6),orbitViewClock+4(a6)
        move.w  #ViewMotionStart,d0
        move.w  #ViewMotionStart,d1
        jsr     svcSetMouseMotion(a5)
        st      OrbitFrameHook(a6)
        st      OrbitOverlayHook(a6)
        jsr     svcSetDefaultClickZones(a5)
        lea     OrbitViewZones,a0
        jmp     svcAddClickZones(a5)

; Slot 7, the place view: the place module 2 has picked, generated afresh at the game clock.
OrbitViewSlot7:
        bclr    #LiveViewBit,orbitViewFlags(a6)
        move.b  #LastObjectSlot,orbitViewFocus(a6)
        bsr     EnterOrbitView
        move.w  #PlaceViewColour14,d0
        jsr     svcSetPaletteColour14(a5)
        bsr     BuildPlaceViewWorld
        bra     ShowOrbitViewIcons

; Slot 1, the live view: a copy of the live table, the focus and zoom of the last live view.
OrbitViewSlot1:
        bset    #LiveViewBit,orbitViewFlags(a6)
        move.b  savedOrbitFocus(a6),orbitViewFocus(a6)
        bsr     EnterOrbitView
        move.w  #LiveViewColour14,d0
        jsr     svcSetPaletteColour14(a5)
        bsr     CopyLiveWorldToView
        bra     ShowOrbitViewIcons

; Module 2's function 0 gives the picked place's inputs; GenerateBodies writes its list on
; the stack, then makes the objects in the emptied view table.
BuildPlaceViewWorld:
        lea     viewWorldArea(a6),a4
        jsr     svcInitObjectSlots(a5)
        moveq   #0,d0
        CallModule 2                    ; GetDestinationBodyParams
        move.l  gameClock(a6),d4
        move.l  gameClockDay(a6),d5
        lea     viewWorldArea(a6),a4
        lea     -BodyListSize(a7),a7
        movea.l a7,a0
        movem.l d0-d7/a0/a2-a4,-(a7)
        moveq   #0,d2                   ; the list
        movea.l ModuleTable+8*0(a6),a1
        jsr     SlotService(a1)
        movem.l (a7)+,d0-d7/a0/a2-a4
        moveq   #1,d2                   ; the objects
        movea.l ModuleTable+8*0(a6),a1
        jsr     SlotService(a1)
        lea     BodyListSize(a7),a7
        bra     RestoreLiveTable

; The whole live table, status bytes and every record, then the take-over of its objects.
CopyLiveWorldToView:
        lea     viewWorldArea(a6),a4
        jsr     svcInitObjectSlots(a5)
        movea.l mainObjectAreaBase(a6),a0
        movea.l a4,a1
        move.w  #ObjectTableSize/4-1,d0
.copy:  move.l  (a0)+,(a1)+
        dbf     d0,.copy
        move.w  (a0),(a1)               ; the table's last word (33,006 = 4 x 8,251 + 2)
        move.l  savedOrbitViewZoom(a6),orbitViewZoom(a6)
        lea     TakeOverViewObject,a3
        jsr     svcForEachObject(a5)
RestoreLiveTable:
        move.l  mainObjectAreaBase(a6),objectAreaBase(a6)
        rts

; a0 = an object of the copied table: bodies stay; the player's ship and the NPC ships coast
; under module 5 (a ship held in its parent's axes, state 132, stays there); NPC ships
; leaving or gone, jump traces but the kept kind, and everything else go.
TakeOverViewObject:
        move.b  controllerModule(a0),d1
        cmp.b   #BodyModule,d1
        beq     .keep
        cmp.b   #PlayerShipModule,d1
        beq     .player
        cmp.b   #NpcShipModule,d1
        bne     .remove
        move.b  aiState(a0),d1
        cmp.b   #HoldStillState,d1
        beq     .remove
        cmp.b   #LeftPlaceState,d1
        beq     .remove
        cmp.w   #mdlJumpTunnel,modelNumber(a0)
        bne     .coast
        cmp.w   #TraceKept,MarkerParameter(a0)
        beq     .keep
.remove:
        jmp     svcRemoveObjectSilently(a5)
.player:
        move.b  #ViewShipModule,controllerModule(a0)
        cmp.b   #HoldStillState,aiState(a0)
        beq     .keep
        clr.b   inParentFrame(a0)
        rts
.coast: move.b  #ViewShipModule,controllerModule(a0)
        clr.b   inParentFrame(a0)
.keep:  rts

; The focus moved to a drawn body when its slot holds none: the next one below, else from 114
; down; then the strip and, in the live view, its mark.
ShowOrbitViewIcons:
        lea     viewWorldArea(a6),a4
        moveq   #0,d1
        move.b  orbitViewFocus(a6),d1
        move.w  d1,d0
.below: move.b  0(a4,d0.w),d2
        and.b   #DrawnBody,d2
        cmp.b   #DrawnBody,d2
        beq     .found
        subq.w  #1,d0
        bgt     .below
        moveq   #LastObjectSlot,d0
.above: cmp.w   d1,d0
        bls     .icons                  ; no drawn body: the focus stays
        move.b  0(a4,d0.w),d2
        and.b   #DrawnBody,d2
        cmp.b   #DrawnBody,d2
        beq     .found
        subq.w  #1,d0
        bra     .above
.found: move.b  d0,orbitViewFocus(a6)
.icons: lea     OrbitViewStrip,a0
        move.w  #OrbitStripX,d0
        move.w  #OrbitStripY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        btst    #LiveViewBit,orbitViewFlags(a6)
        beq     .done
        lea     OrbitLiveViewMark,a0
        move.w  #LiveMarkX,d0
        move.w  #OrbitIconRowY,d1
        jmp     svcBlitBitmapBothBuffers(a5)
.done:  rts

; Slot 8: another module took the focus. The hooks off, the default zones and palettes; the
; live view keeps its focus and zoom for the next one.
Module5Slot8:
        clr.b   OrbitFrameHook(a6)
        clr.b   OrbitOverlayHook(a6)
        jsr     svcSetDefaultClickZones(a5)
        jsr     svcSetDefaultPalettes(a5)
        btst    #LiveViewBit,orbitViewFlags(a6)
        beq     .done
        move.b  orbitViewFocus(a6),savedOrbitFocus(a6)
        move.l  orbitViewZoom(a6),savedOrbitViewZoom(a6)
.done:  rts

; Slot 5, a ship the view took over: a0 = it, d3:d2 = the view clock. It coasts over the
; clock's step since its last update, forwards or back: its parent's pull, its frame, its
; velocity. A ship held in its parent's axes only takes the clock.
UpdateViewShip:
        move.l  creationTime(a0),d0
        move.l  creationTime+4(a0),d1
        move.l  d2,creationTime(a0)
        move.l  d3,creationTime+4(a0)
        cmp.b   #HoldStillState,aiState(a0)
        beq     .done
        sub.l   d0,d2
        subx.l  d1,d3                   ; E, signed
        clr.b   updatePeriod(a0)
        clr.b   updateCountdown(a0)
        movem.l d2-d3,-(a7)
        move.l  d2,d7
        jsr     svcApplyParentGravity(a5)
        jsr     svcUpdateGravityFrame(a5)
        movem.l (a7)+,d2-d3
        jsr     svcAddObjectPosition64(a5)
.done:  rts

; Slot 9: d0.w = twice the text's number, a0 = the output; d1-d3 the formatters' values.
Module5GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts5,a1
        jmp     svcCopyIndexedString(a5)

        include "modules/orbit_view/frame.s"
        include "modules/orbit_view/draw.s"
        include "modules/orbit_view/savecheck.s"
