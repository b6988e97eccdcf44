; Least forms of the module's routines that later work writes (docs/ship.md): the panel's
; icon row and equipment panel, the deploy key, the view cycle (slot 1) and the cockpit
; overlay (slot 4) return at once; the handlers of the docking and launch sequences, the
; port waits, the external view, the jump's arrival and the ship's loss stop the program
; under their names. Whoever writes one deletes its line here.

DrawShipStatusIcons:
RefreshEquipmentPanel:
HideEquipmentPanel:
HandleDeployKey:
        rts

; Returns d0 = -1 (Z clear): the owner has drawn its panel.
ShowEquipmentPanel:
        moveq   #-1,d0
        rts

        PendingRoutine ExternalViewHandlers
        PendingRoutine CompleteLaunch
        PendingRoutine CompleteDocking
        PendingRoutine WaitForPortWordA
        PendingRoutine WaitForPortWordB
        PendingRoutine RenderExternalView
        PendingRoutine CompleteJumpArrival
        PendingRoutine ShipLossStep
        PendingRoutine ForgetTarget
