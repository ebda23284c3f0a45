// Reads that take only a regular file of bounded size, and a damaged file kept
// aside under a name of its own before anything replaces it.
#include "engine/DurableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using engine::DurableFile;

// Each name ends in one of three ways: text, missing, or an error. An absent file is reported as
// missing without an error, so a caller can tell a first start from a file it could not read.
TEST(DurableFile, ReadTakesOnlyARegularFileOfBoundedSize) {
    test::TempDir dir;
    dir.Write("small.json", "{}");
    dir.Write("large.json", std::string(100, 'x'));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
    // careless read would hang the test.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.File("folder"));
    // The link points to itself, so it cannot be resolved, but it must not be taken for an absent
    // file.
    std::filesystem::create_symlink("loop", dir.File("loop"));
    struct Case {
        const char* name;
        bool text, missing;
    } cases[] = {
        {"small.json", true, false}, {"absent", false, true}, {"large.json", false, false},
        {"fifo", false, false},      {"folder", false, false}, {"loop", false, false},
    };
    for (const Case& c : cases) {
        // The limit of 64 bytes lies between the 2 of small.json and the 100 of large.json.
        const DurableFile::ReadResult r = DurableFile::Read(dir.File(c.name), 64);
        EXPECT_EQ(r.text.has_value(), c.text) << c.name;
        EXPECT_EQ(r.missing, c.missing) << c.name;
        EXPECT_EQ(r.error.empty(), c.text || c.missing) << c.name << ": " << r.error;
    }
}

TEST(DurableFile, WriteReplacesWholeAndKeepAsideTakesTheNextFreeName) {
    test::TempDir dir;
    const std::string file = dir.File("state.json");
    // An empty string means success; otherwise it holds the error.
    ASSERT_EQ(DurableFile::Write(file, "one"), "");
    ASSERT_EQ(DurableFile::Write(file, "two"), "");
    EXPECT_EQ(dir.Read("state.json"), "two");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
    EXPECT_EQ(DurableFile::KeepAside(file), file + ".damaged-1");
    dir.Write("state.json", "three");
    // The first name is taken, so the count moves on and the earlier copy keeps its "two".
    EXPECT_EQ(DurableFile::KeepAside(file), file + ".damaged-2");
    EXPECT_EQ(dir.Read("state.json.damaged-1"), "two");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(DurableFile::Write(dir.File("no/such/folder/x"), "x"), "");
    // KeepAside moved the file away, so the first append has to create it.
    ASSERT_EQ(DurableFile::AppendLine(file, "a"), "");
    ASSERT_EQ(DurableFile::AppendLine(file, "b"), "");
    EXPECT_EQ(dir.Read("state.json"), "a\nb\n");
}

} // namespace
