#!/usr/bin/env bash
# The start's bodies on their orbits in the running game: button 8 starts kind 0, docked at
# the orbital station; the test build prints every body's motion 30 s of game time apart.
# Each orbiting body's angle has moved by exactly the clock's difference x its rate x 8
# (modulo 2^64), and it stands where its angle puts it: m x 2^(e - 15) from its parent's
# centre along (-(cos A sin B), sin A sin B, cos B) (A the tilt to the sine table's 16 units),
# within what the 4,096 chords and the Q15 words allow; the surface ports and the fixed bodies keep their places. The docked ship stays
# on its berth while the station moves (its printed distance from the port is the same), and
# F7 then lifts it off. Under Xvfb a frame at each print shows each body at its printed place.
# Usage: orbits.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"

SCRIPT="800 button 8 down;1000 button 8 up;2000 bodies;2000 state;32000 bodies;32000 state"
SCRIPT="$SCRIPT;32500 button 10 down;32600 button 10 up;33500 state;33700 tab down"
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1950 orbits_0.png
  shoot_at 31950 orbits_30.png
fi
wait_scripted

# The two prints, each line tagged 0 or 1.
awk '/^body /{ if (seen_clock) { print_n++; seen_clock = 0 } } /^clock /{ seen_clock = 1 }
     /^(body|orbit|clock) /{ print (print_n + 0), $0 }' out.txt >prints.txt
[ "$(grep -c '^0 orbit ' prints.txt)" -ge 20 ] || fail "no first print of the bodies"
[ "$(grep -c '^1 orbit ' prints.txt)" = "$(grep -c '^0 orbit ' prints.txt)" ] || fail "the two prints differ in their bodies"
clock0=$(sed -n 's/^0 clock //p' prints.txt)
clock1=$(sed -n 's/^1 clock //p' prints.txt)
elapsed=$((clock1 - clock0))
# 30 s of game time at the normal step: 49,710 clock units a second, within a second.
[ "$elapsed" -gt $((29 * 49710)) ] && [ "$elapsed" -lt $((31 * 49710)) ] || fail "the clock went on by $elapsed, not about 30 s"

orbiting=0
while read -r _ _ slot _ angle0 _ rate _ m e _ tilt _ x0 y0 z0 _ last0; do
  flags=$(sed -n "s/^0 body $slot .* flags \([0-9]*\) .*/\1/p" prints.txt)
  read -r _ _ _ _ angle1 _ _ _ _ _ _ _ _ x1 y1 z1 _ last1 < <(grep "^1 orbit $slot " prints.txt)
  if [ $((flags & 0x20)) -ne 0 ] || [ "$rate" -eq 0 ]; then
    [ "$x0 $y0 $z0" = "$x1 $y1 $z1" ] || fail "slot $slot (fixed) moved: $x0 $y0 $z0 to $x1 $y1 $z1"
    continue
  fi
  orbiting=$((orbiting + 1))
  # Bash's arithmetic wraps at 64 bits, as the angle does.
  [ $((angle0 + (last1 - last0) * rate * 8 - angle1)) -eq 0 ] || fail "slot $slot: angle $angle1, not $angle0 + ($last1 - $last0) x $rate x 8"
  on_orbit "$slot" "$angle1" "$m" "$e" "$tilt" "$x1" "$y1" "$z1"
done < <(grep '^0 orbit ' prints.txt)
[ "$orbiting" -ge 10 ] || fail "only $orbiting orbiting bodies"
echo "$orbiting orbiting bodies checked"

# The ship on its berth: the same distance from the station at both prints, then lifted off.
dist() { sed -n "s/^at $1: state [0-9]* throttle [-0-9]* distance \([0-9]*\) .*/\1/p" out.txt; }
d0=$(dist 2000)
d1=$(dist 32000)
[ -n "$d0" ] && [ "$d0" = "$d1" ] || fail "the docked ship's distance from the station went from $d0 to $d1"
[ "$(field 32000 state)" = 96 ] || fail "not docked (96) at 30 s: $(field 32000 state)"
[ "$(field 33500 state)" = 72 ] || fail "F7 did not lift off (72): $(field 33500 state)"

if [ "$shots" -eq 1 ]; then
  # Each body on the screen is drawn where its print puts it: its pixel is not the sky's.
  for n in 0 1; do
    png=orbits_0.png
    [ "$n" = 1 ] && png=orbits_30.png
    drawn_at "$png" < <(grep "^$n body " prints.txt | cut -d' ' -f2-)
    [ "$SEEN" -gt 0 ] || fail "print $n: no body on the screen"
    echo "print $n: $SEEN bodies on the screen"
  done
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp orbits_0.png orbits_30.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "orbit cases passed"
