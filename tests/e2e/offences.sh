#!/usr/bin/env bash
# The offences in the running game (the test build prints PenaltyTotal, the regions' counts
# and bits, reportingObject's slot and module 15's hook bytes). Button 8 starts kind 0 docked
# at the station; F7 (button 10) lifts off without clearance: event 1 is recorded as its row
# says (2 on the region's count, 200 points, told and answered), so the total is 2,000, the
# start place's region has bit 1, reportingObject is the station, the window shows the lead
# line for a first fine ($9e00) and the response is armed. Under Xvfb the window is shot.
# Usage: offences.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 offences;1800 bodies;2000 button 10 down;2100 button 10 up"
SCRIPT="$SCRIPT;2400 offences;2401 menu;4000 offences;4200 tab down"
run_scripted
[ "$shots" -eq 1 ] && shoot_at 2600 told.png
wait_scripted
[ -n "${KESTRANE_KEEP_SHOTS:-}" ] && [ "$shots" -eq 1 ] && cp told.png "$KESTRANE_KEEP_SHOTS"/offences_told.png

check() { [ "$(field "$1" "$2")" = "$3" ] || fail "at $1 ms $2 is $(field "$1" "$2"), not $3"; }
station=$(sed -n 's/^reference \([0-9]*\)$/\1/p' out.txt | head -1)
[ -n "$station" ] && [ "$station" != 0 ] || fail "not docked at a port at the start"
for f in total count0 count1 count2 bits0 bits1 bits2 reporting; do check 1800 "$f" 0; done
check 2400 total 2000
region=
for r in 0 1 2; do
  if [ "$(field 2400 "count$r")" = 2 ]; then region=$r; fi
done
[ -n "$region" ] || fail "no region's count rose by 2"
[ -n "$region" ] && check 2400 "bits$region" 2
check 2400 reporting "$station"
check 2401 text 40448
case "$(field 2400 subscriptions)" in 3) ;; *) fail "the response not armed: $(field 2400 subscriptions)" ;; esac
# The response runs on while the station has ships.
check 4000 total 2000
check 4000 subscriptions 3

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the uncleared launch recorded, told and answered"
