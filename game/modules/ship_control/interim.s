; Least forms of the module's routines that later work writes (docs/ship.md): the handlers of the docking and launch sequences, the
; port waits, the external view, the jump's arrival, the ship's loss and the dropping of a target stop the program
; under their names. Whoever writes one deletes its line here.

        PendingRoutine ExternalViewHandlers
        PendingRoutine CompleteLaunch
        PendingRoutine CompleteDocking
        PendingRoutine WaitForPortWordA
        PendingRoutine WaitForPortWordB
        PendingRoutine RenderExternalView
        PendingRoutine CompleteJumpArrival
        PendingRoutine ShipLossStep
        PendingRoutine ForgetTarget
