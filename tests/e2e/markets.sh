#!/usr/bin/env bash
# The markets and offers in the running game (the test build prints "market ID stock/price..."
# for each listed port and the offer list). Button 8 starts kind 0 docked: every price lies in
# 1..32,767, every stock is 0 or more, and every notice a port holds (and every empty one)
# has a generator's code, at most 18 of them. "lateday" takes the clock to the day's last seconds:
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

notice_faults() {  # the notice lines printed at MS: a fault for a count or a code no generator gives
  awk -v ms="$1" '$1 == ms && $2 == "notices" {
      if ($4 < 0 || $4 > 18) print "port " $3 ": " $4 " notices"
      for (i = 5; i <= NF; i++) {
        c = $i
        if (i - 5 < $4 && c == "0") continue
        if (c == "0") continue
        if (c !~ /^98(19|1a|1c|1d|1e|1f|20|21|22|23|24|25|26|27|28|29|2b|2c)$/) print "port " $3 " notice " i - 5 ": " c
      }
    }' out.txt
}
notices_at() { awk -v ms="$1" '$1 == ms && $2 == "notices" { n += $4 } END { print n + 0 }' out.txt; }

[ -n "$(markets_at 1800)" ] || fail "no market printed at the docked start"
[ "$(notices_at 1800)" -gt 0 ] || fail "no notice at the docked start's ports"
bad=$(notice_faults 1800)
[ -z "$bad" ] || fail "notices at the start: $bad"
bad=$(notice_faults 3000)
[ -z "$bad" ] || fail "notices after the day: $bad"
bad=$(ranges 1800)
[ -z "$bad" ] || fail "words out of range at the start: $bad"
bad=$(ranges 3000)
[ -z "$bad" ] || fail "words out of range after the day: $bad"
[ "$(day_at 3000)" -gt "$(day_at 1800)" ] || fail "the day did not turn: $(day_at 1800) then $(day_at 3000)"
[ "$(markets_at 1800 | cut -d' ' -f3-)" != "$(markets_at 3000 | cut -d' ' -f3-)" ] || fail "no market moved in a day"
before=$(offers_at 1800)
after=$(offers_at 3000)
[ "$after" -ge $((before - 1)) ] && [ "$after" -le $((before + 3)) ] || fail "offers $before then $after"
echo "offers $before then $after; markets in range; $(notices_at 1800) notices, then $(notices_at 3000)"

run_scripted
wait_scripted
diff <(grep -E '^[0-9]+ (market|notices|offers|offer) ' first.txt) <(grep -E '^[0-9]+ (market|notices|offers|offer) ' out.txt) >/dev/null ||
  fail "two runs print their markets differently"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "market cases passed"
