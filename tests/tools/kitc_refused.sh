#!/bin/bash
# The build's step refuses a faulty kit: kitc exits non-zero, names the source and the line,
# and writes nothing. A part moved out of the picture area, and one whose bitmap has no source.
# Usage: kitc_refused.sh KITC KIT ARTDIR
set -u
kitc=$1 kit=$2 art=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$kitc" "$kit" "$art" "$work/good.s" || fail "the game's kit is refused"
[ -s "$work/good.s" ] || fail "no output for the game's kit"

check() {  # $1 the sed change, $2 the message
  sed "$1" "$kit" >"$work/bad.kit"
  cmp -s "$kit" "$work/bad.kit" && fail "the change '$1' changed nothing"
  if "$kitc" "$work/bad.kit" "$art" "$work/bad.s" 2>"$work/err"; then fail "accepted: $1"; fi
  grep -q "^$work/bad.kit: line [0-9]*: .*$2" "$work/err" || { cat "$work/err" >&2; fail "message for $1"; }
  [ ! -e "$work/bad.s" ] || fail "output written for $1"
}
check '0,/^\( *part [a-z0-9_]*\) *6 *30$/s//\1 110 30/' "passes the picture area"
check '0,/^\( *part \)pic0_left_window/s//\1pic0_left_nowhere/' "no bitmap source"
echo "kitc refusals: ok"
