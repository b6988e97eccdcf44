#!/usr/bin/env bash
# The NPC module in the running game. Button 8 starts kind 0, the Wren (it has the autopilot)
# docked at the station; the script lists every object of the NPC module once a second ("npcs").
# First the start's traffic: the docked ships (132, each in a berth of its own at its port),
# the parked ones (44, at an orbital port), the bounty ships (20) and the inbound ones (60,
# out of the scene: status 2), each group as the start's random draws give it (docked ships
# at least; the start is run again up to ten times). Under Xvfb that run turns the docked ship
# to face a parked ship, where there is one, puts the name labels on (a click on the panel's
# F10) and shoots the view.
# Then the autopilot: F7 (button 10) lifts off, Return (button 16) held takes the ship out, the
# test build turns it back to face the station (some 130,000 units off), Z (button 15) with
# the pointer on the station picks it, F7 twice (the manual thrust on, then off) hands the ship
# to the autopilot, and Z on the step strip's second key (the pointer at (19, 182)) runs it ten
# times faster (pressed again now and then: module 12's messages bring the normal step back),
# and the listing comes every 100 ms while the autopilot takes over: its approach point lies some 4,000,000 units out along the station's z. Within
# two minutes its aiState runs 32, 0 and 128 and it docks (ShipStateByte 96). Under Xvfb the
# station is shot ahead on the autopilot. Tab ends at HaltForever.
# Usage: npc.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

# The script's steps with a listing ("MS npcs") every STEP ms from FROM to TO, in time order.
with_listings() {
  local from=$1 to=$2 step=${3:-1000} ms steps=$SCRIPT
  for ms in $(seq "$from" "$step" "$to"); do steps="$steps;$ms npcs"; done
  echo "$steps" | tr ';' '\n' | sort -s -n -k1,1 | paste -sd';'
}
# The listing at MS (the first one printed after it): its npc lines.
listing() {
  awk -v t="$1" '/^npcs at /{split($3, a, ":"); on = (a[1] + 0 >= t && !done); if (on) done = 1; next}
                 on && /^(npc|port) /' out.txt
}
# In the listing (stdin): the states present, a docked ship in a berth of its port each.
# Which groups a start draws hangs on every random draw before them (a new game's start is
# seeded): the docked ships are asked for; a missing parked, bounty or inbound group is
# named.
groups_ok() {
  local l
  l=$(cat)
  echo "$l" | grep -q ' state 132 ' || return 1
  echo "$l" | grep -q ' state 20 ' || echo "note: no bounty ship at this start"
  echo "$l" | grep -q ' state 44 ' || echo "note: no parked ship at this start"
  echo "$l" | grep -q ' status 2 state 60 ' || echo "note: no inbound ship at this start"
  return 0
}

SCRIPT="800 button 8 down;1000 button 8 up;1800 state;2000 face parked;2100 pointer 310 194"
SCRIPT="$SCRIPT;2200 button 15 down;2300 button 15 up;2900 state;3300 tab down"
SCRIPT=$(with_listings 1000 3000)
found=0
for try in $(seq 10); do
  run_scripted
  if [ "$shots" -eq 1 ]; then
    shoot_at 2800 parked.png
  fi
  wait_scripted
  if listing 2000 | groups_ok; then
    found=1
    break
  fi
  echo "try $try: not every group drawn"
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  XPID=
done
[ "$found" -eq 1 ] || fail "no start with docked ships in ten"
[ "$(field 1800 state)" = 96 ] || fail "not docked (96) after the start: $(field 1800 state)"
listing 2000 >start.txt
echo "the start's traffic:"
cat start.txt
# Every object of the module in a group's state with its status; each docked ship in a berth
# of its own at its port.
while read -r what _ slot _ status _ state _ model _ kind _ target; do
  [ "$what" = npc ] || continue
  case "$state" in
    132)
      berths=$(grep "^port $target " start.txt)
      [ "$(echo "$berths" | sed 's/.*berths//' | tr ' ' '\n' | grep -cx "$slot")" = 1 ] ||
        fail "docked ship $slot not in one berth of port $target: $berths"
      [ "$status" = 2 ] || [ "$status" = 78 ] || fail "docked ship $slot with status $status"
      ;;
    44) [ "$status" = 79 ] || fail "parked ship $slot with status $status" ;;
    20) [ "$kind" = 251 ] || fail "bounty ship $slot of kind $kind" ;;
    60) [ "$status" = 2 ] || fail "inbound ship $slot with status $status" ;;
    92) ;;  # the sparks module 3 throws up from the pad
    *) fail "object $slot in state $state" ;;
  esac
