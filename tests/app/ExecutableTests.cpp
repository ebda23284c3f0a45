// The orvanthe executable as a person or CI runs it: flags, exit codes and
// what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/PngFile.h"
#include "tests/support/GameRun.h"

namespace {

using Outcome = test::GameRun::Outcome;

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
    }

    // The executable with exactly these flags (words split at spaces).
    Outcome Run(const std::string& args) {
        std::vector<std::string> words;
        std::istringstream in(args);
        for (std::string word; in >> word;) words.push_back(word);
        return run.Launch(words);
    }

    static std::filesystem::path Repo() {
        return std::filesystem::path(ORVANTHE_TEST_DATA_DIR).parent_path().parent_path();
    }

    // The docs' first-start script, its screenshots written under shots/ in the scratch folder.
    Outcome RunFirstStart() {
        std::ifstream in(Repo() / "docs/screenshots/first-start.script");
        if (!in) {
            Outcome missing;
            missing.log = "the first-start script is missing";
            return missing;
        }
        std::stringstream text;
        std::string line;
        while (std::getline(in, line)) {
            if (const auto at = line.find("docs/screenshots/"); at != std::string::npos && line.rfind("screenshot ", 0) == 0)
                line = "screenshot " + dir.File("shots/" + line.substr(at + 17));
            text << line << "\n";
        }
        std::filesystem::create_directories(dir.File("shots"));   // a missing folder fails the run
        // Online as by default, on a pinned clock: the server's now is a fixed Tuesday noon.
        dir.Write("data/settings.json", R"({"serverTime": {"localEpoch": 1798545600}})");
        return run.Args({"--seed", "5"}).Play(text.str());
    }

    test::GameRun run{"orvanthe-exe"};
    const test::TempDir& dir = run.Dir();
};

TEST_F(ExecutableTest, HeadlessFramesRunAndSaveInTheDataFolder) {
    std::filesystem::remove_all(dir.File("data"));   // the game makes the folder itself
    auto o = Run("--headless --frames 5 --seed 3 --data-dir " + dir.File("data"));
    EXPECT_EQ(o.exitCode, 0) << o.log;
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/prefs.sqlite3"))) << o.log;
}

TEST_F(ExecutableTest, WithoutADataDirTheUsersDataFolderIsUsed) {
    auto o = Run("--headless --frames 1");
    EXPECT_EQ(o.exitCode, 0) << o.log;
    EXPECT_TRUE(std::filesystem::exists(dir.File(".local/share/orvanthe/prefs.sqlite3"))) << o.log;
}

TEST_F(ExecutableTest, BadFlagsPrintTheUsageAndExitTwo) {
    for (const char* args : {"--frames", "--frames many", "--fly", "--seed -3 --headless"}) {
        auto o = Run(args);
        EXPECT_EQ(o.exitCode, 2) << args;
        EXPECT_NE(o.log.find("usage: orvanthe"), std::string::npos) << o.log;
    }
    auto help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.log.find("--script FILE"), std::string::npos);
}

TEST_F(ExecutableTest, AScriptWithAnUnknownTapTargetExitsNonZeroShowingTheLine) {
    auto o = run.Play("frames 2\ntap ButtonDoesNotExist\nquit\n");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.log.find("line 2: tap ButtonDoesNotExist"), std::string::npos) << o.log;
    EXPECT_NE(o.log.find("on screen:"), std::string::npos) << o.log;
}

TEST_F(ExecutableTest, EveryScriptCommandRunsAndQuitExitsZero) {
    std::string shot = dir.File("shots/mid.png");
    std::filesystem::create_directories(dir.File("shots"));   // a missing folder fails the run
    auto o = run.Args({"--screenshot", dir.File("end.png")})
                 .Play("wait 0.5\nframes 3\ntapat 10 10\ndrag 10 10 200 100 0.2\nkey back\nscreenshot " + shot +
                       "\nquit\nframes 10000\n");
    EXPECT_EQ(o.exitCode, 0) << o.log;
    for (const std::string& png : {shot, dir.File("end.png")}) {
        auto image = engine::ReadPng(png);
        ASSERT_TRUE(image) << png << "\n" << o.log;
        EXPECT_EQ(image->width, 1280);
        EXPECT_EQ(image->height, 720);
    }
}

// The first start played through by taps: the home screen, four waves, the map and an invasion, every sprite
// drawn from its art (none logged as missing) in the screenshots the game writes.
TEST_F(ExecutableTest, TheFirstStartDrawsEverySpriteFromItsArt) {
    auto o = RunFirstStart();
    ASSERT_EQ(o.exitCode, 0) << o.log;
    EXPECT_EQ(o.log.find("no art for the sprite"), std::string::npos) << o.log.substr(o.log.find("no art for the sprite"), 200);
    for (const char* shot : {"fourth-wave.png", "map.png"}) {
        auto image = engine::ReadPng(dir.File(std::string("shots/") + shot));
        ASSERT_TRUE(image) << shot;
        EXPECT_GE(image->DistinctColors(64), 64) << shot << " is drawn in a few flat colours";
    }
}

// How far a screenshot strays from its reference: the share of pixels off by
// more than a rounding's worth in some channel, and the mean difference.
struct ImageDistance {
    double offShare = 1.0;
    double meanDifference = 255.0;
};

ImageDistance Distance(const engine::PngImage& a, const engine::PngImage& b) {
    ImageDistance d;
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return d;
    size_t off = 0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int shift : {16, 8, 0}) {
            const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFFu), cb = static_cast<int>((b.pixels[i] >> shift) & 0xFFu);
            worst = std::max(worst, std::abs(ca - cb));
            sum += std::abs(ca - cb);
        }
        off += worst > 24;
    }
    d.offShare = static_cast<double>(off) / static_cast<double>(a.pixels.size());
    d.meanDifference = sum / (3.0 * static_cast<double>(a.pixels.size()));
    return d;
}

// The same first start drawn the way it looked before frames went through
// textures: the home screen, two waves and the map, within a small tolerance
// (rounding in blends and stretches). When a screen changes on purpose, copy
// its new shot over tests/app/references/.
TEST_F(ExecutableTest, TheFirstStartsScreenshotsLookLikeTheirReferences) {
    auto o = RunFirstStart();
    ASSERT_EQ(o.exitCode, 0) << o.log;
    for (const char* shot : {"home-first-start.png", "first-wave.png", "fourth-wave.png", "map.png"}) {
        auto made = engine::ReadPng(dir.File(std::string("shots/") + shot));
        auto reference = engine::ReadPng((Repo() / "tests/app/references" / shot).string());
        ASSERT_TRUE(made && reference) << shot;
        const ImageDistance d = Distance(*made, *reference);
        std::printf("%s: %.4f%% of pixels off, mean difference %.3f\n", shot, 100.0 * d.offShare, d.meanDifference);
        EXPECT_LT(d.offShare, 0.002) << shot;
        EXPECT_LT(d.meanDifference, 1.0) << shot;
    }
}

TEST_F(ExecutableTest, WithoutADisplayTheWindowRefusesAndPointsToHeadless) {
    auto o = Run("--frames 1 --data-dir " + dir.File("data"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.log.find("--headless"), std::string::npos) << o.log;
}

} // namespace
