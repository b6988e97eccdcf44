#!/usr/bin/env bash
# The game program from start-up: the title loop runs, Tab does nothing there, button 8 (key
# 1) starts a game, and Tab held in the game loop ends the process through the stop path with
# exit 0 at HaltForever; headless, input from the script of the test executable. Then, in a
# window under Xvfb, the title's scene, the skip to the start choices and a click on one.
# Usage: title.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
export SDL_VIDEODRIVER=dummy
. "$HERE/game_run.sh" "$@"

# alive_at MS: true while the process still runs MS after its start.
start_run() {
  KESTRANE_INPUT_SCRIPT=$1 "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  t0=$(date +%s%N)
}
alive_at() {
  local until=$((t0 + $1 * 1000000))
  while [ "$(date +%s%N)" -lt "$until" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null
}
# The title ignores Tab; button 8 starts a game; Tab held then stops it.
start_run "800 tab down;1300 tab up;2500 button 8 down;2700 button 8 up;3500 tab down"
alive_at 2300 || fail "the title loop ended: $(cat err.txt)"
wait_exit 30
[ "$RC" -eq 0 ] || fail "Tab in the game: exit $RC [$(cat err.txt)]"
line=$(sed -n 's/^Game program stopped at line \([0-9]*\)\.$/\1/p' err.txt)
if [ -z "$line" ]; then
  fail "Tab in the game: no stop reported [$(cat err.txt)]"
else
  halt=$(grep -n '^HaltForever:' zt3.s | cut -d: -f1)
  [ "$line" -eq $((halt + 1)) ] || fail "stopped at line $line, not in HaltForever (line $halt)"
fi

# Without a start the game loop is never reached: Tab held at the title keeps it running.
start_run "500 tab down"
alive_at 2500 || fail "Tab held at the title ended the process: $(cat err.txt)"
kill -TERM "$pid"
wait_exit 10
[ "$RC" -eq 0 ] || fail "quit at the title: exit $RC"

# Button 8 starts the game docked at the station: its state and distance to the station, to
# set against the click on the first start choice below.
start_run "800 button 8 down;1000 button 8 up;2500 state;3000 tab down"
wait_exit 30
[ "$RC" -eq 0 ] || fail "button 8 and Tab: exit $RC [$(cat err.txt)]"
by_key=$(sed -n 's/^at 2500: \(state [0-9]* throttle [0-9]* distance [0-9-]*\).*/\1/p' out.txt)
[ -n "$by_key" ] || fail "no state after button 8 [$(cat out.txt)]"

# In a window, when an X server can be had: the title's scene moves (shots eight seconds apart
# differ, none blank); a key skips to the start choices, with the logo in the panel's rows 169
# to 198 and each choice on its click zone; a click on the first row starts the game docked at
# the station, as button 8 does.
colours() { convert "$1" -crop 320x168+0+0 +repage -unique-colors -format '%w' info:; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
bright() { convert "$1" -crop "$2" +repage -threshold 80% -format '%[fx:round(mean*w*h)]' info:; }
inked() { convert "$1" -crop "$2" +repage -threshold 1% -format '%[fx:round(mean*w*h)]' info:; }
if have_x_tools && start_xvfb "$TMP"; then
  export DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11
  SCRIPT="17500 key x down;17600 key x up;19000 pointer 160 67;19300 button 15 down;19400 button 15 up"
  SCRIPT="$SCRIPT;21000 state;21500 tab down"
  start_run "$SCRIPT"
  shot_at() {
    local until=$((t0 + $1 * 1000000))
    while [ "$(date +%s%N)" -lt "$until" ]; do sleep 0.02; done
    shoot "$2" || fail "no shot at $1 ms"
  }
  shot_at 1000 a.png
  shot_at 9000 b.png
  shot_at 17000 c.png
  for f in a.png b.png c.png; do
    n=$(colours $f)
    [ "${n:-0}" -ge 6 ] || fail "$f: a blank view ($n colours)"
  done
  [ "$(differ a.png b.png)" -gt 500 ] || fail "the scene at 1 s and 9 s is the same"
  [ "$(differ b.png c.png)" -gt 500 ] || fail "the scene at 9 s and 17 s is the same"
  shot_at 18600 skip.png
  [ "$(inked skip.png 192x30+64+169)" -gt 1500 ] || fail "no logo in rows 169 to 198"
  [ "$(inked skip.png 320x1+0+168)" -eq 0 ] || fail "the logo runs above row 169"
  [ "$(inked skip.png 320x1+0+199)" -eq 0 ] || fail "the logo runs below row 198"
  for row in 60 80 100 120 140; do
    [ "$(bright skip.png 120x16+100+$row)" -gt 20 ] || fail "no start choice on the zone at y $row"
  done
  wait_exit 30
  [ "$RC" -eq 0 ] || fail "the click start and Tab: exit $RC [$(cat err.txt)]"
  by_click=$(sed -n 's/^at 21000: \(state [0-9]* throttle [0-9]* distance [0-9-]*\).*/\1/p' out.txt)
  [ -n "$by_click" ] || fail "no state after the click [$(cat out.txt)]"
  [ "$by_click" = "$by_key" ] || fail "the click started \"$by_click\", button 8 \"$by_key\""
  case "$by_key" in "state 96 "*) ;; *) fail "button 8 did not start docked (state 96): $by_key" ;; esac
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp a.png b.png c.png skip.png "$KESTRANE_KEEP_SHOTS"/
  kill "$XPID" 2>/dev/null
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "title and game loop cases passed"
