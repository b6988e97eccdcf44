; The NPC module's part of the check a saved game passes before it changes the running game:
; a state the tables do not hold would stop the dispatch, a slot beyond the table would send
; a handler to a record that is none, and the counts bound the walks over the contracts and
; the ports.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's), a1 = the saved
; object table (its status bytes first). Refused: ContractCount above 6, a port count above
; 18 or a flagged count above it; a live module-11 object whose aiState is no state, whose
; resumeState is none while it waits for or makes a jump in (60, 64: the other states keep
; velocityCorrection there), whose aiTargetSlot or aiPortId lies above 114, or a canister
; (76, 80) whose item kind lies past the hold's 31 counts; NearbySpawnCount above
; NearbySpawnLimit (the asteroids' count would not come back down to it). Out: d0 = 0
; with Z set, else the offset of the first field refused with Z clear: in the block, or in
; the table with bit 31 set. Keeps every other register.
CheckNpcSaveState:
        movem.l d1-d2/a2,-(a7)
        move.l  #ContractCount,d0
        cmp.w   #MaxContracts,ContractCount(a0)
        bhi     .refused
        move.l  #portRecordCount,d0
        move.w  portRecordCount(a0),d1
        cmp.w   #MaxPorts,d1
        bhi     .refused
        move.l  #flaggedPortCount,d0
        cmp.w   flaggedPortCount(a0),d1
        bcs     .refused
        move.l  #NearbySpawnCount,d0
        move.b  NearbySpawnCount(a0),d1
        cmp.b   NearbySpawnLimit(a0),d1
        bhi     .refused
        moveq   #LastObjectSlot,d1
.slot:  tst.b   0(a1,d1.w)
        beq     .next
        move.w  d1,d0
        mulu    #ObjectRecordSize,d0
        add.l   #ObjectRecordsAt,d0
        lea     0(a1,d0.l),a2
        cmp.b   #NpcModule,controllerModule(a2)
        bne     .next
        moveq   #0,d2
        move.b  aiState(a2),d2
        bsr     .state
        bne     .field
        cmp.b   #AiAwaitingJump,d2
        beq     .resume
        cmp.b   #AiInTransit,d2
        bne     .slots
.resume:
        move.b  resumeState(a2),d2
        bsr     .state
        beq     .slots
        add.l   #resumeState,d0
        bra     .table
.slots: cmp.b   #LastObjectSlot,aiTargetSlot(a2)
        bhi     .target
        cmp.b   #LastObjectSlot,aiPortId(a2)
        bhi     .port
        cmp.w   #mdlCanister,modelNumber(a2)
        bne     .next
        cmp.b   #AiDrifting,aiState(a2)
        beq     .kind
        cmp.b   #CanisterState,aiState(a2)
        bne     .next
.kind:  cmp.w   #LastItemKind,modelLevelWord(a2)
        bls     .next
        add.l   #modelLevelWord,d0
        bra     .table
.port:  add.l   #aiPortId,d0
        bra     .table
.target:
        add.l   #aiTargetSlot,d0
        bra     .table
.field: add.l   #aiState,d0
.table: bset    #31,d0
        bra     .refused
.next:  dbf     d1,.slot
        moveq   #0,d0
        movem.l (a7)+,d1-d2/a2
        rts
.refused:
        movem.l (a7)+,d1-d2/a2
        tst.l   d0
        rts
; d2 = a state: Z set when the tables hold it.
.state: cmp.b   #LastAiState,d2
        bhi     .none
        btst    #0,d2
        bne     .none
        btst    #1,d2
        rts
.none:  moveq   #-1,d2
        rts
