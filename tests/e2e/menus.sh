#!/usr/bin/env bash
# The menu module in the running game: button 8 starts kind 0, docked at the station. Esc (button 9) shows the docked page; the pointer on its fourth
# row and Z (button 15) open the second page; the same row there asks for departure: the
# ship leaves through the launch sequence (states 52 to 68, then 108 and 76) while the
# port's answer shows in the window for about four seconds. In flight Esc shows the flight
# menu, '1' (button 8) runs its first row (the ship's own signals: two rows), and the menu
# closes itself seven seconds later. The test executable prints the menu's page, flags, the
# text on show and the money at each step. Under Xvfb the window is shot along the way.
# Usage: menus.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

SCRIPT="800 button 8 down;1000 button 8 up;1800 state;1850 menu"
SCRIPT="$SCRIPT;2000 button 9 down;2100 button 9 up;2400 menu"
SCRIPT="$SCRIPT;3400 pointer 220 60;3500 button 15 down;3600 button 15 up;3700 pointer 300 150;4200 menu"
SCRIPT="$SCRIPT;4500 pointer 220 60;4600 button 15 down;4700 button 15 up;4800 pointer 300 150;5000 menu;5100 state"
SCRIPT="$SCRIPT;7000 menu;10500 menu"
SCRIPT="$SCRIPT;19000 state;19100 button 9 down;19200 button 9 up;19600 menu"
SCRIPT="$SCRIPT;20000 button 8 down;20100 button 8 up;20500 menu;26000 menu;28000 menu;28500 tab down"

run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1900 start.png
  shoot_at 2300 wait.png
  shoot_at 3300 docked.png
  shoot_at 4300 second.png
  shoot_at 5200 leaving.png
  shoot_at 19700 flight.png
  shoot_at 20600 own.png
  shoot_at 28100 closed.png
fi
wait_scripted

# The codes: the docked menu's first row $9818, the second page's $980d, the flight menu's
# $9803 (the ship's own signals) and that menu's first row $9807; the title $98c5 and the
# departure's answer $98a4.
check() { [ "$(field "$1" "$2")" = "$3" ] || fail "at $1 ms $2 is $(field "$1" "$2"), not $3"; }
check 1850 shown 0
check 2400 shown 255
check 2400 first 38936
check 2400 items 4
check 2400 text 39109
check 4200 shown 255
check 4200 first 38925
grep -q "^state 96 -> 52$" out.txt || fail "the departure row did not start the launch"
for s in "52 -> 56" "56 -> 60" "60 -> 64" "64 -> 68" "68 -> 108"; do
  grep -q "^state $s$" out.txt || fail "no state $s on the way out"
done
check 5000 shown 0
check 5000 text 39076
check 7000 text 39076
check 10500 text 0
check 10500 flags 0
check 19600 flags 1
check 19600 first 38915
check 20500 flags 1
check 20500 first 38919
check 20500 items 2
check 26000 flags 1
check 28000 flags 0
for t in 1850 2400 4200 5000 10500 19600 28000; do check $t money 1000; done

if [ "$shots" -eq 1 ]; then
  crop() { convert "$1" -crop "$2" +repage "$3"; }
  differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
  # The docked page covers the view; the second page's rows are not the first's.
  crop start.png 320x136+0+0 v0.png
  crop docked.png 320x136+0+0 v1.png
  crop second.png 180x60+120+10 r2.png
  crop docked.png 180x60+120+10 r1.png
  [ "$(differ v0.png v1.png)" -gt 20000 ] || fail "Esc did not put the docked page over the view"
  [ "$(differ r1.png r2.png)" -gt 200 ] || fail "the second page shows the first page's rows"
  # The page's colours stay from frame to frame (the page's blue under the picture area, which
  # gets its picture in between).
  [ "$(pixel docked.png 100 150)" = "$(pixel wait.png 100 150)" ] || fail "the page's colour changed between frames"
  [ "$(pixel docked.png 300 130)" = "$(pixel second.png 300 130)" ] || fail "the page's blue changed between frames"
  # The departure's answer in the console's middle, gone once the window closed.
  crop leaving.png 130x30+100+168 w1.png
  crop closed.png 130x30+100+168 w2.png
  [ "$(differ w1.png w2.png)" -gt 200 ] || fail "no window in the console's middle while leaving"
  # The flight menu's rows over the view, then the ship's own two rows.
  crop flight.png 200x50+20+10 f1.png
  crop own.png 200x50+20+10 f2.png
  [ "$(differ f1.png f2.png)" -gt 100 ] || fail "'1' did not show the ship's own rows"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp start.png wait.png docked.png second.png leaving.png flight.png own.png closed.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "menu cases passed"
