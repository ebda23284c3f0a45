/*
 * Checks how a data asset's name is turned into a file below the content folder, and which names
 * are refused. The fixture writes two temporary folders and points the static DataFiles at one of
 * them; a test may switch to the other. TearDown puts the default folder back, since the setting
 * outlives a test.
 */
#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using engine::DataFiles;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        dir.Write("Data/Both.json", "json text");
        dir.Write("Data/Both.txt", "txt text");
        dir.Write("Data/Plain.txt", "plain");
        dir.Write("Data/Exact.bytes", "exact");
        dir.Write("secret.json", "outside the folder");
        content.Write("Data/Inside.json", "{}");
        DataFiles::SetContentDir(content.Path());
    }
    void TearDown() override { DataFiles::ResetContentDir(); }

    test::TempDir dir;       // holds a sibling "secret.json" next to the content folder's files
    test::TempDir content;
};

} // namespace

TEST_F(DataFilesTest, FindsJsonThenTxtThenTheExactName) {
    DataFiles::SetContentDir(dir.Path());
    EXPECT_EQ(DataFiles::ReadDataAsset("Data/Both"), "json text");
    EXPECT_EQ(DataFiles::ReadDataAsset("Data/Plain"), "plain");
    EXPECT_EQ(DataFiles::ReadDataAsset("Data/Exact.bytes"), "exact");
    // Names are listed without their extension, Both appears once although two files carry it, and
    // Exact.bytes is left out.
    EXPECT_EQ(DataFiles::ListDataAssets("Data"), (std::vector<std::string>{"Both", "Plain"}));
    LogCapture log;
    EXPECT_FALSE(DataFiles::ReadDataAsset("Data/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data/Missing"));
}

TEST_F(DataFilesTest, PathsAreConfinedToTheContentFolder) {
    // If both temporary folders share a parent, this leads to the real secret.json, so the refusal
    // cannot be put down to a missing file.
    const std::string escape = "../" + dir.Path().substr(dir.Path().rfind('/') + 1) + "/secret";
    // Some of these would resolve to the existing Data/Inside if normalised; they are refused for
    // their form.
    const char* refused[] = {"", "/etc/passwd", "Data/../Data/Inside", "..", "Data//Inside", "Data/Inside/",
                             "Data\\Inside", "./Data/Inside", "Data/./Inside", "C:/Windows"};
    for (const char* path : refused) {
        LogCapture log;
        EXPECT_FALSE(DataFiles::IsSafeAssetPath(path)) << path;
        EXPECT_FALSE(DataFiles::ReadDataAsset(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
    }
    EXPECT_FALSE(DataFiles::ReadDataAsset(escape));
    // The explicit length of 13 keeps the zero byte and the x after it. Cut at the zero, the name
    // would be Data/Inside, which exists.
    EXPECT_FALSE(DataFiles::ReadDataAsset(std::string("Data/Inside\0x", 13)));
    EXPECT_TRUE(DataFiles::IsSafeAssetPath("Data/Inside"));
    EXPECT_EQ(DataFiles::ReadDataAsset("Data/Inside"), "{}");
    EXPECT_TRUE(DataFiles::ListDataAssets("../").empty());
}

// Unlike the fixture's tests, this one needs the game's own content folder on disk.
TEST(DataFilesContent, DefaultFolderIsTheGamesContent) {
    DataFiles::ResetContentDir();
    EXPECT_EQ(DataFiles::ContentDir(), ORVANTHE_CONTENT_DIR);
    EXPECT_TRUE(DataFiles::Exists("Localization/English"));
}
