# Sourced by the scripts that run the game, with their arguments (the game's executable, EXE,
# and its run directory, RUN_DIR): the run directory copied into a temporary one, the game
# ($pid) and the X server ($XPID) stopped and the copy removed at exit, fail() counting the
# failures, and the X server's functions (xvfb.sh).
EXE=$1
RUN_DIR=$2
export SDL_AUDIODRIVER=dummy
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
TMP=$(mktemp -d)
pid=
XPID=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cd "$TMP" || exit 1
failures=0
# wait_exit SECONDS: waits for the end, leaving RC (124 when it did not end).
wait_exit() {
  local n=$(($1 * 20))
  RC=124
  for _ in $(seq "$n"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      RC=$?
      pid=
      return
    fi
    sleep 0.05
  done
}
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The scripted runs (SCRIPT set): run_scripted starts the game with
# its script, under Xvfb when it can be had (shots=1) else on the dummy driver, with t0 its
# start; shoot_at MS FILE shoots the window MS after it; wait_scripted [SECONDS] waits for the
# end (RC; 20 seconds unless given), prints the output and checks that it stopped at
# HaltForever with exit 0; field MS NAME is the value NAME printed at MS.
run_scripted() {
  shots=0
  if have_x_tools && start_xvfb "$TMP"; then
    shots=1
    export DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11
  else
    export SDL_VIDEODRIVER=dummy
  fi
  t0=$(date +%s%N)
  KESTRANE_INPUT_SCRIPT=$SCRIPT "$EXE" --nosound >out.txt 2>err.txt &
  pid=$!
}
shoot_at() {
  local until=$((t0 + $1 * 1000000))
  while [ "$(date +%s%N)" -lt "$until" ]; do sleep 0.02; done
  shoot "$2" || fail "no shot at $1 ms"
}
wait_scripted() {
  wait_exit "${1:-20}"
  cat out.txt
  [ "$RC" -eq 0 ] || fail "exit $RC [$(cat err.txt)]"
  local halt
  halt=$(grep -n '^HaltForever:' zt3.s | cut -d: -f1)
  grep -q "^Game program stopped at line $((halt + 1))\.$" err.txt || fail "not stopped at HaltForever [$(cat err.txt)]"
}
field() { sed -n "s/^at $1: .*$2 \(-\?[0-9]*\).*/\1/p" out.txt; }
# drawn_at PNG: each "body SLOT model M parent P flags F screen X Y ..." line of the standard
# input whose place lies in the 3-D view (320 x 168) must be drawn there in the shot PNG: a
# pixel of the 3 x 3 about it that is not the sky's (the view's corner). Leaves SEEN, the
# bodies in the view.
drawn_at() {
  local sky slot x y dx dy px found
  convert "$1" -crop 320x168+0+0 +repage view.png
  sky=$(convert view.png -format '%[pixel:p{2,2}]' info:)
  SEEN=0
  while read -r _ slot _ _ _ _ _ _ _ x y _; do
    if [ "$x" -ge 0 ] && [ "$x" -lt 320 ] && [ "$y" -ge 0 ] && [ "$y" -lt 168 ]; then
      SEEN=$((SEEN + 1))
      found=0
      for dx in -1 0 1; do
        for dy in -1 0 1; do
          px=$(convert view.png -format "%[pixel:p{$((x + dx)),$((y + dy))}]" info:)
          [ "$px" != "$sky" ] && found=1
        done
      done
      [ "$found" = 1 ] || fail "$1: body $slot printed at ($x, $y) is not drawn there"
    fi
  done
}
# on_orbit SLOT ANGLE M E TILT X Y Z: the body stands where its orbit angle puts it, m x 2^(e - 15)
# from its parent's centre along (-(cos A sin B), sin A sin B, cos B) (A the tilt to the sine
# table's 16 units), within what the 4,096 chords and the Q15 words allow; a failure counted.
on_orbit() {
  awk -v s="$1" -v a="$2" -v m="$3" -v e="$4" -v t="$5" -v x="$6" -v y="$7" -v z="$8" 'BEGIN {
    pi = atan2(0, -1); if (a < 0) a += 2 ^ 64
    r = m * 2 ^ (e - 15); A = (t - t % 16) * 2 * pi / 65536; B = a * 2 * pi / 2 ^ 64
    bound = r * (1 - cos(pi / 4096)) + r * 15 / 32768 + 64 * 2 ^ (e - 30) + 4
    wx = -r * cos(A) * sin(B); wy = r * sin(A) * sin(B); wz = r * cos(B)
    if (x - wx > bound || wx - x > bound || y - wy > bound || wy - y > bound || z - wz > bound || wz - z > bound) {
      printf "FAIL: slot %s at (%d, %d, %d), its orbit puts it at (%.0f, %.0f, %.0f) within %.0f\n", s, x, y, z, wx, wy, wz, bound
      exit 1
    }
  }' || failures=$((failures + 1))
}
