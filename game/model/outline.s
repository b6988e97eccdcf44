; The outline polygons' edge programs: a command byte 2k names entry k of EdgeCommandTable,
; and the skip loop of a culled polygon passes over a command's operands through entry k of
; EdgeSkipTable. Both are written by the build from the one definition of the command bytes
; (tools/modelc/opcodes.h). The commands and the loops that read the tables come with the
; outline polygons, right beside them; until then each entry names a stop (model/pending.s).

EdgeCommandTable:
        EdgeCommandWords
EdgeSkipTable:
        EdgeSkipWords
