; The pages and rows that the later menu issues write (docs/menus.md): each stops under its
; name until its routine is written, so nothing silently does nothing. The table that
; names them (MenuActionTable, RefreshTable, ScrollTable) does not change when they come.

        PendingRoutine BuildPortServicesPage    ; the port's services (row $980b)
        PendingRoutine ShowOfferBoard           ; page 14
