; Services whose routines are not written yet: each stops the program under the routine's
; name (the Pending macro, kernel/stops.s). A routine that is written replaces its line here.

        Pending ApplyObjectRotations,112
        Pending SteeringTermsA,113
        Pending TurnTermsToMatchObject,114
        Pending RollTermFromGlobalVector,115
        Pending TurnTermsFromDirection,116
        Pending TurnTermsFromDirectionB,117
        Pending PointAlongObjectAxis,118
        Pending RelativeDirectionToObjectB,119
        Pending RelativeDirectionToObject,120
        Pending ClampToObjectRange,121
        Pending ScaleToWordRangeA,122
        Pending ScaleToWordRangeB,123
        Pending NormaliseVector32To16,124
        Pending ComparePositionWithParent,125
        Pending TestParentRadius,126
        Pending RelativePositionVector,129
        Pending RelativePosition64,130
        Pending TestObjectCollisionMarked,131
        Pending TestObjectCollision,132
        Pending FireObjectWeapon,133
        Pending CreateObjectForObject,134
        Pending LaunchObjectFromObject,135
        Pending TraceRayFromObject,137
        Pending TraceRayFromObjectChecked,138
        Pending MarkObjectState2,143
        Pending MarkObjectState7,144
