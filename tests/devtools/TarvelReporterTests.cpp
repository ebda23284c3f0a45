// The log console: capture, counters, filters, pages, the detail view, the
// clipboard and the two developer files.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// The texts and the row images are parallel lists with one index. Rows beyond the shown page are
// switched off, not removed, so they have to be skipped here.
std::vector<std::string> ShownRows(TarvelReporter& r) {
    std::vector<std::string> out;
    for (size_t i = 0; i < r.logTexts.size(); ++i)
        if (r.logContainerImages[i]->gameObject()->activeSelf()) out.push_back(r.logTexts[i]->text);
    return out;
}

// A file that does not exist reads as an empty string, so the comparison fails with a readable
// message.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(TarvelReporter, CapturesEveryLineAndShowsAPageOfTheFiltered) {
    DevToolsFixture f;
    f.Build();
    f.Chord();   // the window opens
    TarvelReporter& r = *f.reporter;
    // Drops the lines logged while the canvas was built, so that the counts below start from
    // nothing.
    r.Clear();
    // Clear does not reset the numbering, so the first index is read here and not taken to be 0.
    int first = r.lastIndex;
    for (int i = 0; i < 40; ++i) engine::Log::Info("line " + std::to_string(i));
    ASSERT_EQ(r.stashedLogs.size(), 40u);
    EXPECT_EQ(r.stashedLogs[0].index, first);
    EXPECT_EQ(f.ui.Text("Counter_0"), "40");

    r.scrollbar->SetValue(0.5f);   // ceiling(0.5 x 25) = 13
    auto rows = ShownRows(r);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows.front(), "line 13");
    EXPECT_EQ(rows.back(), "line 27");
    r.scrollbar->SetValue(1.0f);
    EXPECT_EQ(ShownRows(r).back(), "line 39");

    engine::Log::Warning("careful");
    // The scrollbar still stands at its end, yet the single row left must be visible, so the
    // position has to follow the filtered count and not all 41 lines.
    ASSERT_TRUE(f.ui.Tap("ToggleFilterLog_0"));   // Log off: only the warning is left
    rows = ShownRows(r);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "careful");
    // Row 0 showed an ordinary line before, so its colour must be set again whenever the row is
    // refilled.
    EXPECT_EQ(r.logContainerImages[0]->color, TarvelReporter::RowColor(TarvelReporter::Warning));
    f.ui.Tap("ToggleFilterLog_1");
    EXPECT_TRUE(ShownRows(r).empty());
}

TEST(TarvelReporter, CountersClearAndTheSequenceGoesOn) {
    DevToolsFixture f;
    f.Build();
    TarvelReporter& r = *f.reporter;
    r.Clear();
    // Calls the reporter directly, which allows a choice of type and stack.
    r.LogMessage("assert", "", TarvelReporter::Assert);
    EXPECT_EQ(f.reporter->textCounters[0]->text, "0");
    EXPECT_EQ(f.reporter->textCounters[1]->text, "0");
    EXPECT_EQ(f.reporter->textCounters[2]->text, "0");   // an assert shows in no counter
    r.LogMessage("boom", "at Thing", TarvelReporter::Exception);
    engine::Log::Error("broken");
    // Exceptions and errors share the third counter, so one of each gives 2.
    EXPECT_EQ(f.reporter->textCounters[2]->text, "2");
    // Read before Clear: the next line must get this number, although the list starts empty again.
    int next = r.lastIndex;
    r.Clear();
    EXPECT_EQ(f.reporter->textCounters[2]->text, "0");
    engine::Log::Info("after");
    ASSERT_EQ(r.stashedLogs.size(), 1u);
    EXPECT_EQ(r.stashedLogs[0].index, next);
}

TEST(TarvelReporter, LinesFromOtherThreadsAreNotCaptured) {
    DevToolsFixture f;
    f.Build();
    f.reporter->Clear();
    // The join makes sure the line has been logged before the list is checked, so an empty list
    // cannot come from a thread that was still running.
    std::thread([] { engine::Log::Info("from a worker"); }).join();
    EXPECT_TRUE(f.reporter->stashedLogs.empty());
}

