/*
 * Makes the basic interface objects that windows are put together from. Box creates and places a
 * rect; Picture and Words add an image or a text to one, and Frame, Press and Translated refine
 * those. Pictures and texts let touches through, and only Frame and Press turn them back on.
 * MedallionButton restyles a finished button and relies on the naming that Press uses for its
 * caption.
 */
#include "content/WindowKit.h"

#include "engine/Canvas.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"

namespace content::kit {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

RectTransform* Box(const std::string& name, Transform* parent, Vec2 size, Vec2 at) {
    RectTransform* rect = RectTransform::Create(name, parent, size);
    rect->SetAnchoredPosition(at);
    return rect;
}

engine::GameObject* Canvas(const std::string& name, Transform* parent, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    // The result is dropped; the call is made for its effect on the root, which was created as a
    // plain object and not through RectTransform::Create.
    RectTransform::Of(root);
    return root;
}

engine::Image* Dimmer(Transform* parent, Color color) {
    RectTransform* rect = RectTransform::Create("Dimmer", parent, {0, 0});
    // Replaces the zero size, so the dimmer covers its parent whatever size that has.
    rect->Stretch();
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

RectTransform* Frame(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color) {
    engine::Image* image = Picture(name, parent, size, at, "WindowFrame", color);
    // Sliced drawing keeps the corners of the frame art at their size while the middle stretches,
    // so one sprite serves all window sizes.
    image->type = engine::Image::Type::Sliced;
    image->raycastTarget = true;
    return image->rectTransform();
}

engine::Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& sprite,
                       Color color) {
    auto* image = Box(name, parent, size, at)->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* Words(const std::string& name, Transform* parent, Vec2 size, Vec2 at, int fontSize,
                    const std::string& text, engine::TextAnchor alignment) {
    auto* t = Box(name, parent, size, at)->gameObject()->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->text = text;
    t->raycastTarget = false;
    return t;
}

engine::Text* Translated(const std::string& name, Transform* parent, Vec2 size, Vec2 at, int fontSize,
                         const std::string& key) {
    engine::Text* t = Words(name, parent, size, at, fontSize);
    // The text stays empty until this component fills it from the key.
    t->gameObject()->AddComponent<TranslationTextUI>()->textLabel = key;
    return t;
}

engine::Button* Press(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& caption,
                      engine::Event<>::Handler onClick, bool plain) {
    engine::Image* image = Picture(name, parent, size, at, "ButtonDialog", Color{0.55f, 0.40f, 0.18f, 1.0f});
    // Picture switched this off, and without it the button would get no touches.
    image->raycastTarget = true;
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    if (!caption.empty()) {
        engine::Text* label = plain ? Words(name + "Text", image->transform(), size, {0, 0}, 24, caption)
                                    : Translated(name + "Text", image->transform(), size, {0, 0}, 24, caption);
        // Overrides the size passed above, so the caption follows the button when it is resized.
        label->rectTransform()->Stretch();
    }
    return button;
}

void MedallionButton(engine::Button* button, const std::string& sprite) {
    auto* image = button->GetComponent<engine::Image>();
    image->sprite = sprite;
    image->color = Color::white();
    RectTransform* rect = RectTransform::Of(button->gameObject());
    // The band sits 8% above the foot and fills 22% of the height (the art's own proportions).
    const Vec2 size = rect->sizeDelta;
    // Finds the caption by the name Press gives it, so the button must not be renamed in between.
    // A button without a caption only gets the new sprite.
    if (Transform* t = button->transform()->Find(button->gameObject()->name + "Text")) {
        auto* caption = t->gameObject()->GetComponent<engine::Text>();
        RectTransform* box = RectTransform::Of(t->gameObject());
        // Press stretched the caption, which makes sizeDelta relative to the parent. Joining the
        // anchors in one point first turns it into a real size: a 200 by 200 button gets a 160 by
        // 40 box, 17 above its foot, with font size 30.
        box->anchorMin = box->anchorMax = box->pivot = {0.5f, 0.0f};
        box->sizeDelta = {size.x * 0.8f, size.y * 0.2f};
        box->SetAnchoredPosition({0, size.y * 0.085f});
        caption->fontSize = static_cast<int>(size.y * 0.15f);
        caption->color = Color{0.98f, 0.94f, 0.82f, 1};
        // The band again as a plain dark box under the caption: what the caption is read against.
        engine::Image* band = Picture(button->gameObject()->name + "Band", button->transform(), box->sizeDelta, {0, 0}, "",
                                      Color{0.11f, 0.07f, 0.04f, 0.9f});
        RectTransform* bandBox = band->rectTransform();
        bandBox->anchorMin = bandBox->anchorMax = bandBox->pivot = {0.5f, 0.0f};
        bandBox->SetAnchoredPosition(box->anchoredPosition());
        // The band was added last and would cover the caption; as first sibling it is drawn before
        // it. Each call adds another band, so call this once per button.
        band->transform()->SetAsFirstSibling();
    }
}

} // namespace content::kit
