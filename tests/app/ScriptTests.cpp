/*
 * Checks how script text is turned into a list of commands, or into one error that names the line.
 * Good scripts are compared command by command, including the kind, the values and the source line
 * that later reports rely on. Bad ones must give an error and no commands at all. Nothing is run
 * here; only app::ParseScript and app::LoadScript are called.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace {

using app::CommandKind;

TEST(Script, ParsesEveryCommand) {
    auto s = app::ParseScript(
        "# opening\n"
        "wait 1.5\n"
        "frames 12\n"
        "\n"
        "tap Main Camera\n"
        "tapat 10 20.5\n"
        "  drag 1 2 3 4 0.25  \n"
        "key back\n"
        "screenshot out/shot one.png\n"
        "expect Quitter le jeu\n"
        "quit\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // Eleven lines give nine commands, as the comment and the blank line produce none.
    ASSERT_EQ(s.commands.size(), 9u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, CommandKind::Frames);
    EXPECT_EQ(c[1].frames, 12);
    EXPECT_EQ(c[2].kind, CommandKind::Tap);
    EXPECT_EQ(c[2].argument, "Main Camera");   // names keep their spaces
    EXPECT_EQ(c[2].line, 5);
    EXPECT_EQ(c[3].kind, CommandKind::TapAt);
    EXPECT_EQ(c[3].from, (engine::Vec2{10, 20.5f}));
    EXPECT_EQ(c[4].kind, CommandKind::Drag);
    EXPECT_EQ(c[4].from, (engine::Vec2{1, 2}));
    EXPECT_EQ(c[4].to, (engine::Vec2{3, 4}));
    EXPECT_FLOAT_EQ(c[4].seconds, 0.25f);
    // The text is the line without its outer spaces, ready to be quoted in an error.
    EXPECT_EQ(c[4].text, "drag 1 2 3 4 0.25");
    EXPECT_EQ(c[5].kind, CommandKind::KeyBack);
    EXPECT_EQ(c[6].kind, CommandKind::Screenshot);
    EXPECT_EQ(c[6].argument, "out/shot one.png");
    EXPECT_EQ(c[7].kind, CommandKind::Expect);
    EXPECT_EQ(c[7].argument, "Quitter le jeu");
    EXPECT_EQ(c[8].kind, CommandKind::Quit);
}

TEST(Script, KeyChordsAndTypedText) {
    auto s = app::ParseScript("key ctrl+shift+d\nkey F12\ntype 2,500 gold\nkey back\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Key);
    // Keys keep the order they were written in, and ctrl and shift stand for the left-hand ones.
    EXPECT_EQ(s.commands[0].keys, (std::vector<engine::KeyCode>{engine::KeyCode::LeftControl, engine::KeyCode::LeftShift,
                                                                 engine::KeyCode::D}));
    EXPECT_EQ(s.commands[1].keys, std::vector<engine::KeyCode>{engine::KeyCode::F12});
    EXPECT_EQ(s.commands[2].kind, CommandKind::Type);
    EXPECT_EQ(s.commands[2].argument, "2,500 gold");   // typed as written
    // The back key keeps a kind of its own and is not an ordinary Key command.
    EXPECT_EQ(s.commands[3].kind, CommandKind::KeyBack);
}

TEST(Script, WindowsLineEndingsAndAByteOrderMarkAreFine) {
    // The literal is split after the byte order mark because the "f" of "frames" is a hex digit
    // and would be read as part of the \xBF escape.
    auto s = app::ParseScript("\xEF\xBB\xBF" "frames 2\r\ntap Play\r\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // A carriage return left in place would make this "Play\r", which matches no button name.
    EXPECT_EQ(s.commands[1].argument, "Play");
}

TEST(Script, ABadLineIsReportedWithItsNumberAndText) {
    // Each row pairs a bad line with a piece of the expected reason. Among them, "nan" is refused
    // as a coordinate, "ctrl+" leaves an empty key name after the plus, and "Tap" fails because
    // command names are case-sensitive.
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "wait S"},
        {"wait -1", "from 0 up"},
        {"wait soon", "seconds"},
        {"wait 1 2", "wait S"},
        {"frames 1.5", "whole number"},
        {"frames -2", "whole number"},
        {"tap", "tap NAME"},
        {"tapat 10", "tapat X Y"},
        {"tapat 10 y", "two numbers"},
        {"tapat nan 3", "two numbers"},
        {"drag 1 2 3 4", "drag X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 -1", "from 0 up"},
        {"key home", "unknown key 'home'"},
        {"key ctrl+", "unknown key ''"},
        {"key ctrl shift", "key K[+K...]"},
        {"type", "type TEXT"},
        {"key", "key back"},
        {"screenshot", "screenshot FILE"},
        {"expect", "expect TEXT"},
        {"quit now", "quit"},
        {"Tap Play", "unknown command 'Tap'"},
    };
    for (const auto& c : cases) {
        auto s = app::ParseScript(std::string("frames 1\n\n") + c.line + "\nquit\n");
        EXPECT_FALSE(s.ok()) << c.line;
        // Even the valid "frames 1" is dropped, so a script with an error cannot be played in
        // part.
        EXPECT_TRUE(s.commands.empty());
        EXPECT_NE(s.error.find(std::string("line 3: ") + c.line), std::string::npos) << s.error;
        EXPECT_NE(s.error.find(c.why), std::string::npos) << c.line << " -> " << s.error;
    }
}

TEST(Script, AMissingFileIsAnError) {
    auto s = app::LoadScript("/nonexistent/orvanthe/script.txt");
    EXPECT_FALSE(s.ok());
    // The error has to name the path that could not be read.
    EXPECT_NE(s.error.find("/nonexistent/orvanthe/script.txt"), std::string::npos);
}

} // namespace
