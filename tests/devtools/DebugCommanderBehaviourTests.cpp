// The command panel as the running game builds it: tabs from the commander
// file, buttons and inputs from the holders' tables, typed inputs parsed at the
// press, and the confirmation of destructive commands.
#include <gtest/gtest.h>

#include <vector>

#include "devtools/DebugCommandSets.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"
#include "engine/Screen.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

using PSC = PlayerSaveController;

// Gives null for an unknown object or one without an input. The callers below dereference the
// result at once, so they ask only for inputs of a tab that is already built.
engine::InputField* Field(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::InputField>() : nullptr;
}

// A failed lookup comes back as a marker string instead of null, so the failing comparison prints
// which step found nothing.
std::string Caption(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return "<no " + name + ">";
    engine::Transform* t = go->transform()->Find("Text");
    return t ? t->gameObject()->GetComponent<engine::Text>()->text : "<no text>";
}

// The position is relative to the object's anchor, not to the screen, so it is only good for
// comparing objects laid out in the same container. The wrapping test needs the screen edges and
// takes ScreenRect instead.
engine::Vec2 Pos(const std::string& name) {
    return engine::RectTransform::Of(engine::GameObject::Find(name))->anchoredPosition();
}

} // namespace

TEST(DebugCommanderBehaviour, TheCommanderFileShowsItsTabsAndACommandGivesGold) {
    DevToolsFixture f;
    // The file has to be planted before Build, because the configuration is read when the canvas
    // is created. The "loaded":false in it does not keep the list from being used.
    f.Plant("CommanderConfiguration.json", R"({"loaded":false,"enabledDebugCommands":["DebugGameplayCommand","DebugMapCommand"]})");
    f.Build();
    EXPECT_FALSE(f.Active("DebugConsole"));
    f.Chord();
    ASSERT_TRUE(f.Active("DebugConsole"));
    EXPECT_TRUE(f.Active("DebugGameplayCommand"));
    EXPECT_TRUE(f.Active("DebugMapCommand"));
    EXPECT_FALSE(f.Active("DebugTutorialCommand"));
    // The visible tabs close up from the left.
    EXPECT_EQ(Pos("DebugGameplayCommand").x, 10.0f);
    // Only the order is checked, so the width of the first tab may change without touching this
    // test.
    EXPECT_GT(Pos("DebugMapCommand").x, 10.0f);
    EXPECT_FALSE(f.Active("CMD_IncrementGold"));   // every panel starts hidden

    ASSERT_TRUE(f.ui.Tap("DebugGameplayCommand"));
    // Read before the first press, so the test does not depend on the starting balance.
    float gold = PSC::playerMoney();
    ASSERT_TRUE(f.ui.Tap("CMD_IncrementGold"));
    EXPECT_EQ(PSC::playerMoney(), gold + 1000.0f);
    ASSERT_TRUE(f.ui.Tap("CMD_IncrementGold"));   // unchanged inputs: the same again
    EXPECT_EQ(PSC::playerMoney(), gold + 2000.0f);
}

TEST(DebugCommanderBehaviour, WithoutACommanderFileEveryTabIsBuiltButHidden) {
    DevToolsFixture f;
    f.Build();
    f.Chord();
    // A holder that got no tab shows up here as a count that is too small; the loop below then
    // looks at each tab that exists.
    ASSERT_EQ(f.panel->tabs.size(), MakeAllCommandHolders().size());
    for (const DebugTab& tab : f.panel->tabs) {
        ASSERT_TRUE(tab.button);
        EXPECT_FALSE(tab.button->gameObject()->activeSelf()) << tab.tabName;
        EXPECT_TRUE(tab.panel);
    }
    // No file yet is an empty list: a tab switched on in the console shows at the next show.
    ASSERT_TRUE(f.ui.Tap("Toggle_DebugTutorialCommand"));
    EXPECT_FALSE(f.Active("DebugTutorialCommand"));
    // One chord hides the console and the next shows it again. The toggle alone changed only the
    // list, and the tabs follow it at the show.
    f.Chord();
    f.Chord();
    EXPECT_TRUE(f.Active("DebugTutorialCommand"));
    // The first focus loss writes the file; what it holds is what the refresh shows.
    f.game.engine().SetFocus(false);
    f.game.engine().SetFocus(true);
    f.game.Step(1);
    // The holder is on the list by now, so this press takes it off, and the tab disappears at the
    // next show.
    f.ui.Tap("Toggle_DebugTutorialCommand");
    f.Chord();
    f.Chord();
    EXPECT_FALSE(f.Active("DebugTutorialCommand"));
}

