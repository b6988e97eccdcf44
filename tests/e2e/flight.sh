#!/usr/bin/env bash
# A flight from the start: button 8 starts kind 0, docked at the station (state 96); F7
# (button 10) lifts off (72); Return (button 16) held raises the throttle, the ship climbs
# away (76) and flies free (0) while the port falls behind; X (button 12) held with Up
# (button 0) pitches the ship; Z (button 15) with X fires; F1 (button 14) turns the view to
# the rear; Tab ends at HaltForever. The overlay keeps the speed (0 docked, more in flight), and
# the loop draws no more frames than the display shows. The test
# executable prints the ship's state at each step and every change of state. Under Xvfb (when
# it can be had) the same run is shot twice, docked and pitched in flight: the scene must
# differ.
# Usage: flight.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 state;2000 button 10 down;2100 button 10 up;2400 state"
SCRIPT="$SCRIPT;2600 button 16 down;3000 state;3500 state;4000 state;4400 button 16 up;4600 state"
SCRIPT="$SCRIPT;5000 button 12 down;5100 button 0 down;5800 button 0 up;5900 state"
SCRIPT="$SCRIPT;6000 button 15 down;6500 state;6600 button 15 up;6700 button 12 up"
SCRIPT="$SCRIPT;6800 button 14 down;6900 button 14 up;7100 state;7400 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1700 docked.png
  shoot_at 6200 flying.png
fi
wait_scripted

[ "$(field 1800 state)" = 96 ] || fail "not docked (96) after the start: $(field 1800 state)"
[ "$(field 1800 throttle)" = 0 ] || fail "a throttle when docked"
[ "$(field 2400 state)" = 72 ] || fail "F7 did not lift off (72): $(field 2400 state)"
grep -q '^state 96 -> 72$' out.txt || fail "no change 96 -> 72"
grep -q '^state 72 -> 76$' out.txt || fail "no change 72 -> 76 with the throttle"
grep -q '^state 76 -> 0$' out.txt || fail "no change 76 -> 0 out of the port's area"
[ "$(field 4600 state)" = 0 ] || fail "not in free flight (0) at 4600"
prev=0
for ms in 3000 3500 4000; do
  t=$(field $ms throttle)
  [ -n "$t" ] && [ "$t" -gt "$prev" ] || fail "the throttle did not rise at $ms: $t after $prev"
  prev=${t:-0}
done
prev=$(field 2400 distance)
for ms in 3000 3500 4000 4600; do
  d=$(field $ms distance)
  [ -n "$d" ] && [ "$d" -gt "$prev" ] || fail "the port's distance did not grow at $ms: $d after $prev"
  prev=${d:-0}
done
[ "$(field 4600 up)" != "$(field 5900 up)" ] || fail "X with Up did not pitch the ship"
[ "$(field 5900 shots)" = 0 ] || fail "shots before Z"
[ "$(field 6500 shots)" -gt 0 ] || fail "Z with X did not fire"
[ "$(field 1800 speed)" = 0 ] || fail "a speed when docked: $(field 1800 speed)"
[ "$(field 4600 speed)" -gt 0 ] || fail "no speed in flight: $(field 4600 speed)"
# At most one frame a vertical blank: the frame-rate figure (flips in the last second) is about
# 50, never the thousands of a loop that does not wait. On a loaded machine a late blank is
# made up at once by the next, so a wall-clock second can hold a blank or two more.
for ms in 3000 4600 7100; do
  f=$(field $ms fps)
  [ -n "$f" ] && [ "$f" -gt 0 ] && [ "$f" -le 53 ] || fail "$f frames a second at $ms"
done
[ "$(field 6500 view)" = 0 ] || fail "not the forward view before F1"
[ "$(field 7100 view)" = 1 ] || fail "F1 did not turn to the rear view: $(field 7100 view)"

if [ "$shots" -eq 1 ]; then
  # The 3-D view (lines 0-167) of the two shots: each has a picture, and they differ.
  for f in docked flying; do
    n=$(convert "$f.png" -crop 320x168+0+0 +repage -unique-colors -format '%w' info:)
    [ "${n:-0}" -gt 2 ] || fail "the $f shot shows no scene ($n colours)"
  done
  convert docked.png -crop 320x168+0+0 +repage docked_view.png
  convert flying.png -crop 320x168+0+0 +repage flying_view.png
  diff=$(compare -metric AE docked_view.png flying_view.png null: 2>&1)
  [ "${diff%%.*}" -gt 1000 ] || fail "the scene did not move between the shots ($diff pixels)"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp docked.png flying.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "flight cases passed"
