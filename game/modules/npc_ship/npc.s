; Module 11, NpcShipModule: the other ships of the place, and the short-lived objects other
; modules hand to it. Every one is an object whose controllerModule is 11, driven by its
; aiState through NpcShipStateTable (per second, per update) and NpcShipEventStateTable
; (removals, hits). The module keeps no list: all it knows of a ship is in its record.
; docs/npc.md has the states, the pairing of handlers with states and the decisions.
;
; What it calls of modules not written yet stands in modules/interim.s, in the NPC
; module's block: module 7's port services (functions 1 to 8, the port records, module 7's
; slot 0), the ports' door phase (module 1's slot 5), module 6's area values (modes 0 and
; 1), module 2's places (functions 1 and 2) and module 16's jump fuel (function 2).

; The states: the byte offset of each state's entry in the two tables.
AiToPort                equ     0       ; flying to its port's approach point
AiAttacking             equ     4
AiBreakingAway          equ     12
AiHunting               equ     20      ; a bounty ship after its target
AiLeaving               equ     28      ; flying out of a port to its departure point
AiBoundForPort          equ     32      ; about to head for the port in aiPortId
AiHailing               equ     36      ; a pursuer that hails the player first
AiParked                equ     44      ; parked near a port, the port its parent
AiNoPort                equ     56      ; an arrival that found no port
AiDrifting              equ     80      ; a canister or fitting adrift, to be taken in
AiAwaitingJump          equ     60      ; waiting for its jump into this place to begin
AiInTransit             equ     64      ; in transit, shown as the jump cloud
AiLeavingByJump         equ     104     ; leaving by jump, shown as the jump cloud
AiJumpCloud             equ     108     ; the cloud an arrival leaves behind
AiAskingLeave           equ     112     ; asking its port for leave
AiDocking               equ     116     ; docked by contact, the bay held
AiLaunching             equ     120     ; cleared to leave, waiting for the doors
AiApproachingBay        equ     128     ; cleared to dock, lining up with its bay
AiDocked                equ     132     ; docked in a bay
LastAiState             equ     132
LevelRisesAbove         equ     108     ; the level word rises in the states above this
LevelFallsUpTo          equ     40      ; and falls in those up to this

; The ship kinds (kindByte, and the index of the per-kind tables).
KindTrader              equ     1       ; inbound and docked traders
KindPursuerLight        equ     2
KindPursuerMedium       equ     4
KindBountyLone          equ     6       ; a single bounty ship
KindBountyRow           equ     7       ; a row of three
KindPursuer             equ     8       ; every pursuer ends as this kind
KindLaunched            equ     10      ; a base's or a port's ship; its quality is the area's
KindParked              equ     11
KindContract            equ     12      ; a contract's ship, fitted at the best quality
KindJumpCloud           equ     254
NpcKinds                equ     13      ; the per-kind tables hold kinds 0 to 12
NpcNameKinds            equ     14      ; NpcNameKindTable holds 0 to 13

; The module's fields of the record.
modelLevelWord          equ     116     ; the level the ship's model shows (its gear)
lifetimeCounter         equ     122     ; long: the countdown a jump cloud shows
jumpPlaceId             equ     198     ; long: the place at the other end of a jump
jumpRange               equ     202     ; word
resumeState             equ     204     ; the state taken again after a transit
jumpDuration            equ     206     ; long: the transit's time in 65,536 clock units
JumpFieldsEnd           equ     210     ; the twelve bytes from jumpPlaceId share velocityCorrection

; Slot status values.
StatusDockedInScene     equ     $4e     ; ticked, collides, drawn, screen marks: no update
StatusDockedHidden      equ     $02     ; ticked once a second, nothing else
StatusCloud             equ     $0a     ; ticked and drawn

; Module 7's functions (port services) by module 7's names (modules/port_services/ports.s:
; PortAssign, PortHold, PortClear, PortPickType) and the menu module's (PortRelease,
; PortGrant, PortRequest).
; A port's permission states.
PortFree                equ     0
PortHeld                equ     3       ; the bay held for a docking ship
PortOpen                equ     254     ; the doors open for the holder

; PortRecords by module 7's names: PortRecordBytes each, prPortId the port's slot, bit
; NoticeOrbitingBit of prNoticeFlags an orbital port (where ships park), at most MaxPorts.
; ContractRecord fields (module 14's, a6+12926 on).
ContractRecordSize      equ     42
crStatus                equ     1       ; what the contract's ship reports
crShipSeed              equ     6       ; the nameSeed of the contract's ship
MaxContracts            equ     6

WeeklyModeBit           equ     0       ; of npcModuleFlags: the groups are a weekly top-up
NpcNormalStep           equ     994     ; gameTicksPerVbl at the normal speed
NpcPlaceScale           equ     $5000   ; RandomiseNpcShipOrientation's distance mantissa
ModelJumpCloud          equ     186
JumpCloudSizeBias       equ     8
CloudLifetime           equ     16752270        ; 337 seconds of the clock
DisplacedDistance       equ     20000000
ContractShipStatus      equ     128     ; the first bountyValue byte of a contract's ship

; a0 = an object: d1:d0 = gameClock - creationTime (N from the high long, Z from it alone).
SinceDeadline macro
        move.l  gameClock(a6),d0
        move.l  gameClockDay(a6),d1
        sub.l   creationTime(a0),d0
        move.l  creationTime+4(a0),d2
        subx.l  d2,d1
        endm

; All three of a0's localSteerVector words 0: no thrust.
StopThrust macro
        clr.l   localSteerVector(a0)
        clr.w   localSteerVector+4(a0)
        endm

; One steering step: with the bias in d7.w, service \1 (RelativeDirectionToObject or its B
; form) gives the range class, the returned exponent plus the bias; while it is above \2 the
; demand is clamped to the ship's limits and the handler ends in the turn service \3. At
; the limit or below, the code after the step runs (d7 the class). a1 survives.
SteerStep macro
        move.w  d7,-(a7)
        jsr     \1(a5)
        add.w   (a7)+,d7
        cmp.w   #\2,d7
        ble     .near\@
        jsr     svcClampToObjectRange(a5)
        jmp     \3(a5)
.near\@:
        endm

NpcShipModuleStart:
        include "modules/npc_ship/dispatch.s"
        include "modules/npc_ship/requests.s"
        include "modules/npc_ship/groups.s"
        include "modules/npc_ship/create.s"
        include "modules/npc_ship/movement.s"
        include "modules/npc_ship/upkeep.s"
        include "modules/npc_ship/ports.s"
        include "modules/npc_ship/jumps.s"
        include "modules/npc_ship/shortlived.s"
        include "modules/npc_ship/reactions.s"
        include "modules/npc_ship/pending.s"
        include "modules/npc_ship/savecheck.s"
NpcShipModuleEnd:
