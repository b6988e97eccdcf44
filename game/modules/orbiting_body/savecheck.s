; The orbit motion's part of the check a saved game passes before it changes the running
; game: in the body objects (controller 1) a spin code past the three the clock's shift has,
; a radius whose placement would shift past its 64 bits, or a holder that is no object would
; send the motion, the timer's lapse or module 7 through fields that mean nothing.

OrbitExponentLow        equ     26      ; a radius's exponent: 2^-4 to 2^27 of the radius unit
OrbitExponentHigh       equ     57
MantissaLow             equ     $4000   ; a normalised mantissa word: $4000 to $7fff
LastSpinCode            equ     3

; a1 = the saved object table (its status bytes first, laid out as the main table). Out:
; d0 = 0 with Z set when every body object can be taken, else d0 = the offset in the record
; of the first field refused (Z clear) and d1 = its slot. Changes d1; keeps every other
; register.
CheckOrbitSaveState:
        movem.l d2/a0/a4,-(a7)
        movea.l a1,a4
        moveq   #LastObjectSlot,d1
.slot:  tst.b   0(a4,d1.w)
        beq     .next
        move.w  d1,d0
        jsr     svcObjectAddressToA0(a5)
        cmp.b   #BodyModule,controllerModule(a0)
        bne     .next
        move.w  #spinCode,d0
        cmp.b   #LastSpinCode,spinCode(a0)
        bhi     .refused                ; unsigned: a negative code too
        move.w  #orbitRadius,d0
        move.w  orbitRadius(a0),d2
        beq     .holder
        cmp.w   #MantissaLow,d2
        blt     .refused                ; signed: $8000 up too
        move.w  #orbitRadius+2,d0
        move.w  orbitRadius+2(a0),d2
        cmp.w   #OrbitExponentLow,d2
        blt     .refused
        cmp.w   #OrbitExponentHigh,d2
        bgt     .refused
.holder:
        move.w  #PortHolderSlot,d0
        moveq   #0,d2
        move.b  PortHolderSlot(a0),d2
        beq     .next
        cmp.b   #LastObjectSlot,d2
        bhi     .refused
        tst.b   0(a4,d2.w)
        beq     .refused
.next:  dbf     d1,.slot
        moveq   #0,d0
        movem.l (a7)+,d2/a0/a4
        rts
.refused:
        ext.l   d0
        movem.l (a7)+,d2/a0/a4
        tst.l   d0
        rts
