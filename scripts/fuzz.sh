#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (or $FUZZ_BUILD_DIR) and
# runs each for $FUZZ_SECONDS seconds (default 15) on its seed corpus. Skips with
# a message when clang is not installed. New inputs the fuzzer finds go to
# build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang is not installed; skipping the fuzz targets"
  exit 0
fi
ROOT=$(pwd)
BUILD_DIR=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
SECONDS_EACH=${FUZZ_SECONDS:-15}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
status=0
for target in CloudSaveJsonFuzz LegacyCloudSaveFuzz RemoteConfigJsonFuzz ChestDefinitionFuzz OfferPackFuzz \
              PromotionFuzz ArenaEventFuzz PotionsFuzz ReceiptFuzz ContentRecordFuzz DailyMissionsFuzz CalendarFuzz; do
  corpus="$BUILD_DIR/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${SECONDS_EACH}s"
  if ! (cd "$BUILD_DIR" && "./$target" -max_total_time="$SECONDS_EACH" -max_len=16384 -print_final_stats=1 \
        "corpus/$target" "$ROOT/fuzz/corpus/$target" 2>"$target.log"); then
    echo "fuzz: $target failed; see $BUILD_DIR/$target.log"
    tail -n 40 "$BUILD_DIR/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$BUILD_DIR/$target.log" || true
  fi
done
exit $status
