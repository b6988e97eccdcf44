; The body list's records (docs/bodies.md), the elements of the predefined lists, and the
; one conversion every number pair of a record is made with. No bytes.

; BodyRecord: 64 bytes, records back to back from the list's base; the list ends at the
; first record whose first long is 0. Every field carries the prefix br.
brMassMantissa          equ     0       ; the mass pair, bias 63; zero mass is (0, 56)
brMassExponent          equ     2
brNameSeed              equ     4       ; long: the name's seed, the object's +118
brParentEntry           equ     8       ; the parent's number in the list (1 up), 0 none
brBodyClass             equ     10      ; 0 a pair's centre, 2 to 62 bodies, 64 up ports
brBodyModel             equ     12      ; 0: no body (the class was rejected)
brOrbitRadius           equ     14      ; the radius pair about the parent, bias 25; 0 a zero radius
brOrbitPhase            equ     18      ; the orbit's angle at clock 0
brOrbitPeriod           equ     20      ; the period pair, bias 6; (0, 0) without a parent
brBodyHeat              equ     24      ; long: its heat; once the objects are made, its object
brExtraDraw             equ     28      ; a draw 0 to 255 that nothing reads
brOrbitTilt             equ     30      ; the orbit plane's angle
brTemperature           equ     32      ; kelvin
brBodyName              equ     34      ; 24 bytes, zero-terminated
brSpinCode              equ     58      ; byte: 0, or 1 to 3 for one, two, four turns a day
brLevelFlags            equ     59      ; byte: bits 0-6 the level, bit 7 a generated name
brSpareWord             equ     60      ; 0
brAxisTilt              equ     62      ; the spin axis's angle
BodyRecordSize          equ     64
BodyNameSize            equ     24
BodyListRecords         equ     61      ; a list's room: 61 records, then the end long
BodyListSize            equ     BodyListRecords*BodyRecordSize+4        ; 3,908 bytes

; PredefinedBodyElement: 64 bytes as the lists hold them (game/data/bodies/lists.bodies).
peMassPlusOne           equ     0       ; long: the mass value + 1; 0 is the list's end
peRadius                equ     14      ; long: the orbit's radius as a number
peEndCounts             equ     4       ; the end marker: a long for a6+634 to 637,
peEndTemplates          equ     8       ; a word for a6+664 and 665

; Masses and places that a rule of the generator compares with.
StarMass                equ     17000000        ; from this mass value on a body is a star
StarPairModel           equ     32      ; the model of a pair's centre (drawn as nothing)
SurfacePortClass        equ     70
FirstPortClass          equ     64
EightBerthClass         equ     68
TemplateLimit           equ     18      ; template bodies a list may have
LastBodyClass           equ     22      ; BodyClassTable's last class (bodyc checks 23)

; NormalisedPair value,exponent,bias: the unsigned long in the data register \1 as a mantissa
; word (0x4000 to 0x7FFF, in \1's low word) and an exponent (\2.w): value = mantissa /
; 32,768 x 2^(exponent - bias). 0 gives (0, bias - 7). \1's high word is left undefined.
NormalisedPair macro
        moveq   #32+\3,\2
        tst.l   \1
        beq   .zero\@
        bmi   .top\@
.shift\@:
        subq.w  #1,\2
        add.l   \1,\1
        bpl   .shift\@
.top\@: swap    \1
        lsr.w   #1,\1
        bra   .done\@
.zero\@:
        moveq   #\3-7,\2
.done\@:
        endm
