// The game's sound: every clip the templates, scenes and data can play has its
// file, of the length the game counts on; and the window plays what the mixer
// holds, through SDL's file-writing audio driver under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "content/Content.h"
#include "content/StartupScenes.h"
#include "engine/AudioClip.h"
#include "engine/AudioData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "tests/app/XvfbDisplay.h"
#include "tests/support/GameRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace {

// Every clip registered once each scene has loaded and each template was built.
std::vector<std::string> EveryClipPath() {
    // The injector and the controller hold static state, so both are reset before the game is
    // built and the walk does not depend on the tests run before it.
    TarvelInjector::ResetForTests();
    MainController::ResetStaticState();
    TutorialController::forceTutorialDone = true;
    test::HeadlessGame game;
    content::RegisterAll();
    for (const char* scene : {"MainScene", "MapScene", content::kLogoScene}) {
        game.LoadScene(scene);
        game.Step(5);
    }
    // Both calls come before the load, so the arena scene starts with its tutorial done and on
    // wave 1.
    ChallengeTutorialController::challengeTutorialDone(true);
    ChallengeConfigurableSpawner::SetWaveToPlay(1);
    game.LoadScene(ChallengeGameManager::kSceneName);
    game.StepSeconds(2.0f);
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        engine::Ref<engine::GameObject> root = engine::Resources::Instantiate(path);
        // The path may give no object at all; such a template is passed over.
        if (!root.get()) continue;
        game.Step();
        // The reference is read a second time because a template may have destroyed itself during
        // the step; it is then null and not destroyed twice. The step after it ends this
        // template's removal before the next is built.
        if (engine::GameObject* still = root.get()) engine::Destroy(still);
        game.Step();
    }
    TutorialController::forceTutorialDone = false;
    // The clip register is read last, since the loads and templates above are what fill it.
    return engine::AudioClip::Paths();
}

TEST(SoundFiles, EveryClipTheGameCanPlayHasAFileThatDecodesToSoundOfItsLength) {
    const std::vector<std::string> paths = EveryClipPath();
    const std::set<std::string> named(paths.begin(), paths.end());
    // These names guard the walk itself: if it reached nothing, the loop below would check no clip
    // and pass.
    for (const char* known : {"Sounds/UI/ClickDefault", "Sounds/Music/Wave", "Sounds/Battle/GateOpen", "Sounds/Battle/WarCry",
                              "Sounds/Challenge/HitSomething_0", "Sounds/Challenge/BowDraw", "Sounds/Challenge/EnemyDeath_1",
                              "Sounds/UI/CardMerge", "Sounds/Logo"})
        EXPECT_TRUE(named.count(known)) << known << " was not reached by the walk";

    // Faults are gathered into one text so that a single run names each bad clip, not just the
    // first.
    std::string bad;
    for (const std::string& path : paths) {
        std::string why;
        auto pcm = engine::AudioFiles::Decode(path, &why);
        if (!pcm) {
            bad += "\n  " + path + ": " + why;
            continue;
        }
        const double stated = engine::AudioClip::Find(path)->length();
        // The allowance is 10 ms plus one per cent of the stated length: a 2 s clip may be off by
        // 0.03 s, a 60 s one by 0.61 s.
        if (std::fabs(pcm->seconds() - stated) > 0.01 + 0.01 * stated)
            bad += "\n  " + path + " lasts " + std::to_string(pcm->seconds()) + " s, the game counts " + std::to_string(stated);
        int peak = 0;
        for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // 3000 is about nine per cent of a 16-bit sample's full scale of 32768.
        if (peak < 3000) bad += "\n  " + path + " is (nearly) silent";
    }
    EXPECT_TRUE(bad.empty()) << bad;

    // No file stands there for a name nothing plays (a misspelt clip would hide that way).
    std::string stray;
    const std::filesystem::path dir = engine::AudioFiles::Dir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".ogg") {
            // The path is brought to the form of a clip name: Sounds/UI/ClickDefault.ogg under the
            // folder becomes Sounds/UI/ClickDefault, with forward slashes on each platform.
            const std::string name = std::filesystem::relative(entry.path(), dir).replace_extension().generic_string();
            if (!named.count(name)) stray += "\n  " + name;
        }
    EXPECT_TRUE(stray.empty()) << "sound files no clip names:" << stray;
}

