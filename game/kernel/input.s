; Input, polled by the vertical blank: the key-state table, a one-key queue with shift
; translation, the held key, steering motion, the pointer, stick axes and click zones.

; Keeps d0, d1, a0 and a6.
PollHostInput:
        movem.l d0-d1/a0,-(a7)
        hcall   hcHostUpdate
        pea     pointerPosition(a6)
        pea     mousePacket(a6)
        hcall   hcGetMouseInput
        addq.l  #8,a7
        hcall   hcGetKeyboardEvent      ; d0.b: one raw key event, 0 when none
        tst.b   d0
        beq.s   .done
        cmp.b   #$21,d0
        bne.s   .code
        not.b   frameRateFlag+1
.code:  moveq   #$7f,d1
        and.b   d0,d1
        lea     keyStateTable(a6),a0
        tst.b   d0
        bmi.s   .release
        st      (a0,d1.w)
        cmp.b   lastPressedKey(a6),d1
        beq.s   .forget                 ; pressed again without a release
        move.w  holdCount(a6),previousHoldCount(a6)
        move.b  pendingKey(a6),previousPendingKey(a6)
        move.b  d1,keyQueueState(a6)
        clr.w   holdCount(a6)
        move.b  d1,lastPressedKey(a6)
        move.b  d1,heldKey(a6)
        bra.s   .done
.release:
        clr.b   (a0,d1.w)
.forget:
        clr.b   lastPressedKey(a6)
        clr.b   keyQueueState(a6)
        clr.b   heldKey(a6)
.done:  movem.l (a7)+,d0-d1/a0
        rts

; d0.b the next key, Z when none. The queue is read and emptied with no branch between, so
; no vertical blank can slip an event in.
ReadKeyFromQueue:
        move.w  #0,d0
        move.b  keyQueueState(a6),d0
        clr.b   keyQueueState(a6)
        tst.b   d0
        bmi.s   PendingKeyValue
        bne.s   TranslateKeyCode
        rts                             ; none: Z set

TranslateKeyCode:
        lea     KeyTableUnshifted,a0
        tst.b   keyStateTable+$2a(a6)
        bne.s   .shift
        tst.b   keyStateTable+$36(a6)
        beq.s   .look
.shift: lea     KeyTableShifted,a0
.look:  and.w   #$7f,d0
        move.b  (a0,d0.w),d0
        rts

PendingKeyValue:
        move.w  #$ff00,d0
        move.b  pendingKey(a6),d0
        rts

UngetKey:
        move.b  d0,pendingKey(a6)
        st      keyQueueState(a6)
        rts

; d0.b the held key's value, d1.w the hold count; Z when nothing is held.
ReadClickEvent:
        move.w  holdCount(a6),d1
        move.w  #0,d0
        move.b  heldKey(a6),d0
        bmi.s   PendingKeyValue
        bne.s   .code
        rts                             ; nothing held: Z set
.code:  clr.b   keyQueueState(a6)
        bra.s   TranslateKeyCode

ClearClickEvent:
        clr.b   heldKey(a6)
        rts

GetMouseMotion:
        move.w  mouseMotion(a6),d0
        ext.l   d0
        move.w  mouseMotion+2(a6),d1
        ext.l   d1
        moveq   #3,d2
        and.b   mouseMotionButtons(a6),d2
        rts

ResetMouseMotion:
        moveq   #0,d0
        move.w  #512,d1
SetMouseMotion:
        move.w  d0,mouseMotion(a6)
        move.w  d1,mouseMotion+2(a6)
        rts

; d0 dx, d1 dy, d2 the button word of this vertical blank (bit 1 left, bit 0 right).
UpdatePointerFromMouse:
        addq.w  #1,holdCount(a6)
        btst    #5,modeFlags(a6)
        beq.s   .steer
        move.b  previousButtons(a6),d3  ; click-only: a new left press queues $ff
        move.b  d2,previousButtons(a6)
        btst    #1,d2
        beq.s   .clicked
        btst    #1,d3
        bne.s   .clicked
        st      pendingKey(a6)
        st      keyQueueState(a6)
