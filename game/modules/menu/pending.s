; The pages and rows that the later menu issues write (docs/menus.md): each stops under its
; name until its routine is written, so nothing silently does nothing. The table that
; names them (MenuActionTable, RefreshTable, ScrollTable) does not change when they come.

        PendingRoutine OpenPortTradePage        ; the trade page (row $9818)
        PendingRoutine BuildTradePage
        PendingRoutine RedrawTradePage
        PendingRoutine TradeItem                ; a trade row ($9831)
        PendingRoutine SellHeldItemUnit         ; the sale page's row ($983f)
        PendingRoutine OpenEquipmentPage        ; the equipment page (row $980a)
        PendingRoutine RedrawEquipmentPage
        PendingRoutine BuildPortServicesPage    ; the port's services (row $980b)
        PendingRoutine OpenShipOffersPage       ; the ships for sale (row $980d)
        PendingRoutine RefreshShipOffersPage
        PendingRoutine RedrawShipOffersPage
        PendingRoutine SelectShipOffer          ; a ship for sale ($9811)
        PendingRoutine ShowShipModelPage        ; page 12, one ship
        PendingRoutine DrawPanelModelFrame      ; page 12's turning model
        PendingRoutine OpenRepairYard           ; the repair yard (row $980e)
        PendingRoutine ShowRepairYardPage
        PendingRoutine RepairEquipmentBit       ; the repair yard's rows ($9812 to $9817)
        PendingRoutine RepairHullPoint
        PendingRoutine RestoreLimitWord
        PendingRoutine ServiceShip
        PendingRoutine ServiceDrive
        PendingRoutine ServiceEquipment
        PendingRoutine ShowOfferBoard           ; page 14