TEST(SoundFiles, AMissingOrBadFileIsReportedNotPlayed) {
    test::TempDir dir{"orvanthe-sound"};
    dir.Write("Sounds/Broken.ogg", "not an ogg stream");
    // The folder is replaced for the whole process until ResetDir below. The checks between are
    // EXPECTs, which do not leave the test, so a failed one still reaches the reset.
    engine::AudioFiles::SetDir(dir.Path());
    std::string why;
    EXPECT_EQ(engine::AudioFiles::Decode("Sounds/Absent", &why), nullptr);
    EXPECT_NE(why.find("Sounds/Absent.ogg"), std::string::npos) << why;
    EXPECT_EQ(engine::AudioFiles::Decode("Sounds/Broken", &why), nullptr);
    EXPECT_EQ(engine::AudioFiles::Decode("../Sounds/Broken", &why), nullptr) << "paths stay inside the folder";
    engine::AudioFiles::ResetDir();
}

// The driver's file: stereo 32-bit floats at the device's rate, in real time.
struct Recording {
    std::vector<float> samples;
    static constexpr int kRate = 44100;
    // Two floats make one stereo frame, so 88200 samples are one second.
    double seconds() const { return samples.size() / 2.0 / kRate; }
    // Root mean square from `from` to `to` seconds (negative: from the end).
    double Rms(double from, double to) const {
        auto at = [&](double t) {
            // In a 20 s recording, -2.2 means 17.8 s.
            double s = t < 0 ? seconds() + t : t;
            // The time is held within the recording and cut to a whole frame before doubling, so
            // the index falls on the first sample of a frame: 0.5 s gives frame 22050, index
            // 44100.
            return static_cast<size_t>(std::clamp(s, 0.0, seconds()) * kRate) * 2;
        };
        size_t a = at(from), b = at(to);
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // An empty or reversed span gives 0 and avoids a division by zero.
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
};

TEST(SoundWindow, MusicIsHeardInTheWindowAndThePauseWindowsSwitchSilencesItAtOnce) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    apptest::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no X display for the window test: " << display.why();
    test::GameRun run("orvanthe-sound");
    const std::string raw = run.Dir().File("sound.raw");
    // No clock and the local remote values: the home screen with no gifts or offers over it.
    run.ReturningPlayer(3)
        .Settings(R"({"serverTime": {"offline": true}, "remoteConfig": {"offline": true}})")
        .InWindow(display.display())
        .Env("SDL_AUDIODRIVER", "disk")
        .Env("SDL_DISKAUDIOFILE", raw)
        .Args({"--seed", "1"});
    // Home, the arena's notice closed, the pause window open with the music on for
    // three seconds; then the music switched off for three more.
    const auto out = run.Play("wait 16\nframes 5\nkey back\nframes 5\ntap ButtonPressPause\nframes 5\nwait 3\n"
                              "tap ButtonPressMusic\nwait 3\nquit\n");
    ASSERT_TRUE(out.Succeeded()) << out.log;
    EXPECT_NE(out.log.find("sound through SDL's 'disk' audio driver"), std::string::npos) << out.log;

    Recording rec;
    {
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only whole floats are counted; bytes left over at the end of the file are dropped.
        rec.samples.resize(bytes.size() / sizeof(float));
        std::memcpy(rec.samples.data(), bytes.data(), rec.samples.size() * sizeof(float));
    }
    // This must hold before the levels are measured: an empty recording has a level of 0 and would
    // pass as silence.
    ASSERT_GT(rec.seconds(), 15.0) << "the driver wrote as the game ran";
    // The music is switched off about three seconds before the end, so this span lies in the wait
    // before the tap and the next one in the wait after it, each with a margin around the switch
    // and the quit.
    EXPECT_GT(rec.Rms(-5.5, -3.5), 0.02) << "the home music plays under the pause window";
    EXPECT_LT(rec.Rms(-2.2, -0.2), 1e-4) << "switched off, nothing is heard";
}

TEST(SoundWindow, WithoutAnAudioDeviceTheWindowPlaysSilentlyAndSaysSoOnce) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    apptest::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no X display for the window test: " << display.why();
    test::GameRun run("orvanthe-sound");
    const test::GameRun::Outcome result =
        run.InWindow(display.display()).Env("SDL_AUDIODRIVER", "no-such-driver").Args({"--seed", "1"}).Play("frames 20\nquit\n");
    ASSERT_TRUE(result.Succeeded()) << result.log;
    const std::string& out = result.log;
    const auto first = out.find("no sound:");
    ASSERT_NE(first, std::string::npos) << out;
    // The search starts one character past the first hit, so it finds only a second message.
    EXPECT_EQ(out.find("no sound:", first + 1), std::string::npos) << "said once";
}

} // namespace
