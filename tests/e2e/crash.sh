#!/usr/bin/env bash
# The crash handler in the running process: a SIGSEGV prints the crash line and the debug dump
# on standard output and aborts.
# Usage: crash.sh LOOP_EXE LOOP_IMAGE RUN_DIR
# LOOP_EXE is the executable built from display_loop.s, LOOP_IMAGE its memory image.
set -u
EXE=$1
IMAGE=$2
RUN_DIR=$3
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

TMP=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cp "$IMAGE" "$TMP/zt3.s.bin"

cd "$TMP" || exit 1
"$EXE" --nosound >out.txt 2>err.txt &
pid=$!
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the looping program ended by itself"
  cat err.txt
  exit 1
fi
kill -SEGV "$pid"
wait "$pid"
rc=$?
pid=
failures=0
[ "$rc" -eq 134 ] || { echo "FAIL: exit $rc, wanted the abort (134)"; failures=1; }
# The crash line, then the four dump lines, all on standard output.
dump=$(grep -A4 -x 'Segfault! All is lost! Abandon ship!' out.txt)
expect=(
  'Segfault! All is lost! Abandon ship!'
  'Debug info\. PC @ 68k line [0-9]+\.'
  'D: (\$[0-9a-f]+ ){8}'
  'A: (\$[0-9a-f]+ ){7}\$f0000 '
  'Stack:( \$[0-9a-f]+){8}'
)
i=0
while IFS= read -r line; do
  if [ $i -ge ${#expect[@]} ] || ! grep -Eqx -- "${expect[$i]}" <<<"$line"; then
    echo "FAIL: dump line $i: [$line]"
    failures=1
  fi
  i=$((i + 1))
done <<<"$dump"
if [ $i -ne ${#expect[@]} ]; then
  echo "FAIL: crash output:"
  cat out.txt
  failures=1
fi
[ "$failures" -eq 0 ] && echo "crash handler passed"
exit "$failures"
