#pragma once
// Rows that make a store a returning player's. Free of any test framework, so
// the benchmarks use them too.
#include <string>

#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"

namespace test {

// Every first-run tutorial step marked done (until then every start begins the save anew).
inline void MarkTutorialStepsDone(engine::KeyValueStore& store = engine::PlayerPrefs::Store()) {
    for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i) store.SetInt("tutorialStep_" + std::to_string(i), 1);
}

// A player past the first-run tutorial, privacy accepted, at `wave`, who has
// seen this version's news.
inline void SeedReturningPlayer(engine::KeyValueStore& store, int wave = 30) {
    MarkTutorialStepsDone(store);
    store.SetInt("tarvelEnginePrivacyAccept", 1);
    store.SetInt("playerWave", wave);
    store.SetInt("newsSeen_1_0", 1);   // this version's news seen
}

} // namespace test
