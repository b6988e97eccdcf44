; The message window: the console's middle lent by module 4 (its pop-up page, owned by
; offset 96), a face drawn in it for messages and the text in one of three layouts.

; d0.w text, d1-d3 values, d7.w layout, a0 object, a2 value: the request on show, for
; WindowTime, drawn. The caller sets menuFlags bit 1.
ShowMenuWindow:
        move.l  #WindowTime,menuWindowTimer(a6)
        movem.l d0-d3/d7/a0/a2,menuWindowRequest(a6)

; The request on show drawn afresh on the console's pop-up page (nothing while the ship is
; lost): framed (d7.w >= 0, bit 0 clear: the frame text with the object's name and the
; message), bare (bit 0 set: the message on the face) or plain (d7.w < 0: no face).
RedrawMenuWindow:
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        bclr    #PanelTakenBit,menuPanelFlags(a6)
        moveq   #1,d0
        moveq   #MenuModuleOffset,d1
        moveq   #0,d2
        CallModule 4                    ; ShowPanelPage: the pop-up page, ours
        movem.l menuWindowRequest(a6),d0-d3/d7/a2-a3    ; a2 the object, a3 the value
        lea     MenuWindowLayout+10,a1  ; plain
        tst.w   d7
        bmi     .draw
        bsr     DrawPanelIcons
        movem.l menuWindowRequest(a6),d0-d3/d7/a2-a3
        lea     MenuWindowLayout+2,a1   ; bare
        btst    #BareLayoutBit,d7
        bne     .draw
        exg     a2,a3                   ; framed: a2 the value, a3 the object's name
        lea     objectName(a3),a3
        move.w  d0,d1                   ; the message, inside the frame text
        move.w  MenuWindowLayout,d0
.draw:  movem.w (a1),d4-d7              ; colour, x, y, width
        jmp     svcDrawFormattedTextBothBuffers(a5)
.done:  rts

; d0.w title, d1-d3, a2, a3 its values: a plain window at once, in place of any message on
; show. Out: a0 = the caller's a2, a2 = the caller's a3.
OpenMenuPage:
        movea.l a2,a0
        movea.l a3,a2
        moveq   #PlainWindow,d7
        move.l  a0,-(a7)
        bsr     ShowMenuWindow
        movea.l (a7)+,a0
        rts

; The console's middle given back (the scanner's page), unless the ship is lost or another
; module took it meanwhile.
ReleaseMenuPanel:
        cmp.b   #StateLost,ShipStateByte(a6)
        beq     .done
        btst    #PanelTakenBit,menuPanelFlags(a6)
        bne     .done
        moveq   #0,d0
        moveq   #MenuModuleOffset,d1
        moveq   #0,d2
        CallModule 4                    ; ShowPanelPage: the scanner's page
.done:  rts

; d3 bit 0 picks the window's face, d7 & 6 an icon over it (2 the call, 6 the alarm): into
; both screens. Keeps every register.
DrawPanelIcons:
        movem.l d0-d1/d7/a0,-(a7)
        lea     WindowFace,a0
        btst    #0,d3
        beq     .face
        lea     WindowFaceAlt,a0
.face:  move.w  #FaceX,d0
        move.w  #FaceY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
        move.l  8(a7),d7
        and.w   #IconBits,d7
        lea     CallIcon,a0
        cmp.w   #2,d7
        beq     .icon
        lea     AlarmIcon,a0
        cmp.w   #6,d7
        bne     .done
.icon:  move.w  #IconX,d0
        move.w  #IconY,d1
        jsr     svcBlitBitmapBothBuffers(a5)
.done:  movem.l (a7)+,d0-d1/d7/a0
        rts
