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
#include <unistd.h>

#include "app/HeadlessFrontEnd.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StartScene.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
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

} // namespace

RunResult RunGame(const Options& options, FrontEnd& frontEnd, const std::string& startScene) {
    RunResult result;

    std::optional<ScriptRunner> runner;
    if (!options.script.empty()) {
        Script script = LoadScript(options.script);
        if (!script.ok()) return {2, "script error: " + script.error, 0};
        runner.emplace(std::move(script), frontEnd);
    }

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (!std::filesystem::is_directory(options.dataDir)) {
        return {2, "cannot use the data folder '" + options.dataDir + "'" + (ec ? ": " + ec.message() : ""), 0};
    }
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
            float delta = frontEnd.FrameDelta();
            if (!frontEnd.BeginFrame()) break;   // the window was closed
            engine.Step(delta);
            if (frontEnd.IsHeadless()) {
                // The stand-ins answer on worker threads; headless runs wait for them each
                // frame so a seed gives the same frames every run.
                platform::CrashReports::WaitIdle();
                platform::Reachability::WaitIdle();
                platform::RemoteConfig::WaitIdle();
            }
            frontEnd.EndFrame();
            ++result.frames;
            if (engine.QuitRequested()) break;
            if (runner && runner->Running()) runner->AfterFrame();
        }

        bool scriptFailed = result.exitCode != 0;
        if (!scriptFailed && !options.screenshot.empty() && !frontEnd.Screenshot(options.screenshot)) {
            result.exitCode = 1;
            result.message = "the screenshot could not be written to '" + options.screenshot + "'";
        }
        // Quitting runs the quit hooks and saves, whether the game, the script, the
        // frame count or the window ended the run. A failed script only saves
        // (closing the store below), so the state it stopped in can be looked at.
        if (!scriptFailed) engine.Quit();
        engine.onRender = nullptr;
    }
    engine::PlayerPrefs::Close();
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
