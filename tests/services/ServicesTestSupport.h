/*
 * ServicesTest surrounds each test with the same reset, so no test inherits a manager's static
 * state, a platform record or a queued callback. The game is created after the first reset and
 * destroyed before the second. Tests build their managers and load settings in between, while the
 * game exists.
 */
#pragma once
// A headless game with the statics the platform services touch back at their
// start values, for the tests of services/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "platform/AdNetwork.h"
#include "platform/Analytics.h"
#include "platform/CrashReports.h"
#include "platform/DeviceInfo.h"
#include "platform/GameServices.h"
#include "platform/Settings.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LoginManager.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"
#include "tests/support/HeadlessGame.h"

namespace test {

// Covers state that outlives a game object. A service that gains new static state needs its reset
// here, or results will depend on test order.
inline void ResetServiceStatics() {
    PlayerSaveController::ResetStaticState();
    EnemyPrefsController::ResetStaticState();
    ConfigPrefsController::ResetToDefaults();
    TarvelEventHandler::ResetForTests();
    TarvelInjector::ResetForTests();
    TarvelEngine::CloudSaveGame = nullptr;
    RemoteConfigHooks::Reset();
    AnalyticsManager::ResetForTests();
    LoginManager::ResetForTests();
    AdsManager::ResetForTests();
    RemoteConfigManager::ResetForTests();
    PlatformConnectivityGameServices::ResetStaticState();
    platform::Analytics::Reset();
    platform::GameServices::Reset();
    platform::AdNetwork::Reset();
    platform::CrashReports::Reset();
    platform::DeviceInfo::Reset();
    platform::Settings::Reset();
    // Emptied last, so whatever was queued up to this point is dropped before the next game steps.
    engine::MainThreadQueue::Clear();
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ResetServiceStatics();
        game = std::make_unique<HeadlessGame>();
    }
    void TearDown() override {
        // The game goes first, so objects being destroyed still find the statics they used, and
        // anything they change is reset afterwards.
        game.reset();
        ResetServiceStatics();
    }

    // A manager on an object of its own name, awake.
    template <class T>
    T* MakeManager(const std::string& name) {
        // The caller gets only a raw pointer to the component and must not delete it.
        engine::GameObject* holder = engine::GameObject::Create(name);
        return holder->AddComponent<T>();
    }

    // Settings for the stand-ins, with the data folder the harness opened.
    void UseSettings(const std::string& json) { ASSERT_TRUE(platform::Settings::LoadFromText(json, game->dataDir())); }

    std::unique_ptr<HeadlessGame> game;
};

} // namespace test
