#pragma once
// Shared by the start-up tests: a headless game with every static of the
// start-up reset, a loopback time server, and helpers to step a start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/FrameworkTemplates.h"
#include "content/StartupScenes.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/DependencyLoader.h"
#include "framework/StartupManagerCatalog.h"
#include "framework/TarvelInjector.h"
#include "framework/TarvelTimeManager.h"
#include "platform/Attribution.h"
#include "platform/ConsentForm.h"
#include "platform/CrashReports.h"
#include "platform/DeviceInfo.h"
#include "platform/Notifications.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "services/AttributionManager.h"
#include "services/ConectivityManager.h"
#include "services/CrashReporterManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/PlatformServicesManager.h"
#include "services/PrivacyManager.h"
#include "services/PushNotificationsManager.h"
#include "services/ServerTimeManager.h"
#include "services/TranslationsManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LocalServer.h"

namespace startup_test {

// Every static the start-up touches, back to a fresh process.
inline void ResetStartupStatics() {
    engine::MainThreadQueue::Clear();
    platform::CrashReports::Reset();
    platform::RemoteConfig::Reset();
    platform::Settings::Reset();
    platform::DeviceInfo::Reset();
    platform::Reachability::Reset();
    platform::LocalNotifications::Reset();
    platform::PushMessaging::Reset();
    platform::ConsentForm::Reset();
    platform::Attribution::Reset();
    platform::SecondaryAttribution::Reset();
    engine::Localization::Reset();
    TarvelInjector::ResetForTests();
    DependencyLoader::ResetForTests();
    DependencyLoader::ResetStatics();
    StartupManagerCatalog::Clear();
    PlayerSaveController::ResetStaticState();
    ConfigPrefsController::ResetToDefaults();
    TarvelTimeManager::ResetForTests();
    ConectivityManager::ResetForTests();
    PlatformServicesManager::ResetForTests();
    ServerTimeManager::ResetForTests();
    PrivacyManager::ResetForTests();
    PrivacyHooks::Reset();
    CrashReporterManager::ResetForTests();
    AttributionManager::ResetForTests();
    SecondaryAttributionManager::ResetForTests();
    LocalNotificationsManager::ResetForTests();
    PushNotificationsManager::ResetForTests();
    TranslationsManager::ResetForTests();
    RemoteConfigManager::ResetForTests();
}

// Lets the platform stand-ins' worker threads end what they started, so a test
// that steps frames faster than a thread is scheduled still sees their answers
// in the next frame (the engine clock, not the wall clock, decides time-outs).
inline void SettleWorkers() {
    platform::CrashReports::WaitIdle();
    platform::RemoteConfig::WaitIdle();
}

// Steps frames until `done`, giving worker threads (loopback requests) a
// moment between frames. The result never depends on the wall clock: the
// engine clock decides every time-out; the pause only lets the worker finish.
template <class Fn>
bool StepUntilWithIo(test::HeadlessGame& game, Fn done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (engine::MainThreadQueue::PendingCount() == 0) {
            for (int spin = 0; spin < 200 && engine::MainThreadQueue::PendingCount() == 0; ++spin) {
                auto* server = ServerTimeManager::Instance();
                if (!server || !server->RequestInFlight()) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        SettleWorkers();
        game.Step();
    }
    return done();
}

// The server clock alone: every request gets one reply (or, with `answer`
// false, its connection is held open without one).
class TimeServer : public test::LocalServer {
public:
    explicit TimeServer(std::string body, bool answer = true) : LocalServer(std::move(body), answer) {}
    std::string Url() const { return ClockUrl(); }
    void SetBody(std::string body) { SetDefaultBody(std::move(body)); }
};

inline std::string TimestampBody(double seconds) { return test::ClockBody(seconds); }

// A headless game with the start-up content registered and the statics fresh.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartupStatics();
        engine::Log::SetEcho(false);
        game_ = std::make_unique<test::HeadlessGame>();
        platform::Settings::LoadFromText(settingsJson_, game_->dataDir());
        engine::EventSystem::Install(game_->engine());
        content::RegisterFrameworkTemplates();
        content::RegisterStartupScenes();
    }
    void TearDown() override {
        game_.reset();
        ResetStartupStatics();
    }
    // Replaces the settings (call before the start).
    void UseSettings(const std::string& json) { platform::Settings::LoadFromText(json, game_->dataDir()); }

    test::HeadlessGame& game() { return *game_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            SettleWorkers();
            game_->Step();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / test::HeadlessGame::kFrame + 0.5f)); }
    template <class Fn>
    bool StepUntil(Fn done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    std::string activeScene() const { return engine::SceneManager::GetActiveScene().name; }

    std::string settingsJson_ = "{}";
    std::unique_ptr<test::HeadlessGame> game_;
};

} // namespace startup_test
