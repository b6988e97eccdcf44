; The class handlers: the kind of body a class becomes by its temperature, and in developed
; places its name and the ports about it. Each is named by BodyClassTable as its distance
; from BodyClassHandlerBase (0: none). In: a0 = the record, d0 = its mass value. They may
; change d0-d7 and a0 (the last template body added); ClassifyBodyRecord restores the rest.

; The class codes and models the handlers give.
ColdDesertClass         equ     12
FrozenEarthClass        equ     14
OceanWorldClass         equ     16
SettledMoonClass        equ     18
SettledWorldClass       equ     22
HotDesertClass          equ     24
IceMoonClass            equ     8
ConvertedStarClass      equ     50
ConvertedStarHeat       equ     994
ConvertedStarKelvin     equ     11273
SettledKelvin           equ     295
; The kinds of the names module 9 gives (docs/names.md).
TemplateNameKind        equ     6
SizedTemplateNameKind   equ     7
SettledNameKind         equ     8
TemperateNameKind       equ     9
BodyNameKind            equ     10
; The groups of TemplateModelTable (byte offsets).
SettledPorts            equ     0
BodyPorts               equ     24
TemperatePorts          equ     48
HotTemperatePorts       equ     72

BodyClassHandlerBase:
        rts

; By the temperature T: hot above 313, temperate from 216 (the draw decides between an ocean
; world and a world settled or named by the development D), cool, and cold (the cold
; handler).
TemperatureBandHandler:
        move.w  developmentLevel(a6),d2
        move.w  brTemperature(a0),d1
        cmp.w   #313,d1
        bls   .notHot
        move.w  #mdlWorldDesert,brBodyModel(a0)
        move.w  #HotDesertClass,brBodyClass(a0)
        lsr.w   #1,d0
        add.w   d0,d1
        move.w  d1,brTemperature(a0)
        rts
.notHot:
        cmp.w   #215,d1
        bls   .cool
        add.w   #35,d1
        move.w  d1,brTemperature(a0)
        bsr     NextBodyRandom
        lsr.b   #2,d0                   ; x: 0 to 63
        move.b  brTemperature+1(a0),d1
        sub.b   #250,d1                 ; y
        cmp.b   d1,d0
        bhi   .failed
        cmp.w   #4,d2
        bcs   .done
        moveq   #TemperateNameKind,d0
        bsr     NameBodyRecord
        cmp.w   #16,d2
        bcs   .done
        cmp.w   #280,brTemperature(a0)
        bgt   .warm
        move.w  #mdlWorldTemperate,brBodyModel(a0)
        move.w  d2,d1
        lsr.w   #6,d1
        moveq   #TemperatePorts,d3
        bsr     AddTemplateBodyRecords
        cmp.w   #40,d2
        bcs   .done
        moveq   #0,d0
        cmp.w   #80,d2
        bcs   .size
        moveq   #1,d0
.size:  bra     AddSizedTemplateBody
.warm:  moveq   #SettledPorts,d3
        moveq   #15,d1
        and.b   bodySeed+3(a6),d1
        bne   .ports
        move.w  #mdlWorldOcean,brBodyModel(a0)
        moveq   #HotTemperatePorts,d3
.ports: move.w  d2,d1
        lsr.w   #5,d1
        bsr     AddTemplateBodyRecords
        bra   SizedBySettlement
.failed:
        cmp.w   #120,d2
        bcc   SettledWorld
        move.w  #mdlWorldOcean,brBodyModel(a0)
        move.w  #OceanWorldClass,brBodyClass(a0)
.done:  rts
.cool:  cmp.w   #170,d1
        blt   .cold
        add.w   #25,d1
        move.w  d1,brTemperature(a0)
        cmp.w   #200,d2
        bcc   SettledWorld
        move.w  #mdlWorldDesert,brBodyModel(a0)
        move.w  #ColdDesertClass,brBodyClass(a0)
        rts
.cold:  cmp.w   #66,d1
        blt   ColdBodyHandler
        cmp.w   #123,d1
        bgt   ColdBodyHandler
        add.w   #22,d1
        move.w  d1,brTemperature(a0)
        move.w  #mdlWorldEarthlike,brBodyModel(a0)
        move.w  #FrozenEarthClass,brBodyClass(a0)
        rts

; A world settled at 295 K, named, with ports by the development d2.
SettledWorld:
        move.w  #SettledKelvin,brTemperature(a0)
        move.w  #mdlWorldSettled,brBodyModel(a0)
        move.w  #SettledWorldClass,brBodyClass(a0)
        moveq   #SettledNameKind,d0
        bsr     NameBodyRecord
        move.w  d2,d1
        lsr.w   #5,d1
        moveq   #SettledPorts,d3
        bsr     AddTemplateBodyRecords
