#!/usr/bin/env bash
# A jump in the running game: button 8 starts kind 0, docked at the station; F7 (button 10)
# lifts off and Return (button 16) held flies the ship out; the test build puts it far from
# every body ("MS far"), gives it fuel and picks Tarsis, three cells away, as the map's pick
# leaves a destination ("MS destination"; the map screen's stick pick is module 2's). F8
# (button 11) starts the jump: state 8, the fuel down by the hull x distance / 20,001 + 1, the
# clock at the jump's step; the jump ends in state 0 at Tarsis, Kestrane last in the history,
# Tarsis's bodies made. A second jump, back to Kestrane with Alternate held, is diverted: its
# notice (0x98af) shows in the menu module's window, or waits for it; the outcome table is
# filled with 0 for it ("MS outcome"), so the ship comes out in Kestrane's cell. Under Xvfb each
# scene is shot.
# Usage: jump.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

KESTRANE=A90DC701
TARSIS=A925C682
SCRIPT="800 button 8 down;1000 button 8 up;1800 jump;2000 button 10 down;2100 button 10 up"
SCRIPT="$SCRIPT;2600 button 16 down;4400 button 16 up;4600 jump;4800 far;5000 fuel 20"
SCRIPT="$SCRIPT;5100 destination $TARSIS 171A9E00 1524BC00 FFFFFC00 3083;5400 jump"
SCRIPT="$SCRIPT;5600 button 11 down;5700 button 11 up;5900 jump;9000 jump;9100 bodies"
SCRIPT="$SCRIPT;9300 outcome 0;9400 far;9500 destination $KESTRANE 171C9800 15217000 0 3083;9800 jump"
SCRIPT="$SCRIPT;9900 alt down;10000 button 11 down;10100 button 11 up;10150 jump;10300 alt up;10500 jump;11500 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1700 docked.png
  shoot_at 5300 out.png
  shoot_at 6000 jumping.png
  shoot_at 9200 arrived.png
  shoot_at 10600 diverted.png
fi
wait_scripted

# jf MS FIELD: the word after FIELD in the jump print at MS.
jf() { sed -n "s/^at $1: jump.* $2 \([0-9A-F]*\).*/\1/p" out.txt | head -n1; }
[ "$(jf 1800 state)" = 96 ] || fail "not docked at the start: $(jf 1800 state)"
[ "$(jf 1800 place)" = $KESTRANE ] || fail "not at Kestrane: $(jf 1800 place)"
[ "$(jf 4600 state)" = 0 ] || fail "not in free flight at 4600: $(jf 4600 state)"
[ "$(jf 5400 nearest)" -ge 12000000 ] || fail "not far from every body: $(jf 5400 nearest)"
[ "$(jf 5400 distance)" = 3083 ] || fail "the pick's distance: $(jf 5400 distance)"
[ "$(jf 5900 state)" = 8 ] || fail "F8 did not start the jump: state $(jf 5900 state)"
before=$(jf 5400 fuel)
after=$(jf 5900 fuel)
want=$((40 * 3083 / 20001 + 1))
[ "$((before - after))" = "$want" ] || fail "the jump burnt $((before - after)) units, not $want"
[ "$(jf 5900 step)" = 260571136 ] || fail "not at the jump's step: $(jf 5900 step)"
[ "$(jf 5900 shift)" = 18 ] || fail "the step's shift: $(jf 5900 shift)"
[ "$(jf 5900 place)" = $TARSIS ] || fail "not at Tarsis during the jump: $(jf 5900 place)"
grep -q '^state 0 -> 8$' out.txt || fail "no change 0 -> 8"
[ "$(jf 9000 state)" = 0 ] || fail "the jump has not ended at 9000: state $(jf 9000 state)"
[ "$(jf 9000 step)" = 994 ] || fail "the normal step not back: $(jf 9000 step)"
[ "$(jf 9000 last)" = $KESTRANE ] || fail "Kestrane is not last in the history: $(jf 9000 last)"
grep -q '^body .* name Tarsis Forge$' out.txt || fail "no Tarsis Forge among the bodies"
grep -q '^body .* name Forge Yards$' out.txt || fail "no Forge Yards among the bodies"
[ "$(jf 10500 state)" = 8 ] || fail "the second jump did not start: state $(jf 10500 state)"
# The notice on show or waiting for the window (module 3 may have put up its own first).
shown="$(jf 10500 notice) $(sed -n 's/^at 10500: queued//p' out.txt)"
[[ " $shown " == *" 39087 "* ]] || fail "the diverted jump's notice 0x98af (39087) is neither shown nor queued: $shown"
p=$(jf 10500 place)
[ -n "$p" ] && [ $((0x$p & ~63)) = $((0x$KESTRANE & ~63)) ] || fail "outcome 0 did not come out in Kestrane's cell: $p"

if [ "$shots" -eq 1 ]; then
  for f in docked out jumping arrived diverted; do [ -s "$f.png" ] || fail "no shot $f"; done
  d=$(compare -metric AE out.png jumping.png null: 2>&1)
  [ "${d%%.*}" -gt 500 ] || fail "the jump is not shown ($d pixels changed)"
  d=$(compare -metric AE jumping.png arrived.png null: 2>&1)
  [ "${d%%.*}" -gt 500 ] || fail "the arrival looks as the jump ($d pixels changed)"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp docked.png out.png jumping.png arrived.png diverted.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the jump in the game: OK"
