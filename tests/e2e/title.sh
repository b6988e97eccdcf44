#!/usr/bin/env bash
# The game program from start-up: the title loop runs, Tab does nothing there, button 8 (key
# 1) starts a game, and Tab held in the game loop ends the process through the stop path with
# exit 0 at HaltForever. Headless; input comes from the script of the test executable.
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

# In a window, when an X server can be had: the title fills its whole view (lines 0-167) with
# colour 14 ($002, blue 2 x 16), frame after frame. view_is FILE: "N colour", the number of
# colours in the view and the first of them.
view_is() { convert "$1" -crop 320x168+0+0 +repage -unique-colors -format '%w %[pixel:p{0,0}]' info:; }
BLUE_VIEW="1 srgb(0,0,32)"
if have_x_tools && start_xvfb "$TMP"; then
  DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11 "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  view=
  for _ in $(seq 20); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
    shoot shot.png || continue
    view=$(view_is shot.png)
    [ "$view" = "$BLUE_VIEW" ] && break
  done
  if [ "$view" = "$BLUE_VIEW" ]; then
    # Four more frames, some ten frames apart, with the program still running.
    for k in 1 2 3 4; do
      sleep 0.2
      kill -0 "$pid" 2>/dev/null || { fail "the title ended before frame $k [$(cat err.txt)]"; break; }
      shoot shot.png || { fail "no screenshot of frame $k"; continue; }
      view=$(view_is shot.png)
      [ "$view" = "$BLUE_VIEW" ] || fail "frame $k: the title's view has $view"
    done
  else
    fail "the title's view has $view [$(cat err.txt)]"
  fi
  kill -TERM "$pid" 2>/dev/null
  wait_exit 10
  kill "$XPID" 2>/dev/null
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "title and game loop cases passed"
