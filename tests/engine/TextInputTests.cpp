// The engine pieces the developer panel needs: typed text through Input, the
// one-line input field with its caret, the scroll bar and the clipboard.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Clipboard.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Builds a 300 by 40 input field under the shared canvas: an Image and an InputField on one
// object, and a child Text that shows the content. The members are plain pointers and there is no
// destructor, so the scene objects stay when a Field goes out of scope.
struct Field {
    explicit Field(const std::string& name, engine::Vec2 position) {
        rect = engine::RectTransform::Create(name, canvasRoot()->transform(), {300, 40});
        rect->SetAnchoredPosition(position);
        rect->gameObject()->AddComponent<engine::Image>();
        field = rect->gameObject()->AddComponent<engine::InputField>();
        auto* textRect = engine::RectTransform::Create("Text", rect->transform());
        text = textRect->gameObject()->AddComponent<engine::Text>();
        // Keeps the label out of hit testing, so that a tap lands on the field's own object.
        text->raycastTarget = false;
        field->textComponent = text;
    }
    // Returns one canvas for all fields of a test. The static pointer outlives a test while its
    // canvas may not, so the lookup by name decides whether to reuse the pointer or build a new
    // canvas.
    static engine::GameObject* canvasRoot() {
        static engine::GameObject* root = nullptr;
        if (!root || !engine::GameObject::Find("Canvas")) {
            root = engine::GameObject::Create("Canvas");
            engine::RectTransform::Of(root);
            root->AddComponent<engine::Canvas>();
        }
        return root;
    }
    engine::RectTransform* rect;
    engine::InputField* field;
    engine::Text* text;
};

// Two frames per key let its effect land before the caller looks, and keep successive presses in
// separate frames.
void Press(test::HeadlessGame& game, KeyCode key) {
    Input::PressKey(key);
    game.Step(2);
}

} // namespace

TEST(Input, TypedTextShowsInTheFrameItIsAppliedIn) {
    test::HeadlessGame game;
    Input::FeedText("ab");
    // Text fed before a frame accumulates in order, so one step delivers "ab" and "c" together as
    // "abc".
    Input::FeedText("c");
    EXPECT_TRUE(Input::HasPendingInput());
    game.Step(1);
    EXPECT_EQ(Input::inputString(), "abc");
    game.Step(1);
    // The string lasts a single frame; a reader polling each frame would otherwise receive the
    // same characters twice.
    EXPECT_EQ(Input::inputString(), "");
}

