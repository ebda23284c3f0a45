// The orvanthe executable as a person or CI runs it: flags, exit codes and
// what it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/sdl/PngFile.h"
#include "tests/support/TempDir.h"

namespace {

// The executable sits one folder above the test programs in the build tree.
std::string Executable() {
    auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "orvanthe").string();
}

struct Outcome {
    int exitCode = -1;
    std::string output;   // stdout and stderr
};

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "build the orvanthe target first: " << Executable();
    }

    Outcome Run(const std::string& args) {
        std::string log = dir.File("output.txt");
        // HOME points into the scratch folder, so no run touches the real data folder.
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() + " " + Executable() + " " + args +
                          " >" + log + " 2>&1 </dev/null";
        int status = std::system(cmd.c_str());
        Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.output = dir.Read("output.txt");
        return o;
    }

    test::TempDir dir;
};

TEST_F(ExecutableTest, HeadlessFramesRunAndSaveInTheDataFolder) {
    auto o = Run("--headless --frames 5 --seed 3 --data-dir " + dir.File("data"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/prefs.sqlite3"))) << o.output;
}

TEST_F(ExecutableTest, WithoutADataDirTheUsersDataFolderIsUsed) {
    auto o = Run("--headless --frames 1");
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_TRUE(std::filesystem::exists(dir.File(".local/share/orvanthe/prefs.sqlite3"))) << o.output;
}

TEST_F(ExecutableTest, BadFlagsPrintTheUsageAndExitTwo) {
    for (const char* args : {"--frames", "--frames many", "--fly", "--seed -3 --headless"}) {
        auto o = Run(args);
        EXPECT_EQ(o.exitCode, 2) << args;
        EXPECT_NE(o.output.find("usage: orvanthe"), std::string::npos) << o.output;
    }
    auto help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

TEST_F(ExecutableTest, AScriptWithAnUnknownTapTargetExitsNonZeroShowingTheLine) {
    std::string script = dir.Write("s.txt", "frames 2\ntap ButtonDoesNotExist\nquit\n");
    auto o = Run("--headless --data-dir " + dir.File("data") + " --script " + script);
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.output.find("line 2: tap ButtonDoesNotExist"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("on screen:"), std::string::npos) << o.output;
}

TEST_F(ExecutableTest, EveryScriptCommandRunsAndQuitExitsZero) {
    std::string shot = dir.File("shots/mid.png");
    std::filesystem::create_directories(dir.File("shots"));   // a missing folder fails the run
    std::string script = dir.Write("s.txt", "wait 0.5\nframes 3\ntapat 10 10\ndrag 10 10 200 100 0.2\nkey back\n"
                                            "screenshot " + shot + "\nquit\nframes 10000\n");
    auto o = Run("--headless --data-dir " + dir.File("data") + " --script " + script + " --screenshot " +
                 dir.File("end.png"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    for (const std::string& png : {shot, dir.File("end.png")}) {
        auto image = engine::ReadPng(png);
        ASSERT_TRUE(image) << png << "\n" << o.output;
        EXPECT_EQ(image->width, 1280);
        EXPECT_EQ(image->height, 720);
    }
}

// The first start played through by taps: the home screen, four waves, the map and an invasion, every sprite
// drawn from its art (none logged as missing) in the screenshots the game writes.
TEST_F(ExecutableTest, TheFirstStartDrawsEverySpriteFromItsArt) {
    const auto repo = std::filesystem::path(ORVANTHE_TEST_DATA_DIR).parent_path().parent_path();
    std::ifstream in(repo / "docs/screenshots/first-start.script");
    ASSERT_TRUE(in) << "the first-start script is missing";
    std::stringstream text;
    std::string line;
    while (std::getline(in, line)) {
        if (const auto at = line.find("docs/screenshots/"); at != std::string::npos && line.rfind("screenshot ", 0) == 0)
            line = "screenshot " + dir.File("shots/" + line.substr(at + 17));
        text << line << "\n";
    }
    std::filesystem::create_directories(dir.File("shots"));   // a missing folder fails the run
    auto o = Run("--headless --data-dir " + dir.File("data") + " --seed 5 --script " + dir.Write("s.txt", text.str()));
    ASSERT_EQ(o.exitCode, 0) << o.output;
    EXPECT_EQ(o.output.find("no art for the sprite"), std::string::npos) << o.output.substr(o.output.find("no art for the sprite"), 200);
    for (const char* shot : {"fourth-wave.png", "map.png"}) {
        auto image = engine::ReadPng(dir.File(std::string("shots/") + shot));
        ASSERT_TRUE(image) << shot;
        EXPECT_GE(image->DistinctColors(64), 64) << shot << " is drawn in a few flat colours";
    }
}

TEST_F(ExecutableTest, WithoutADisplayTheWindowRefusesAndPointsToHeadless) {
    auto o = Run("--frames 1 --data-dir " + dir.File("data"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find("--headless"), std::string::npos) << o.output;
}

} // namespace
