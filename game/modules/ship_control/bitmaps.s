; The ship module's pictures (art/*.art, compiled by bitmapc), the device and mount tables
; that pick them, and the equipment panel's caption.

; Bitmap \1 from bitmaps/\2.bin.
Picture macro
\1:
        incbin  "bitmaps/\2.bin"
        even
        endm

; The icon row: the right-hand group's wells, the flags' icons, the views, the states.
        Picture IconRowBackground,icon_row_background
        Picture IconNames,icon_names
        Picture IconGearUp,icon_gear_up
        Picture IconJumpReady,icon_jump_ready
        Picture IconViewFront,icon_view_front
        Picture IconViewRear,icon_view_rear
        Picture IconViewOutside,icon_view_outside
        Picture IconViewAimed,icon_view_aimed
        Picture IconThrustSet,icon_state_thrust
        Picture IconManualLocked,icon_state_locked
        Picture IconDocking,icon_state_docking
        Picture IconResting,icon_state_resting
        Picture IconDocked,icon_state_docked
; The outside camera's pad beside the view icon, and its place cleared.
        Picture CameraPad,camera_pad
        Picture CameraPadClear,camera_pad_clear
; The equipment panel: its strip, the marker, the devices of the row.
        Picture PanelStrip,panel_strip
        Picture SelectedMountMarker,selected_mount
        Picture DeviceShieldA,device_shield
        Picture DeviceShieldB,device_shield_heavy
        Picture DeviceAnalyser,device_analyser
        Picture DeviceCapsule,device_capsule
        Picture DeviceScoop,device_scoop
        Picture DeviceTracer,device_tracer
        Picture DeviceScanner,device_scanner
        Picture DeviceUnitReady,device_unit_ready
        Picture DeviceUnitNear,device_unit_near
; The mounts' icons by device kind, on the even and the odd mounts' plates.
        Picture MountProbeEven,mount_0_even
        Picture MountProbeOdd,mount_0_odd
        Picture MountMineEven,mount_1_even
        Picture MountMineOdd,mount_1_odd
        Picture MountMissileEven,mount_2_even
        Picture MountMissileOdd,mount_2_odd
        Picture MountHeavyEven,mount_3_even
        Picture MountHeavyOdd,mount_3_odd
        Picture MountTorpedoEven,mount_4_even
        Picture MountTorpedoOdd,mount_4_odd
        Picture MountDecoyEven,mount_5_even
        Picture MountDecoyOdd,mount_5_odd

; Entry kind x 2 (+ 1 on an odd mount): the icon's offset from the table. Kinds 6 and 7
; have none (the panel draws no icon for them).
MountIconKinds          equ     6
EquipmentIconTable:
        dc.w    MountProbeEven-EquipmentIconTable,MountProbeOdd-EquipmentIconTable
        dc.w    MountMineEven-EquipmentIconTable,MountMineOdd-EquipmentIconTable
        dc.w    MountMissileEven-EquipmentIconTable,MountMissileOdd-EquipmentIconTable
        dc.w    MountHeavyEven-EquipmentIconTable,MountHeavyOdd-EquipmentIconTable
        dc.w    MountTorpedoEven-EquipmentIconTable,MountTorpedoOdd-EquipmentIconTable
        dc.w    MountDecoyEven-EquipmentIconTable,MountDecoyOdd-EquipmentIconTable
; The centres of the mounts' icons: one row of eight along the top of the console's lent
; area (x 80 to 207, lines 168 to 178, their rims on the panel's top edge), their plates
; dark and blue in turn.
MountPositionTable:
        dc.w    88,173, 104,173, 120,173, 136,173
        dc.w    152,173, 168,173, 184,173, 200,173
; The caption under the mounts, over the strip: text, colour (white), x, y, no wrapping.
MountCaption:
        dc.w    txtMountCaption,15,80,179,0
