#!/usr/bin/env bash
# The start's bodies in the running game: button 8 starts kind 0 and the test build prints
# every body object (slot, model, parent, objectFlags, screen position, name), which must be
# Kestrane's list as its source gives it (body n in slot 115 - n, its parent's slot, its
# model's number, its name; the ports' flags); F7 then lifts off (96 to 72) as it always has.
# Under Xvfb a frame of the docked start shows each body the print puts on the screen at its
# printed place. The title's keys '2' and '3' start kinds 1 and 2: docked (96) at the ground
# port (95) on the rocky planet, and parked on the grey moon (112; from the parked state, 84,
# the ship is docked, 96, in its first frame).
# Usage: bodies.sh SCRIPTED_EXE RUN_DIR LISTS_SOURCE MODEL_IDS
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
LISTS=$3
IDS=$4
. "$HERE/game_run.sh" "$1" "$2"

# Kestrane's bodies from the source: "n parent model name", n from 1.
awk -v ids="$IDS" '
  BEGIN { while ((getline l < ids) > 0) { split(l, w, " "); if (w[2] == "equ") model[w[1]] = w[3] } }
  /^list Kestrane / { on = 1; next }
  /^end/ { on = 0 }
  on && /^body "/ {
    n++
    match($0, /^body "[^"]*"/); name = substr($0, 7, RLENGTH - 7); index_of[name] = n
    parent = 0
    if (match($0, /parent "[^"]*"/)) parent = index_of[substr($0, RSTART + 8, RLENGTH - 9)]
    match($0, / model [A-Za-z0-9]+/); m = substr($0, RSTART + 7, RLENGTH - 7)
    print n, parent, model["mdl" m], name
  }' "$LISTS" >want.txt
[ "$(wc -l <want.txt)" -ge 20 ] || fail "Kestrane's list not read from $LISTS"

SCRIPT="800 button 8 down;1000 button 8 up;1800 bodies;1900 state;2000 button 10 down;2100 button 10 up"
SCRIPT="$SCRIPT;2400 state;2600 tab down"
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1700 docked_bodies.png
fi
wait_scripted

while read -r n parent model name; do
  slot=$((115 - n))
  line=$(grep "^body $slot " out.txt)
  [ -n "$line" ] || { fail "no body in slot $slot ($name)"; continue; }
  want_parent=0
  [ "$parent" -ne 0 ] && want_parent=$((115 - parent))
  [[ "$line" == "body $slot model $model parent $want_parent "* ]] || fail "slot $slot: \"$line\", not model $model about $want_parent"
  [[ "$line" == *" name $name" ]] || fail "slot $slot: \"$line\", not named $name"
done <want.txt
[ "$(grep -c '^body ' out.txt)" = "$(wc -l <want.txt)" ] || fail "$(grep -c '^body ' out.txt) bodies, the list has $(wc -l <want.txt)"
flags() { sed -n "s/^body $1 .* flags \([0-9]*\) .*/\1/p" out.txt; }
[ $(( $(flags 110) & 0x70 )) = $((0x10)) ] || fail "the orbital station's flags $(flags 110)"
[ $(( $(flags 95) & 0x70 )) = $((0x70)) ] || fail "the ground port's flags $(flags 95)"
[ "$(sed -n 's/^reference \(.*\)/\1/p' out.txt)" = 110 ] || fail "not at the station"
[ "$(field 1900 state)" = 96 ] || fail "not docked (96): $(field 1900 state)"
[ "$(field 2400 state)" = 72 ] || fail "F7 did not lift off (72): $(field 2400 state)"

if [ "$shots" -eq 1 ]; then
  # Each body on the screen is drawn where the print puts it: its pixel is not the sky's.
  drawn_at docked_bodies.png < <(grep '^body ' out.txt)
  [ "$SEEN" -gt 0 ] || fail "no body on the screen"
  echo "$SEEN bodies on the screen"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp docked_bodies.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

# The other two starts.
for start in "2 96 95" "3 96 112"; do
  read -r key state reference <<<"$start"
  SCRIPT="800 key $key down;1000 key $key up;1800 bodies;1900 state;2300 tab down"
  KESTRANE_INPUT_SCRIPT=$SCRIPT SDL_VIDEODRIVER=dummy "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  wait_scripted >/dev/null
  [ "$(field 1900 state)" = "$state" ] || fail "key '$key': state $(field 1900 state), not $state"
  [ "$(sed -n 's/^reference \(.*\)/\1/p' out.txt)" = "$reference" ] || fail "key '$key': not at slot $reference"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "start bodies cases passed"
