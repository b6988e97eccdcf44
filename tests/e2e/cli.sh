#!/usr/bin/env bash
# The executable as a process: command line, exit codes, the missing image and a working
# directory longer than the host's path buffers.
# Usage: cli.sh KESTRANE_EXE RUN_DIR
set -u
EXE=$1
RUN_DIR=$2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
WORK=$TMP/work
mkdir -p "$WORK"
cp -r "$RUN_DIR"/. "$WORK"/
rm -f "$WORK/kestrane"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run DIR ARGS...: runs the executable in DIR, leaving $OUT, $ERR and $RC.
run() {
  local dir=$1
  shift
  (cd "$dir" && timeout 20 "$EXE" "$@" >"$TMP/out" 2>"$TMP/err")
  RC=$?
  OUT=$(cat "$TMP/out"; echo x)
  OUT=${OUT%x}
  ERR=$(cat "$TMP/err"; echo x)
  ERR=${ERR%x}
}

# start DIR ARGS...: runs the executable in DIR until the game program has been running for a
# second, then quits it as closing the window does (SIGTERM becomes SDL's quit event), leaving
# $OUT, $ERR and $RC. A program that ends by itself before that ends the wait early.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec timeout 20 "$EXE" "$@" >"$TMP/out" 2>"$TMP/err") &
  local pid=$!
  for _ in $(seq 200); do
    grep -q 'loaded at' "$TMP/err" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  sleep 1
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  RC=$?
  OUT=$(cat "$TMP/out"; echo x)
  OUT=${OUT%x}
  ERR=$(cat "$TMP/err"; echo x)
  ERR=${ERR%x}
}

USAGE='Usage:
 kestrane [options]
Where options are:
  --help or -h          Print this help text and exit.
  --fullscreen or -f    Try to use fullscreen mode.
  --nosound             Disable sound (faster!).
'
LOADED='zt3.s.bin: 0x[0-9a-f]+ bytes .* loaded at 0x0\.'

# Help: the usage on stdout and exit 0 before anything starts, whatever comes before or after.
while IFS='|' read -r label expect_err args; do
  # shellcheck disable=SC2086
  run "$WORK" $args
  [ "$RC" -eq 0 ] || fail "$label: exit $RC"
  [ "$OUT" = "$USAGE" ] || fail "$label: stdout [$OUT]"
  want=$(printf '%b' "$expect_err"; echo x)
  [ "$ERR" = "${want%x}" ] || fail "$label: stderr [$ERR]"
done <<'CASES'
--help||--help
-h||-h
help after fullscreen||--fullscreen --help
help stops the scan||-h --nosound -q
illegal then help|Illegal parameter: -x\n|-x --help
CASES

# A full start-up: the game program loads and runs the title until the window is closed,
# which ends the process with 0.
start "$WORK"
[ "$RC" -eq 0 ] || fail "no arguments: exit $RC [$ERR]"
[[ "$ERR" =~ $LOADED ]] || fail "no arguments: stderr [$ERR]"
[[ "$ERR" == *"stopped"* ]] && fail "no arguments: the game program stopped [$ERR]"
[[ "$ERR" == *"Illegal parameter"* ]] && fail "no arguments: illegal parameter reported"

start "$WORK" --nosound -f
[ "$RC" -eq 0 ] || fail "--nosound -f: exit $RC [$ERR]"
[[ "$OUT" == *"Sound: Disabled"* ]] || fail "--nosound -f: sound not disabled [$OUT]"
[[ "$ERR" =~ $LOADED ]] || fail "--nosound -f: stderr [$ERR]"

# Illegal parameters are reported one a line, in order, and the start-up goes on; an empty
# argument is nothing.
start "$WORK" -hx "" -F --nosound --Help
[ "$RC" -eq 0 ] || fail "illegal: exit $RC"
want=$'Illegal parameter: -hx\nIllegal parameter: -F\nIllegal parameter: --Help\n'
[[ "$ERR" == "$want"* ]] || fail "illegal: stderr [$ERR]"
[[ "$ERR" =~ $LOADED ]] || fail "illegal: did not start [$ERR]"
[ "$OUT" != "$USAGE" ] || fail "illegal: printed the usage"

# No image: the loader's message and exit -2.
mkdir -p "$TMP/noimage"
cp -r "$WORK"/. "$TMP/noimage"/
rm -f "$TMP/noimage/zt3.s.bin"
run "$TMP/noimage" --nosound
[ "$RC" -eq 254 ] || fail "missing image: exit $RC"
[[ "$ERR" == *"Error opening 68k-binary 'zt3.s.bin'"* ]] || fail "missing image: stderr [$ERR]"

# Started from a directory whose path is longer than the 256-byte buffers.
deep=$TMP
while [ ${#deep} -lt 400 ]; do deep=$deep/a_directory_with_a_long_name; done
mkdir -p "$deep"
cp -r "$WORK"/. "$deep"/
start "$deep" --nosound
[ "$RC" -eq 0 ] || fail "long working directory: exit $RC [$ERR]"
[[ "$ERR" =~ $LOADED ]] || fail "long working directory: stderr [$ERR]"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all command-line cases passed"
