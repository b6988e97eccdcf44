#!/usr/bin/env bash
# At the title the game waits for each frame by blocking, not by spinning: over two seconds
# it takes well under half of one core (a spinning wait takes all of it). The budget itself
# (5%) is printed by bench/bench_title_cpu.
# Usage: title_idle.sh KESTRANE_EXE RUN_DIR
set -u
EXE=$1
RUN_DIR=$2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

TMP=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cd "$TMP" || exit 1

"$EXE" --nosound >out.txt 2>err.txt &
pid=$!
for _ in $(seq 200); do
  grep -q 'loaded at' err.txt 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the game ended [$(cat err.txt)]"; exit 1; }
  sleep 0.05
done
sleep 1  # past the start-up

# ticks: user and system time of the process, in clock ticks (the name field has no spaces).
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(date +%s%N)
c0=$(ticks)
sleep 2
c1=$(ticks)
t1=$(date +%s%N)
hz=$(getconf CLK_TCK)
# Per mille of one core.
share=$(( (c1 - c0) * 1000000000 / hz * 1000 / (t1 - t0) ))
echo "the title took $((share / 10)).$((share % 10))% of one core"
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the game ended [$(cat err.txt)]"; exit 1; }
kill -TERM "$pid"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ] || { echo "FAIL: quit at the title: exit $rc"; exit 1; }
[ "$share" -lt 500 ] || { echo "FAIL: the game spins while it waits for frames"; exit 1; }
echo "the title waits without spinning"
