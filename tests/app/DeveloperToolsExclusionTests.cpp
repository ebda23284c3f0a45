// A release build (the default) carries none of the developer tools: no symbol
// of them in the executable, and developer files planted in the data folder
// change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "tests/support/TempDir.h"
#include "tests/support/GameRun.h"

namespace {

std::string Capture(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// The classes of devtools/, as the linker would name them.
const char* const kDevtoolsNames[] = {
    "DebugCommanderBehaviour", "AbstractCommanderHolder", "TarvelReporter", "DebugEnableDisable",
    "DebugTarvelSignal",       "DebugWindowSignal",       "DebugGameplayCommand", "DebugSavegameCommand",
    "DebugTutorialCommand",    "DebugGeneralCommand",     "RegisterDevTools",
};

class ReleaseBuild : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef ORVANTHE_DEVTOOLS
        GTEST_SKIP() << "a developer build carries the tools on purpose";
#endif
        if (!std::filesystem::exists(test::GameExecutablePath())) GTEST_SKIP() << "build the orvanthe target first";
    }
    test::TempDir dir;
};

TEST_F(ReleaseBuild, TheExecutableHasNoDeveloperToolsSymbol) {
    int status = -1;
    std::string symbols = Capture("nm -C " + test::GameExecutablePath() + " 2>/dev/null", &status);
    ASSERT_EQ(status, 0) << "nm could not read " << test::GameExecutablePath();
    ASSERT_GT(symbols.size(), 1000u);
    ASSERT_NE(symbols.find("PlayerSaveController"), std::string::npos);   // nm sees the game's own classes
    for (const char* name : kDevtoolsNames) EXPECT_EQ(symbols.find(name), std::string::npos) << name;
}

TEST_F(ReleaseBuild, PlantedDeveloperFilesAreIgnored) {
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    std::ofstream(data + "/CommanderConfiguration.json") << R"({"loaded":true,"enabledDebugCommands":["DebugGameplayCommand"]})";
    std::ofstream(data + "/DebugConfiguration.json") << R"({"debugEnabled":true})";
    std::string script = dir.Write("s.txt", "wait 8\nkey ctrl+shift+d\nframes 3\ntap DebugGameplayCommand\nquit\n");
    int status = -1;
    std::string out = Capture("env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.Path() + " " + test::GameExecutablePath() +
                                  " --headless --seed 1 --data-dir " + data + " --script " + script + " 2>&1",
                              &status);
    EXPECT_NE(status, 0) << out;   // there is no panel to tap
    EXPECT_NE(out.find("tap DebugGameplayCommand"), std::string::npos) << out;
    EXPECT_EQ(out.find("DebugConsole"), std::string::npos) << out;
    // The files stay as planted: nothing in the game reads or rewrites them.
    std::ifstream in(data + "/CommanderConfiguration.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, R"({"loaded":true,"enabledDebugCommands":["DebugGameplayCommand"]})");
}

} // namespace
