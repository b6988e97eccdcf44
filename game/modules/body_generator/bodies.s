; Module 0, BodyGeneratorModule: the bodies of a place. GenerateBodies (slot 7) writes the
; place's body list from its seed, or copies a predefined list, and a second call makes the
; list's objects for module 1. docs/bodies.md has the list, the classes and the decisions.

        include "modules/body_generator/generate.s"
        include "modules/body_generator/groups.s"
        include "modules/body_generator/classify.s"
        include "modules/body_generator/handlers.s"
        include "modules/body_generator/templates.s"
        include "modules/body_generator/predefined.s"
        include "modules/body_generator/names.s"
        include "modules/body_generator/objects.s"
        include "modules/body_generator/savecheck.s"

; Slot 9: d0.w = twice the text's number, a0 = the buffer.
Module0GetText:
        and.w   #$3fe,d0
        lea     ModuleTexts0,a1
        jmp     svcCopyIndexedString(a5)
