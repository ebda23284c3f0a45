#!/usr/bin/env bash
# Builds and runs every benchmark, each in a process of its own (so a memory
# peak is that benchmark's own), and prints one table. Extra arguments go to
# every run (e.g. --benchmark_min_time=0.5). Builds into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target orvanthe_bench >/dev/null
BENCH="$BUILD_DIR/bench/orvanthe_bench"
# A family at a time: "BM_HomeWaveFrame/1" and "/10" share a process, their set-up is alike.
mapfile -t families < <("$BENCH" --benchmark_list_tests=true | sed 's|/.*||' | awk '!seen[$0]++')
status=0
first=1
for family in "${families[@]}"; do
  if ! out=$("$BENCH" --benchmark_filter="^${family}(/|\$)" --benchmark_counters_tabular=false "$@" 2>/dev/null); then
    echo "bench: $family failed" >&2
    status=1
  fi
  # The header once, then the rows of every family.
  if [ $first = 1 ]; then
    printf '%s\n' "$out" | grep -v '^$'
    first=0
  else
    printf '%s\n' "$out" | grep -v -e '^-\+$' -e '^Benchmark  ' -e '^$'
  fi
done
exit $status
