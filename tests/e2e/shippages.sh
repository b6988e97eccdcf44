#!/usr/bin/env bash
# The ship and trade pages in the running game: button 8 starts kind 0, docked at the
# station. Esc shows the docked menu; its first row opens the trade page, where the first
# kind is bought three times by its first button and sold once by its second (the money
# moves by the port's price each time, and the status line with it). Esc again; the second
# row opens the equipment page: its third row's second button sells the start's scanner and
# its first buys it back (the window names it). Esc, the fourth row, then the first row there lists the ships for sale;
# the second row's second button shows that ship (a Skiff): its model turns between two
# shots while the page around it stays. Its row's first button buys it: the old ship's
# trade-in pays the player, the hold is empty and the model changed. Its crew limit is met by
# a test-build step ("MS crew", the crew page is not written yet); departure from the second
# page: the new ship leaves through the launch sequence and flies. The test
# executable prints "trade money M used U held H model D page P window W" (steps_menu.cpp)
# at each step; under Xvfb the window is shot along the way.
# Usage: shippages.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

# A click at (X, Y) at MS: the pointer there, button 15 down and up, the pointer away.
click() { SCRIPT="$SCRIPT;$1 pointer $2 $3;$(($1 + 100)) button 15 down;$(($1 + 200)) button 15 up;$(($1 + 300)) pointer 300 150"; }
esc() { SCRIPT="$SCRIPT;$1 button 9 down;$(($1 + 100)) button 9 up"; }
SCRIPT="800 button 8 down;1000 button 8 up"
esc 2000
click 3000 220 19
SCRIPT="$SCRIPT;3800 trade 0"
click 4000 128 19
SCRIPT="$SCRIPT;4500 trade 0"
click 4700 128 19
SCRIPT="$SCRIPT;5200 trade 0"
click 5400 128 19
SCRIPT="$SCRIPT;5900 trade 0"
click 6100 200 19
SCRIPT="$SCRIPT;6600 trade 0"
esc 7000
click 7500 220 33
SCRIPT="$SCRIPT;8300 trade 0"
click 8500 200 43
SCRIPT="$SCRIPT;8900 trade 0"
click 9000 128 43
SCRIPT="$SCRIPT;9400 trade 0"
esc 9600
click 10000 220 61
click 11000 220 19
SCRIPT="$SCRIPT;11800 offers"
click 12000 200 31
SCRIPT="$SCRIPT;12800 trade 0"
click 14000 128 19
SCRIPT="$SCRIPT;14800 trade 0"
SCRIPT="$SCRIPT;15000 crew"
esc 15500
click 16000 220 61
click 17000 220 61
SCRIPT="$SCRIPT;17800 state;34000 state;34100 trade 0;35000 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 3900 trade_before.png
  shoot_at 6700 trade.png
  shoot_at 9100 equipment.png
  shoot_at 11900 ships.png
  shoot_at 13000 model1.png
  shoot_at 13600 model2.png
  shoot_at 33000 flying.png
fi
wait_scripted

num() { field "$1" "$2"; }
check() { [ "$(num "$1" "$2")" = "$3" ] || fail "at $1 ms $2 is $(num "$1" "$2"), not $3"; }
check 3800 page 6
# Three units bought, one sold, each for the same price.
m0=$(num 3800 money) m1=$(num 4500 money) m2=$(num 5200 money) m3=$(num 5900 money) m4=$(num 6600 money)
price=$((m0 - m1))
[ "$price" -gt 0 ] || fail "the first unit cost $price"
[ $((m1 - m2)) -eq "$price" ] && [ $((m2 - m3)) -eq "$price" ] || fail "the units cost $m0 $m1 $m2 $m3"
[ $((m4 - m3)) -eq "$price" ] || fail "the unit sold for $((m4 - m3)), not $price"
for t in 4500:1 5200:2 5900:3 6600:2; do check "${t%:*}" held "${t#*:}"; done
check 6600 used $(($(num 3800 used) + 2))
# The scanner bought: its window, its price off the money.
check 8300 page 8
check 8900 window 39146
check 9400 window 39145
[ "$(num 8900 money)" -gt "$m4" ] || fail "the scanner sold for nothing"
[ "$(num 9400 money)" -lt "$(num 8900 money)" ] || fail "the scanner cost nothing"
# The Skiff shown, then bought: the trade-in pays the player the row's price.
check 12800 page 12
after=$(sed -n 's/^at 11800: offer 1 code [0-9]* model 22 price [0-9]* after \(-\?[0-9]*\)$/\1/p' out.txt)
[ -n "$after" ] || fail "the second ship for sale is not a Skiff"
[ -n "$after" ] && check 14800 money $(($(num 9400 money) - 10 * after))
check 14800 model 22
check 14800 used 0
check 14800 window 39127
grep -q "^state 96 -> 52$" out.txt || fail "the departure row did not start the launch"
grep -q "^state 64 -> 68$" out.txt || fail "the new ship did not leave"
check 34100 model 22

if [ "$shots" -eq 1 ]; then
  crop() { convert "$1" -crop "$2" +repage "$3"; }
  differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
  # The status line followed the money.
  crop trade_before.png 118x30+1+137 s1.png
  crop trade.png 118x30+1+137 s2.png
  [ "$(differ s1.png s2.png)" -gt 10 ] || fail "the status line did not change with the money"
  # The model turns in the picture area while the page round it stays.
  crop model1.png 112x98+6+32 p1.png
  crop model2.png 112x98+6+32 p2.png
  [ "$(differ p1.png p2.png)" -gt 30 ] || fail "the model did not turn between the shots"
  crop model1.png 196x120+124+14 r1.png
  crop model2.png 196x120+124+14 r2.png
  [ "$(differ r1.png r2.png)" -eq 0 ] || fail "the ship page changed outside its picture"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp trade.png equipment.png ships.png model1.png model2.png flying.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "ship and trade page cases passed"
