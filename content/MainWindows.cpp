/*
 * Registers the builders of the windows that open over the game: gate recovery, pause, exit
 * questions, cloud save, language choice and the game-services error. Each builder makes a canvas,
 * puts the window's controller on its root, lays out a shaded backdrop and a centred frame, and
 * binds the buttons to the controller's methods. Parts that change at run time are stored in the
 * controller's fields, often with empty text. The layout is fixed in numbers here, while behaviour
 * stays in the controllers. Some builders find parts again by object name, so those names must
 * stay in step.
 */
#include "content/MainWindows.h"

#include <algorithm>
#include <string>

#include "battle/UIGameServicesError.h"
#include "battle/UISelectLanguage.h"
#include "battle/UIWindowCloud.h"
#include "battle/UIWindowExit.h"
#include "battle/UIWindowPause.h"
#include "battle/WallRecoveryForVideo.h"
#include "battle/GateController.h"
#include "content/UiKit.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/TranslationTextUI.h"
#include "framework/UIButtonScaleEffect.h"
#include "state/PlayerSaveController.h"

namespace content {
namespace {

using namespace kit;

// Above the display, below the generic dialogs; windows of one order stack in the order they open.
constexpr int kWindowSortingOrder = 90;
constexpr auto kMid = engine::TextAnchor::MiddleCenter;
const Color kLight = Color::white();

// A button named after its handler, with an optional caption key; it swells a little while pressed.
template <class C>
engine::Button* MakeButton(const std::string& name, Transform* parent, Vec2 position, Vec2 size, C* receiver,
                           void (C::*handler)(), const std::string& captionKey = "", const std::string& sprite = "ButtonWindow") {
    // C is deduced from both the receiver and the handler, so the two must name exactly the same
    // class. The receiver is bound by pointer and has to live as long as the button, which holds
    // here because it sits on the root of the same window.
    engine::Button* button =
        Press(name, parent, size, position, captionKey, engine::Bind(receiver, handler), false, {sprite, kLight, 22, kLight});
    // The effect scales the button's own object, so the caption inside it swells along with it.
    auto* press = button->gameObject()->AddComponent<UIButtonScaleEffect>();
    press->targetObject = button->gameObject();
    press->scaleAddValue = 0.1f;
    return button;
}

// --- gate recovery -----------------------------------------------------------------------

GameObject* BuildWallRecovery(Transform* parent) {
    // The controller is added before the parts, as they are written straight into its fields and
    // the close button binds to it.
    GameObject* root = Canvas("CanvasWallRecoveryForRewardedInterstitial", parent, kWindowSortingOrder);
    auto* window = root->AddComponent<WallRecoveryForVideo>();
    window->ImageBackground = Shade(root->transform(), Color{0, 0, 0, 0.7f}, "Backdrop");
    // The frame is kept in a field as well as used as the parent of the texts and the button, so
    // moving or scaling it carries them along.
    RectTransform* panel = Frame("MainTransform", root->transform(), {560, 320}, {0, 0}, Color::white());
    window->MainTransform = panel;
    // Title and countdown start empty, without a translation key: their text depends on the moment
    // and is left to the controller.
    window->Title = Words("Title", panel->transform(), {500, 60}, {0, 110}, 32, "", kMid, kLight);
    window->CountDown = Words("CountDown", panel->transform(), {500, 80}, {0, 10}, 40, "", kMid, kLight);
    MakeButton("ButtonPressClose", panel->transform(), {0, -110}, {180, 56}, window, &WallRecoveryForVideo::ButtonPressClose,
               "COMMON/close");
    return root;
}

// --- pause -------------------------------------------------------------------------------

GameObject* BuildPause(Transform* parent) {
    using W = UIWindowPause;
    // Positions below are measured from the middle of a 900 by 640 frame, so x must stay within
    // 450 and y within 320 either way, less half the part's size.
    GameObject* root = Canvas("CanvasPause", parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UIWindowPause>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {900, 640}, {0, 0}, Color::white());
    Transform* f = frame->transform();
    Translated("TitleText", f, {600, 60}, {0, 280}, 36, "PAUSE/title", kMid, kLight);

    const Vec2 wide{260, 60};
    MakeButton("ButtonPressResume", f, {-150, 190}, wide, w, &W::ButtonPressResume, "PAUSE/resume");
    // One exit shows at a time, in the same place.
    w->buttonObjectExitGame =
        MakeButton("ButtonPressExitGame", f, {150, 190}, wide, w, &W::ButtonPressExitGame, "PAUSE/exit_game")->gameObject();
    // The three exit buttons share the point (150, 190) and this builder hides none of them. Their
    // objects are handed over so that the window can switch each one as a whole, caption included.
    w->buttonObjectExitBattle =
        MakeButton("ButtonPressExitBattle", f, {150, 190}, wide, w, &W::ButtonPressExitBattle, "PAUSE/exit_battle")
            ->gameObject();
    w->buttonObjectExitWave =
        MakeButton("ButtonPressExitWave", f, {150, 190}, wide, w, &W::ButtonPressExitWave, "PAUSE/exit_wave")->gameObject();

    const Vec2 icon{90, 90};
    // Index 0 is the "on" picture and index 1 the "off" one, here and for music. Swapping the
    // order would show the opposite state.
    w->spriteSfx = {"IconSfxOn", "IconSfxOff"};
    w->spriteMusic = {"IconMusicOn", "IconMusicOff"};
    // The stored image is the button's own, so a new sprite set on it changes the button itself.
    // This relies on the button's object carrying an Image.
    w->imageSfx = MakeButton("ButtonPressSfx", f, {-330, 80}, icon, w, &W::ButtonPressSfx, "", w->spriteSfx[0])
                      ->gameObject()->GetComponent<engine::Image>();
    w->imageMusic = MakeButton("ButtonPressMusic", f, {-220, 80}, icon, w, &W::ButtonPressMusic, "", w->spriteMusic[0])
                        ->gameObject()->GetComponent<engine::Image>();
    // Made without a caption key because the text on it is variable: the separate label below
    // fills the button and is handed to the window.
    engine::Button* language = MakeButton("ButtonPressLanguage", f, {150, 80}, wide, w, &W::ButtonPressLanguage);
    w->buttonObjectLanguage = language->gameObject();
    w->textLanguage = Words("textLanguage", language->transform(), wide, {0, 0}, 24, "", kMid, kLight);

    // The same order as for sound, on then off, but the button below starts with index 1, the
    // "off" picture.
    w->spritesGameServices = {"IconGameServicesOn", "IconGameServicesOff"};
    w->buttonGameServices = MakeButton("ButtonPressLogInOut", f, {-330, -40}, icon, w, &W::ButtonPressLogInOut, "",
                                       w->spritesGameServices[1]);
    w->buttonImageGameServices = w->buttonGameServices->gameObject()->GetComponent<engine::Image>();
    // Kept as buttons and not as objects or images, so the window can change how they respond
    // without touching their pictures.
    w->buttonLeaderboard =
        MakeButton("ButtonPressLeaderboard", f, {-220, -40}, icon, w, &W::ButtonPressLeaderboard, "", "IconLeaderboard");
    w->buttonAchievements =
        MakeButton("ButtonPressAchievements", f, {-110, -40}, icon, w, &W::ButtonPressAchievements, "", "IconAchievements");
    MakeButton("ButtonPressCloud", f, {0, -40}, icon, w, &W::ButtonPressCloud, "", "IconCloud");
    w->buttonReset = MakeButton("ButtonPressResetStats", f, {180, -40}, {180, 60}, w, &W::ButtonPressResetStats, "PAUSE/reset");
    // Centred at x -165 with a width of 420, the line runs from -375 to 45, under the left group
    // of icons and inside the frame.
    w->textAutosave = Words("textAutosave", f, {420, 36}, {-165, -110}, 20, "", kMid, kLight);

    MakeButton("ButtonPressShare", f, {-330, -190}, icon, w, &W::ButtonPressShare, "", "IconShare");
    MakeButton("ButtonPressMoreGames", f, {-220, -190}, icon, w, &W::ButtonPressMoreGames, "", "IconMoreGames");
    MakeButton("ButtonPressPrivacyPolicy", f, {-110, -190}, icon, w, &W::ButtonPressPrivacyPolicy, "", "IconPrivacy");
    // This group is spaced by 100 instead of 110. Icons of 90 leave gaps of 10, and the last one
    // ends at 350 + 45 = 395, inside the frame's edge at 450. A fifth icon would not fit on the
    // right.
    MakeButton("ButtonPressInstagram", f, {50, -190}, icon, w, &W::ButtonPressInstagram, "", "IconInstagram");
    MakeButton("ButtonPressDiscord", f, {150, -190}, icon, w, &W::ButtonPressDiscord, "", "IconDiscord");
    MakeButton("ButtonPressYoutube", f, {250, -190}, icon, w, &W::ButtonPressYoutube, "", "IconYoutube");
    MakeButton("ButtonPressFacebook", f, {350, -190}, icon, w, &W::ButtonPressFacebook, "", "IconFacebook");
    // Tucked into the lower right corner: x from 300 to 440 and y from -310 to -280, clear of the
    // icons, whose lower edge is at -235.
    w->textVersion = Words("textVersion", f, {140, 30}, {370, -295}, 18, "", kMid, kLight);
    return root;
}

// --- exit --------------------------------------------------------------------------------

GameObject* BuildExit(Transform* parent, const std::string& name, const std::string& messageKey,
                      void (UIWindowExit::*yes)(), const std::string& yesName) {
    // One layout serves the three exit questions. The caller supplies the message and the handler
    // of "yes", while "no" is the same method in each.
    GameObject* root = Canvas(name, parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UIWindowExit>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {520, 300}, {0, 0}, Color::white());
    Translated("middleText", frame->transform(), {460, 140}, {0, 40}, 26, messageKey, kMid, kLight);
    // The handler and the object's name arrive as separate arguments, so a caller must change both
    // together. The button spans x from 20 to 200, and "no" mirrors it on the left, which leaves
    // 40 between them.
    MakeButton(yesName, frame->transform(), {110, -95}, {180, 56}, w, yes, "COMMON/yes");
    MakeButton("ButtonPressNo", frame->transform(), {-110, -95}, {180, 56}, w, &UIWindowExit::ButtonPressNo, "COMMON/no");
    return root;
}

// --- cloud -------------------------------------------------------------------------------

using CloudHandler = void (UIWindowCloud::*)();

// One button of a cloud window. The two strings are kept as bare pointers, so they must outlive
// the builders that capture them, as literals do. Neither may be null, because both are turned
// into std::string.
struct CloudButton {
    const char* name;
    CloudHandler handler;
    const char* captionKey;
};

// A cloud window: a message and up to three buttons along the bottom.
GameObject* BuildCloud(Transform* parent, const std::string& name, const std::string& messageKey,
                       std::initializer_list<CloudButton> buttons, bool shouldReset = false) {
    // The shared body of the cloud windows. It gives its frame and message the names
    // "windowTransform" and "middleText", by which the callers find them again to add or move
    // parts.
    GameObject* root = Canvas(name, parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UIWindowCloud>();
    // Set for the windows that offer no way to close them: the two progress bars and the results
    // that only restart. The others leave it false.
    w->shouldReset = shouldReset;
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    // The row of buttons 200 apart stays inside the panel with a margin on both sides.
    const float count = static_cast<float>(buttons.size());
    // One button needs 280 and two need 480, so both get the minimum of 560. Three need 680, and
    // the frame grows to that.
    RectTransform* frame =
        Frame("windowTransform", root->transform(), {std::max(560.0f, count * 200.0f + 80.0f), 320}, {0, 0}, Color::white());
    Translated("middleText", frame->transform(), {500, 140}, {0, 50}, 26, messageKey, kMid, kLight);
    // Centres the row: one button stands at 0, two at -100 and 100, three at -200, 0 and 200. With
    // no buttons the value is not used.
    float x = -(count - 1.0f) * 100.0f;
    for (const CloudButton& b : buttons) {
        MakeButton(b.name, frame->transform(), {x, -105}, {180, 56}, w, b.handler, b.captionKey);
        x += 200.0f;
    }
    return root;
}

// A cloud window with an empty button list, so the player can't dismiss it while the work goes on.
// The bar takes the space below the message.
GameObject* BuildCloudBar(Transform* parent, const std::string& name, const std::string& messageKey) {
    GameObject* root = BuildCloud(parent, name, messageKey, {}, true);
    // The name must match the frame's name in BuildCloud, as the bar is hung from whatever is
    // found here.
    Transform* frame = root->transform()->Find("windowTransform");
    RectTransform* track = RectTransform::Create("Bar", frame, {440, 30});
    // The bar covers y from -75 to -45, below the message, which ends at -20.
    track->SetAnchoredPosition({0, -60});
    track->gameObject()->AddComponent<engine::Image>()->color = Color{0.2f, 0.2f, 0.2f, 1};
    RectTransform* fill = RectTransform::Create("BarFill", track->transform(), {0, 0});
    // Stretching ties the fill to the track's size, so the zero size given at creation doesn't
    // matter and a resized track needs no change here.
    fill->Stretch();
    auto* image = fill->gameObject()->AddComponent<engine::Image>();
    // In the filled type fillAmount decides how much of the image is drawn, from 0 to 1. The
    // rectangle itself keeps the full size of the track.
    image->type = engine::Image::Type::Filled;
    image->fillAmount = 0.5f;
    image->raycastTarget = false;
    return root;
}

// The windows form chains: the menu leads to load and save, a prompt asks first, a bar covers the
// work and a result ends it. The steps between them are taken by UIWindowCloud's handlers, so a
// new window needs both a template here and a handler that opens it.
void RegisterCloudWindows() {
    using W = UIWindowCloud;
    // close and cancel run the same handler under the same object name and differ only in their
    // caption: "close" goes on results, "cancel" on questions.
    const CloudButton close{"ButtonPressClose", &W::ButtonPressClose, "COMMON/close"};
    const CloudButton cancel{"ButtonPressClose", &W::ButtonPressClose, "COMMON/cancel"};
    const CloudButton restart{"ButtonPressRestartGame", &W::ButtonPressRestartGame, "RESTART/restart"};

    // Three buttons make this the widest cloud window, 680 across. Its closing button has a
    // handler of its own, ButtonPressCloseMainMenu, and not the one shared by the other windows.
    engine::Resources::RegisterTemplate(W::kMenuPath, [=](Transform* p) {
        GameObject* root = BuildCloud(p, "CanvasCloudSave", "CLOUD/menu_text",
                                      {{"ButtonPressLoadCloud", &W::ButtonPressLoadCloud, "CLOUD/load"},
                                       {"ButtonPressSaveCloud", &W::ButtonPressSaveCloud, "CLOUD/save"},
                                       {"ButtonPressCloseMainMenu", &W::ButtonPressCloseMainMenu, "COMMON/close"}});
        // The menu names itself and says which progress a save would send: this device's wave and level.
        Transform* frame = root->transform()->Find("windowTransform");
        // Moves the message from the 50 given by BuildCloud down to 45, as only this window has a
        // title above it.
        if (auto* middle = frame->Find("middleText")) RectTransform::Of(middle->gameObject())->SetAnchoredPosition({0, 45});
        Translated("TitleText", frame, {500, 50}, {0, 125}, 32, "CLOUD/title", kMid, kLight);
        // The numbers are read and written into the text once, while the window is being built, so
        // they show the state at opening. The wave is passed first and the level second, and the
        // translations' placeholders must follow that order.
        Words("DetailsText", frame, {500, 40}, {0, -30}, 24,
              engine::Numbers::Format(engine::Localization::Get("CLOUD/details"),
                                      {std::to_string(PlayerSaveController::playerWave()),
                                       std::to_string(PlayerSaveController::playerLevel)}),
              kMid, kLight);
        return root;
    });
    // The cancel button is captured by value: this function's locals are gone by the time the
    // builder runs.
    engine::Resources::RegisterTemplate(W::kPromptLoadPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_PromptLoad", "CLOUD/prompt_load",
                          {cancel, {"ConfirmCloudLoad", &W::ConfirmCloudLoad, "COMMON/accept"}});
    });
    engine::Resources::RegisterTemplate(W::kPromptSavePath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_PromptSave", "CLOUD/prompt_save",
                          {cancel, {"ConfirmCloudSave", &W::ConfirmCloudSave, "COMMON/accept"}});
    });
    // A reset takes two questions. This first one calls ButtonPressReset, and the next template's
    // button calls ConfirmReset. They share the caption, so the handler is what tells them apart.
    engine::Resources::RegisterTemplate(W::kPromptResetPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_PromptReset", "CLOUD/prompt_reset",
                          {cancel, {"ButtonPressReset", &W::ButtonPressReset, "PAUSE/reset"}});
    });
    engine::Resources::RegisterTemplate(W::kConfirmResetPath, [=](Transform* p) {
        GameObject* root = BuildCloud(p, "CanvasCloudSave_ConfirmReset", "CLOUD/confirm_reset",
                                      {cancel, {"ConfirmReset", &W::ConfirmReset, "PAUSE/reset"}});
        Transform* frame = root->transform()->Find("windowTransform");
        // The extra line is made empty and handed to the controller. It sits at y -30, between the
        // message and the buttons.
        root->GetComponent<W>()->secondResetText = Words("secondResetText", frame, {500, 50}, {0, -30}, 20, "", kMid, kLight);
        return root;
    });
    // Nothing is captured because a bar has no buttons. Loading and saving differ only in name and
    // message.
    engine::Resources::RegisterTemplate(W::kBarLoadingPath, [](Transform* p) {
        return BuildCloudBar(p, "CanvasCloudSave_BarLoading", "CLOUD/loading");
    });
    engine::Resources::RegisterTemplate(W::kBarSavingPath, [](Transform* p) {
        return BuildCloudBar(p, "CanvasCloudSave_BarSaving", "CLOUD/saving");
    });
    engine::Resources::RegisterTemplate(W::kResultErrorPath, [=](Transform* p) {
        GameObject* root = BuildCloud(p, "CanvasCloudSave_ResultError", "CLOUD/result_error", {close});
        Transform* frame = root->transform()->Find("windowTransform");
        // Of the result windows this is the one with a free line of text, so a cause can be shown
        // under the fixed message.
        root->GetComponent<W>()->resultText = Words("resultText", frame, {500, 50}, {0, -30}, 20, "", kMid, kLight);
        return root;
    });
    engine::Resources::RegisterTemplate(W::kResultErrorExistPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_ResultErrorExist", "CLOUD/result_error_exist", {close});
    });
    // A finished save leaves the running game as it is, so this result can simply be closed,
    // unlike the two below.
    engine::Resources::RegisterTemplate(W::kResultSaveOKPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_ResultSaveOK", "CLOUD/result_save_ok", {close});
    });
    // After a load or a reset the game starts again: these only restart.
    engine::Resources::RegisterTemplate(W::kResultLoadOKPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_ResultLoadOK", "CLOUD/result_load_ok", {restart}, true);
    });
    // The restart button stands alone, as in the load result, so the player can't go on playing
    // with state that has been replaced.
    engine::Resources::RegisterTemplate(W::kResultResetPath, [=](Transform* p) {
        return BuildCloud(p, "CanvasCloudSave_ResultReset", "CLOUD/result_reset", {restart}, true);
    });
}

