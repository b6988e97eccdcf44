#!/usr/bin/env bash
# The real window on an X server: the bottom-bar picture stands under the game's picture.
# The looping program shows a red picture (lines 0-167) over a green panel (168-199); the
# bottom 40 lines of the 320x240 window must be kestrane.bmp as it is. On a 24-bit display (32
# bits a pixel) and on a 16-bit one, which the window takes as its own depth: the same pixels on
# both, since every colour has 4 bits a component and 5-6-5 keeps them. ImageMagick widens the
# 5- and 6-bit components of a 16-bit shot by 255/31 and 255/63 (14 of 31 is 115, not 112), so
# there the shot is compared within 4%, less than the 6% between two 4-bit steps.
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
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  wait 2>/dev/null
  pid= XPID=
}
cleanup() {
  stop
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cp "$IMAGE" "$TMP/zt3.s.bin"
cd "$TMP" || exit 1

# near FILE X Y COLOUR FUZZ: true when the pixel at (X, Y) is COLOUR within FUZZ.
near() {
  [ "$(convert "$1" -crop "1x1+$2+$3" +repage png:- | compare -metric AE -fuzz "$5" - \
    -size 1x1 "xc:$4" null: 2>&1)" = "0" ]
}

# shows DEPTH: true when the window on a DEPTH-bit X server shows picture, panel and bar.
shows() {
  local depth=$1 why= diff fuzz=0
  [ "$depth" -eq 16 ] && fuzz=4%
  start_xvfb "$TMP" "$depth" || { echo "FAIL: no X server of $depth bits"; return 1; }
  DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
  for _ in $(seq 20); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended on $depth bits"; cat err.txt; return 1; }
    shoot shot.png || continue
    convert shot.png -crop 320x40+0+200 +repage bar.png
    diff=$(compare -metric AE -fuzz "$fuzz" bar.png kestrane.bmp null: 2>&1)
    # Colour word $700 is red 7 x 16 = 112; $070 green likewise.
    if [ "$diff" = "0" ] && near shot.png 160 84 "rgb(112,0,0)" "$fuzz" &&
      near shot.png 160 184 "rgb(0,112,0)" "$fuzz"; then
      echo "window on $depth bits shows picture, panel and bottom bar"
      stop
      return 0
    fi
    why="bar differs in $diff pixels, picture $(pixel shot.png 160 84), panel $(pixel shot.png 160 184)"
  done
  echo "FAIL on $depth bits: $why"
  cp shot.png "${TMPDIR:-/tmp}/kestrane_window_${depth}bit_failed.png" 2>/dev/null &&
    echo "screenshot kept in ${TMPDIR:-/tmp}/kestrane_window_${depth}bit_failed.png"
  stop
  return 1
}

failures=0
for depth in 16 24; do
  shows "$depth" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
