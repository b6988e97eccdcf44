; Least forms of the module's routines that later work writes (docs/ship.md): the panel's
; icon row and equipment panel, the deploy key, the view cycle (slot 1) and the cockpit
; overlay (slot 4) return at once. Whoever writes one deletes its line here.

DrawShipStatusIcons:
RefreshEquipmentPanel:
HideEquipmentPanel:
HandleDeployKey:
CycleViewDirection:
DrawCockpitOverlay:
        rts

; Returns d0 = -1 (Z clear): the owner has drawn its panel.
ShowEquipmentPanel:
        moveq   #-1,d0
        rts

