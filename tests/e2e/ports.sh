#!/usr/bin/env bash
# The ports in the running game (the test build prints module 7's list, each port body's
# permission and berths, and the player's bay). Button 8 starts kind 0 docked at the station:
# the station is listed and the player's id stands in its berth byte at DockingBay. F7 and
# Return held lift off and climb away; once clear (state 0) that byte is 0 and the station's
# permission released (1), then free (0) once module 1's doors have shut. The key '2' starts kind 1:
# the ground port holds the player at its berth; the key '3' starts kind 2, parked: the moon's
# first berth byte is the player's, as module 3 sets it. Two runs of kind 0 print alike.
# Usage: ports.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"
shots=0

# The port lines of print N (the Nth "bodies" print, from 0) of out.txt.
print_n() {
  awk -v want="$1" '/^ports /{ n++ } n == want + 1 && /^(ports|port|bay) /' out.txt
}
berth_of() {  # print text, slot, berth index: the berth byte
  echo "$1" | awk -v s="$2" -v b="$3" '$1 == "port" && $2 == s { print $(10 + b) }'
}
state_of() { echo "$1" | awk -v s="$2" '$1 == "port" && $2 == s { print $4 }'; }

SCRIPT="800 button 8 down;1000 button 8 up;1800 bodies;1800 state;2000 button 10 down;2100 button 10 up"
SCRIPT="$SCRIPT;2600 button 16 down;4400 button 16 up;4600 state;4700 bodies;6500 bodies;6500 state;6700 tab down"
run_scripted
wait_scripted
cp out.txt kind0_a.txt
[ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp out.txt "$KESTRANE_KEEP_SHOTS"/ports_kind0.txt
docked=$(print_n 0)
bay=$(echo "$docked" | awk '$1 == "bay" { print $2 }')
player=$(echo "$docked" | awk '$1 == "bay" { print $4 }')
station=$(echo "$docked" | awk -v p="$player" '$1 == "port" { for (i = 10; i <= NF; i++) if ($i == p) print $2 }')
[ -n "$station" ] || fail "no port holds the player ($player) after the start: $docked"
echo "$docked" | grep -q "^ports .* $station\( \|$\)" || fail "the station ($station) is not listed"
[ "$(berth_of "$docked" "$station" "$bay")" = "$player" ] || fail "the station's berth $bay is not the player's"
[ "$bay" = 7 ] || fail "the docked start's berth is $bay, not the station's lit pad (7)"
[ "$(field 4600 state)" = 0 ] || fail "not clear of the station (0) at 4600: $(field 4600 state)"
clear=$(print_n 1)
[ "$(berth_of "$clear" "$station" "$bay")" = 0 ] || fail "the berth not given back once clear"
# Released (1) at the frame the berth is given back; the doors, shut already, take it to 0 in
# the next frame, before the print can see it: 1 or 0 here, 0 later. (The launch was not
# cleared: from about 8 s on the station's response takes and withdraws its permission.)
case "$(state_of "$clear" "$station")" in 0 | 1) ;; *) fail "the station's permission not released: $(state_of "$clear" "$station")" ;; esac
later=$(print_n 2)
[ "$(state_of "$later" "$station")" = 0 ] || fail "the station's doors did not shut (0): $(state_of "$later" "$station")"

# Again from the start: the same prints.
run_scripted
wait_scripted
diff <(grep -E '^(ports|port|bay) ' kind0_a.txt) <(grep -E '^(ports|port|bay) ' out.txt) >/dev/null ||
  fail "two runs of kind 0 print their ports differently"

SCRIPT="800 key 2 down;1000 key 2 up;1800 bodies;1800 state;2000 tab down"
run_scripted
wait_scripted
ground=$(print_n 0)
player=$(echo "$ground" | awk '$1 == "bay" { print $4 }')
bay=$(echo "$ground" | awk '$1 == "bay" { print $2 }')
[ "$(field 1800 state)" = 96 ] || fail "kind 1 not docked: $(field 1800 state)"
port=$(echo "$ground" | awk -v p="$player" '$1 == "port" { for (i = 10; i <= NF; i++) if ($i == p) print $2 }')
[ -n "$port" ] || fail "kind 1: no port holds the player"
[ "$(berth_of "$ground" "$port" "$bay")" = "$player" ] || fail "kind 1: the ground port's berth $bay is not the player's"
echo "$ground" | grep -q "^ports .* $port\( \|$\)" || fail "the ground port ($port) is not listed"

SCRIPT="800 key 3 down;1000 key 3 up;1800 bodies;1800 state;2000 tab down"
run_scripted
wait_scripted
parked=$(print_n 0)
player=$(echo "$parked" | awk '$1 == "bay" { print $4 }')
ref=$(sed -n 's/^reference \([0-9]*\)$/\1/p' out.txt | head -1)
byte=$(sed -n 's/^its first berth \([0-9]*\)$/\1/p' out.txt | head -1)
[ "$byte" = "$player" ] || fail "kind 2: the body $ref's first berth byte is $byte, not the player's ($player)"
echo "kind 2 parked at body $ref, its first berth byte the player's"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "port cases passed"
