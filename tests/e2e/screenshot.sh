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
. "$(dirname "$0")/xvfb.sh"
have_x_tools || exit 77

TMP=$(mktemp -d)
XPID=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cp "$IMAGE" "$TMP/zt3.s.bin"
start_xvfb "$TMP" || { echo "FAIL: no X server"; exit 1; }

cd "$TMP" || exit 1
DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" --nosound >out.txt 2>err.txt &
pid=$!

why=
for _ in $(seq 20); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended"; cat err.txt; exit 1; }
  shoot shot.png || continue
  convert shot.png -crop 320x40+0+200 +repage bar.png
  diff=$(compare -metric AE bar.png kestrane.bmp null: 2>&1)
  top=$(pixel shot.png 160 84)
  panel=$(pixel shot.png 160 184)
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
