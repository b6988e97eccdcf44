; The model byte-code interpreter and the two model-draw entries. A model's program is a run
; of opcode words, each followed by its operands; the low five bits of a word pick its
; handler from ModelOpcodeTable (written by the build from the one definition of the
; numbers, tools/modelc/opcodes.h). The loop's address is pushed before each handler is
; entered, so a handler's rts fetches the next opcode; a handler ends the program by
; dropping it (ModelProgramExit).
;
; A draw's buffers lie on the stack below the render frame: the vertex cache (a4), the five
; shared-vertex records and the NormalShadeCache right above the interpreter's return, so a
; handler finds cache word n at 8 + 2n(a7).

DrawBufferMargin        equ     23912   ; the stack a program needs above the nodes: the span
                                        ; list's work area, the walk and the deepest handler
ModelOpcodeBound        equ     65536   ; opcodes a render entry's draw may run, every child
                                        ; and glyph run in it with it
SharedVertexBytes       equ     192     ; the records -5 to -1 and 32 bytes below them

; Opcodes the current render entry's draw may still run (a carry ends the run). Set by the
; entries, never by a nested draw: byte code can write variable 0, the nesting depth, so a
; bound restarted at depth 0 could be restarted for ever. A long: 65,536 and none left are
; both counts.
        even
modelOpcodeBudget:
        dc.l    0

; a5 = the ModelHeader, a6 = the frame a render entry filled, a7 = a6 - 220 (nothing pushed
; since the link). The model drawn with its own vertex entries and cache size.
DrawModel:
        movea.l a5,a0
        adda.w  mhVertexTableOffset(a5),a0
        move.w  mhVertexBufferBytes(a5),d0
; a0 = the vertex entries to draw with, d0.w = the bytes of vertex records to reset (two
; records a 64 bytes), a5 and a6 as for DrawModel. Reserves the vertex cache, the shared
; records and the shade cache below the return, resets them, and runs the program; every
; buffer goes in one step when it ends. Out: a7 = a6 - 220; a4 and a5 as the program left
; them.
DrawModelWithVertexData:
        move.l  a0,mrfVertexDataPtr(a6)
        suba.w  mhVertexBufferBytes(a5),a7
        movea.l a7,a4
        suba.w  mhShadeCacheBytes(a5),a7
        lea     -SharedVertexBytes(a7),a7
        move.l  a5,mrfSavedModelPtr(a6)
        movea.l a5,a0
        adda.w  mhNormalTableOffset(a5),a0
        move.l  a0,mrfNormalTablePtr(a6)
        ; The eye no finer than 2^8 model units' worth of its unit: e - eyeExponent <= 8.
        move.w  mrfModelScaleExponent(a6),d1
        subq.w  #8,d1
        sub.w   mrfEyeExponent(a6),d1
        ble.s   .eye
        add.w   d1,mrfEyeExponent(a6)
        lea     mrfEyeInModel(a6),a0
        move.w  (a0),d2
        asr.w   d1,d2
        move.w  d2,(a0)+
        move.w  (a0),d2
        asr.w   d1,d2
        move.w  d2,(a0)+
        move.w  (a0),d2
        asr.w   d1,d2
        move.w  d2,(a0)
.eye:   bsr     ResetVertexCacheWithPrefix
        bsr     ResetNormalShadeCache
        move.b  #2,mrfVertexStamp(a6)
        movea.l a5,a0
        adda.w  mhProgramOffset(a5),a0
        movea.l a0,a5
        bsr.s   InterpretModelByteCode
        lea     -224(a6),a7
        rts

; a5 = an opcode word, a4 = the vertex cache, a6 = the frame, the NormalShadeCache right
; above the return address. Runs opcodes until one ends the program, the nodes come within
; DrawBufferMargin of the stack, or the draw's budget of opcodes is spent. Out: a5 after
; the last opcode read; d0-d7 and a0-a3 changed.
InterpretModelByteCode:
        movea.l drawNodeAllocPtr,a0
        lea     DrawBufferMargin(a0),a0
        cmpa.l  a7,a0
        bhs.s   DrawBufferFullExit
        subq.l  #1,modelOpcodeBudget
        bcs.s   OpcodeBudgetExit
        move.w  (a5)+,d6
        moveq   #31,d0
        and.w   d6,d0
        add.w   d0,d0
        move.w  ModelOpcodeTable(pc,d0.w),d0
        pea     InterpretModelByteCode(pc)
        jmp     ModelOpcodeTable(pc,d0.w)
ModelOpcodeTable:
        ModelOpcodeWords

; The budget spent: the run ends before its next opcode, as at the guard, the budget left
; spent so that every run of the draw still open ends too. The flag stays: the buffer has room.
OpcodeBudgetExit:
        clr.l   modelOpcodeBudget
        rts

; The tails handlers end in (the loop's address at (a7)).

; a5 += the high byte of d7.w (0 to 255); the next opcode.
SkipByteCodeBytes:
        move.w  d7,d0
        lsr.w   #8,d0
        adda.w  d0,a5
        rts

; d6.w = a conditional opcode's word: a5 moves by bits 15 to 5 as a signed count of words
; (forwards or back, from just after its operands); a count of 0 ends the program.
SkipByteCodeDistance:
        move.w  d6,d0
        asr.w   #4,d0
        and.w   #$fffe,d0
        beq.s   ModelProgramExit
        adda.w  d0,a5
        rts

; At the guard: drawBufferFullFlag set, and the program ended as a handler ends it.
DrawBufferFullExit:
        st      drawBufferFullFlag
        move.l  a0,-(a7)                ; stands for the loop's address
; The loop's address dropped: the next rts leaves the interpreter.
ModelProgramExit:
        addq.l  #4,a7
        rts