// --- language ----------------------------------------------------------------------------

constexpr Vec2 kRowSize{360, 60};

// A blank row for the language list. It has no caption and no handler yet, so the code that places
// it must supply both.
GameObject* BuildLanguageRow(Transform* parent) {
    RectTransform* rect = RectTransform::Create("ButtonLanguage", parent, kRowSize);
    // Anchor and pivot are both at the top middle, so an offset of 0 puts the row's upper edge at
    // the top of the list and negative offsets move it down.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->gameObject()->AddComponent<engine::Image>()->sprite = "ButtonLanguage";
    rect->gameObject()->AddComponent<engine::Button>();
    // The label is stretched over the row, so it follows the row if its size is changed.
    Words("text", rect->transform(), kRowSize, {0, 0}, 26, "", kMid, kLight)->rectTransform()->Stretch();
    return rect->gameObject();
}

// Uses the same size as a row, so laid over one it frames it exactly. A change to kRowSize alters
// both together.
GameObject* BuildLanguageSelector(Transform* parent) {
    RectTransform* rect = RectTransform::Create("SelectorLanguage", parent, kRowSize);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    // A gold ring round the row and a tick at its left: the current language reads at a glance.
    image->sprite = "SelectorPower";
    // The ring covers a whole row, so it must let taps through, or the row beneath could no longer
    // be pressed. The tick is set the same way for the same reason.
    image->raycastTarget = false;
    RectTransform* tick = RectTransform::Create("Tick", rect->transform(), {40, 40});
    // Anchored to the middle of the left edge, so the tick stays 44 in from that edge whatever the
    // row's width.
    tick->anchorMin = tick->anchorMax = {0.0f, 0.5f};
    tick->SetAnchoredPosition({44, 0});
    auto* mark = tick->gameObject()->AddComponent<engine::Image>();
    mark->sprite = "Tick";
    mark->color = Color{0.2f, 0.6f, 0.2f, 1};
    mark->raycastTarget = false;
    return rect->gameObject();
}

