; The ModelRenderFrame: the 220 bytes below a6 (link a6,#-220) in which one model is drawn.
; Every field is an offset from a6 under the prefix mrf. Fields -190 to -158, -134 and -122
; are the work fields of the outline polygons, the name texts and the child frames.

ModelRenderFrameSize    equ     220

mrfNormalTablePtr       equ     -220    ; long: the model's face-normal table
mrfVertexDataPtr        equ     -216    ; long: its ModelVertexEntry array
mrfObjectRecordPtr      equ     -212    ; long: the record drawn (byte-code object operands)
mrfModelScaleExponent   equ     -208    ; word e: a model unit is 2^e viewOrigin units
mrfSavedVertexBuffer    equ     -206    ; long: a child frame's parent a4
mrfSavedByteCodePtr     equ     -202    ; long: a child frame's parent a5
mrfLightVectorView      equ     -198    ; 3 words: the light in view axes
mrfViewUnitExponent     equ     -192    ; word: the depth keys' exponent
mrfOutlineNodeHandler   equ     -190    ; long: the command area of the polygon node being filled
mrfOutlineFlags         equ     -186
mrfCircleAxisNumber     equ     -184
mrfCircleAxisCache      equ     -182    ; 3 words
mrfPreviousVertex       equ     -176
mrfContourFirstVertex   equ     -172
mrfPenBehind            equ     -168
mrfContourEntryPoint    equ     -166    ; 2 words
mrfContourStarted       equ     -162
mrfOutlineColour        equ     -160
mrfAuxMirrorParity      equ     -158
mrfMirrorFlag           equ     -156    ; word: sign set mirrors a child model in x
mrfBaseColour           equ     -154    ; word: added to relative colour operands
mrfVertexStamp          equ     -152    ; byte
mrfPrimitiveColour      equ     -150    ; word
mrfCircleFlags          equ     -148    ; word: bit 7 of its low byte asks for shapes
mrfCircleDiameter       equ     -146    ; long, in viewOrigin units
mrfLineStart            equ     -134    ; 3 longs: a name text's line start
mrfAuxMatrix            equ     -122    ; 9 words
mrfShadeColours         equ     -104    ; 8 words of the current light
mrfSharedVertexLinks    equ     -88     ; 5 longs: the parent's records of vertices -5 to -1
mrfNestingDepth         equ     -64     ; word: byte-code variable 0
mrfByteCodeVariables    equ     -64     ; words from here
mrfPartOptions          equ     -62     ; variable 1: a part list's options word
mrfPartTypeOffset       equ     -60     ; variable 2: 2 x the type of the part being drawn
mrfPartCountdown        equ     -58     ; variable 3: the parts still to draw
mrfPartIndex            equ     -56     ; variable 4: the part's number, a label's second value
mrfEyeInModel           equ     -50     ; 3 words, in units of 2^eyeExponent
mrfEyeExponent          equ     -44     ; word
mrfLightInModel         equ     -42     ; 3 words
mrfModelToViewMatrix    equ     -36     ; 9 Q15 words: row i is model axis i in view axes
mrfSpareWord            equ     -18     ; a view-position record's +18; nothing reads it
mrfViewOrigin           equ     -16     ; 3 longs: the model origin in view space
mrfSavedModelPtr        equ     -4      ; long: the ModelHeader drawn

; The words of a ModelHeader (signed; offsets from the header).
mhProgramOffset         equ     0       ; the byte code
mhVertexTableOffset     equ     2       ; the ModelVertexEntry array
mhVertexBufferBytes     equ     4       ; 64 a vertex entry, at least 64
mhNormalTableOffset     equ     6
mhShadeCacheBytes       equ     8       ; with its 4-byte head
mhScaleExponent         equ     10      ; a model unit is 2^this viewOrigin units
mhDepthShift            equ     12      ; the size-scale exponent
mhBoundRadius           equ     14      ; in model units
mhHideSizeClass         equ     16      ; from this size class the object is beyond range
mhFarAppearance         equ     18      ; high byte the circle kind, low 12 bits the disc colour
mhDiscSizeClass         equ     20      ; from this size class the object is a disc
mhRadiusMantissaA       equ     22
mhRadiusMantissaB       equ     24
mhHitTestOffset         equ     26
mhStatsOffset           equ     28
ModelHeaderSize         equ     30
