; The routines the renderer's tables name that are not written yet: opcode handlers and the
; outline polygons' edge commands and skips. Each stops the program under its name
; ("Routine Name is not written yet."); whoever writes one deletes its line. They lie here,
; beside the tables, so that the tables' label differences stay within a word.
