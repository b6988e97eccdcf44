; The object table and the services on it: allocation and the slot lookups, vector and
; matrix normalisation, the scene's light, the scene passes, the per-frame and per-second
; passes, hits and removal, ship upkeep, and motion: relative positions and velocities,
; thrust and gravity, turning, gravity frames, steering, the moves into and out of a
; parent's axes, and the collision test with its contact test of hit scripts. The record's
; fields are in record.s; the
; content (light records, drive spaces, canister cargo, system names) is in tables.s.

; The next slot at or below d0.w whose status byte (table a4) has bit \1; to \2 when none
; is left (the counter then -1). A pass enters it with d0.w = 114 and goes on after each
; slot with dbf d0 to the label before it.
NextSlotWith macro
.scan\@:
        btst    #\1,0(a4,d0.w)
        dbne    d0,.scan\@
        beq     \2
        endm

        include "objects/table.s"
        include "objects/normalise.s"
        include "objects/lighting.s"
        include "objects/scene.s"
        include "objects/passes.s"
        include "objects/hits.s"
        include "objects/upkeep.s"
        include "objects/relative.s"
        include "objects/thrust.s"
        include "objects/rotation.s"
        include "objects/turning.s"
        include "objects/gravity.s"
        include "objects/steering.s"
        include "objects/frames.s"
        include "objects/contact.s"
        include "objects/collision.s"
        include "objects/intervals.s"
        include "objects/rays.s"
        include "objects/raytest.s"