TEST(DebugCommanderBehaviour, WithEveryTabOnTheTabsWrapInsideTheScreenWithoutOverlapping) {
    DevToolsFixture f;
    std::string all;
    // The names come from the real holder list, so a new holder joins this test by itself. The
    // first name gets no comma in front, which gives "A","B" and keeps the JSON valid.
    for (const auto& h : MakeAllCommandHolders()) all += (all.empty() ? "\"" : ",\"") + h->ClassName() + "\"";
    f.Plant("CommanderConfiguration.json", R"({"enabledDebugCommands":[)" + all + "]}");
    f.Build();
    f.Chord();
    // Holds the tabs already checked. Each new tab is compared with those before it, so every pair
    // is tested once.
    std::vector<engine::Rect> placed;
    for (const DebugTab& tab : f.panel->tabs) {
        // Must stop the test on failure, since the next line reads the rectangle through the
        // button.
        ASSERT_TRUE(tab.button && tab.button->gameObject()->activeInHierarchy()) << tab.tabName;
        const engine::Rect r = engine::RectTransform::Of(tab.button->gameObject())->ScreenRect();
        EXPECT_GE(r.x, 0.0f) << tab.tabName;
        EXPECT_LE(r.x + r.width, static_cast<float>(engine::Screen::width())) << tab.tabName << " lies past the right edge";
        // The comparisons are strict, so tabs that merely touch do not overlap: with one spanning
        // x 10 to 110 and the next 110 to 210, 110 < 110 is false.
        for (const engine::Rect& o : placed)
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height) << tab.tabName;
        placed.push_back(r);
    }
    // Each tab still opens its own panel.
    ASSERT_TRUE(f.ui.Tap("DebugTutorialCommand"));
    EXPECT_TRUE(f.Active("Panel_DebugTutorialCommand"));
}

TEST(DebugCommanderBehaviour, ParametersGetInputsInAColumnWithTheirDefaults) {
    DevToolsFixture f;
    f.OpenTab("DebugGameplayCommand");
    // The first command sits at the top; each one a row of 40 below the last row of the one before.
    EXPECT_EQ(Pos("CMD_SendExeption"), (engine::Vec2{10, -10}));
    EXPECT_EQ(Pos("CMD_DebugSaveColiseum"), (engine::Vec2{10, -50}));
    engine::Vec2 button = Pos("CMD_AddCard");
    EXPECT_EQ(button.x, 10.0f);
    // A command takes one row per parameter, and at least one row. The three inputs of AddCard sit
    // at y, y - 40 and y - 80, beside and below its button, so the next command starts at y - 120.
    EXPECT_EQ(Pos("CMD_AddCard_0"), (engine::Vec2{200, button.y}));
    EXPECT_EQ(Pos("CMD_AddCard_1"), (engine::Vec2{200, button.y - 40}));
    EXPECT_EQ(Pos("CMD_AddCard_2"), (engine::Vec2{200, button.y - 80}));
    EXPECT_EQ(Pos("CMD_SetWallLevel").y, button.y - 120);
    // The untouched input shows its default as text, "0.0" here and "0" for the level. The typing
    // test below relies on the three characters of "0.0".
    EXPECT_EQ(Field("CMD_SetGold_0")->text(), "0.0");
    EXPECT_EQ(Field("CMD_SetLevel_0")->text(), "0");
    // The caption is the name without its prefix.
    EXPECT_EQ(Caption("CMD_SetGold"), "SetGold");
}

