#include "content/TutorialTemplates.h"

#include <string>

#include "battle/TutorialController.h"
#include "battle/TutorialScroll.h"
#include "battle/UIWindowTutorial.h"
#include "content/UiKit.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"
#include "framework/UIButtonScaleEffect.h"

namespace content {
namespace {

using namespace kit;

// Above the display and the upgrade and main windows (the hints of steps 8 and
// 13 lie over the technology windows), below the generic dialogs.
constexpr int kHintSortingOrder = 95;

// Where a pointing hint sits on the screen, so it does not hide what it points at.
enum class Place { Top, Middle, Bottom };

// One hint: its message, and whether it is a message window (with its index).
struct HintInfo {
    Place place;
    bool window;
    int windowIndex;
};

constexpr int kNoWindow = 0;

// Hints 0, 4, 10 and 24 are windows of their own index; hint 27 is the final
// message (index 26). The others point at something and take no touches.
constexpr HintInfo kHints[kTutorialHints] = {
    {Place::Middle, true, 0},     {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Middle, true, 4},     {Place::Top, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow}, {Place::Bottom, false, kNoWindow},
    {Place::Bottom, false, kNoWindow}, {Place::Middle, true, 10}, {Place::Top, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Bottom, false, kNoWindow}, {Place::Bottom, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow},
    {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow},
    {Place::Middle, true, 24},    {Place::Top, false, kNoWindow}, {Place::Top, false, kNoWindow},
    {Place::Middle, true, UIWindowTutorial::kFinalMessage},
};

GameObject* MakeRoot(const std::string& name, Transform* parent, bool takesTouches) {
    GameObject* root = Canvas(name, parent, kHintSortingOrder);
    // A pointing hint lets every touch through to what it points at.
    root->GetComponent<engine::Canvas>()->acceptsTouches = takesTouches;
    return root;
}

// A translated text filling its parent but for a margin.
engine::Text* MakeLabel(const std::string& name, Transform* parent, const std::string& key, int fontSize) {
    RectTransform* rect = RectTransform::Create(name, parent, {0, 0});
    rect->Stretch();
    rect->sizeDelta = {-60, -30};
    return Txt(rect, fontSize, key, Color::white());
}

// A speech panel along the top, middle or bottom of the screen.
RectTransform* MakePanel(Transform* parent, Place place, Vec2 size) {
    engine::Image* image = Picture("PanelTutorial", parent, size, {0, 0}, "TutorialPanel", Color{0.1f, 0.1f, 0.15f, 0.85f},
                                   false);
    image->type = engine::Image::Type::Sliced;
    RectTransform* rect = image->rectTransform();
    const float y = place == Place::Top ? 1.0f : place == Place::Bottom ? 0.0f : 0.5f;
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, y};
    const float inset = place == Place::Top ? -140.0f : place == Place::Bottom ? 200.0f : 0.0f;
    rect->SetAnchoredPosition({0, inset});
    return rect;
}

// A message window: a backdrop that holds every touch, the message and one button to go on.
GameObject* BuildMessageWindow(const std::string& name, Transform* parent, const std::string& key, int index) {
    GameObject* root = MakeRoot(name, parent, true);
    auto* window = root->AddComponent<UIWindowTutorial>();
    window->_tutorialIndex = index;
    window->closeableByShortcut = true;
    RectTransform* backdrop = Picture("Backdrop", root->transform(), {0, 0}, {0, 0}, "", Color{0, 0, 0, 0.6f}, true)
                                  ->rectTransform();
    backdrop->Stretch();
    RectTransform* frame = Picture("windowTransform", root->transform(), {1000, 440}, {0, 0}, "WindowFrame",
                                   Color{0.16f, 0.2f, 0.28f, 1}, true)
                               ->rectTransform();
    RectTransform* message = RectTransform::Create("MessageArea", frame->transform(), {1000, 300});
    message->anchorMin = message->anchorMax = message->pivot = {0.5f, 1.0f};
    message->SetAnchoredPosition({0, -20});
    MakeLabel("TextTutorial", message->transform(), key, 34);

    engine::Image* buttonImage =
        Picture("ButtonPressCloseWindow", frame->transform(), {280, 80}, {0, 0}, "ButtonWindow", Color{0.25f, 0.42f, 0.68f, 1},
                true);
    RectTransform* buttonRect = buttonImage->rectTransform();
    buttonRect->anchorMin = buttonRect->anchorMax = buttonRect->pivot = {0.5f, 0.0f};
    buttonRect->SetAnchoredPosition({0, 30});
    auto* button = buttonImage->gameObject()->AddComponent<engine::Button>();
    button->onClick.Add(engine::Bind(window, &UIWindowTutorial::ButtonPressCloseWindow));
    auto* press = buttonImage->gameObject()->AddComponent<UIButtonScaleEffect>();
    press->targetObject = buttonImage->gameObject();
    press->scaleAddValue = 0.1f;
    MakeLabel("ButtonPressCloseWindowText", buttonRect->transform(), "TUTORIAL/continue", 28)->rectTransform()->sizeDelta =
        {0, 0};
    return root;
}

// A pointing hint: a message over the play, touches go through it.
GameObject* BuildPointer(const std::string& name, Transform* parent, const std::string& key, Place place) {
    GameObject* root = MakeRoot(name, parent, false);
    RectTransform* panel = MakePanel(root->transform(), place, {1100, 150});
    MakeLabel("TextTutorial", panel->transform(), key, 34);
    return root;
}

GameObject* BuildHint(int n, Transform* parent) {
    const HintInfo& info = kHints[n];
    const std::string name = "CanvasTutorial_" + std::to_string(n);
    const std::string key = "TUTORIAL/hint_" + std::to_string(n);
    if (info.window) return BuildMessageWindow(name, parent, key, info.windowIndex);
    return BuildPointer(name, parent, key, info.place);
}

// The swiping hand over the battlefield, with its message.
GameObject* BuildScroll(Transform* parent) {
    GameObject* root = MakeRoot("CanvasTutorial_Scroll", parent, false);
    RectTransform* panel = MakePanel(root->transform(), Place::Top, {1100, 150});
    MakeLabel("TextTutorial", panel->transform(), "TUTORIAL/scroll", 34);
    auto* scroll = root->AddComponent<TutorialScroll>();
    engine::Image* circle = Picture("transformCircle", root->transform(), {120, 120}, {0, 0}, "TutorialCircle",
                                    scroll->colorOff, false);
    circle->rectTransform()->SetAnchoredPosition({200, -60});
    circle->transform()->localScale = {0.5f, 0.5f, 0.5f};
    engine::Image* hand = Picture("transformHand", root->transform(), {70, 90}, {0, 0}, "TutorialHand", scroll->colorOff, false);
    hand->rectTransform()->SetAnchoredPosition({220, -120});
    scroll->transformHand = hand->rectTransform();
    scroll->imageHand = hand;
    scroll->transformCircle = circle->rectTransform();
    scroll->imageCircle = circle;
    return root;
}

// The ring a tutorial step lights round a display button: a little larger than
// the button, hidden until a step lights it, and never in the way of a touch.
GameObject* BuildGlow(Transform* parent) {
    RectTransform* rect = RectTransform::Create("TutorialGlow", parent, {0, 0});
    rect->Stretch();
    rect->sizeDelta = {24, 24};
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->sprite = "TutorialGlow";
    image->type = engine::Image::Type::Sliced;
    image->color = Color{1, 0.9f, 0.3f, 0.8f};
    image->raycastTarget = false;
    image->SetEnabled(false);
    return rect->gameObject();
}

// Templates of the display's own paths, unless its content already gives them.
void RegisterIfAbsent(const std::string& path, engine::TemplateBuilder builder) {
    if (!engine::Resources::HasTemplate(path)) engine::Resources::RegisterTemplate(path, std::move(builder));
}

} // namespace

