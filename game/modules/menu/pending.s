; The pages and rows that the later menu issues write (docs/menus.md): each stops under its
; name until its routine is written, so nothing silently does nothing. The table that
; names them (MenuActionTable, RefreshTable, ScrollTable) does not change when they come.

        PendingRoutine ShowOfferBoard           ; page 14
        PendingRoutine ShowPortShipContractOffer        ; a port's ship contract ($981e to $9821)
        PendingRoutine OpenOfferBoardA          ; the offer boards ($9826, $9827)
        PendingRoutine OpenOfferBoardB