TEST(DebugCommanderBehaviour, InputsAreParsedAsEnUsNumbersAtThePress) {
    struct Case {
        std::string command, text;
        bool runs;
    };
    // Spaces around the number and an exponent are accepted, so " 2e3 " runs. A comma is refused,
    // as are trailing letters, a fraction for a whole number, and 99999999999, which does not fit
    // in 32 bits. The accepted -3 shows that parsing sets no lower limit at zero.
    const Case cases[] = {
        {"CMD_SetGold", "1500.5", true},   {"CMD_SetGold", " 2e3 ", true}, {"CMD_SetGold", "1,5", false},
        {"CMD_SetGold", "12abc", false},   {"CMD_SetLevel", "12", true},   {"CMD_SetLevel", "2.5", false},
        {"CMD_SetLevel", "-3", true},      {"CMD_SetLevel", "ten", false}, {"CMD_SetLevel", "99999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " '" + c.text + "'");
        DevToolsFixture f;
        f.OpenTab("DebugGameplayCommand");
        // None of the accepted inputs gives 7, so a value other than 7 after the press proves that
        // the command ran.
        PSC::playerMoney(7.0f);
        PSC::playerLevel = 7;
        Field(c.command + "_0")->SetText(c.text);
        // Starts after the setup, so only messages from the press itself are searched.
        engine::LogCapture log;
        f.ui.Tap(c.command);
        // Looks at both values, so one loop can serve the gold and the level command.
        bool changed = PSC::playerMoney() != 7.0f || PSC::playerLevel != 7;
        EXPECT_EQ(changed, c.runs);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "FormatException"), !c.runs);
    }
}

TEST(DebugCommanderBehaviour, TypedTextReachesTheFocusedInput) {
    DevToolsFixture f;
    f.OpenTab("DebugGameplayCommand");
    // The tap gives the input the focus; the keys and the text fed below go to whichever input has
    // it.
    ASSERT_TRUE(f.ui.Tap("CMD_SetGold_0"));
    // Three presses delete the default "0.0". Each gets its own frames, so that they count as
    // separate presses.
    for (int i = 0; i < 3; ++i) {
        engine::Input::PressKey(engine::KeyCode::Backspace);
        f.game.Step(2);
    }
    engine::Input::FeedText("250");
    f.game.Step(1);
    // The bar is the caret of the focused input. It belongs to the caption only, as the command
    // still parses the text as 250.
    EXPECT_EQ(Caption("CMD_SetGold_0"), "250|");
    f.ui.Tap("CMD_SetGold");
    EXPECT_EQ(PSC::playerMoney(), 250.0f);
}

