#!/usr/bin/env bash
# Measures how long the translated code of a generated 40,000-line program takes to compile on
# 8 cores, as the game is built (bodies inlined into Start680x0) and with the bodies spread over
# 16 files, and the peak memory of the largest compiler process.
# Usage: bench/compile_stress.sh BUILD_DIR [LINES]
set -euo pipefail
build=$(cd "$1" && pwd)
lines=${2:-40000}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target xlat >/dev/null
g++ -O2 -o "$work/stress_gen" "$top/bench/stress_gen.cpp"
"$work/stress_gen" "$lines" > "$work/stress.s"
"$build/tools/xlat/xlat" "$work/stress.s" --out "$work/inline" --inline-bodies
"$build/tools/xlat/xlat" "$work/stress.s" --out "$work/spread" --shards 16
flags="-std=c++20 -O2 -g -fno-jump-tables -Wno-unused-label -I$top"
measure() {
  local name=$1; shift
  local start end peak
  start=$(date +%s.%N)
  printf '%s\n' "$@" | xargs -P 8 -I{} /usr/bin/time -f "%M" -o "{}.mem" g++ $flags -c {} -o {}.o
  end=$(date +%s.%N)
  peak=$(for f in "$@"; do cat "$f.mem"; done | sort -n | tail -1)
  awk -v n="$name" -v s="$start" -v e="$end" -v p="$peak" \
    'BEGIN { printf "%-28s %7.1f s wall on 8 jobs, peak %6.0f MB\n", n, e - s, p / 1024 }'
}
measure "bodies inlined (the game)" "$work/inline.cpp"
measure "bodies in 16 files" "$work/spread.cpp" "$work"/spread_bodies_*.cpp