GameObject* BuildLanguageWindow(Transform* parent) {
    GameObject* root = Canvas("CanvasLanguage", parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UISelectLanguage>();
    w->colorTextSelected = Color{1.0f, 0.84f, 0.2f, 1.0f};
    w->colorTextNormal = Color::white();
    // Rows are 60 tall, so five take 300 of the list's 372 and leave 72 for the spacing set here.
    // Larger values, or a sixth language, can push the last row out of view, where it is reached
    // by scrolling.
    w->padding = 10;
    w->offset = 10;
    w->heightPadding = 20;
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {460, 520}, {0, 0}, Color::white());
    Translated("TitleText", frame->transform(), {400, 50}, {0, 220}, 32, "LANGUAGE/title", kMid, kLight);

    // Tall enough for the five languages' rows: none is cut at the foot of the list.
    auto [scroll, content] = Scrolling("scrollRect", "scrollContent", frame->transform(), {400, 372}, {0, 2},
                                       Color{0, 0, 0, 0.25f}, true);
    // The window gets both halves of the list: the scrolling view and the content that holds the
    // rows. The list is 400 wide and a row 360, which leaves 20 on each side.
    w->scrollRect = scroll;
    w->scrollContent = content;

    // The list reaches down to y -184 and this button starts at -187, so the two are only 3 apart.
    // A taller list would need the button moved or the frame enlarged.
    MakeButton("ButtonPressClose", frame->transform(), {0, -215}, {180, 56}, w, &UISelectLanguage::ButtonPressClose,
               "COMMON/close");
    return root;
}

