#!/bin/bash
# The build checks of the option defaults: game/modules/options_menu/defaults.s, assembled
# with its rules (optioncheck.s), is taken as it stands; a copy with one fault each stops the
# build at the line of the rule it breaks, naming the rule, and nothing is written.
# Usage: options_defaults_refused.sh XLAT GAME_DIR DIR
set -u
xlat=$1 game=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
table=$game/modules/options_menu/defaults.s
wrapper() {
  printf '        include "kernel/globals.s"\n        include "modules/options_menu/optioncheck.s"\n        include "%s"\n' "$1" > "$dir/$2.s"
}
. "$(dirname "$0")/table_refused.sh"
taken

refused byte OptionDefaultNeitherOffNorOn '+10440' 's/OptionOn        ; +10440/$01             ; +10440/'
refused detail2 DetailDefaultsNotOneOfFour 'OptionDefaultsEnd' 's/OptionOff       ; +10435/OptionOn        ; +10435/'
refused detail0 DetailDefaultsNotOneOfFour 'OptionDefaultsEnd' 's/OptionOn        ; +10436/OptionOff       ; +10436/'
refused colour2 ColourDefaultsNotOneOfTwo 'OptionDefaultsEnd' 's/OptionOff       ; +10439/OptionOn        ; +10439/'
refused colour0 ColourDefaultsNotOneOfTwo 'OptionDefaultsEnd' 's/OptionOn        ; +10438/OptionOff       ; +10438/'
refused suffix NumberedSavesNotOnByDefault 'OptionDefaultsEnd' 's/OptionOn        ; +10448/OptionOff       ; +10448/'
refused mark DefaultSuffixDisagreesWithItsSwitch 'OptionDefaultsEnd' "s/equ     SuffixMark/equ     '_'/"
refused short OptionDefaultsNotOfThe33Bytes 'OptionDefaultsEnd' '/+10463 to +10466/d'
refused long OptionDefaultsNotOfThe33Bytes 'OptionDefaultsEnd' 's/^\( *OptionDefault OptionOff       ; +10463.*\)$/\1\n        OptionDefault OptionOff/'

finish "the game's defaults taken; every faulty copy refused at its rule's line"