; From a development of 30 one port by its size: small, then larger, the largest from 242.
SizedBySettlement:
        cmp.w   #30,d2
        bcs   .none
        moveq   #0,d0
        cmp.w   #50,d2
        bcs   .size
        moveq   #1,d0
        cmp.w   #242,d2
        bcs   .size
        moveq   #2,d0
.size:  bra     AddSizedTemplateBody
.none:  rts

; A cold body: settled in a mild band of a well developed place; otherwise frozen, named where
; it is warm enough for someone to live there.
ColdBodyHandler:
        move.w  developmentLevel(a6),d2
        move.w  brTemperature(a0),d1
        add.w   #20,d1
        move.w  d1,brTemperature(a0)
        cmp.w   #150,d2
        bcs   .frozen
        cmp.w   #273,d1
        blt   .frozen
        cmp.w   #313,d1
        bgt   .frozen
        move.w  #SettledKelvin,brTemperature(a0)
        move.w  #mdlGreyMoon,brBodyModel(a0)
        move.w  #SettledMoonClass,brBodyClass(a0)
        moveq   #SettledNameKind,d0
        bsr     NameBodyRecord
        move.w  d2,d1
        lsr.w   #6,d1
        moveq   #SettledPorts,d3
        bsr     AddTemplateBodyRecords
        moveq   #0,d0
        cmp.w   #180,d2
        bcs   .size
        moveq   #1,d0
.size:  bra     AddSizedTemplateBody
.frozen:
        move.w  #mdlMoonFrozen,brBodyModel(a0)
        move.w  #IceMoonClass,brBodyClass(a0)
        cmp.w   #530,d1
        bgt   .done
        cmp.w   #200,d2
        bcs   .warmer
        cmp.w   #160,d1
        bge   .named
.warmer:
        cmp.w   #180,d1
        blt   .done
        cmp.w   #6,d2
        bls   .done
.named: cmp.w   #71,brMassExponent(a0)
        blt   .light
        move.w  #71,brMassExponent(a0)
.light: moveq   #BodyNameKind,d0
        bsr     NameBodyRecord
        cmp.w   #30,d2
        bcs   .done
        moveq   #0,d1
        moveq   #BodyPorts,d3
        bsr     AddTemplateBodyRecords
        cmp.w   #100,d2
        bcs   .done
        moveq   #0,d0
        cmp.w   #170,d2
        bcs   .small
        moveq   #1,d0
.small: bra     AddSizedTemplateBody
.done:  rts

; A body between 150 and 500 K: named, and mined in developed places.
WarmBodyHandler:
        move.w  developmentLevel(a6),d2
        move.w  brTemperature(a0),d1
        cmp.w   #500,d1
        bgt   .done
        cmp.w   #150,d1
        blt   .done
        cmp.w   #180,d2
        bhi   .named
        cmp.w   #200,d1
        blt   .done
        cmp.w   #8,d2
        bls   .done
.named: moveq   #BodyNameKind,d0
        bsr     NameBodyRecord
        cmp.w   #45,d2
        bcs   .done
        moveq   #0,d1
        moveq   #BodyPorts,d3
        bsr     AddTemplateBodyRecords
        cmp.w   #150,d2
        bcs   .done
        moveq   #0,d0
        bra     AddSizedTemplateBody
.done:  rts

; A body from 220 K in a place developed past 50: named, and a port from 80.
HotBodyHandler:
        move.w  developmentLevel(a6),d2
        cmp.w   #220,brTemperature(a0)
        blt   .done
        cmp.w   #50,d2
        bls   .done
        moveq   #BodyNameKind,d0
        bsr     NameBodyRecord
        cmp.w   #80,d2
        bcs   .done
        moveq   #0,d1
        moveq   #BodyPorts,d3
        bra     AddTemplateBodyRecords
.done:  rts

; A body too small to pull anything: its mass is 0; named as the hot handler names.
MasslessBodyHandler:
        move.l  #56,brMassMantissa(a0)  ; the zero mass, (0, 56)
        cmp.w   #220,brTemperature(a0)
        blt   .done
        cmp.w   #50,developmentLevel(a6)
        bls   .done
        moveq   #BodyNameKind,d0
        bra     NameBodyRecord
.done:  rts

; A giant lit as a small hot star, once in four: two draws, each negative to go on.
ChanceConversionHandler:
        bsr     NextBodyRandom
        bpl   ChanceConversionEnd
; Once in two: one draw.
ChanceConversionOnce:
        bsr     NextBodyRandom
        bpl   ChanceConversionEnd
        cmp.w   #2,bodyCount(a6)
        ble   ChanceConversionEnd     ; never the first bodies of a list
        move.w  #mdlStarWhiteDwarf,brBodyModel(a0)
        move.w  #ConvertedStarClass,brBodyClass(a0)
        move.l  #ConvertedStarHeat,brBodyHeat(a0)
        move.w  #ConvertedStarKelvin,brTemperature(a0)
        subq.w  #1,brMassExponent(a0)   ; half the mass
ChanceConversionEnd:
        rts