// --- game-services error -------------------------------------------------------------------

GameObject* BuildGameServicesError(Transform* parent) {
    // The window has no plain close button: the player either tries the connection again or goes
    // on without it.
    GameObject* root = Canvas("CanvasGameServicesError", parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UIGameServicesError>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {520, 300}, {0, 0}, Color::white());
    Translated("middleText", frame->transform(), {460, 140}, {0, 40}, 24, "GAMESERVICES/error", kMid, kLight);
    MakeButton("RetryConnection", frame->transform(), {110, -95}, {180, 56}, w, &UIGameServicesError::RetryConnection,
               "GAMESERVICES/retry");
    MakeButton("ContinueGame", frame->transform(), {-110, -95}, {180, 56}, w, &UIGameServicesError::ContinueGame,
               "GAMESERVICES/continue");
    return root;
}

} // namespace

// Call this before any of these windows is opened. The paths come from constants of the classes
// that own the windows, so builder and opener share one spelling. The registration is direct and
// doesn't first look for an existing template.
void RegisterMainWindows() {
    engine::Resources::RegisterTemplate(GateController::kRecoveryCanvasPath, BuildWallRecovery);
    engine::Resources::RegisterTemplate(UIWindowPause::kTemplatePath, BuildPause);
    // Wrapped in a lambda because BuildExit takes more than the parent. Message, handler and
    // button name belong to the same kind of exit and must be changed as a set.
    engine::Resources::RegisterTemplate(UIWindowPause::kExitGamePath, [](Transform* p) {
        return BuildExit(p, "CanvasExitGame", "EXIT/game", &UIWindowExit::ButtonPressYesGame, "ButtonPressYesGame");
    });
    engine::Resources::RegisterTemplate(UIWindowPause::kExitBattlePath, [](Transform* p) {
        return BuildExit(p, "CanvasExitBattle", "EXIT/battle", &UIWindowExit::ButtonPressYesBattle, "ButtonPressYesBattle");
    });
    engine::Resources::RegisterTemplate(UIWindowPause::kExitWavePath, [](Transform* p) {
        return BuildExit(p, "CanvasExitWave", "EXIT/wave", &UIWindowExit::ButtonPressYesWave, "ButtonPressYesWave");
    });
    RegisterCloudWindows();
    engine::Resources::RegisterTemplate(UISelectLanguage::kTemplatePath, BuildLanguageWindow);
    // The row and the selector are templates of their own, since the language window is built with
    // an empty list.
    engine::Resources::RegisterTemplate(UISelectLanguage::kRowPath, BuildLanguageRow);
    engine::Resources::RegisterTemplate(UISelectLanguage::kSelectorPath, BuildLanguageSelector);
    engine::Resources::RegisterTemplate(UIGameServicesError::kTemplatePath, BuildGameServicesError);
}

} // namespace content