TEST(DebugCommanderBehaviour, DestructiveCommandsRunOnlyAfterTheirConfirmation) {
    DevToolsFixture f;
    f.OpenTab("DebugTutorialCommand");
    // A stored key serves as the witness: it must outlive the first press and the cancel, and go
    // only with the confirmation.
    engine::PlayerPrefs::SetString("progress", "kept");
    ASSERT_TRUE(f.ui.Tap("CMD_ClearAllPrefs"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("progress"));
    ASSERT_TRUE(f.Active("ConfirmWindow"));
    ASSERT_TRUE(f.ui.Tap("CancelCommand"));
    EXPECT_FALSE(f.Active("ConfirmWindow"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("progress"));
    // A cancel leaves nothing pending, so the command has to be pressed again before there is
    // something to confirm.
    f.ui.Tap("CMD_ClearAllPrefs");
    ASSERT_TRUE(f.ui.Tap("ConfirmCommand"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("progress"));
    // Harmless commands run at the first press.
    f.ui.Tap("CMD_SkipAllTutorials");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialStep_27"), 1);
}

TEST(DebugCommanderBehaviour, AFailingCommandIsLoggedAndThePanelStaysUsable) {
    DevToolsFixture f;
    f.OpenTab("DebugGameplayCommand");
    engine::LogCapture log;
    // The exception has to be caught inside the panel and turned into an error line; if it
    // escaped, it would end this test here.
    f.ui.Tap("CMD_SendExeption");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "test exception please ignore"));
    float gold = PSC::playerMoney();
    f.ui.Tap("CMD_IncrementGold");
    EXPECT_EQ(PSC::playerMoney(), gold + 1000.0f);
}

namespace {
// Only exact "CMD_" names become buttons; the table order is the button order.
class ProbeHolder : public AbstractCommanderHolder {
public:
    std::string ClassName() const override { return "ProbeHolder"; }
    void Init() override { ++inits; }
    void CMD_Run() { ++runs; }
    void cmd_lower() {}
    void Helper() {}
    void CMD_() {}
    // The table is built once and lives until the program ends, so the reference stays valid. Its
    // entries are member pointers, so the counters that change are those of the instance the panel
    // holds.
    const std::vector<CommandMethod>& Methods() const override {
        static const std::vector<CommandMethod> table = {
            Method("CMD_Run", &ProbeHolder::CMD_Run),
            Method("cmd_lower", &ProbeHolder::cmd_lower),
            Method("Helper", &ProbeHolder::Helper),
            Method("CMD_", &ProbeHolder::CMD_),
        };
        return table;
    }
    int inits = 0, runs = 0;
};
} // namespace

TEST(DebugCommanderBehaviour, OnlyExactPrefixesBecomeButtonsAndASecondPanelGoesAway) {
    DevToolsFixture f;
    f.Build();
    // Shared with the panel, so the test can still read the counters through its own pointer.
    auto probe = std::make_shared<ProbeHolder>();
    // A panel of its own, after the game's one: it removes itself.
    engine::Ref<engine::GameObject> second(engine::Resources::Instantiate(content::kDeveloperToolsTemplate));
    f.game.Step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(DebugCommanderBehaviour::the(), f.panel);

    // The game's panel has to go first; otherwise the new one would remove itself as the second
    // did. From here on f.root and f.panel must not be used.
    engine::Destroy(f.root);
    f.game.Step(1);
    EXPECT_EQ(DebugCommanderBehaviour::the(), nullptr);
    engine::GameObject* root = engine::Resources::Instantiate(content::kDeveloperToolsTemplate);
    auto* panel = root->GetComponent<DebugCommanderBehaviour>();
    // The holders are replaced before the first frame runs, because the buttons are built from
    // them in the frames that follow.
    panel->commandHolders = {probe};
    f.game.Step(2);
    EXPECT_EQ(DebugCommanderBehaviour::the(), panel);
    EXPECT_EQ(probe->inits, 1);
    // Two of the four table entries pass. The callbacks are numbered after the filtering, so
    // "CMD_", fourth in the table, has index 1.
    ASSERT_EQ(panel->methodCallbacks.size(), 2u);
    EXPECT_EQ(panel->methodCallbacks[0].method->name, "CMD_Run");
    EXPECT_EQ(panel->methodCallbacks[1].method->name, "CMD_");
    panel->InvokeCommand(0);
    panel->InvokeCommand(0);
    EXPECT_EQ(probe->runs, 2);
}

TEST(DebugCommanderBehaviour, ATabTallerThanTheAreaScrollsToItsLastCommand) {
    DevToolsFixture f;
    f.OpenTab("DebugGameplayCommand");
    EXPECT_FALSE(f.ui.Where("CMD_SetWallLevel"));   // below the area: clipped
    // The value 1 is the bottom end of the scroll range; after one frame the last command lies
    // inside the area and can be tapped.
    f.panel->commandsScrollbar->SetValue(1.0f);
    f.game.Step(1);
    ASSERT_TRUE(f.ui.Tap("CMD_SetWallLevel"));
    EXPECT_EQ(PSC::WallLvl, 0);
    f.ui.Tap("DebugGameplayCommand");   // a tab starts at its top again
    EXPECT_EQ(f.panel->commandsScrollbar->value(), 0.0f);
}
