#!/usr/bin/env bash
# Installs what is missing, builds, runs every test case and a short benchmark pass.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300
if [ -x "$BUILD_DIR/bench/orvanthe_bench" ]; then
  "$BUILD_DIR/bench/orvanthe_bench" --benchmark_min_time=0.05 >/dev/null
fi
# A short run of each fuzz target over the outside-input readers.
FUZZ_SECONDS=${FUZZ_SECONDS:-10} scripts/fuzz.sh
echo "all tests passed"
