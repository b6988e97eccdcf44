#!/usr/bin/env bash
# The ground port start in the running game: the key '2' on the title starts kind 1, the Wren
# docked (state 96) at the ground port on the rocky planet; F1 (button 14) twice turns the
# view to the rear and then to the outside camera (4); Tab ends at HaltForever. Under Xvfb
# (when it can be had) the outside view is shot: sky above the horizon, the planet's ground
# below it (green over blue in the lowest rows of the 3-D view, blue over green in the top).
# Usage: ground.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 key 2 down;1000 key 2 up;1800 state;2000 button 14 down;2100 button 14 up"
SCRIPT="$SCRIPT;2300 button 14 down;2400 button 14 up;2700 state;3200 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 2900 outside.png
fi
wait_scripted

[ "$(field 1800 state)" = 96 ] || fail "not docked (96) after the key '2': $(field 1800 state)"
[ "$(field 1800 speed)" = 0 ] || fail "a speed when docked: $(field 1800 speed)"
[ "$(field 2700 view)" = 4 ] || fail "F1 twice did not turn to the outside camera: $(field 2700 view)"
[ "$(field 2700 state)" = 96 ] || fail "the outside camera moved the ship: $(field 2700 state)"

if [ "$shots" -eq 1 ]; then
  # The mean green less the mean blue of a band of the 3-D view (lines 0-167).
  greener() { convert outside.png -crop "320x$2+0+$1" +repage -format '%[fx:mean.g-mean.b>0]' info:; }
  [ "$(greener 130 36)" = 1 ] || fail "no ground in the lowest rows of the outside view"
  [ "$(greener 0 20)" = 0 ] || fail "no sky in the top rows of the outside view"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp outside.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "ground start cases passed"
