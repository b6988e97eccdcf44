#!/bin/bash
# The build checks of the offence table: game/modules/offence_record/events.s, assembled with
# its rules (eventrules.s), is taken as it stands; a copy with one fault each stops the build
# at the line of the row (or the table's end) that breaks a rule, naming the rule, and nothing
# is written.
# Usage: offence_rows_refused.sh XLAT GAME_DIR DIR
set -u
xlat=$1 game=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
table=$game/modules/offence_record/events.s
wrapper() {
  printf '        include "modules/offence_record/eventrules.s"\n        include "%s"\n' "$1" > "$dir/$2.s"
}
. "$(dirname "$0")/table_refused.sh"
taken

# Event 3 (the kernel's caller hands no port) told and answered without a witness.
refused weapons OffenceAnsweredWithoutAPort 'OffenceRow 1,100,OffenceTold' 's/OffenceRow 1,100,OffenceWitnessed|/OffenceRow 1,100,/'
# Event 10 answered alone, without a witness.
refused attack OffenceAnsweredWithoutAPort 'OffenceRow 3,500,OffenceResponds,8' 's/OffenceRow 3,500,OffenceWitnessed|OffenceTold|OffenceResponds,8/OffenceRow 3,500,OffenceResponds,8/'
# Event 5 told: its caller passes ReferenceObject, but it is none of the events that must.
refused trap OffenceAnsweredWithoutAPort 'OffenceRow 2,0,OffenceTold,0' 's/OffenceRow 2,0,0,0/OffenceRow 2,0,OffenceTold,0/'
refused flags OffenceFlagsOutsideBits0To2 'OffenceRow 3,0,8,0' 's/OffenceRow 3,0,0,0/OffenceRow 3,0,8,0/'
refused points OffenceRowValueOutsideItsWord 'OffenceRow 1,65536' 's/OffenceRow 1,50,OffenceTold,0/OffenceRow 1,65536,OffenceTold,0/'
refused bias OffenceRowValueOutsideItsWord ',-40000' 's/OffenceWitnessed|OffenceTold,-4/OffenceWitnessed|OffenceTold,-40000/'
refused short OffenceTableNotOf11Rows 'OffenceRowsEnd' '/OffenceRow 3,500,OffenceWitnessed/d'
refused long OffenceTableNotOf11Rows 'OffenceRowsEnd' 's/^\( *OffenceRow 3,0,0,0\)$/\1\n\1/'

finish "the game's offence table taken; every faulty copy refused at its rule's line"
