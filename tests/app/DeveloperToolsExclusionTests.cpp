// A release build (the default) carries none of the developer tools: no symbol
// of them in the executable, and developer files planted in the data folder
// change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "tests/support/GameRun.h"

namespace {

// What `nm` lists of the executable's symbols.
std::string Symbols(int* status) {
    const std::string cmd = "nm -C " + test::GameExecutablePath() + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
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
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    }
};

TEST_F(ReleaseBuild, TheExecutableHasNoDeveloperToolsSymbol) {
    int status = -1;
    const std::string symbols = Symbols(&status);
    ASSERT_EQ(status, 0) << "nm could not read " << test::GameExecutablePath();
    ASSERT_GT(symbols.size(), 1000u);
    ASSERT_NE(symbols.find("PlayerSaveController"), std::string::npos);   // nm sees the game's own classes
    for (const char* name : kDevtoolsNames) EXPECT_EQ(symbols.find(name), std::string::npos) << name;
}

TEST_F(ReleaseBuild, PlantedDeveloperFilesAreIgnored) {
    test::GameRun run;
    const std::string data = run.DataDir();
    std::ofstream(data + "/CommanderConfiguration.json") << R"({"loaded":true,"enabledDebugCommands":["DebugGameplayCommand"]})";
    std::ofstream(data + "/DebugConfiguration.json") << R"({"debugEnabled":true})";
    const test::GameRun::Outcome result =
        run.Args({"--seed", "1"}).Play("wait 8\nkey ctrl+shift+d\nframes 3\ntap DebugGameplayCommand\nquit\n");
    const std::string& out = result.log;
    EXPECT_FALSE(result.Succeeded()) << out;   // there is no panel to tap
    EXPECT_NE(out.find("tap DebugGameplayCommand"), std::string::npos) << out;
    EXPECT_EQ(out.find("DebugConsole"), std::string::npos) << out;
    // The files stay as planted: nothing in the game reads or rewrites them.
    std::ifstream in(data + "/CommanderConfiguration.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, R"({"loaded":true,"enabledDebugCommands":["DebugGameplayCommand"]})");
}

} // namespace
