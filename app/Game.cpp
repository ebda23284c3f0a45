#include "app/Game.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <csignal>
#include <unistd.h>

#include "app/HeadlessFrontEnd.h"
#include "app/SaveWatch.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StartScene.h"
#include "content/Content.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "engine/StandardSystems.h"
#include "platform/CrashReports.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#ifdef ORVANTHE_HAS_WINDOW
#include "app/WindowFrontEnd.h"
#endif

namespace app {

namespace {

constexpr int kScreenWidth = engine::Screen::kDefaultWidth;
constexpr int kScreenHeight = engine::Screen::kDefaultHeight;

uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Empty when a file can be created in the folder (and is removed again); else why not.
std::string WriteProbe(const std::string& folder) {
    const std::filesystem::path probe =
        std::filesystem::path(folder) / (".orvanthe-write-probe-" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return std::strerror(errno);
    const bool written = std::fputc('x', f) != EOF;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    if (!written || !closed) return "a test write failed";
    return "";
}

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

// SIGINT and SIGTERM end the run as a quit does, with its save; a second one
// while it saves ends it at once.
class StopSignals {
public:
    StopSignals() {
        gStopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    static int Received() { return gStopSignal; }

private:
    struct sigaction oldInt_ {}, oldTerm_ {};
};

} // namespace

std::string DataFolderError(const std::string& folder) {
    // An outside path: every file-system call answers by error code, never by throwing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code statEc;
    const bool isFolder = std::filesystem::is_directory(folder, statEc);
    if (isFolder) return "";
    const std::error_code& why = statEc ? statEc : ec;
    return "cannot use the data folder '" + folder + "'" + (why ? ": " + why.message() : ": not a folder");
}

std::string ScreenshotPathError(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return "";
    std::error_code ec;
    if (std::filesystem::is_directory(parent, ec)) return "";
    return "the folder '" + parent.string() + "' " + (ec && ec != std::errc::no_such_file_or_directory
                                                          ? "cannot be used: " + ec.message()
                                                          : std::string("does not exist"));
}

RunResult RunGame(const Options& options, FrontEnd& frontEnd, const std::string& startScene) {
    RunResult result;

    std::optional<ScriptRunner> runner;
    if (!options.script.empty()) {
        Script script = LoadScript(options.script);
        if (!script.ok()) return {2, "script error: " + script.error, 0};
        runner.emplace(std::move(script), frontEnd);
    }

    if (std::string why = DataFolderError(options.dataDir); !why.empty()) return {2, why, 0};
    // A folder the game cannot write would let a whole session be played and
    // none of it saved: refuse before anything starts.
    if (std::string why = WriteProbe(options.dataDir); !why.empty()) {
        return {2, "cannot write to the data folder '" + options.dataDir + "': " + why +
                       "\n  (the saved game there is left as it is; give --data-dir a folder you can write)", 0};
    }

    uint64_t seed = options.seed ? *options.seed : FreshSeed();
    if (!options.seed) engine::Log::Info("seed " + std::to_string(seed));
    engine::Random::SeedAll(seed);
    engine::PlayerPrefs::Open(options.dataDir);
    platform::Settings::Load(options.dataDir);

    StopSignals stopSignals;
    SaveWatch saveWatch;
    engine::MainThreadQueue::SetSerialWorkers(frontEnd.IsHeadless());
    {
        engine::Engine engine;
        engine::InstallStandardSystems(engine);   // touches to the UI, physics, tweens
        engine::Vec2 size = frontEnd.ScreenSize();
        engine::Screen::SetSize(engine::FloatToInt(size.x), engine::FloatToInt(size.y));
        frontEnd.Attach(engine);
        engine::SceneManager::LoadScene(startScene);

        for (;;) {
            if (options.frames && result.frames >= *options.frames) {
                if (runner && runner->Running())
                    engine::Log::Warning("stopped after " + std::to_string(result.frames) +
                                         " frames with the script at line " + std::to_string(runner->CurrentLine()));
                break;
            }
            if (runner && runner->Running()) {
                runner->BeforeFrame();
                if (runner->state() == ScriptRunner::State::Failed) {
                    result.exitCode = 1;
                    result.message = runner->Error();
                    break;
                }
                if (runner->state() == ScriptRunner::State::QuitRequested) break;
                // Headless, the end of the script is the end of the run unless a frame count says otherwise.
                if (runner->state() == ScriptRunner::State::Done && frontEnd.IsHeadless() && !options.frames) break;
            }
            if (int signal = StopSignals::Received()) {
                engine::Log::Info(std::string("stopped by ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": quitting");
                break;
            }
            float delta = frontEnd.FrameDelta();
            if (!frontEnd.BeginFrame()) break;   // the window was closed
            engine.Step(delta);
            if (frontEnd.IsHeadless()) {
                // The stand-ins answer on worker threads; headless runs wait for them each
                // frame so a seed gives the same frames every run.
                platform::CrashReports::WaitIdle();
                platform::Reachability::WaitIdle();
                platform::RemoteConfig::WaitIdle();
                engine::Http::WaitIdle();
            }
            saveWatch.AfterFrame(delta);
            frontEnd.EndFrame();
            ++result.frames;
            if (engine.QuitRequested()) break;
            if (runner && runner->Running()) runner->AfterFrame();
        }

        bool scriptFailed = result.exitCode != 0;
        if (!scriptFailed && !options.screenshot.empty()) {
            // The folder must be there: a typo is not a reason to create folders.
            const std::string why = ScreenshotPathError(options.screenshot);
            if (!why.empty() || !frontEnd.Screenshot(options.screenshot)) {
                result.exitCode = 1;
                result.message = "the screenshot could not be written to '" + options.screenshot + "'" +
                                 (why.empty() ? "" : ": " + why);
            }
        }
        // Quitting runs the quit hooks and saves, whether the game, the script, the
        // frame count or the window ended the run. A failed script only saves
        // (closing the store below), so the state it stopped in can be looked at.
        if (!scriptFailed) engine.Quit();
        engine.onRender = nullptr;
    }
    engine::MainThreadQueue::SetSerialWorkers(false);
    // The quit saved already; a failure there is tried once more as the store closes.
    const bool saved = engine::PlayerPrefs::Save();
    const std::string saveError = engine::PlayerPrefs::Store().LastSaveError();
    if (!engine::PlayerPrefs::Close() && !saved) {
        // Everything since the last good save is lost: that is no clean quit.
        if (!result.message.empty()) result.message += "\n";
        result.message += "the game could not be saved to '" + options.dataDir + "': " + saveError +
                          "\n  (what was played since the last good save is lost)";
        if (result.exitCode == 0) result.exitCode = kExitSaveFailed;
    }
    return result;
}

int Main(const std::vector<std::string>& args) {
    auto getenv = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    OptionsResult parsed = ParseOptions(args, getenv);
    if (parsed.options.help) {
        std::cout << Usage();
        return 0;
    }
    if (!parsed.ok()) {
        std::cerr << "orvanthe: " << parsed.error << "\n" << Usage();
        return 2;
    }
    const Options& options = parsed.options;
    if (!options.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentDir, ec)) {
            std::cerr << "orvanthe: cannot use the content folder '" << options.contentDir << "': not a folder\n";
            return 2;
        }
        engine::DataFiles::SetContentDir(options.contentDir);
    }

    content::RegisterAll();
    std::unique_ptr<FrontEnd> frontEnd;
    if (options.headless) {
        frontEnd = std::make_unique<HeadlessFrontEnd>(kScreenWidth, kScreenHeight);
    } else {
#ifdef ORVANTHE_HAS_WINDOW
        auto window = std::make_unique<WindowFrontEnd>(kScreenWidth, kScreenHeight);
        if (!window->Open("Orvanthe")) {
            std::cerr << "orvanthe: " << window->Error() << "\n  (run with --headless to play without a window)\n";
            return 2;
        }
        frontEnd = std::move(window);
#else
        std::cerr << "orvanthe: this build has no window; run with --headless\n";
        return 2;
#endif
    }

    RunResult result = RunGame(options, *frontEnd, StartScene());
    if (!result.message.empty()) std::cerr << result.message << (result.message.back() == '\n' ? "" : "\n");
    return result.exitCode;
}

} // namespace app
