#pragma once
// The battle's process-wide state put back as a fresh process has it. Free of
// any test framework, so the benchmarks use it too.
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
#include "tests/support/PlayerSeeds.h"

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

} // namespace battle_test
