#pragma once
// The battle's process-wide state put back as a fresh process has it, and a
// save marked past the first-run tutorial. Free of any test framework, so the
// benchmarks use it too.
#include <string>

#include "battle/BattleHooks.h"
#include "battle/CohortSoldier.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "map/MapController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

namespace battle_test {

inline void ResetBattleStatics() {
    ConfigPrefsController::ResetToDefaults();
    PlayerSaveController::ResetStaticState();
    EnemyPrefsController::ResetStaticState();
    MainController::ResetStaticState();
    WaveController::ResetStaticState();
    UpgradesController::ResetStaticState();
    MapController::ResetStaticState();
    TutorialController::forceTutorialDone = false;
    TarvelInjector::ResetForTests();
    TarvelEventHandler::ResetForTests();
    BattleHooks::ResetForTests();
    CohortSoldier::ClearRegistry();
}

inline void MarkTutorialDone() {
    for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i)
        engine::PlayerPrefs::SetInt("tutorialStep_" + std::to_string(i), 1);
}

} // namespace battle_test
