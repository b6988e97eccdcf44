; The body generator's part of the check a saved game passes before it changes the running
; game: the counts it left are read by other modules (module 16 copies sizedTemplateCount,
; module 2 shows classifiedBodyCount, module 12 counts the templates down), so each must be
; one a list can have.

; a0 = the saved global block (its first 14,446 bytes, laid out as a6's). Out: d0 = 0 with
; Z set when the module's fields can be taken, else d0 = the offset of the first field
; refused (Z clear). Keeps every other register.
CheckBodySaveState:
        move.l  d1,-(a7)
        move.w  #templateCount,d0
        cmp.b   #TemplateLimit,templateCount(a0)
        bhi   .refused
        move.w  #sizedTemplateCount,d0
        move.b  sizedTemplateCount(a0),d1
        cmp.b   templateCount(a0),d1
        bhi   .refused                ; more added singly than added at all
        move.w  #classifiedBodyCount,d0
        cmp.b   #BodyListRecords,classifiedBodyCount(a0)
        bhi   .refused
        moveq   #0,d0
.refused:
        ext.l   d0
        move.l  (a7)+,d1
        tst.l   d0
        rts
