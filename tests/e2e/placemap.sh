#!/usr/bin/env bash
# The place map in the running game: button 8 starts a game at choice 0, whose destination
# and current place are the start place, Kestrane, at distance 0; a click on the map's icon
# (the console's F2 at (16, 188)) turns the map screen on (colour 14 $004, the map-on icon,
# the position line with the start's coordinates, shot under Xvfb); F1 (button 14) gives the
# view back to module 3, with the map-off icon in place of the map-on one. Choices 1 and 2 (the title's keys '2' and
# '3') print their own start places.
# Usage: placemap.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"

START=A90DC701
SCRIPT="800 button 8 down;1000 button 8 up;1800 place;2000 pointer 20 192;2200 button 15 down"
SCRIPT="$SCRIPT;2300 button 15 up;2800 place;3200 button 14 down;3300 button 14 up;3800 place;4200 tab down"
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 1700 map_off.png
  shoot_at 2700 map_on.png
  shoot_at 3700 map_back.png
fi
wait_scripted
mapfile -t places < <(grep '^place ' out.txt)
[ "${#places[@]}" -eq 3 ] || fail "${#places[@]} place prints, not 3"
[[ "${places[0]:-}" == "place $START name Kestrane distance 0 current $START colour14 "*" map 0" ]] ||
  fail "the start: \"${places[0]:-}\""
[[ "${places[1]:-}" == "place $START name Kestrane distance 0 current $START colour14 004 map 255" ]] ||
  fail "the map's icon clicked: \"${places[1]:-}\""
[[ "${places[2]:-}" == *" map 0" ]] || fail "F1: \"${places[2]:-}\""
if [ "$shots" -eq 1 ]; then
  # The icon well at (16, 188) lit, then dark again; the position line over the dark view.
  for f in map_off map_on map_back; do convert "$f.png" -crop "16x11+16+188" +repage "${f}_icon.png"; done
  on=$(compare -metric AE map_off_icon.png map_on_icon.png null: 2>&1)
  back=$(compare -metric AE map_on_icon.png map_back_icon.png null: 2>&1)
  [ "${on%%.*}" -gt 20 ] || fail "the map-on icon is not drawn ($on pixels changed)"
  [ "${back%%.*}" -gt 20 ] || fail "F1 left the map-on icon ($back pixels from it)"
  convert map_on.png -crop "120x12+0+0" +repage line.png
  lit=$(convert line.png -format "%[fx:mean*w*h*3]" info: 2>/dev/null)
  [ "${lit%%.*}" -gt 10 ] || fail "no position line over the map"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp map_off.png map_on.png map_back.png "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

for key in 2 3; do
  SCRIPT="800 key $key down;1000 key $key up;1800 place;2300 tab down"
  export SDL_VIDEODRIVER=dummy
  KESTRANE_INPUT_SCRIPT=$SCRIPT "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  wait_scripted >/dev/null
  line=$(grep '^place ' out.txt)
  echo "key $key: $line"
  [[ "$line" == "place $START name Kestrane distance 0 current $START "* ]] || fail "key $key: \"$line\""
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the place map in the game: OK"
