#pragma once
// A headless game with the skin list, an idle time manager (no server clock:
// timers tick on frame time) and arena managers made from scripted values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/TarvelTimeManager.h"
#include "liveops/ColliseumEventsManager.h"
#include "platform/RemoteConfig.h"
#include "progression/HeroesSkinsManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigRemoteData.h"
#include "tests/support/HeadlessGame.h"

namespace test {

class ArenaTest : public ::testing::Test {
public:
    static void ResetStatics() {
        ColliseumEventsManager::ResetForTests();
        HeroesSkinsManager::ResetForTests();
        TarvelTimeManager::ResetForTests();
        ColliseumEventsManager::OnEventWaveFinished.RemoveAllCallbacks();
        ColliseumEventsManager::ColliseumTimerEnded.RemoveAllCallbacks();
    }
    // Remote values from a JSON object; an object member becomes its JSON text.
    static std::unique_ptr<RemoteConfigRemoteData> Config(const std::string& json) {
        auto values = platform::RemoteConfig::ParseValues(json);
        EXPECT_TRUE(values.has_value()) << json;
        return std::make_unique<RemoteConfigRemoteData>(values.value_or(platform::RemoteConfigValues{}));
    }
    // A permanent, available event of waves start .. end - 1 for the hero of the skin.
    static std::string EventJson(const std::string& id, const std::string& skin, int start, int end,
                                 const std::string& extra = "") {
        const std::string hero = skin.substr(0, skin.find('_'));
        return R"({"eventID": ")" + id + R"(", "eventName": ")" + id + R"( name", "skinAwarded": ")" + skin +
               R"(", "heroName": ")" + hero + R"(", "eventPortrait": ")" + id + R"(_Card", "eventStartWave": )" +
               std::to_string(start) + R"(, "eventEndWave": )" + std::to_string(end) +
               R"(, "eventAvailable": true, "eventTitle": "EVENTS/)" + id + R"(", "story1": ["S1a", "S1b"], "story2": ["S2"])" +
               extra + "}";
    }

protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ResetStatics();
        game = std::make_unique<HeadlessGame>();
        ConfigPrefsController::ColliseumEventsMaxTickets = 3;
        PlayerSaveController::ColliseumTicketsDirect(0);
        StartTimeManager();
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    engine::KeyValueStore& store() { return game->store(); }
    HeroesSkinsManager* skins() { return HeroesSkinsManager::Instance(); }

    void StartTimeManager() {
        timeObject = engine::GameObject::Create("TarvelTimeManager");
        timeObject->AddComponent<TarvelTimeManager>();
    }
    // A manager on its own object, loaded from the values (none: no events).
    ColliseumEventsManager* MakeManager(const IRemoteConfigDataStorage* config) {
        skins();
        managerObject = engine::GameObject::Create("ColliseumEventsManager");
        auto* arena = managerObject->AddComponent<ColliseumEventsManager>();
        TarvelTimerConfiguration renewal;
        renewal.time = kRenewalSeconds;
        renewal.countdown = true;
        arena->TicketsTimer = std::make_shared<TarvelTimer>(renewal, ColliseumEventsManager::kTimerKey);
        arena->LoadEvents(config);
        return arena;
    }
    // The end of a run: the manager and the time manager go (a new start makes both anew).
    void DestroyManager() {
        engine::Destroy(managerObject);
        engine::Destroy(timeObject);
        game->Step();
        ColliseumEventsManager::ResetForTests();
        TarvelTimeManager::ResetForTests();
        StartTimeManager();
    }

    // The scene's renewal period in these tests.
    static constexpr float kRenewalSeconds = 100;

    std::unique_ptr<HeadlessGame> game;
    engine::GameObject* managerObject = nullptr;
    engine::GameObject* timeObject = nullptr;
};

} // namespace test
