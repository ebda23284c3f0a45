/*
 * Clears the process-wide state around each test built on the fixture. On the way in the statics
 * come before the game, and on the way out the game comes before the statics, so a test neither
 * inherits values from an earlier one nor leaves its own behind.
 */
#pragma once
// A headless game with every static of the saved state back at its zero
// values, for the tests of state/.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "progression/HeroesSkinsManager.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"

namespace test {

inline void ResetSavedStateStatics() {
    PlayerSaveController::ResetStaticState();
    EnemyPrefsController::ResetStaticState();
    ConfigPrefsController::ResetToDefaults();
    BalancePrefsController::ResetToDefaults();
    TarvelEventHandler::ResetForTests();
    TarvelInjector::ResetForTests();
    HeroesSkinsManager::ResetForTests();
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ResetSavedStateStatics();
        game = std::make_unique<HeadlessGame>();
    }
    void TearDown() override {
        // The game goes first, so whatever its teardown writes into the statics is cleared after
        // it.
        game.reset();
        ResetSavedStateStatics();
    }
    engine::KeyValueStore& store() { return game->store(); }

    std::unique_ptr<HeadlessGame> game;
};

} // namespace test
