; Least forms of other modules' services that the ship module calls (docs/kernel.md), each
; replaced where its module is written: module 7's notices are empty.

; Module 7's notices, to come (docs/ports.md has where their
; draws go): no notice written.
; GenerateBulletin: a0 = the record, a1 = the next BulletinRecord: adds none.
GenerateBulletin:
        rts
