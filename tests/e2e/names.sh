#!/usr/bin/env bash
# The player's ship's name in the running game: each start (button 8, kind 0; the keys '2'
# and '3', kinds 1 and 2) names the ship through module 9 with kind 15 of its NameSeed, two
# letters, a dash and three digits, the name the C++ rules of the name generator give for
# that seed; the same start twice gives the same name. Headless; then, under Xvfb when it can
# be had, the name labels (the panel's F10 icon) put the name beside a copy of the ship set
# ahead of it (the test build's "ship ahead", which copies the name too).
# Usage: names.sh SCRIPTED_EXE RUN_DIR NAME_REFERENCE
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
REFERENCE=$3
. "$HERE/game_run.sh" "$1" "$2"

# name_after START: runs the game with START at the title, then prints "NAME SEED".
name_after() {
  SCRIPT="$1;1800 name;2300 tab down"
  KESTRANE_INPUT_SCRIPT=$SCRIPT SDL_VIDEODRIVER=dummy "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  wait_scripted >/dev/null
  sed -n 's/^name \(.*\) seed \([0-9]*\)$/\1 \2/p' out.txt
}

declare -A seen
for start in "800 button 8 down;1000 button 8 up" "800 key 2 down;1000 key 2 up" "800 key 3 down;1000 key 3 up"; do
  got=$(name_after "$start")
  name=${got% *}
  seed=${got##* }
  echo "$start: $got"
  [[ "$name" =~ ^[A-Z][A-Z]-[0-9][0-9][0-9]$ ]] || fail "$start: the ship's name \"$name\" is not two letters, a dash and three digits"
  want=$("$REFERENCE" 15 "$seed")
  [ "$name" = "$want" ] || fail "$start: the ship is \"$name\", kind 15 of seed $seed is \"$want\""
  seen[$start]=$got
done
again=$(name_after "800 button 8 down;1000 button 8 up")
[ "$again" = "${seen[800 button 8 down;1000 button 8 up]}" ] || fail "the same start named the ship \"$again\", before \"${seen[800 button 8 down;1000 button 8 up]}\""

# The labels off, then on: the box above and right of the ship ahead, where its label goes,
# changes.
SCRIPT="800 button 8 down;1000 button 8 up;1800 ship ahead;2000 pointer ship;2100 pointer 160 150"
SCRIPT="$SCRIPT;2500 pointer 308 193;2700 button 15 down;2800 button 15 up;2900 pointer 160 150;3700 tab down"
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 2300 off.png
  shoot_at 3300 on.png
  wait_scripted
  read -r px py <<<"$(sed -n 's/^pointer \(-\?[0-9]*\) \(-\?[0-9]*\)$/\1 \2/p' out.txt | head -n1)"
  if [ -n "${px:-}" ] && [ "$px" -ge 0 ] && [ "$px" -lt 280 ] && [ "$py" -ge 12 ] && [ "$py" -lt 168 ]; then
    for f in off on; do convert "$f.png" -crop "40x10+$((px + 3))+$((py - 8))" +repage "${f}_label.png"; done
    diff=$(compare -metric AE off_label.png on_label.png null: 2>&1)
    [ "${diff%%.*}" -gt 20 ] || fail "no name label beside the ship ahead ($diff pixels changed)"
  else
    fail "the ship ahead is not in the view: ${px:-none} ${py:-}"
  fi
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp off.png on.png "$KESTRANE_KEEP_SHOTS"/
else
  wait_scripted
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "ship name cases passed"
