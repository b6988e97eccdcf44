#!/usr/bin/env bash
# The options menu in the running game: button 8 starts kind 0, docked at the station; F7
# (button 10) and Return (button 16) held take the ship out. In flight F7 and F8 (buttons 10,
# 11) open no page. 'p' (button 18) stops game time (the stopped strip under the clock) and
# the clock stands; 'p' again opens the options page; Z (button 15) on the stars' switch
# flips its picture; 'p' closes the page with game time still stopped and the stars gone from
# the view, until Z on the strip's first field starts it again. On the page again, Z on the
# F10 icon asks before the game ends: 'n' keeps the page, 'y' goes back to the title, where
# button 8 starts a new game. The test executable prints
# the clock, the step in force and the page state at each step. Under Xvfb (when it can be
# had) the window is shot along the way and the pictures compared.
# Usage: options.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1500 state"
SCRIPT="$SCRIPT;1700 button 10 down;1800 button 10 up;2100 button 16 down;4100 button 16 up;4300 state"
SCRIPT="$SCRIPT;4500 button 10 down;4600 button 10 up;4800 button 11 down;4900 button 11 up;5100 state"
SCRIPT="$SCRIPT;5400 button 18 down;5500 button 18 up;5700 state;6700 state"
SCRIPT="$SCRIPT;6800 button 18 down;6900 button 18 up;7100 state"
SCRIPT="$SCRIPT;7300 pointer 170 42;7400 button 15 down;7500 button 15 up;7600 pointer 300 164;7800 state"
SCRIPT="$SCRIPT;8000 button 18 down;8100 button 18 up;8300 state;9300 state"
SCRIPT="$SCRIPT;9500 pointer 6 182;9600 button 15 down;9700 button 15 up;9800 pointer 300 60"
SCRIPT="$SCRIPT;10000 state;11000 state"
SCRIPT="$SCRIPT;11200 button 18 down;11300 button 18 up;11500 button 18 down;11600 button 18 up;11800 state"
SCRIPT="$SCRIPT;12000 pointer 310 193;12100 button 15 down;12200 button 15 up;12300 pointer 300 60"
SCRIPT="$SCRIPT;12800 pointer 200 104;12900 button 15 down;13000 button 15 up;13200 state"
SCRIPT="$SCRIPT;13400 pointer 310 193;13500 button 15 down;13600 button 15 up"
SCRIPT="$SCRIPT;13800 pointer 120 104;13900 button 15 down;14000 button 15 up"
SCRIPT="$SCRIPT;15000 button 8 down;15200 button 8 up;16500 state;16700 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1600 docked.png
  shoot_at 5200 flying.png
  shoot_at 6000 stopped.png
  shoot_at 7200 page.png
  shoot_at 7900 switched.png
  shoot_at 8600 closed.png
  shoot_at 10500 running.png
  shoot_at 12600 question.png
  shoot_at 13300 answered.png
  shoot_at 14700 title.png
fi
wait_scripted

num() { local v; v=$(field "$1" "$2"); echo "${v:-0}"; }
[ "$(field 1500 state)" = 96 ] || fail "not docked (96) after the start: $(field 1500 state)"
[ "$(field 4300 state)" = 0 ] || fail "F7 and Return did not take the ship out: state $(field 4300 state)"
[ "$(field 5100 page)" = 0 ] || fail "F7 and F8 in flight opened page $(field 5100 page)"
[ "$(field 5100 step)" = 994 ] || fail "the step in flight: $(field 5100 step)"
[ "$(field 5700 step)" = 0 ] || fail "'p' did not stop game time: step $(field 5700 step)"
[ "$(field 5700 page)" = 0 ] || fail "'p' with time running opened page $(field 5700 page)"
[ "$(num 5700 clock)" = "$(num 6700 clock)" ] || fail "the clock ran while stopped: $(num 5700 clock) to $(num 6700 clock)"
[ "$(field 7100 page)" = 1 ] || fail "'p' with time stopped did not open the options page: $(field 7100 page)"
[ "$(field 7800 page)" = 1 ] || fail "a click on a switch left the page: $(field 7800 page)"
[ "$(field 8300 page)" = 0 ] || fail "'p' on the page did not close it: $(field 8300 page)"
[ "$(field 8300 step)" = 0 ] || fail "closing the page started game time: step $(field 8300 step)"
[ "$(num 8300 clock)" = "$(num 9300 clock)" ] || fail "the clock ran after the page closed: $(num 8300 clock) to $(num 9300 clock)"
[ "$(field 10000 step)" = 994 ] || fail "the strip's first field did not start game time: $(field 10000 step)"
c1=$(num 10000 clock) c2=$(num 11000 clock)
[ $((c2 - c1)) -ge 0 ] && [ $((c2 - c1)) -le 2 ] && [ "$c2" != "$(num 9300 clock)" ] ||
  fail "the clock did not run again: $(num 9300 clock), $c1, $c2"
