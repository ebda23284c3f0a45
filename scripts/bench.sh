#!/usr/bin/env bash
# Builds and runs every benchmark, each in a process of its own (so a memory
# peak is that benchmark's own), and prints one table. Extra arguments go to
# every run (e.g. --benchmark_min_time=0.5). Builds into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target orvanthe_bench orvanthe battle_trace >/dev/null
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

# The crowd's growth read the way a shared machine lets it be read: the ten-copy
# frame against the one-copy frame, timed side by side, the median of 15 rounds.
if ratio=$("$BUILD_DIR/bench/battle_trace" --ratio 15); then
  echo "BM_HomeWaveFrame/10 against /1, side by side: $ratio"
else
  echo "bench: the side-by-side crowd ratio failed" >&2
  status=1
fi

# The window's own cost: a returning player's home screen and a running wave
# played in a window under Xvfb, its peak resident memory, CPU a frame and its
# longest frame (the window logs it when it closes); then the same screens with
# a screenshot of each, whose peak must stay within the same budget.
window_run() {
  command -v Xvfb >/dev/null || { echo "bench: no Xvfb, the window run is left out" >&2; return 0; }
  local tmp display xvfb
  tmp=$(mktemp -d)
  # A returning player: the docs' first start played headless (its shots left out).
  grep -v '^screenshot' docs/screenshots/first-start.script >"$tmp/first.script"
  if ! "$BUILD_DIR/orvanthe" --headless --data-dir "$tmp/data" --seed 5 --script "$tmp/first.script" >"$tmp/first.log" 2>&1; then
    echo "bench: the returning player's save was not made (see $tmp/first.log)" >&2
    return 1
  fi
  # The daily gifts open on the way in; the wave is the fifth.
  printf 'wait 8\ntap ButtonPressClose\nframes 5\nwait 3\ntap ButtonPressNextWave\nwait 20\nquit\n' >"$tmp/wave.script"
  {
    # The news comes up once the gifts close: the back key turns to its last page, which closes.
    printf 'wait 8\nscreenshot %s/shots/gifts.png\ntap ButtonPressClose\nframes 5\nkey back\nframes 5\ntap OnClose\nframes 5\n' "$tmp"
    printf 'screenshot %s/shots/home.png\n' "$tmp"
    for w in ButtonPressPause ButtonPressUpgradeGeneral ButtonPressUpgradeUnits; do
      printf 'tap %s\nframes 5\nscreenshot %s/shots/%s.png\nkey back\nframes 5\n' "$w" "$tmp" "$w"
    done
    printf 'tap ButtonPressNextWave\nwait 6\nscreenshot %s/shots/wave-1.png\nwait 6\nscreenshot %s/shots/wave-2.png\nquit\n' "$tmp" "$tmp"
  } >"$tmp/shots.script"
  mkdir -p "$tmp/shots"
  Xvfb -displayfd 9 -screen 0 1280x720x24 -nolisten tcp 9>"$tmp/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  display=$(head -n1 "$tmp/display")
  local ok=1 run
  for run in wave shots; do
    # Each run from the same save; its sound plays too, through SDL's file-writing driver, which every machine has.
    rm -rf "$tmp/play" && cp -r "$tmp/data" "$tmp/play"
    if ! DISPLAY=":$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}" SDL_DISKAUDIOFILE="${SDL_DISKAUDIOFILE:-/dev/null}" \
      /usr/bin/time -f '%M %U %S %e' -o "$tmp/$run.time" \
      "$BUILD_DIR/orvanthe" --data-dir "$tmp/play" --seed 5 --script "$tmp/$run.script" >"$tmp/$run.log" 2>&1; then
      echo "bench: the window run '$run' failed (see $tmp/$run.log)" >&2
      ok=0
      continue
    fi
    local rss user sys wall longest name
    read -r rss user sys wall <"$tmp/$run.time"
    longest=$(sed -n 's/.*the longest frame took \([0-9.]*\) ms.*/\1/p' "$tmp/$run.log" | tail -n1)
    name=BM_WindowHomeAndWave/xvfb
    [ "$run" = shots ] && name=BM_WindowHomeAndWaveScreenshots/xvfb
    awk -v name="$name" -v rss="$rss" -v cpu="$(awk -v u="$user" -v s="$sys" 'BEGIN{print u+s}')" -v wall="$wall" -v longest="${longest:-0}" 'BEGIN{
      printf "%-40s %10.1f s %10.1f s %10d peak_rss_MB=%.1f cpu_ms_per_frame=%.2f longest_frame_ms=%.1f\n",
        name, wall, cpu, 1, rss / 1024.0, 1000.0 * cpu / (wall * 30.0), longest }'
  done
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true
  [ $ok = 1 ] || return 1
  rm -rf "$tmp"
}
window_run || status=1
exit $status
