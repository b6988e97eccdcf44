#!/usr/bin/env bash
# The map screen in the running game, a picture at each step: button 8 starts a game; a click
# on the map's icon (20, 192) shows the map round the start place with Kestrane picked; the
# stick left and up scroll it, button 12 held with a direction turns it; F7 and F8 (buttons
# 10, 11) move the camera and start no jump; a click on F10 (304, 192) shows the viewer's
# coarse picture, two frames later the fine one, F8 zooms out, F10 closes it; a click on the
# position line re-centres the map on the player; F9 (288, 192) opens the options panel and
# a second click switches the range's circle on; a click on the mode icon (F6 at (244, 192))
# shows the body diagram and the summary, a click on the star its facts, F7 and F8 the goods
# and the area, the mode icon the map again.
# Usage: mapscreen.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"

click() { echo "$1 pointer $2 $3;$(($1 + 100)) button 15 down;$(($1 + 200)) button 15 up"; }
# Each stage's print and picture well after its input, so that a slow frame under load
# still falls before them.
S="800 button 8 down;1000 button 8 up;$(click 1600 20 192);2600 mapscreen"
S="$S;3000 button 2 down;3500 button 2 up;3600 button 0 down;4100 button 0 up;4800 mapscreen"
S="$S;5200 button 12 down;5250 button 6 down;5600 button 6 up;5650 button 12 up;6300 mapscreen"
S="$S;6700 button 10 down;6800 button 10 up;7500 mapscreen;7900 button 11 down;8000 button 11 up;8700 mapscreen"
S="$S;$(click 9000 304 192);9900 mapscreen"
S="$S;10100 pointer 272 192;10200 button 15 down;10800 button 15 up;11400 mapscreen"
S="$S;11700 button 11 down;11800 button 11 up;12300 mapscreen;$(click 12600 304 192);13300 mapscreen"
S="$S;$(click 13600 30 6);14300 mapscreen"
S="$S;$(click 14400 288 192);$(click 15300 288 192);16000 mapscreen"
S="$S;$(click 16300 244 192);17000 mapscreen;$(click 17300 25 14);$(click 18300 256 192);$(click 19300 272 192)"
S="$S;$(click 20300 244 192);21000 mapscreen;21500 tab down"
SCRIPT=$S
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 2600 map_start.png
  shoot_at 6300 map_turned.png
  shoot_at 9900 viewer_zoom1.png
  shoot_at 10600 viewer_coarse.png
  shoot_at 11400 viewer_zoomed.png
  shoot_at 14300 map_centred.png
  shoot_at 15100 map_options.png
  shoot_at 16000 map_range.png
  shoot_at 17000 body_list.png
  shoot_at 18000 body_facts.png
  shoot_at 19000 body_goods.png
  shoot_at 20000 body_area.png
  shoot_at 21000 map_back.png
fi
wait_scripted
mapfile -t m < <(grep '^mapscreen ' out.txt)
[ "${#m[@]}" -eq 13 ] || fail "${#m[@]} mapscreen prints, not 13"
value() { echo "${m[$1]}" | sed -n "s/.* $2 \([^ ]*\).*/\1/p"; }
[ "$(value 0 mode)" = 255 ] || fail "the map is not on: ${m[0]}"
[ "$(value 0 picked)" = 128 ] || fail "no destination at the start: ${m[0]}"
x0=$((16#$(value 0 x))); y0=$((16#$(value 0 y)))
x1=$((16#$(value 1 x))); y1=$((16#$(value 1 y)))
[ "$x1" -lt "$x0" ] || fail "the stick left did not scroll west: ${m[1]}"
[ "$y1" -gt "$y0" ] || fail "the stick up did not scroll north: ${m[1]}"
[[ "${m[2]}" == *" turn 0 0 "* ]] && fail "button 12 with a direction did not turn the view: ${m[2]}"
d=$(value 2 distance)
[ "$(value 3 distance)" -lt "$d" ] || fail "F7 did not bring the camera nearer: ${m[3]}"
[ "$(value 4 distance)" -gt "$(value 3 distance)" ] || fail "F8 did not take it farther: ${m[4]}"
[ "$(value 4 ship)" = "$(value 0 ship)" ] || fail "F7 or F8 changed the ship's state: ${m[4]}"
[ "$(value 5 mode)" = 2 ] || fail "the viewer is not open: ${m[5]}"
[ "$(value 5 passes)" = 0 ] || fail "the viewer's fine pass is not drawn: ${m[5]}"
[ "$(value 6 zoom)" -gt $(($(value 5 zoom) + 5)) ] || fail "the held F8 click did not zoom out: ${m[6]}"
[ "$(value 7 zoom)" -gt "$(value 6 zoom)" ] || fail "F8 did not zoom out: ${m[7]}"
[ "$(value 8 mode)" = 255 ] || fail "F10 did not close the viewer: ${m[8]}"
[ "$(value 9 x)" = "$(value 0 x)" ] || fail "the position line did not re-centre: ${m[9]}"
[ "$(value 9 destination)" = "$(value 0 destination)" ] || fail "re-centred, the player's place is not picked: ${m[9]}"
[ "$(value 10 mode)" = 255 ] || fail "the options panel left the map: ${m[10]}"
[ "$(value 11 mode)" = 1 ] || fail "the mode icon did not open the body view: ${m[11]}"
[ "$(value 12 mode)" = 255 ] || fail "the mode icon did not bring the map back: ${m[12]}"
if [ "$shots" -eq 1 ]; then
  # The pictures differ where they should: the viewer over the map, the pages over each other.
  differ() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1)
    [ "${n%%.*}" -gt "$3" ] || fail "$1 and $2 differ by only $n pixels"
  }
  differ map_start.png viewer_zoom1.png 20000
  differ viewer_coarse.png viewer_zoomed.png 500
  differ viewer_zoom1.png viewer_zoomed.png 2000
  differ map_centred.png map_options.png 50
  differ map_options.png map_range.png 50
  differ body_list.png body_facts.png 200
  differ body_facts.png body_goods.png 200
  differ body_goods.png body_area.png 200
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp ./*.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the map screen in the game: OK"
