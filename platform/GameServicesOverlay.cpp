/*
 * Builds a modal table panel out of engine objects and keeps the one instance behind a static
 * reference. Show tears down whatever is up, builds canvas, shade, panel and rows from scratch,
 * and stores the root last; Close destroys that root and clears the reference. The close button
 * and the back key guard both end in Close, and IsShowing reads the same reference, so that
 * reference alone decides whether the overlay counts as up.
 */
#include "platform/GameServicesOverlay.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace platform {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

// Above every window of the game.
constexpr int kSortingOrder = 30000;
// Row 7 sits at y = 116 - 280 = -164, just above the close button at -230; a ninth row would run
// into it, so further rows are dropped without notice.
constexpr size_t kMaxRows = 8;

engine::Ref<engine::GameObject>& Root() {
    static engine::Ref<engine::GameObject> root;
    return root;
}

// Takes the back key before any of the game's hooks while the overlay is up.
class BackKeyGuard : public engine::System {
public:
    void BeginFrame() override {
        // The order matters: TakeBackKey runs only while the overlay is up, so otherwise the key
        // stays available to the game.
        if (GameServicesOverlay::IsShowing() && engine::Input::TakeBackKey()) GameServicesOverlay::Close();
    }
};

RectTransform* Box(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color) {
    RectTransform* rect = RectTransform::Create(name, parent, size);
    rect->SetAnchoredPosition(at);
    rect->gameObject()->AddComponent<engine::Image>()->color = color;
    return rect;
}

engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    RectTransform* rect = RectTransform::Create(name, parent, size);
    rect->SetAnchoredPosition(at);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = Color::white();
    // A caption takes no touches itself, so a press on "Close" reaches the button image beneath
    // it.
    label->raycastTarget = false;
    return label;
}

} // namespace

void GameServicesOverlay::Show(const std::string& title, const std::string& subtitle, const std::string& nameHeader,
                               const std::string& valueHeader, const std::vector<Row>& rows,
                               const std::string& emptyText) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // The guard outlives Close and is reused by the next Show; with no overlay up it does nothing.
    engine->GetOrAddSystem<BackKeyGuard>();
    Close();

    engine::GameObject* root = engine::GameObject::Create(kRootName);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    RectTransform::Of(root);
    // The service's screen covers the game and takes every touch meant for it.
    RectTransform* shade = Box("Shade", root->transform(), {0, 0}, {0, 0}, Color{0, 0, 0, 0.75f});
    shade->Stretch();
    Transform* panel = Box("Panel", root->transform(), {720, 560}, {0, 0}, Color{0.12f, 0.14f, 0.17f, 1})->transform();
    Box("TitleBar", panel, {720, 84}, {0, 238}, Color{0.20f, 0.45f, 0.30f, 1});
    Label("Title", panel, title, {680, 50}, {0, 248}, 32);
    Label("Subtitle", panel, subtitle, {680, 28}, {0, 212}, 18);

    if (rows.empty()) {
        Label("Empty", panel, emptyText, {640, 200}, {0, 20}, 24);
    } else {
        Label("NameHeader", panel, nameHeader, {440, 36}, {-110, 160}, 20, engine::TextAnchor::MiddleLeft);
        Label("ValueHeader", panel, valueHeader, {180, 36}, {230, 160}, 20, engine::TextAnchor::MiddleRight);
        for (size_t i = 0; i < rows.size() && i < kMaxRows; ++i) {
            const float y = 116.0f - 40.0f * static_cast<float>(i);
            const std::string n = std::to_string(i);
            if (i % 2 == 0) Box("RowShade_" + n, panel, {660, 38}, {0, y}, Color{1, 1, 1, 0.06f});
            Label("RowName_" + n, panel, rows[i].name, {440, 36}, {-110, y}, 22, engine::TextAnchor::MiddleLeft);
            Label("RowValue_" + n, panel, rows[i].value, {180, 36}, {230, y}, 22, engine::TextAnchor::MiddleRight);
        }
    }

    RectTransform* close = Box(kCloseButtonName, panel, {220, 60}, {0, -230}, Color{0.20f, 0.45f, 0.30f, 1});
    // The handler captures nothing and finds the overlay through Root(), so it holds no pointer to
    // the objects that Close destroys.
    close->gameObject()->AddComponent<engine::Button>()->onClick += [] { Close(); };
    Label("CloseText", close->transform(), "Close", {220, 60}, {0, 0}, 24);
    Root() = root;
}

bool GameServicesOverlay::IsShowing() { return Root().get() != nullptr; }

void GameServicesOverlay::Close() {
    if (engine::GameObject* root = Root().get()) engine::Destroy(root);
    // Cleared at once so IsShowing turns false right here; a second Close finds nothing to
    // destroy.
    Root() = nullptr;
}

} // namespace platform
