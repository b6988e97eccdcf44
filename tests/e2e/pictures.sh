#!/usr/bin/env bash
# Module 13's pictures in the running game: button 8 starts kind 0, docked at the station;
# Esc (button 9) shows the docked page with the picture area waiting, and its picture (flags
# 28) comes a moment later (0x8000 game ticks); the pointer on the fourth row and Z (button
# 15) open the second page, whose picture (another code, flags 12) comes after the same wait.
# The test executable prints the page's picture (code, flags, wait) at each step. Under Xvfb
# the window is shot with each picture; the picture areas must be the references beside this
# script (pictures_docked.png, pictures_sub.png), differ from each other, and be the same in
# a second run. KESTRANE_KEEP_SHOTS=dir keeps the shots and the areas.
# Usage: pictures.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 menu"
SCRIPT="$SCRIPT;2000 button 9 down;2100 button 9 up;2150 menu;3200 menu"
SCRIPT="$SCRIPT;3400 pointer 220 60;3500 button 15 down;3600 button 15 up;3700 pointer 300 150;3750 menu;5000 menu"
SCRIPT="$SCRIPT;5600 tab down"

check() { [ "$(field "$1" "$2")" = "$3" ] || fail "at $1 ms $2 is $(field "$1" "$2"), not $3"; }
positive() { [ "$(field "$1" "$2")" -gt 0 ] 2>/dev/null || fail "at $1 ms $2 is $(field "$1" "$2"), not above 0"; }
area() { convert "$1" -crop 116x103+4+30 +repage "$2"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }

for run in 1 2; do
  run_scripted
  if [ "$shots" -eq 1 ]; then
    shoot_at 2180 wait$run.png
    shoot_at 3300 docked$run.png
    shoot_at 5100 sub$run.png
  fi
  wait_scripted
  # The docked page waits for its picture, then has it; the second page the same.
  check 2150 shown 255
  check 2150 variant 28
  positive 2150 wait
  check 3200 wait 0
  check 3750 variant 12
  positive 3750 wait
  check 5000 wait 0
  check 5000 variant 12
  if [ "$shots" -eq 1 ]; then
    area docked$run.png docked_area$run.png
    area sub$run.png sub_area$run.png
    area wait$run.png wait_area$run.png
  fi
  eval "codes$run=\"$(field 3200 code) $(field 5000 code)\""
done
[ "$codes1" = "$codes2" ] || fail "the pictures' codes differ between the runs: $codes1, $codes2"

if [ "$shots" -eq 1 ]; then
  [ "$(differ docked_area1.png "$HERE/pictures_docked.png")" = 0 ] || fail "the docked page's picture is not the reference"
  [ "$(differ sub_area1.png "$HERE/pictures_sub.png")" = 0 ] || fail "the second page's picture is not the reference"
  [ "$(differ docked_area1.png sub_area1.png)" -gt 500 ] || fail "the second page shows the first page's picture"
  [ "$(differ docked_area1.png docked_area2.png)" = 0 ] || fail "the docked page's picture differs between two runs"
  [ "$(differ sub_area1.png sub_area2.png)" = 0 ] || fail "the second page's picture differs between two runs"
  # Shot before the picture came, the area holds the backdrop and the wait label, not it.
  [ "$(differ wait_area1.png docked_area1.png)" -gt 500 ] || fail "the picture came with the page, not after it"
  [ -z "${KESTRANE_KEEP_SHOTS:-}" ] || cp wait1.png docked1.png sub1.png docked_area1.png sub_area1.png wait_area1.png docked_area2.png sub_area2.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "picture cases passed"
