#!/usr/bin/env bash
# Installs what is missing, builds, runs every test case and a short benchmark
# pass, then builds the whole suite again with the address and undefined-
# behaviour sanitizers (into build-asan/, or $ASAN_BUILD_DIR) and runs it there.
# SANITIZE=0 leaves the sanitizer pass out. The developer build (the developer
# tools compiled in) goes to build-dev/ (or $DEV_BUILD_DIR), where only the
# executable and the developer tools' tests are built and run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DORVANTHE_DEVTOOLS=OFF -DORVANTHE_WERROR=ON   # the release build: no developer tools
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300
if [ -x "$BUILD_DIR/bench/orvanthe_bench" ]; then
  "$BUILD_DIR/bench/orvanthe_bench" --benchmark_min_time=0.05 >/dev/null
fi

DEV_BUILD_DIR=${DEV_BUILD_DIR:-build-dev}
BUILD_DIR="$DEV_BUILD_DIR" BUILD_TARGETS="orvanthe devtools_tests" scripts/build.sh -DORVANTHE_DEVTOOLS=ON -DORVANTHE_WERROR=ON
ctest --test-dir "$DEV_BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300 \
  -R '^(Debug[A-Za-z]*|TarvelReporter|DeveloperBuildScript|FrameworkSelfTests)\.'

if [ "${SANITIZE:-1}" != 0 ]; then
  ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
  BUILD_DIR="$ASAN_BUILD_DIR" scripts/build.sh -DORVANTHE_SANITIZE=ON
  # Any finding fails its test: undefined behaviour stops the process like a
  # memory error does, and leaks are reported when a test program ends.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  ctest --test-dir "$ASAN_BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 600
  if [ -x "$ASAN_BUILD_DIR/bench/orvanthe_bench" ]; then
    "$ASAN_BUILD_DIR/bench/orvanthe_bench" --benchmark_min_time=0.01 >/dev/null
  fi
fi

# A short run of each fuzz target over the outside-input readers.
FUZZ_SECONDS=${FUZZ_SECONDS:-10} scripts/fuzz.sh
echo "all tests passed"