done <start.txt
if grep -q ' state 44 ' start.txt; then
  grep -q '^facing npc ' out.txt || fail "no parked ship to face"
fi

if [ "$shots" -eq 1 ]; then
  # The view (lines 0-167): the station's deck and, labelled, the parked ship ahead.
  n=$(convert parked.png -crop 320x168+0+0 +repage -unique-colors -format '%w' info:)
  [ "${n:-0}" -gt 3 ] || fail "the parked shot shows no scene ($n colours)"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp parked.png "$KESTRANE_KEEP_SHOTS"/
  kill "$XPID" 2>/dev/null
  XPID=
fi

# The autopilot run.
SCRIPT="800 button 8 down;1000 button 8 up;1800 state;2000 button 10 down;2100 button 10 up"
SCRIPT="$SCRIPT;2600 button 16 down;3800 button 16 up;4000 state;5400 face slot 110"
SCRIPT="$SCRIPT;5900 aim slot 110;6100 button 15 down"
SCRIPT="$SCRIPT;6200 button 15 up;6400 state;6600 button 10 down;6700 button 10 up;7000 button 10 down"
SCRIPT="$SCRIPT;7100 button 10 up;7400 state;7600 pointer 19 182;7700 button 15 down;7800 button 15 up"
SCRIPT="$SCRIPT;7900 pointer 300 60;8200 state"
# Module 12's messages (the docking permission's among them) bring the normal step back: the
# player picks the fast one again now and then.
for ms in $(seq 10600 3000 37600); do
  SCRIPT="$SCRIPT;$ms pointer 19 182;$((ms + 100)) button 15 down;$((ms + 200)) button 15 up;$((ms + 300)) pointer 300 60"
done
for ms in $(seq 10000 5000 40000); do SCRIPT="$SCRIPT;$ms state"; done
SCRIPT="$SCRIPT;41000 tab down"
# A listing every 100 ms while the autopilot takes the ship (32 lasts until its next tick).
SCRIPT=$(with_listings 6600 9000 100)
SCRIPT=$(with_listings 10000 40000)
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 9000 autopilot.png
fi
wait_scripted 60
[ "$(field 4000 state)" = 0 ] || fail "not flying free (0) after the launch: $(field 4000 state)"
[ "$(field 6400 target)" = 110 ] || fail "Z with the pointer on the station did not pick it: $(field 6400 target)"
[ "$(field 7400 state)" = 4 ] || fail "F7 twice did not hand the ship to the autopilot (4): $(field 7400 state)"
[ "$(field 8200 step)" = 9942 ] || fail "the step strip's second key gave the step $(field 8200 step)"
# The player's aiState through the listings: 32, 0, 128 in that order, then docked.
ais=$(sed -n 's/^npcs at [0-9]*: state [0-9]* ai \([0-9]*\)$/\1/p' out.txt | uniq | tr '\n' ' ')
echo "the player's aiState: $ais"
echo " $ais" | grep -q ' 32 .*\b0 .*\b128 ' || fail "the autopilot did not run 32, 0, 128: $ais"
# Docked (96) after the autopilot took the ship (4): the start's own docking does not count.
sed -n '/^state [0-9]* -> 4$/,$p' out.txt | grep -q '^state [0-9]* -> 96$' || fail "the autopilot did not dock the ship (96)"

if [ "$shots" -eq 1 ]; then
  n=$(convert autopilot.png -crop 320x168+0+0 +repage -unique-colors -format '%w' info:)
  [ "${n:-0}" -gt 3 ] || fail "the autopilot shot shows no scene ($n colours)"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp autopilot.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "npc cases passed"
