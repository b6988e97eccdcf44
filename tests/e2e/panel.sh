#!/usr/bin/env bash
# The console panel and the game-time step in the running game: button 8 starts kind 0,
# docked at the station; the panel shows the time, the date, the gauges and the scanner, and
# the clock runs a game second a second. Still docked, Z (button 15) on the step strip's third
# key (the pointer at (32, 182)) runs it a hundred times faster; on the first key, at the
# normal speed again. F7 (button 10) and Return (button 16) held take the ship out, as the
# flight run does: the station's marker leaves the scanner's centre. Z on the F5 button
# (70, 193) puts module 3's equipment panel in the middle, whole across the seconds; Z again
# and the scanner is back. The test executable prints the clock (game seconds of the day) and
# the step in force at each step. Under Xvfb (when it can be had) the window is shot along
# the way and the pictures compared.
# Usage: panel.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 state;2900 state"
SCRIPT="$SCRIPT;3000 pointer 32 182;3100 button 15 down;3200 button 15 up;3300 pointer 300 60;3500 state"
SCRIPT="$SCRIPT;4500 state;4600 pointer 6 182;4700 button 15 down;4800 button 15 up;4900 pointer 300 60"
SCRIPT="$SCRIPT;5100 state;6100 state"
SCRIPT="$SCRIPT;6300 button 10 down;6400 button 10 up;6700 button 16 down;8700 button 16 up;8900 state"
SCRIPT="$SCRIPT;9100 pointer 70 193;9200 button 15 down;9300 button 15 up;9400 pointer 300 60;9600 state"
SCRIPT="$SCRIPT;11100 pointer 70 193;11200 button 15 down;11300 button 15 up;11400 pointer 300 60"
SCRIPT="$SCRIPT;11800 state;12000 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1900 start.png
  shoot_at 2950 tick.png
  shoot_at 3700 fast.png
  shoot_at 5200 normal.png
  shoot_at 9000 out.png
  shoot_at 9700 panel1.png
  shoot_at 11000 panel2.png
  shoot_at 11900 back.png
fi
wait_scripted

[ "$(field 1800 state)" = 96 ] || fail "not docked (96) after the start: $(field 1800 state)"
num() { local v; v=$(field "$1" "$2"); echo "${v:-0}"; }
c1=$(num 1800 clock) c2=$(num 2900 clock)
[ $((c2 - c1)) -ge 1 ] && [ $((c2 - c1)) -le 2 ] || fail "the clock ran $((c2 - c1)) s in 1.1 s at the normal step"
[ "$(field 1800 step)" = 994 ] || fail "the step at the start: $(field 1800 step)"
[ "$(field 3500 step)" = 99420 ] || fail "the strip's third key gave the step $(field 3500 step)"
c3=$(num 3500 clock) c4=$(num 4500 clock)
[ $((c4 - c3)) -ge 80 ] && [ $((c4 - c3)) -le 120 ] || fail "the clock ran $((c4 - c3)) s in a second at 100 times"
[ "$(field 5100 step)" = 994 ] || fail "the strip's first key gave the step $(field 5100 step)"
c5=$(num 5100 clock) c6=$(num 6100 clock)
[ $((c6 - c5)) -ge 0 ] && [ $((c6 - c5)) -le 2 ] || fail "the clock ran $((c6 - c5)) s in a second after the first key"
[ "$(field 8900 state)" = 0 ] || fail "F7 and Return did not take the ship out: state $(field 8900 state)"
[ "$(field 9600 state)" = 0 ] || fail "not flying when F5 was clicked: state $(field 9600 state)"

if [ "$shots" -eq 1 ]; then
  # The panel (lines 168-199) has its pictures: the time and date, the gauges, the scanner.
  n=$(convert start.png -crop 320x32+0+168 +repage -unique-colors -format '%w' info:)
  [ "${n:-0}" -ge 8 ] || fail "the panel shows $n colours only"
  # The time box moves on with each second; the rest of the panel stays.
  crop start.png 28x9+1+169 t1.png
  crop tick.png 28x9+1+169 t2.png
  [ "$(differ t1.png t2.png)" -gt 0 ] || fail "the time did not move on in a second"
  crop start.png 150x29+82+169 s1.png
  crop tick.png 150x29+82+169 s2.png
  [ "$(differ s1.png s2.png)" -eq 0 ] || fail "the docked scanner changed in a second"
  # The step strip: the third key lit, then the first.
  crop start.png 64x7+0+179 k1.png
  crop fast.png 64x7+0+179 k3.png
  crop normal.png 64x7+0+179 k5.png
  [ "$(differ k1.png k3.png)" -gt 0 ] || fail "the strip did not change for the third key"
  [ "$(differ k1.png k5.png)" -eq 0 ] || fail "the strip is not back at the first key"
  [ "$(pixel fast.png 26 182)" = "$(pixel start.png 0 182)" ] || fail "the third key is not lit as the first was"
  # Out of the station: its marker has left the scanner's centre.
  crop start.png 24x16+148+172 m1.png
  crop out.png 24x16+148+172 m2.png
  [ "$(differ m1.png m2.png)" -gt 0 ] || fail "the station's marker did not leave the scanner's centre"
  # The equipment panel in the middle, whole across the seconds (the time moved on).
  crop panel1.png 154x32+80+168 p1.png
  crop panel2.png 154x32+80+168 p2.png
  crop out.png 154x32+80+168 p0.png
  [ "$(differ p0.png p1.png)" -gt 500 ] || fail "F5 did not put the equipment panel in the middle"
  [ "$(differ p1.png p2.png)" -eq 0 ] || fail "the equipment panel changed across the seconds"
  crop panel1.png 28x9+1+169 t3.png
  crop panel2.png 28x9+1+169 t4.png
  [ "$(differ t3.png t4.png)" -gt 0 ] || fail "the time did not move on beside the equipment panel"
  # F5 again: the scanner is back.
  crop back.png 154x32+80+168 p3.png
  [ "$(differ p1.png p3.png)" -gt 500 ] || fail "F5 again did not bring the scanner back"
  [ "$(pixel back.png 160 179)" = "$(pixel start.png 160 179)" ] || fail "the scanner's own ship is not back"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp start.png tick.png fast.png normal.png out.png panel1.png panel2.png back.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "panel cases passed"
