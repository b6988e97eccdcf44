#!/usr/bin/env bash
# Measures how long the translated code of a generated 40,000-line program takes to compile on
# 8 cores, as one file and as 40 source files with a unit each (as the game is built), and the
# peak memory of the largest compiler process.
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
"$build/tools/xlat/xlat" "$work/stress.s" --out "$work/one"
mkdir "$work/split"
"$work/stress_gen" "$lines" "$work/split" 40
for f in "$work"/split/part_*.s; do
  printf '%s\t%s\n' "$(basename "$f" .s)" "$f"
done > "$work/split/units"
"$build/tools/xlat/xlat" "$work/split/main.s" --out "$work/split/out" --units "$work/split/units"
flags="-std=c++20 -O2 -g1 -Wno-unused-label -I$top"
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
measure "one file" "$work/one.cpp"
measure "40 files, a unit each" "$work/split/out.cpp" "$work"/split/out_units/*.cpp
