#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace {

struct LineCase {
    const char* text;
    const char* plain;
    const char* coloured;
};

TEST(LogLineFormat, MarksBecomeEscapesOrGo) {
    const LineCase cases[] = {
        {"<color=cyan>Foo</color> :: loaded", "Foo :: loaded", "\033[0;36mFoo\033[0m :: loaded"},
        {"<color=#ff8000>hot</color>", "hot", "\033[0;38;2;255;128;0mhot\033[0m"},
        // An inner colour's end gives the outer one back.
        {"<color=red>a<color=blue>b</color>c</color>", "abc",
         "\033[0;31ma\033[0;34mb\033[0;31mc\033[0m"},
        {"<b>bold</b> x", "bold x", "\033[0;1mbold\033[0m x"},
        // A colour no terminal has still goes, uncoloured.
        {"<color=#zz0000>odd</color>", "odd", "odd"},
        // What only looks like a mark stays as written, and a plain line is untouched.
        {"open <color=red", "open <color=red", "open <color=red"},
        {"a < b and <path> stays", "a < b and <path> stays", "a < b and <path> stays"},
        {"</color>stray", "stray", "stray"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FormatLogLine(c.text, false), c.plain) << c.text;
        EXPECT_EQ(engine::FormatLogLine(c.text, true), c.coloured) << c.text;
    }
}

// Echoed into a file, a line carries no marks; what listeners see keeps them.
TEST(LogLineFormat, EchoIntoAFileIsPlainWhileListenersKeepTheMarks) {
    char path[] = "/tmp/orvanthe-logXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    dup2(fd, fileno(stderr));
    engine::Log::SetEcho(true);
    engine::Log::SetEchoColours(false);
    std::string heard;
    {
        engine::LogCapture capture;
        engine::Log::Warning("<color=yellow>Loader</color> :: slow disk");
        heard = capture.Entries().at(0).text;
    }
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    close(fd);
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    std::remove(path);
    EXPECT_EQ(written.str(), "[warning] Loader :: slow disk\n");
    EXPECT_EQ(heard, "<color=yellow>Loader</color> :: slow disk");
}

} // namespace