TEST(TarvelReporter, TheDetailViewShowsTheStackAndCopiesItToTheClipboard) {
    DevToolsFixture f;
    f.Build();
    f.Chord();
    TarvelReporter& r = *f.reporter;
    r.Clear();
    {
        engine::LogCapture log;
        // The tap itself succeeds, since the button is there; the copy then fails with a logged
        // error and leaves the clipboard empty.
        ASSERT_TRUE(f.ui.Tap("CopySelectedLogToClipboard"));   // nothing captured: nothing to copy
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
        EXPECT_EQ(engine::Clipboard::GetText(), "");
    }
    // The error just logged was captured as a line too. Without this second Clear, "boom" would
    // not be in row 1.
    r.Clear();
    r.LogMessage("first", "", TarvelReporter::Log);
    r.LogMessage("boom", "at Thing.cpp:3", TarvelReporter::Error);
    ASSERT_TRUE(f.ui.Tap("ShowExtraInfo_1"));
    EXPECT_TRUE(f.Active("extraInfo"));
    EXPECT_EQ(r.extraInfoTitle->text, "boom");
    EXPECT_EQ(r.extraInfoStack->text, "at Thing.cpp:3");
    ASSERT_TRUE(f.ui.Tap("CopySelectedLogToClipboard"));
    // The copied text is the message, an empty line and then the stack.
    EXPECT_EQ(engine::Clipboard::GetText(), "boom\n\nat Thing.cpp:3");
}

TEST(TarvelReporter, TheDeveloperFilesAreReadAtCreationAndWrittenOnFocusLoss) {
    DevToolsFixture f;
    // The key unknown to the configuration must not disturb the reading, and it is gone once the
    // file is written again.
    f.Plant("DebugConfiguration.json", R"({"debugAds": true, "somethingElse": true})");
    f.Plant("CommanderConfiguration.json", R"({"loaded": false, "enabledDebugCommands": ["DebugMapCommand"]})");
    f.Build();
    const auto& debug = TarvelReporter::debugConfiguration;
    EXPECT_TRUE(debug.debugAds);
    int on = 0;
    // Members pairs each name with a member pointer, so the loop counts the flags that are on. A
    // total of 1 shows that reading debugAds switched on nothing else.
    for (const auto& [name, member] : TarvelReporter::DebugConfiguration::Members()) on += debug.*member;
    EXPECT_EQ(on, 1);
    // The file says false; the flag is set by the reading itself.
    EXPECT_TRUE(TarvelReporter::commanderConfiguration.loaded);
    EXPECT_EQ(TarvelReporter::commanderConfiguration.enabledDebugCommands, std::vector<std::string>{"DebugMapCommand"});

    f.Chord();
    // A holder switched on twice (on, off, on) is listed once.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.ui.Tap("Toggle_DebugAdsCommand"));
    ASSERT_TRUE(f.ui.Tap("Setting_debugIAPs"));
    // Losing the focus writes both files, so the changes made in the console are on disk after
    // this.
    f.game.engine().SetFocus(false);
    f.game.Step(1);
    // The whole text is compared, so a duplicate entry or a changed order would fail. The holder
    // from the file stays in front of the one added later.
    EXPECT_EQ(ReadFile(f.game.dataDir() + "/CommanderConfiguration.json"),
              R"({"loaded":true,"enabledDebugCommands":["DebugMapCommand","DebugAdsCommand"]})");
    std::string written = ReadFile(f.game.dataDir() + "/DebugConfiguration.json");
    EXPECT_NE(written.find(R"("debugAds":true)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("debugIAPs":true)"), std::string::npos) << written;
    EXPECT_EQ(written.find("somethingElse"), std::string::npos);
}

TEST(TarvelReporter, BrokenDeveloperFilesGiveTheDefaults) {
    DevToolsFixture f;
    f.Plant("DebugConfiguration.json", "{not json");
    // This one is valid JSON, but with a string where a list is expected. It must give an empty
    // list, not a list with one name.
    f.Plant("CommanderConfiguration.json", R"({"enabledDebugCommands": "DebugMapCommand"})");
    f.Build();
    EXPECT_FALSE(TarvelReporter::debugConfiguration.debugEnabled);
    // Kept for whoever wrote it before a save of the defaults replaces it.
    EXPECT_EQ(ReadFile(f.game.dataDir() + "/DebugConfiguration.json.damaged-1"), "{not json");
    // The flag is true even after a failed reading, so it does not tell whether the file was
    // usable.
    EXPECT_TRUE(TarvelReporter::commanderConfiguration.loaded);
    EXPECT_TRUE(TarvelReporter::commanderConfiguration.enabledDebugCommands.empty());
    f.Chord();
    EXPECT_FALSE(f.Active("DebugMapCommand"));
}
