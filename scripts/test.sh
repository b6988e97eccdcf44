#!/usr/bin/env bash
# Builds and runs every test: once optimised, once under AddressSanitizer and UBSan.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=${JOBS:-$(nproc)}
run() {
  local build=$1; shift
  cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  (cd "$build" && ctest --output-on-failure -j "$jobs")
}
run "${BUILD_DIR:-$top/build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The benchmarks are no part of the default build; building them here keeps them buildable.
cmake --build "${BUILD_DIR:-$top/build}" -j "$jobs" --target bench
if [ "${SKIP_SANITIZERS:-0}" != "1" ]; then
  run "${SAN_BUILD_DIR:-$top/build-san}" -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON -DKESTRANE_BENCH=OFF
fi
