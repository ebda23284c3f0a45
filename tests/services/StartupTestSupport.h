/*
 * StartupTest gives each test reset statics, a new game, loaded settings and registered content.
 * Engine time moves only when a test steps a frame, while platform workers and the loopback server
 * run on real threads. The stepping helpers join the two by letting workers finish before the next
 * frame. TimeServer answers on its own thread and shares its reply text with the test under a
 * mutex.
 */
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

namespace startup_test {

// Every static the start-up touches, back to a fresh process.
inline void ResetStartupStatics() {
    // Queued callbacks are dropped first, so none left from an earlier test can run against the
    // reset state.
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
    // Hooks installed by one test must not be called in the next.
    PrivacyManager::hooks() = {};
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
    // Only these two workers are waited for; a pending server time request is handled by
    // StepUntilWithIo.
    platform::CrashReports::WaitIdle();
    platform::RemoteConfig::WaitIdle();
}

// Steps frames until `done`, giving worker threads (loopback requests) a
// moment between frames. The result never depends on the wall clock: the
// engine clock decides every time-out; the pause only lets the worker finish.
template <class Fn>
bool StepUntilWithIo(test::HeadlessGame& game, Fn done, int maxFrames) {
    // The condition is tested before each frame and once more after the last, so success on the
    // final frame counts. With maxFrames at 0 it is tested once and nothing is stepped.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (engine::MainThreadQueue::PendingCount() == 0) {
            // Sleeps up to 200 times for a millisecond per frame, ending early once a callback is
            // queued or no request is in flight. Against a server that never answers, each frame
            // would use the whole wait.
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

// A loopback HTTP server answering every request with one reply (or holding
// the connection open without answering).
class TimeServer {
public:
    // The port is left at zero so the system picks a free one, which getsockname then reads back
    // for Url. The reply is set before the thread starts, so the first request already finds it.
    explicit TimeServer(std::string body, bool answer = true) : answer_(answer) {
        SetBody(std::move(body));
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure no thread is started and the port stays 0; the destructor allows for this by
        // checking joinable.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TimeServer() {
        // The thread is stopped and joined before any socket is closed. After that nothing else
        // touches the held connections, so they need no lock.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : held_) close(c);
        close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/GetDravikTimestamp"; }
    // May be called while the server runs; replies copied after this use the new text.
    void SetBody(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    int Requests() const { return requests_.load(); }

private:
    void Serve() {
        // Each idle round waits at most 10 ms, so a stop is noticed quickly, and 6000 idle rounds
        // end the thread after about a minute even if nobody stops it.
        for (int rounds = 0; !stop_ && rounds < 6000; ++rounds) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 10) != 1) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[2048];
            // Reads until the blank line that ends the HTTP headers, since TCP may deliver them in
            // pieces. A client that sends nothing for two seconds or closes ends the loop, but is
            // still counted.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 2000) != 1) break;
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // Counted before the reply is sent, so a client that has its answer is already
            // included.
            ++requests_;
            if (!answer_) {
                // Kept open so the client sees neither data nor a close.
                held_.push_back(c);
                continue;
            }
            std::string body;
            {
                // Copies the text so the lock is not held during the slower send.
                std::lock_guard lock(mutex_);
                body = body_;
            }
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            // The flag turns a write to a client that has hung up into an error return; by default
            // it would raise SIGPIPE and end the test process.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    // Set before the thread starts and not changed afterwards, so it can be read there without a
    // lock.
    bool answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    // Started in the constructor body, when the members declared below it already exist, and
    // joined in the destructor before they are destroyed.
    std::thread thread_;
    std::mutex mutex_;
    std::string body_;
    std::vector<int> held_;
};

// The timestamp is the last member because ParseTimestamp reads up to the closing brace and gives
// 0 if another member follows.
inline std::string TimestampBody(double seconds) {
    return "{\"status\":\"ok\",\"timestamp\":" + engine::Numbers::Double(seconds) + "}";
}

// A headless game with the start-up content registered and the statics fresh.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartupStatics();
        engine::Log::SetEcho(false);
        game_ = std::make_unique<test::HeadlessGame>();
        // Comes after the game is created because it needs the game's data folder. A derived
        // fixture can set settingsJson_ before calling this SetUp.
        platform::Settings::LoadFromText(settingsJson_, game_->dataDir());
        engine::EventSystem::Install(game_->engine());
        content::RegisterFrameworkTemplates();
        content::RegisterStartupScenes();
    }
    void TearDown() override {
        // Destroyed before the reset, so objects shutting down cannot leave changed statics
        // behind.
        game_.reset();
        ResetStartupStatics();
    }
    // Replaces the settings (call before the start).
    void UseSettings(const std::string& json) { platform::Settings::LoadFromText(json, game_->dataDir()); }

    test::HeadlessGame& game() { return *game_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Waits before each frame, so answers the workers have finished can be seen in that
            // frame.
            SettleWorkers();
            game_->Step();
        }
    }
    // Adding a half rounds to the nearest frame; plain truncation could lose one when the division
    // falls just short, such as 5.99 frames for 0.2 s.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / test::HeadlessGame::kFrame + 0.5f)); }
    // Unlike StepUntilWithIo, this does not wait for a server time request, so it suits conditions
    // that depend only on frames and the settled workers.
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