.clicked:
        clr.b   heldKey(a6)
        bra     ErasePointer
.steer: tst.b   rightButtonFires(a6)
        bne.s   .pointer
        btst    #0,d2
        beq.s   .pointer
        add.w   d0,mouseMotion(a6)
        add.w   d1,mouseMotion+2(a6)
        move.b  d2,mouseMotionButtons(a6)
        clr.b   pointerButtons(a6)
        clr.b   previousButtons(a6)
        clr.b   heldKey(a6)
        bra     ErasePointer
.pointer:
        move.w  pointerPosition(a6),d0
        move.w  pointerPosition+2(a6),d1
        move.b  d2,pointerButtons(a6)
        clr.b   mouseMotionButtons(a6)
        tst.w   d0
        bpl.s   .xlow
        moveq   #0,d0
.xlow:  cmp.w   #ScreenWidth-1,d0
        ble.s   .xhigh
        move.w  #ScreenWidth-1,d0
.xhigh: tst.w   d1
        bpl.s   .ylow
        moveq   #0,d1
.ylow:  cmp.w   #ScreenLines-1,d1
        ble.s   .yhigh
        move.w  #ScreenLines-1,d1
.yhigh: hcall   hcNotifyMousePos
        move.w  d0,pointerPosition(a6)
        move.w  d1,pointerPosition+2(a6)
        btst    #1,pointerFlags(a6)
        bne.s   .buttons                ; the program is drawing the pointer itself
        bsr     ErasePointer
        move.l  frontScreenPointer.w,$3c.w             ; the pointer lives on the shown buffer
        movem.l d0-d2,-(a7)
        bsr     DrawPointerAt
        movem.l (a7)+,d0-d2
.buttons:
        btst    #1,d2
        beq.s   .up
        btst    #1,previousButtons(a6)
        bne.s   .store
        move.b  d2,previousButtons(a6)
        move.w  d0,clickPosition(a6)
        move.w  d1,clickPosition+2(a6)
        move.w  holdCount(a6),previousHoldCount(a6)
        move.b  pendingKey(a6),previousPendingKey(a6)
        st      pendingKey(a6)
        st      keyQueueState(a6)
        clr.w   holdCount(a6)
        bra     HitTestClickZones
.up:    btst    #1,previousButtons(a6)
        beq.s   .store
        clr.b   heldKey(a6)
.store: move.b  d2,previousButtons(a6)
        rts

; d0.w x, d1.w y. Every zone is tested, so the last of overlapping zones wins.
HitTestClickZones:
        lea     clickZoneList(a6),a0
.next:  move.w  (a0),d3
        bmi.s   .end
        cmp.w   d3,d0
        blt.s   .skip
        cmp.w   4(a0),d0
        bgt.s   .skip
        cmp.w   2(a0),d1
        blt.s   .skip
        cmp.w   6(a0),d1
        bgt.s   .skip
        move.b  9(a0),pendingKey(a6)
        st      heldKey(a6)
.skip:  lea     10(a0),a0
        bra.s   .next
.end:   rts

UpdateStickAxes:
        move.w  stickAxes+2(a6),d0
        bsr     StickDecay
        move.w  d0,d1
        move.w  stickAxes(a6),d0
        bsr     StickDecay
        lea     keyStateTable(a6),a0
        tst.b   $34(a0)
        beq.s   .k33
        bsr     StickUp
.k33:   tst.b   $33(a0)
        beq.s   .k1e
        bsr     StickDown
.k1e:   exg     d0,d1
        tst.b   $1e(a0)
        beq.s   .k2c
        bsr     StickUp
.k2c:   tst.b   $2c(a0)
        beq.s   .bits
        bsr     StickDown
.bits:  exg     d0,d1
        move.b  stickDirectionBits(a6),d3
        btst    #3,d3
        beq.s   .b2
        bsr     StickUp
.b2:    btst    #2,d3
        beq.s   .b1
        bsr     StickDown
.b1:    exg     d0,d1
        btst    #1,d3
        beq.s   .b0
        bsr     StickDown