# F10's icon on the page asks first: 'n' keeps the page, 'y' ends the game for the title,
# where '1' starts a new one, docked, with game time running and the page closed.
[ "$(field 11800 page)" = 1 ] || fail "'p' twice did not open the page again: $(field 11800 page)"
[ "$(field 13200 page)" = 1 ] || fail "'n' to the question left the page: $(field 13200 page)"
grep -q '^stand-in' out.txt && fail "a stand-in was reached: $(grep '^stand-in' out.txt)"
after=$(sed -n '/^at 13200:/,$p' out.txt | grep -c '^state .* -> 96$')
[ "$after" -ge 1 ] || fail "no new game docked after 'y' and '1'"
[ "$(field 16500 state)" = 96 ] || fail "the new game is not docked: state $(field 16500 state)"
[ "$(field 16500 page)" = 0 ] || fail "the new game starts with page $(field 16500 page)"
[ "$(field 16500 step)" = 994 ] || fail "the new game starts with the step $(field 16500 step)"

if [ "$shots" -eq 1 ]; then
  # The question over the view, the page back after 'n'.
  crop page.png 320x168+0+0 q0.png
  crop question.png 320x168+0+0 q1.png
  crop answered.png 140x100+12+60 q2.png
  crop page.png 140x100+12+60 q3.png
  [ "$(differ q0.png q1.png)" -gt 2000 ] || fail "F10 on the page showed no question"
  [ "$(differ q3.png q2.png)" -eq 0 ] || fail "the page is not back after 'n'"
  # The strip under the clock: the stopped strip after the first 'p', not the running one.
  # Taken from before the launch: in flight the offence module's window for the uncleared
  # launch shows its face in the panel's palette until after the first 'p'.
  crop docked.png 64x7+0+179 k1.png
  crop stopped.png 64x7+0+179 k2.png
  crop running.png 64x7+0+179 k3.png
  [ "$(differ k1.png k2.png)" -gt 0 ] || fail "the strip did not show game time stopped"
  [ "$(differ k1.png k3.png)" -eq 0 ] || fail "the strip is not back at the normal step"
  # The page over the view, the view again after it.
  crop stopped.png 320x168+0+0 v1.png
  crop page.png 320x168+0+0 v2.png
  [ "$(differ v1.png v2.png)" -gt 20000 ] || fail "the options page is not over the view"
  # The stars' switch (16 x 9 at (164, 38)) flipped by the click; the rest of the page kept.
  crop page.png 16x9+164+38 s1.png
  crop switched.png 16x9+164+38 s2.png
  [ "$(differ s1.png s2.png)" -gt 20 ] || fail "the stars' switch did not flip"
  crop page.png 140x100+12+60 r1.png
  crop switched.png 140x100+12+60 r2.png
  [ "$(differ r1.png r2.png)" -eq 0 ] || fail "a click on the stars changed the page's left column"
  # The stars gone: with game time stopped the view is seen from the same place before the
  # page and after it; after it, points that were drawn before are the sky's colour. The
  # pointer's corners are left out.
  sky=$(convert closed.png -format '%[pixel:p{319,0}]' info:)
  convert stopped.png closed.png -compose difference -composite -crop 306x150+14+0 +repage -threshold 1% changed.png
  convert closed.png -crop 306x150+14+0 +repage -fill white -opaque "$sky" -fill black +opaque white clear.png
  gone=$(convert changed.png clear.png -compose multiply -composite -format '%[fx:round(mean*w*h)]' info:)
  [ "${gone:-0}" -ge 1 ] || fail "no star left the view when the stars were switched off"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp flying.png stopped.png page.png switched.png closed.png running.png question.png answered.png title.png \
    "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "options cases passed"
