// The developer build's executable: a script opens the console with the key
// chord, picks the gameplay tab, types an amount and gives the player gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "engine/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace {

std::string Executable() {
    auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "orvanthe").string();
}

} // namespace

TEST(DeveloperBuildScript, AScriptOpensThePanelAndGivesGold) {
    if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    std::ofstream(data + "/CommanderConfiguration.json") << R"({"enabledDebugCommands":["DebugGameplayCommand"]})";
    std::string script = dir.Write("s.txt",
                                   "wait 8\n"
                                   "key ctrl+shift+d\n"
                                   "frames 2\n"
                                   "tap DebugGameplayCommand\n"
                                   "tap CMD_SetGold_0\n"
                                   "key backspace\nkey backspace\nkey backspace\n"
                                   "type 2500\n"
                                   "tap CMD_SetGold\n"
                                   "frames 2\n"
                                   "quit\n");
    std::string log = dir.File("out.txt");
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.Path() + " " + Executable() +
                      " --headless --seed 2 --data-dir " + data + " --script " + script + " >" + log + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("playerMoney", -1), 2500.0f) << output;
    engine::PlayerPrefs::Close();
}
