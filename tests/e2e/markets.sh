#!/usr/bin/env bash
# The markets and offers in the running game (the test build prints "market ID stock/price..."
# for each listed port and the offer list). Button 8 starts kind 0 docked: every price lies in
# 1..32,767 and every stock is 0 or more. "lateday" takes the clock to the day's last seconds:
# after the day's refresh every word has moved and stays in its range, at most one offer has
# gone and at most three have come. Two runs print alike.
# Usage: markets.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"

SCRIPT="800 button 8 down;1000 button 8 up;1800 markets;1900 lateday;3000 markets;3200 tab down"
run_scripted
wait_scripted
cp out.txt first.txt

ranges() {  # the market lines printed at MS: a fault for each word out of its range
  awk -v ms="$1" '$1 == ms && $2 == "market" {
      for (i = 4; i <= NF; i++) { split($i, w, "/"); if (w[1] < 0 || w[2] < 1 || w[2] > 32767) print "port " $3 " item " i - 4 ": " $i }
    }' out.txt
}
markets_at() { awk -v ms="$1" '$1 == ms && $2 == "market"' out.txt; }
offers_at() { awk -v ms="$1" '$1 == ms && $2 == "offers" { print $3 }' out.txt; }
day_at() { awk -v ms="$1" '$1 == ms && $2 == "offers" { print $5 }' out.txt; }

[ -n "$(markets_at 1800)" ] || fail "no market printed at the docked start"
bad=$(ranges 1800)
[ -z "$bad" ] || fail "words out of range at the start: $bad"
bad=$(ranges 3000)
[ -z "$bad" ] || fail "words out of range after the day: $bad"
[ "$(day_at 3000)" -gt "$(day_at 1800)" ] || fail "the day did not turn: $(day_at 1800) then $(day_at 3000)"
[ "$(markets_at 1800 | cut -d' ' -f3-)" != "$(markets_at 3000 | cut -d' ' -f3-)" ] || fail "no market moved in a day"
before=$(offers_at 1800)
after=$(offers_at 3000)
[ "$after" -ge $((before - 1)) ] && [ "$after" -le $((before + 3)) ] || fail "offers $before then $after"
echo "offers $before then $after; markets in range"

run_scripted
wait_scripted
diff <(grep -E '^[0-9]+ (market|offers|offer) ' first.txt) <(grep -E '^[0-9]+ (market|offers|offer) ' out.txt) >/dev/null ||
  fail "two runs print their markets differently"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "market cases passed"