.b0:    btst    #0,d3
        beq.s   .fire
        bsr     StickUp
.fire:  exg     d0,d1
        moveq   #1,d2
        tst.b   $39(a0)
        bne.s   .store
        tst.b   rightButtonFires(a6)
        beq.s   .nofire
        btst    #0,mousePacket+5(a6)
        bne.s   .store
.nofire:
        moveq   #0,d2
.store: move.w  d0,stickAxes(a6)
        move.w  d1,stickAxes+2(a6)
        move.w  d2,stickAxes+4(a6)
        rts

StickDecay:
        tst.w   d0
        bmi.s   .neg
        sub.w   #300,d0
        bpl.s   .done
        moveq   #0,d0
.done:  rts
.neg:   add.w   #300,d0
        ble.s   .done
        moveq   #0,d0
        rts

StickUp:
        tst.w   d0
        bpl.s   .add
        moveq   #0,d0
.add:   add.w   #700,d0
        bvc.s   .done
        move.w  #$7fff,d0
.done:  rts

StickDown:
        tst.w   d0
        bmi.s   .sub
        moveq   #0,d0
.sub:   sub.w   #700,d0
        bvc.s   .done
        move.w  #$8001,d0
.done:  rts

; Pointer image. pointerFlags: bit 0 placed, bit 1 busy, bit 7 hidden. The busy bit keeps
; the vertical blank's pointer update out while the program draws or restores it.
ShowPointer:
        tst.b   pointerFlags(a6)
        bpl.s   .done
        bset    #1,pointerFlags(a6)
        btst    #0,pointerFlags(a6)
        beq.s   .shown
        movem.l d0-d1,-(a7)
        move.w  pointerImagePosition(a6),d0
        move.w  pointerImagePosition+2(a6),d1
        bsr     BlitPointer
        movem.l (a7)+,d0-d1
.shown: and.b   #$7d,pointerFlags(a6)
.done:  rts

HidePointer:
        bset    #7,pointerFlags(a6)
        bne.s   .done
        bset    #1,pointerFlags(a6)
        btst    #0,pointerFlags(a6)
        beq.s   .idle
        movem.l d0-d1,-(a7)
        move.w  pointerImagePosition(a6),d0
        move.w  pointerImagePosition+2(a6),d1
        bsr     RestoreUnderPointer
        movem.l (a7)+,d0-d1
.idle:  bclr    #1,pointerFlags(a6)
.done:  rts

ErasePointer:
        btst    #1,pointerFlags(a6)
        bne.s   .done
        bclr    #0,pointerFlags(a6)
        beq.s   .done
        tst.b   pointerFlags(a6)
        bmi.s   .done
        movem.l d0-d1,-(a7)
        move.w  pointerImagePosition(a6),d0
        move.w  pointerImagePosition+2(a6),d1
        bsr     RestoreUnderPointer
        movem.l (a7)+,d0-d1
.done:  rts

; d0.w x, d1.w y.
DrawPointerAt:
        btst    #0,pointerFlags(a6)
        beq.s   .moved
        cmp.w   pointerImagePosition(a6),d0
        bne.s   .moved
        cmp.w   pointerImagePosition+2(a6),d1
        beq.s   .done
.moved: btst    #1,pointerFlags(a6)
        bne.s   .done
        tst.b   pointerFlags(a6)
        bpl.s   .shown
        move.w  d0,pointerImagePosition(a6)
        move.w  d1,pointerImagePosition+2(a6)
        bset    #0,pointerFlags(a6)
.done:  rts
.shown: btst    #0,pointerFlags(a6)
        beq.s   .fresh
        movem.l d0-d1,-(a7)
        move.w  pointerImagePosition(a6),d0
        move.w  pointerImagePosition+2(a6),d1
        bsr     RestoreUnderPointer
        movem.l (a7)+,d0-d1
.fresh: move.w  d0,pointerImagePosition(a6)
        move.w  d1,pointerImagePosition+2(a6)
        bset    #0,pointerFlags(a6)
        bra     BlitPointer

