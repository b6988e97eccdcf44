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
