/*
 * Drives the real main scene frame by frame and reads the outcome of a wave from the save. SetUp
 * only prepares the game and registers the content, so a test must call OpenMainScene before it
 * uses the controller pointers or PlayWave. PlayWave starts a wave, presses the spawn button
 * before each frame and waits for the home screen to return.
 */
#pragma once
// The main scene on a fresh save with the first-run tutorial marked done,
// loaded headless, and helpers that play home waves the way a player with the
// default defences would: the spawn button pressed whenever the meter allows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "content/DefenceTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "map/MapController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/HeadlessGame.h"

namespace battle_test {

class MainSceneTest : public ::testing::Test {
public:
    // Stuck covers both a wave that runs out of frames and one that returns home without moving
    // the wave number or the loss count by one.
    enum class Result { Won, Lost, Stuck };

protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The static state outlives a test, so it is reset before the new game is built.
        ResetBattleStatics();
        game = std::make_unique<test::HeadlessGame>();
        engine::Random::SeedAll(11);
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
        content::RegisterDefenceTemplates();
        TarvelEventHandler::onEnemyKill.AddCallback([this] { ++kills; });
    }

    void TearDown() override {
        // The game goes first, while the registries its objects were built from still exist.
        game.reset();
        CohortSoldier::ClearRegistry();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
    }

    void OpenMainScene(WorldScreen screen = WorldScreen::Upgrade, bool tutorialDone = true) {
        if (tutorialDone) test::MarkTutorialStepsDone();
        // The tutorial steps and the screen are set before loading, so that the scene's startup
        // code already sees them.
        MainController::worldScreen = screen;
        game->LoadScene("MainScene");
        game->Step(2);
        main = engine::FindObjectOfType<MainController>();
        // A failed assertion leaves only this helper, not the calling test, and the other
        // controller pointers then stay null.
        ASSERT_NE(main, nullptr);
        up = main->GetComponent<UpgradesController>();
        waves = main->GetComponent<WaveController>();
        ui = main->GetComponent<UIController>();
    }

    // The spawn button: one cohort of swordsmen whenever the meter holds one.
    void PressSpawnWhenReady() {
        if (MainController::worldScreen != WorldScreen::UpgradeStarted || !MainController::expectingFinishGame) return;
        // The loop relies on each spawn drawing the meter down, and one full meter can pay for
        // several cohorts.
        while (up->timeSpawn >= ConfigPrefsController::spawnTimeRequiredPerUnit) {
            static constexpr UnitType kOrder[3] = {UnitType::Sword, UnitType::Archer, UnitType::Spear};
            // The deployed count runs on across waves, and so does the rotation: after four
            // cohorts, 4 % 3 = 1 picks the archers.
            up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, kOrder[deployed % 3], 0, nullptr);
            ++deployed;
        }
    }

    // Starts the next home wave and plays it to its result handler.
    Result PlayWave(int maxFrames = 30 * 240) {
        // Both numbers are taken before the start, because the result is recognised by which of
        // them has grown by one.
        const int waveBefore = PlayerSaveController::playerWave();
        const int lostBefore = PlayerSaveController::wavesLostConsecutive();
        main->StartWave(WorldScreen::Upgrade);
        EXPECT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted);
        for (int f = 0; f < maxFrames; ++f) {
            PressSpawnWhenReady();
            game->Step();
            if (MainController::worldScreen == WorldScreen::Upgrade) {
                if (PlayerSaveController::playerWave() == waveBefore + 1) return Result::Won;
                if (PlayerSaveController::wavesLostConsecutive() == lostBefore + 1) return Result::Lost;
                return Result::Stuck;
            }
        }
        return Result::Stuck;
    }

    std::unique_ptr<test::HeadlessGame> game;
    MainController* main = nullptr;
    UpgradesController* up = nullptr;
    WaveController* waves = nullptr;
    UIController* ui = nullptr;
    int kills = 0;
    int deployed = 0;
};

} // namespace battle_test
