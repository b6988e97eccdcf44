#!/usr/bin/env bash
# Picking a target with the pointer in the running game: button 8 starts kind 0, docked at
# the station; a second ship is put ahead of the player's (the test build's "ship ahead");
# the pointer is moved onto it where the frame drew it and Z (button 15) clicked: the ship is
# the target, and the overlay marks it; a click on empty space then drops the target. Tab
# ends at HaltForever. Under Xvfb (when it can be had) the view is shot with the pointer on
# the ship before and after the click: the overlay's mark changes the pixels round it.
# Usage: pick.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 ship ahead;2200 state;2400 pointer ship"
SCRIPT="$SCRIPT;2800 button 15 down;2900 button 15 up;3200 state"
SCRIPT="$SCRIPT;3700 pointer 40 20;3800 button 15 down;3900 button 15 up;4200 state;4500 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 2650 before.png
  shoot_at 3450 picked.png
fi
wait_scripted

[ "$(field 2200 state)" = 96 ] || fail "not docked (96) at the start: $(field 2200 state)"
[ "$(field 2200 target)" = 0 ] || fail "a target before the click: $(field 2200 target)"
read -r px py <<<"$(sed -n 's/^pointer \(-\?[0-9]*\) \(-\?[0-9]*\)$/\1 \2/p' out.txt | head -n1)"
[ -n "${px:-}" ] && [ "$px" -ge 0 ] && [ "$px" -lt 320 ] && [ "$py" -ge 0 ] && [ "$py" -lt 168 ] ||
  fail "the ship ahead is not in the view: ${px:-none} ${py:-}"
[ "$(field 3200 target)" = 60 ] || fail "Z on the ship did not pick it: target $(field 3200 target)"
[ "$(field 4200 target)" = 0 ] || fail "Z on empty space did not drop the target: $(field 4200 target)"

if [ "$shots" -eq 1 ] && [ -n "${px:-}" ]; then
  # The overlay marks the picked ship: a box of 100 x 100 about it (the pointer on it in both
  # shots) differs between them. A ship gets its distance beside it; its squares too with the
  # option for every target (10447, off in the image), as the reference picture ship_picked
  # shows them.
  x0=$((px > 50 ? px - 50 : 0))
  y0=$((py > 50 ? py - 50 : 0))
  for f in before picked; do convert "$f.png" -crop "100x100+$x0+$y0" +repage "${f}_box.png"; done
  diff=$(compare -metric AE before_box.png picked_box.png null: 2>&1)
  [ "${diff%%.*}" -gt 30 ] || fail "nothing drawn round the picked ship ($diff pixels changed)"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp before.png picked.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "pick cases passed"