void RegisterTutorialTemplates() {
    for (int n = 0; n < kTutorialHints; ++n)
        engine::Resources::RegisterTemplate(kTutorialHintPath + std::to_string(n),
                                            [n](Transform* parent) { return BuildHint(n, parent); });
    RegisterIfAbsent("Canvas/Tutorial/CanvasTutorial_FirstWaveArmy", [](Transform* parent) {
        return BuildMessageWindow("CanvasTutorial_FirstWaveArmy", parent, "TUTORIAL/first_army",
                                  UIWindowTutorial::kFreeStanding);
    });
    RegisterIfAbsent("Canvas/Tutorial/CanvasTutorial_FirstWaveElephants", [](Transform* parent) {
        return BuildMessageWindow("CanvasTutorial_FirstWaveElephants", parent, "TUTORIAL/first_elephants",
                                  UIWindowTutorial::kFreeStanding);
    });
    RegisterIfAbsent("Canvas/Tutorial/CanvasTutorial_SpeedButton", [](Transform* parent) {
        return BuildPointer("CanvasTutorial_SpeedButton", parent, "TUTORIAL/speed", Place::Top);
    });
    RegisterIfAbsent("Canvas/Tutorial/CanvasTutorial_Scroll", BuildScroll);
    engine::Resources::RegisterTemplate(TutorialController::kGlowTemplatePath, BuildGlow);
}

} // namespace content