; d0.w x, d1.w y on the pointer screen (long $3c); registers kept.
BlitPointer:
        movem.l d0-d1,-(a7)
        ext.l   d0
        ext.l   d1
        move.l  $3c.w,-(a7)
        move.l  d1,-(a7)
        move.l  d0,-(a7)
        hcall   hcBlitCursor
        lea     12(a7),a7
        movem.l (a7)+,d0-d1
        rts

RestoreUnderPointer:
        movem.l d0-d1,-(a7)
        ext.l   d0
        ext.l   d1
        move.l  $3c.w,-(a7)
        move.l  d1,-(a7)
        move.l  d0,-(a7)
        hcall   hcRestoreUnderCursor
        lea     12(a7),a7
        movem.l (a7)+,d0-d1
        rts

; a0 a four-plane bitmap (its first words: width in 16-pixel groups, height), at d0.w, d1.w
; on the drawing target.
BlitBitmap:
        move.l  drawTarget.w,-(a7)
        move.l  a0,-(a7)
        move.w  d1,-(a7)
        move.w  d0,-(a7)
        move.w  2(a0),-(a7)
        move.w  (a0),-(a7)
        hcall   hcBlitBmp
        lea     16(a7),a7
        rts

; Click zones: records of x1, y1, x2, y2 (inclusive) and key, ended by a negative x1.
; The area holds ClickZoneCapacity zones; a zone that does not fit is not added.
ClickZoneCapacity       equ     128

ClearClickZones:
        move.w  #-1,clickZoneList(a6)
        rts

SetDefaultClickZones:
        bsr     ClearClickZones
        lea     DefaultClickZones,a0
; a0 one or more records ended by a negative word.
AddClickZones:
        bsr     FindClickZoneEnd
.copy:  cmp.w   #ClickZoneCapacity,d6
        bhs.s   .full
        move.l  (a0)+,(a2)+
        move.l  (a0)+,(a2)+
        move.w  (a0)+,(a2)+
        move.w  #-1,(a2)
        addq.w  #1,d6
        tst.w   (a0)
        bpl.s   .copy
.full:  rts

; a2 = the end record of the list, d6.w = the number of zones in it.
FindClickZoneEnd:
        lea     clickZoneList(a6),a2
        moveq   #0,d6
.test:  tst.w   (a2)
        bmi.s   .end
        lea     10(a2),a2
        addq.w  #1,d6
        bra.s   .test
.end:   rts

AddSquareClickZone:
        move.l  d4,-(a7)
        move.w  d2,d4
        bsr     AddClickZone
        move.l  (a7)+,d4
        rts

; d0.w, d1.w the centre; d2.w half width, d4.w half height, d3.w key. The new x1 is
; written last, so the vertical blank's hit test never sees a half-written zone.
AddClickZone:
        movem.l d5-d7,-(a7)
        bsr     FindClickZoneEnd
        cmp.w   #ClickZoneCapacity,d6
        bhs.s   .full
        move.w  d0,d5
        sub.w   d2,d5
        bpl.s   .x1
        moveq   #0,d5
.x1:    move.w  d1,d6
        sub.w   d4,d6
        bpl.s   .y1
        moveq   #0,d6
.y1:    move.w  d6,2(a2)
        move.w  d0,d7
        add.w   d2,d7
        move.w  d7,4(a2)
        move.w  d1,d7
        add.w   d4,d7
        move.w  d7,6(a2)
        move.w  d3,8(a2)
        move.w  #-1,10(a2)
        move.w  d5,(a2)
.full:  movem.l (a7)+,d5-d7
        rts

; d0.w the key of the zone to remove; the first such zone goes.
RemoveClickZone:
        lea     clickZoneList(a6),a0
.find:  tst.w   (a0)
        bmi.s   .none
        cmp.w   8(a0),d0
        beq.s   .move
        lea     10(a0),a0
        bra.s   .find
.move:  move.l  10(a0),(a0)             ; the end record moves down too
        move.l  14(a0),4(a0)
        move.w  18(a0),8(a0)
        lea     10(a0),a0
        tst.w   (a0)
        bpl.s   .move
.none:  rts
