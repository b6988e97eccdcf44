#!/usr/bin/env bash
# The real window on an X server: the bottom-bar picture stands under the game's picture.
# The looping program shows a red picture (lines 0-167) over a green panel (168-199); the
# bottom 40 lines of the 320x240 window must be kestrane.bmp as it is.
# Usage: screenshot.sh LOOP_EXE LOOP_IMAGE RUN_DIR
# Exits 77 (skipped) when no Xvfb or ImageMagick is installed.
set -u
EXE=$1
IMAGE=$2
RUN_DIR=$3
for tool in Xvfb xwd convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done

TMP=$(mktemp -d)
xpid=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cp "$IMAGE" "$TMP/zt3.s.bin"

# The server picks a free display number itself; the screen is the window's size, so the
# window fills it. No reset when the last client goes, so probing does not race the program.
Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp -noreset 3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do
  [ -s "$TMP/display" ] && break
  sleep 0.1
done
n=$(head -n1 "$TMP/display" 2>/dev/null)
[ -n "$n" ] || { echo "FAIL: Xvfb did not start"; cat "$TMP/xvfb.log"; exit 1; }
# Ready once a client gets through.
up=0
for _ in $(seq 100); do
  if xwd -root -silent -display ":$n" >/dev/null 2>&1; then up=1; break; fi
  sleep 0.1
done
[ "$up" -eq 1 ] || { echo "FAIL: Xvfb did not start"; cat "$TMP/xvfb.log"; exit 1; }

cd "$TMP" || exit 1
DISPLAY=":$n" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" --nosound >out.txt 2>err.txt &
pid=$!

pixel() { convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
why=
for _ in $(seq 20); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended"; cat err.txt; exit 1; }
  xwd -root -silent -display ":$n" >shot.xwd 2>/dev/null || continue
  convert shot.xwd shot.png || continue
  convert shot.png -crop 320x40+0+200 +repage bar.png
  diff=$(compare -metric AE bar.png kestrane.bmp null: 2>&1)
  top=$(pixel 160 84)
  panel=$(pixel 160 184)
  # Colour word $700 is red 7 x 16 = 112; $070 green likewise.
  if [ "$diff" = "0" ] && [ "$top" = "srgb(112,0,0)" ] && [ "$panel" = "srgb(0,112,0)" ]; then
    echo "window shows picture, panel and bottom bar"
    exit 0
  fi
  why="bar differs in $diff pixels, picture $top, panel $panel"
done
echo "FAIL: $why"
cp shot.png "${TMPDIR:-/tmp}/kestrane_window_failed.png" 2>/dev/null &&
  echo "screenshot kept in ${TMPDIR:-/tmp}/kestrane_window_failed.png"
exit 1
