#!/bin/bash
# The build checks of the option defaults: game/modules/options_menu/defaults.s, assembled
# with its rules (optioncheck.s), is taken as it stands; a copy with one fault each stops the
# build at the line of the rule it breaks, naming the rule, and nothing is written.
# Usage: options_defaults_refused.sh XLAT GAME_DIR DIR
set -u
xlat=$1 game=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wrapper() {
  printf '        include "kernel/globals.s"\n        include "modules/options_menu/optioncheck.s"\n        include "%s"\n' "$1" > "$dir/$2.s"
}
# case NAME RULE SED: the copy with SED applied must be refused naming RULE at the line of
# the marker that the rule reports (the changed line, or the table's end).
refused() {
  local name=$1 rule=$2 where=$3 edit=$4
  sed "$edit" "$game/modules/options_menu/defaults.s" > "$dir/$name.defaults.s"
  cmp -s "$dir/$name.defaults.s" "$game/modules/options_menu/defaults.s" && { fail "$name: the edit changed nothing"; return; }
  local line
  line=$(grep -n -- "$where" "$dir/$name.defaults.s" | head -1 | cut -d: -f1)
  wrapper "$dir/$name.defaults.s" "$name"
  if "$xlat" "$dir/$name.s" --out "$dir/$name.out" -I "$game" 2> "$dir/$name.err"; then
    fail "$name: the faulty table was taken"
    return
  fi
  grep -q "$name.defaults.s:$line: error: undefined symbol in $rule" "$dir/$name.err" ||
    fail "$name: expected $rule at line $line, got: $(cat "$dir/$name.err")"
  [ -e "$dir/$name.out.s.bin" ] && fail "$name: something was written"
}

wrapper "$game/modules/options_menu/defaults.s" good
"$xlat" "$dir/good.s" --out "$dir/good.out" -I "$game" 2> "$dir/good.err" || fail "the game's table was refused: $(cat "$dir/good.err")"

refused byte OptionDefaultNeitherOffNorOn '+10440' 's/OptionOn        ; +10440/$01             ; +10440/'
refused detail2 DetailDefaultsNotOneOfFour 'OptionDefaultsEnd' 's/OptionOff       ; +10435/OptionOn        ; +10435/'
refused detail0 DetailDefaultsNotOneOfFour 'OptionDefaultsEnd' 's/OptionOn        ; +10436/OptionOff       ; +10436/'
refused colour2 ColourDefaultsNotOneOfTwo 'OptionDefaultsEnd' 's/OptionOff       ; +10439/OptionOn        ; +10439/'
refused colour0 ColourDefaultsNotOneOfTwo 'OptionDefaultsEnd' 's/OptionOn        ; +10438/OptionOff       ; +10438/'
refused suffix NumberedSavesNotOnByDefault 'OptionDefaultsEnd' 's/OptionOn        ; +10448/OptionOff       ; +10448/'
refused mark DefaultSuffixDisagreesWithItsSwitch 'OptionDefaultsEnd' "s/equ     SuffixMark/equ     '_'/"
refused short OptionDefaultsNotOfThe33Bytes 'OptionDefaultsEnd' '/+10463 to +10466/d'
refused long OptionDefaultsNotOfThe33Bytes 'OptionDefaultsEnd' 's/^\( *OptionDefault OptionOff       ; +10463.*\)$/\1\n        OptionDefault OptionOff/'

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the game's defaults taken; every faulty copy refused at its rule's line"
