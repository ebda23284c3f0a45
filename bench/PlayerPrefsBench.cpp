/*
 * Times how long the key-value store takes to save a thousand changed entries. Each iteration sets
 * the values with the clock paused, then times Save alone; the store's folder is deleted at the
 * end.
 */
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One Save of 1,000 changed keys (target: under 5 ms), into a store in a fresh temp folder.
void BM_PlayerPrefsSave1000ChangedKeys(benchmark::State& state) {
    engine::Log::SetEcho(false);
    char pattern[] = "/tmp/orvanthe-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("bench_key_" + std::to_string(i));
    {
        engine::KeyValueStore store(std::string(dir) + "/prefs.sqlite3");
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            // The round number goes into each value, so no key keeps its old one: key 3 is set to
            // 4 in round 1 and to 5 in round 2.
            for (int i = 0; i < 1000; ++i) {
                switch (i % 3) {
                case 0: store.SetInt(keys[i], round + i); break;
                case 1: store.SetFloat(keys[i], static_cast<float>(round) * 0.5f + static_cast<float>(i)); break;
                default: store.SetString(keys[i], "value " + std::to_string(round + i)); break;
                }
            }
            state.ResumeTiming();
            if (!store.Save()) state.SkipWithError("Save failed");
        }
    }
    // The block above has destroyed the store before its folder is removed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PlayerPrefsSave1000ChangedKeys)->Unit(benchmark::kMillisecond);

} // namespace
