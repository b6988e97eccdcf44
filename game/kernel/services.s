; The service jump table: entry k at ServiceJumpTable + 6k, one absolute jump each. Callers
; name an entry by its equate, svc<Name> = 6k, as jsr svcGetTextById(a5). An entry that
; shares its routine with an earlier one carries its number in its name. Routines that are
; not written yet stop the program (pending.s).

; Service Name: the next entry, svcName, jumps to Name.
Service macro
svc\1   equ     *-ServiceJumpTable
        jmp     \1
        endm

; ServiceTo Name,Target: the next entry, svcName, jumps to Target.
ServiceTo macro
svc\1   equ     *-ServiceJumpTable
        jmp     \2
        endm

ServiceJumpTable:
        Service   SquareRoot32                              ; 0
        Service   VectorLength3                             ; 1
        Service   FloatSquareRootWord                       ; 2
        Service   FloatSquareRoot                           ; 3
        Service   NextRandom                                ; 4
        Service   RandomBelow                               ; 5
        Service   NextSeededRandom                          ; 6
        Service   ReadKeyFromQueue                          ; 7
        Service   UngetKey                                  ; 8
        Service   ReadClickEvent                            ; 9
        Service   ClearClickEvent                           ; 10
        Service   SetFocusModule                            ; 11
        Service   ProjectToScreen                           ; 12
        Service   RenderObject                              ; 13
        Service   RenderModelAtViewPosition                 ; 14
        Service   RenderModelAtViewPositionB                ; 15
        Service   RenderBuiltInModelAtViewPosition          ; 16
        Service   GetRelativePosition                       ; 17
        Service   GetObjectWorldPosition                    ; 18
        Service   ComputeObjectViewMatrix                   ; 19
        Service   DrawStalkMarker                           ; 20
        Service   BlitBitmap                                ; 21
        Service   BlitBitmapBothBuffers                     ; 22
        ServiceTo BlitBitmap23,BlitBitmap                   ; 23
        Service   AddClickZones                             ; 24
        Service   AddSquareClickZone                        ; 25
        Service   AddClickZone                              ; 26
        Service   SetDefaultClickZones                      ; 27
        Service   RemoveClickZone                           ; 28
        Service   ClearClickZones                           ; 29
        Service   GetTextById                               ; 30
        Service   DrawFormattedText                         ; 31
        Service   GetTextWrapped                            ; 32
        Service   DrawFormattedTextBothBuffers              ; 33
        Service   DrawStringBothBuffers                     ; 34
        Service   DrawString                                ; 35
        Service   DrawStringShadowed                        ; 36
        Service   DrawFormattedTextShadowed                 ; 37
        Service   FormatSignedDecimal                       ; 38
        Service   FillDiscInColour                          ; 39
        Service   DrawClippedLine                           ; 40
        Service   DrawUnclippedLine                         ; 41
        Service   FillQuad                                  ; 42
        Service   AllocExtPaletteSlotForColour              ; 43
        Service   GetExtPaletteIndex                        ; 44
        Service   ComputeScreenAddress                      ; 45
        ServiceTo ReturnAtOnce46,ReturnAtOnce               ; 46
        Service   SetFillColour                             ; 47
        Service   SetPalettePair                            ; 48
        Service   SetDefaultPalettes                        ; 49
        Service   FillViewAreaBlue                          ; 50
        Service   ClearViewArea                             ; 51
        Service   ClearScreenHidingPointer                  ; 52
        Service   StorePaletteRegisters                     ; 53
        Service   CopyPanelToFrontScreen                    ; 54
        Service   SetPaletteColour14                        ; 55
        Service   FlipScreensHidingPointer                  ; 56
        Service   DrawToFrontScreen                         ; 57
        Service   DrawToBackScreen                          ; 58
        Service   WaitCountdownZero                         ; 59
        Service   CopyFrontToBackScreen                     ; 60
        Service   WaitNextVerticalBlank                     ; 61
        Service   CopyIndexedString                         ; 62
        Service   PlaySoundEffect                           ; 63
        ServiceTo PlaySoundEffect64,PlaySoundEffect         ; 64
        ServiceTo PlaySoundEffect65,PlaySoundEffect         ; 65
        ServiceTo PlaySoundEffect66,PlaySoundEffect         ; 66
        ServiceTo ReturnAtOnce67,ReturnAtOnce+4             ; 67
        ServiceTo ReturnAtOnce68,ReturnAtOnce               ; 68
        ServiceTo ReturnAtOnce69,ReturnAtOnce               ; 69
        ServiceTo ReturnAtOnce70,ReturnAtOnce+6             ; 70
        ServiceTo ReturnAtOnce71,ReturnAtOnce+2             ; 71
        ServiceTo ReturnAtOnce72,ReturnAtOnce+4             ; 72
        Service   SetModelAndTextTables                     ; 73
        Service   ResetModelAndTextTables                   ; 74
        Service   BroadcastModuleMessage                    ; 75
        Service   AllocateObject                            ; 76
        Service   AllocateObjectHighSlot                    ; 77
        Service   RemoveObject                              ; 78
        Service   RemoveObjectSilently                      ; 79
        Service   RemoveTransientObjects                    ; 80
        Service   ApplyObjectHit                            ; 81
        Service   StepShipSystems                           ; 82
        Service   AgeShipSystems                            ; 83
        Service   InitObjectFromTemplate                    ; 84
        Service   InitObjectSlots                           ; 85
        Service   ObjectAddressToA0                         ; 86
        Service   ObjectAddressToA6                         ; 87
        Service   SetObjectSlotStatus                       ; 88
        Service   GetMouseMotion                            ; 89
        Service   SetMouseMotion                            ; 90
        Service   AnglesToMatrixA                           ; 91
        Service   AnglesToMatrixB                           ; 92
        Service   AnglesToMatrixC                           ; 93
        Service   Subtract64                                ; 94
        Service   AddObjectPosition64                       ; 95
        Service   PlaceObjectByAngles                       ; 96
        Service   UpdateObjectPlacement                     ; 97
        Service   AddOffsetToObjectPosition                 ; 98
        Service   RenderObjectsWithEffects                  ; 99
        Service   RenderAllObjects                          ; 100
        Service   UpdateAllObjects                          ; 101
        Service   RenderModelInFrontOfObject                ; 102
        Service   ForEachObject                             ; 103
        Service   ForEachObjectOnScreen                     ; 104
        Service   ClearObjectMarks                          ; 105
        Service   MatrixTransposeTimesVector                ; 106
        Service   MatrixTimesVector                         ; 107
        Service   InputTextLine                             ; 108
        Service   ParseSignedDecimal                        ; 109
        ServiceTo SetDefaultPalettes110,SetDefaultPalettes  ; 110
        Service   RotateMatrixAxes                          ; 111
        Service   ApplyObjectRotations                      ; 112
        Service   SteeringTermsA                            ; 113
        Service   TurnTermsToFaceObject                     ; 114
        Service   RollTermFromGlobalVector                  ; 115
        Service   TurnTermsFromDirection                    ; 116
        Service   TurnTermsFromDirectionB                   ; 117
        Service   PointAlongObjectAxis                      ; 118
        Service   RelativeDirectionToObjectB                ; 119
        Service   RelativeDirectionToObject                 ; 120
        Service   ClampToObjectRange                        ; 121
        Service   ApplyLimitedThrustToVelocity              ; 122
        Service   ApplyThrustToVelocity                     ; 123
        Service   NormaliseVector32To16                     ; 124
        Service   ApplyParentGravity                        ; 125
        Service   UpdateGravityFrame                        ; 126
        Service   OrthonormaliseMatrix                      ; 127
        Service   NormaliseVector16                         ; 128
        Service   RelativePositionVector                    ; 129
        Service   RelativePosition64                        ; 130
        Service   TestObjectCollisionMarked                 ; 131
        Service   TestObjectCollision                       ; 132
        Service   FireObjectWeapon                          ; 133
        Service   CreateObjectForObject                     ; 134
        Service   LaunchObjectFromObject                    ; 135
        Service   BurnObjectFuel                            ; 136
        Service   TraceRayFromObject                        ; 137
        Service   TraceReflectedRay                         ; 138
        Service   ScaleVector32ToLength                     ; 139
        Service   GetModelAddress                           ; 140
        Service   RunTimedSequence                          ; 141
        Service   RestartGameLoop                           ; 142
        Service   MarkObjectState2                          ; 143
        Service   MarkObjectState7                          ; 144