TEST(Input, KeyNamesForScripts) {
    EXPECT_EQ(Input::KeyFromName("ctrl"), KeyCode::LeftControl);
    EXPECT_EQ(Input::KeyFromName("D"), KeyCode::D);
    EXPECT_EQ(Input::KeyFromName("f12"), KeyCode::F12);
    EXPECT_EQ(Input::KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(Input::KeyFromName("backspace"), KeyCode::Backspace);
    // Unknown names give None rather than a near match: f0 and f13 lie outside the function keys,
    // and a chord is not split into its parts.
    for (const char* bad : {"", "f13", "f0", "home", "ctrl+d"}) EXPECT_EQ(Input::KeyFromName(bad), KeyCode::None) << bad;
}

TEST(InputField, AClickFocusesItAndTypingEditsAtTheCaret) {
    test::HeadlessGame game;
    test::UiDriver ui(game);
    // The fields are 40 high with centres 200 apart, so they do not overlap and a tap reaches just
    // one.
    Field a("FieldA", {0, 100}), b("FieldB", {0, -100});
    a.field->SetText("0.0");
    std::string ended;
    a.field->onEndEdit.Add([&](const std::string& t) { ended = t; });
    game.Step(1);
    EXPECT_EQ(a.text->text, "0.0");   // no caret while not focused

    ASSERT_TRUE(ui.Tap("FieldA"));
    EXPECT_TRUE(a.field->isFocused());
    // The caret is drawn into the displayed string only; the field's own text() never contains it.
    EXPECT_EQ(a.text->text, "0.0|");
    // Step by step: "0.0|" becomes "0.|" after Backspace, "0|." after LeftArrow and "012|." after
    // typing, so the Delete that follows removes the dot.
    Press(game, KeyCode::Backspace);
    Press(game, KeyCode::LeftArrow);
    Input::FeedText("12");
    game.Step(1);
    EXPECT_EQ(a.field->text(), "012.");
    EXPECT_EQ(a.text->text, "012|.");
    Press(game, KeyCode::Delete);
    EXPECT_EQ(a.field->text(), "012");
    Input::FeedText("\n\t<b>");   // control characters stay out; markup is shown as typed
    game.Step(1);
    EXPECT_EQ(a.field->text(), "012<b>");
    EXPECT_FALSE(a.text->richText);

    ASSERT_TRUE(ui.Tap("FieldB"));   // one focused field at a time
    EXPECT_FALSE(a.field->isFocused());
    // Losing focus to another field ends the edit, and the listener receives the final text.
    EXPECT_EQ(ended, "012<b>");
    Input::FeedText("x");
    game.Step(1);
    EXPECT_EQ(a.field->text(), "012<b>");
    EXPECT_EQ(b.field->text(), "x");
    Press(game, KeyCode::Return);
    EXPECT_FALSE(b.field->isFocused());
}

TEST(InputField, CharacterLimitAndMultiByteCharactersStayWhole) {
    test::HeadlessGame game;
    test::UiDriver ui(game);
    Field a("FieldA", {0, 0});
    // The limit counts bytes, not letters: two letters use all 4, and the third would need 6. It
    // is refused whole rather than cut after its first byte.
    a.field->characterLimit = 4;
    ui.Tap("FieldA");
    Input::FeedText("\xC3\xA9\xC3\xA9\xC3\xA9");   // three two-byte letters: only two fit
    game.Step(1);
    EXPECT_EQ(a.field->text(), "\xC3\xA9\xC3\xA9");
    Press(game, KeyCode::Backspace);
    EXPECT_EQ(a.field->text(), "\xC3\xA9");
    Press(game, KeyCode::LeftArrow);
    // One LeftArrow passes both bytes of the remaining letter; stopping between them would let the
    // next edit split it.
    EXPECT_EQ(a.field->caretPosition(), 0);
}

TEST(Scrollbar, PressingAlongItSetsTheValueAndTheHandleFollows) {
    test::HeadlessGame game;
    test::UiDriver ui(game);
    engine::GameObject* root = Field::canvasRoot();
    auto* rect = engine::RectTransform::Create("Bar", root->transform(), {30, 400});
    rect->gameObject()->AddComponent<engine::Image>();
    auto* bar = rect->gameObject()->AddComponent<engine::Scrollbar>();
    auto* handle = engine::RectTransform::Create("Handle", rect->transform());
    bar->handleRect = handle;
    bar->direction = engine::Scrollbar::Direction::TopToBottom;
    bar->SetSize(0.25f);
    float heard = -1;
    bar->onValueChanged.Add([&](float v) { heard = v; });
    game.Step(1);
    engine::Rect r = rect->ScreenRect();
    // Screen y grows upwards, so r.y is the bottom edge and this point is one unit inside the top.
    // The value must still be exactly 0, which a plain linear map over the full height would miss
    // slightly.
    ui.TapAt({r.center().x, r.y + r.height - 1});   // the top end of a top-to-bottom bar
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    ui.TapAt({r.center().x, r.y + 1});
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_FLOAT_EQ(heard, 1.0f);
    // At value 1 a handle of size 0.25 sits flush with the bottom, its anchors spanning 0 to 0.25
    // of the bar.
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(handle->anchorMax.y, 0.25f);
    // Values outside 0 to 1 are clamped, so 7 is stored as 1.
    bar->SetValue(7);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST(Clipboard, KeepsTheTextInMemoryOrHandsItToItsBackend) {
    // The clipboard is static state, so text or a backend left by another test has to be cleared
    // first.
    engine::Clipboard::Reset();
    engine::Clipboard::SetText("one");
    EXPECT_EQ(engine::Clipboard::GetText(), "one");
    std::string desktop;
    engine::Clipboard::SetBackend([&](const std::string& t) { desktop = t; }, [&] { return desktop; });
    engine::Clipboard::SetText("two");
    EXPECT_EQ(desktop, "two");
    EXPECT_EQ(engine::Clipboard::GetText(), "two");
    // Empty functions detach the backend, which must happen before desktop goes out of scope
    // because the lambdas refer to it. "two" went only to the backend, so the in-memory text is
    // still "one".
    engine::Clipboard::SetBackend({}, {});
    EXPECT_EQ(engine::Clipboard::GetText(), "one");
}
