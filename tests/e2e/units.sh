#!/usr/bin/env bash
# A deployed unit in the running game (the test build prints the unit records, HoldUsed and
# HoldCapacity). Button 8 starts kind 0 docked; F7 and Return held take the ship out. A unit
# goes into the hold as a purchase puts it there, and the ship rests beside the body it flies
# by (state 104). Z on F5 (70, 193) opens the equipment panel, Z on its scanner well (183,
# 194) is 'd': the unit is deployed, its object (model 120) stands beside the ship and unfolds,
# its record names the place and the body. The clock is taken to a week's end: an item waits.
# The ship resting near it, the collect icon shows; 'd' collects (HoldUsed rises by the item),
# and 'd' again, nothing waiting, takes the unit back: its record is in the hold again.
# Usage: units.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up"
SCRIPT="$SCRIPT;6300 button 10 down;6400 button 10 up;6700 button 16 down;8700 button 16 up;8900 state"
SCRIPT="$SCRIPT;9000 unithold 100;9000 unitbuy;9000 unitrest;9300 state;9300 units"
SCRIPT="$SCRIPT;9400 pointer 70 193;9500 button 15 down;9600 button 15 up"
SCRIPT="$SCRIPT;9800 pointer 183 194;9900 button 15 down;10000 button 15 up;10100 pointer 300 60;10200 units"
SCRIPT="$SCRIPT;12500 units;12600 unitweek;13600 units"
SCRIPT="$SCRIPT;13800 pointer 183 194;13900 button 15 down;14000 button 15 up;14100 pointer 300 60;14400 units"
SCRIPT="$SCRIPT;14600 pointer 183 194;14700 button 15 down;14800 button 15 up;14900 pointer 300 60;15000 units"
SCRIPT="$SCRIPT;19000 units;25000 units;25200 tab down"
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 9350 resting.png
  shoot_at 10300 deployed.png
  shoot_at 12400 unfolded.png
  shoot_at 13700 near.png
  shoot_at 15100 takingback.png
  shoot_at 25100 back.png
fi
wait_scripted 40
[ -n "${KESTRANE_KEEP_SHOTS:-}" ] && [ "$shots" -eq 1 ] && for p in resting deployed unfolded near takingback back; do
  cp "$p.png" "$KESTRANE_KEEP_SHOTS/units_$p.png"
done

# units_at MS NAME: the value NAME of the units line printed at MS; record MS: its first record.
units_at() { sed -n "s/^at $1: units .*$2 \(-\?[0-9]*\).*/\1/p" out.txt; }
record() { sed -n "/^at $1: units /{n;p}" out.txt; }
ufield() { record "$1" | sed -n "s/.* $2 \([^ ]*\).*/\1/p"; }
check() { [ "$(units_at "$1" "$2")" = "$3" ] || fail "at $1 ms $2 is $(units_at "$1" "$2"), not $3"; }
[ "$(field 9300 state)" = 104 ] || fail "not resting at 9300: state $(field 9300 state)"
check 9300 held 1
check 9300 capacity 70
check 10200 held 0
check 10200 capacity 100
check 10200 subscriptions 22
[ "$(ufield 10200 model)" = 120 ] || fail "no unit object (model 120) after 'd': $(record 10200)"
[ "$(ufield 10200 place)" != 0 ] || fail "the record names no place: $(record 10200)"
[ -n "$(ufield 10200 site)" ] || fail "the record names no body: $(record 10200)"
p1=$(ufield 10200 phase) p2=$(ufield 12500 phase)
[ "${p2:-0}" -gt "${p1:-0}" ] || fail "the unit did not unfold: phase $p1 then $p2"
[ "$(ufield 13600 ready)" = 1 ] || fail "no item waiting after the week: $(record 13600)"
check 13600 bit 1
u1=$(units_at 13600 used) u2=$(units_at 14400 used)
[ $((u2 - u1)) -eq 1 ] || fail "HoldUsed rose by $((u2 - u1)), not by the waiting item"
check 25000 held 1
check 25000 capacity 70
check 25000 subscriptions 0
[ "$(ufield 25000 place)" = 0 ] || fail "the unit is not in the hold again: $(record 25000)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "a unit deployed, collected from and taken back"
