/*
 * Builds interface objects in layers: a box is placed first, an image or text component is added
 * to it, and the button, window and list builders combine those. Each builder returns an object or
 * component it has made, so callers can adjust anchors, image type or handlers afterwards. Child
 * names matter, because captions and signs take the button's name plus a suffix, and the medallion
 * styling later finds the caption by that name. Styling therefore has to follow the building of
 * the button. One component works per frame instead, switching a price between an amount with its
 * coin and a lone word.
 */
#include "content/UiKit.h"

#include "engine/Canvas.h"
#include "engine/Numbers.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "framework/TranslationTextUI.h"

namespace content::kit {

namespace {

// A caption across the button ("<name>Text", filling it).
engine::Text* Caption(engine::Button* button, const std::string& caption, bool plain, const ButtonLook& look) {
    // MedallionButton looks for this exact "Text" suffix; with another name it would find no
    // caption and add no band.
    const std::string name = button->gameObject()->name + "Text";
    const Vec2 size = RectTransform::Of(button->gameObject())->sizeDelta;
    const auto centre = engine::TextAnchor::MiddleCenter;
    engine::Text* label =
        plain ? Words(name, button->transform(), size, {0, 0}, look.fontSize, caption, centre, look.textColor)
              : Translated(name, button->transform(), size, {0, 0}, look.fontSize, caption, centre, look.textColor);
    // Ties the caption to the button's edges, so it follows a later resize instead of keeping the
    // size read above.
    label->rectTransform()->Stretch();
    return label;
}

// A sign on the button ("<name>Sign").
engine::Text* Sign(engine::Button* button, const std::string& sign, const ButtonLook& look) {
    const Vec2 size = RectTransform::Of(button->gameObject())->sizeDelta;
    // With signSize 0, a button 80 units high gets a sign of size 40.
    const int fontSize = look.signSize > 0 ? look.signSize : engine::FloatToInt(size.y * 0.5f);
    return Words(button->gameObject()->name + "Sign", button->transform(), size, {0, 0}, fontSize, sign,
                 engine::TextAnchor::MiddleCenter, look.textColor);
}

} // namespace

// Both anchors share one point, so sizeDelta is the box's real size rather than a margin against
// the parent. With anchor {0.5, 1} and at {0, -20}, the top edge lies 20 units below the parent's
// top.
RectTransform* Box(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Vec2 anchor) {
    RectTransform* r = RectTransform::Create(name, parent, size);
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->SetAnchoredPosition(at);
    return r;
}

engine::GameObject* Canvas(const std::string& name, Transform* parent, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    RectTransform::Of(root);
    return root;
}

engine::Image* Img(RectTransform* r, const std::string& sprite, Color color, bool touches) {
    auto* image = r->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = touches;
    return image;
}

// The box is centred; a caller needing another anchor resets it on the returned image's rect, as
// MedallionButton does for its band.
engine::Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& sprite,
                       Color color, bool touches) {
    return Img(Box(name, parent, size, at), sprite, color, touches);
}

RectTransform* Frame(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color,
                     const std::string& sprite) {
    engine::Image* image = Picture(name, parent, size, at, sprite, color, true);
    // Slicing keeps the sprite's borders at their own thickness while the middle stretches to the
    // window's size.
    image->type = engine::Image::Type::Sliced;
    return image->rectTransform();
}

// The zero size is only a start: stretching makes the shade cover its parent. Siblings draw in
// order, so build it before whatever must appear above it.
engine::Image* Shade(Transform* parent, Color color, const std::string& name) {
    RectTransform* rect = RectTransform::Create(name, parent, {0, 0});
    rect->Stretch();
    return Img(rect, "", color, true);
}

engine::Text* Txt(RectTransform* r, int fontSize, const std::string& key, Color color) {
    auto* text = r->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // A text lying over a button must not catch the touch meant for the button's own image.
    text->raycastTarget = false;
    // Without a key no translation component is added, so text written directly, as Words does, is
    // left alone.
    if (!key.empty()) r->gameObject()->AddComponent<TranslationTextUI>()->textLabel = key;
    return text;
}

engine::Text* Words(const std::string& name, Transform* parent, Vec2 size, Vec2 at, int fontSize,
                    const std::string& text, engine::TextAnchor alignment, Color color) {
    engine::Text* t = Txt(Box(name, parent, size, at), fontSize);
    t->alignment = alignment;
    t->text = text;
    t->color = color;
    return t;
}

engine::Text* Translated(const std::string& name, Transform* parent, Vec2 size, Vec2 at, int fontSize,
                         const std::string& key, engine::TextAnchor alignment, Color color) {
    // The text starts empty and the key goes to the component added below. Unlike Txt, this adds
    // that component even for an empty key.
    engine::Text* t = Words(name, parent, size, at, fontSize, "", alignment, color);
    t->gameObject()->AddComponent<TranslationTextUI>()->textLabel = key;
    return t;
}

// The image must take touches, since it is the surface through which the button is hit. The box
// should not already carry an image or button, as both are added here.
engine::Button* Tap(RectTransform* r, engine::Event<>::Handler onClick, const ButtonLook& look) {
    Img(r, look.sprite, look.color, true);
    auto* button = r->gameObject()->AddComponent<engine::Button>();
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

engine::Button* Tap(const std::string& name, Transform* parent, Vec2 size, Vec2 at, engine::Event<>::Handler onClick,
                    const ButtonLook& look) {
    return Tap(Box(name, parent, size, at), std::move(onClick), look);
}

engine::Button* Press(RectTransform* r, const std::string& caption, engine::Event<>::Handler onClick, bool plain,
                      const ButtonLook& look) {
    engine::Button* button = Tap(r, std::move(onClick), look);
    // An empty caption creates no child, so MedallionButton would then change only the picture.
    if (!caption.empty()) Caption(button, caption, plain, look);
    return button;
}

engine::Button* Press(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& caption,
                      engine::Event<>::Handler onClick, bool plain, const ButtonLook& look) {
    return Press(Box(name, parent, size, at), caption, std::move(onClick), plain, look);
}

engine::Button* SignButton(RectTransform* r, const std::string& sign, engine::Event<>::Handler onClick,
                           const ButtonLook& look) {
    engine::Button* button = Tap(r, std::move(onClick), look);
    Sign(button, sign, look);
    return button;
}

engine::Button* SignButton(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const std::string& sign,
                           engine::Event<>::Handler onClick, const ButtonLook& look) {
    return SignButton(Box(name, parent, size, at), sign, std::move(onClick), look);
}

// The content starts as large as the view, so there is nothing to scroll until the caller enlarges
// it: content 1000 high in a view 600 high can travel 400. Clamped movement stops at the ends.
ScrollList Scrolling(const std::string& name, const std::string& contentName, Transform* parent, Vec2 size, Vec2 at,
                     Color ground, bool vertical) {
    RectTransform* view = Box(name, parent, size, at);
    view->gameObject()->AddComponent<engine::Image>()->color = ground;
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    // The content is pinned at its starting edge, so enlarging it extends the far end and leaves
    // the first entry in place.
    const Vec2 start = vertical ? Vec2{0.5f, 1.0f} : Vec2{0.0f, 0.5f};
    RectTransform* content = RectTransform::Create(contentName, view->transform(), size);
    content->anchorMin = content->anchorMax = content->pivot = start;
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    return {scroll, content};
}

// Needs a button that already has an image, as Tap gives it, and any caption already built. Call
// it once per button, since each call adds another band.
void MedallionButton(engine::Button* button, const std::string& sprite) {
    auto* image = button->GetComponent<engine::Image>();
    image->sprite = sprite;
    image->color = Color::white();
    // The proportions below come from sizeDelta, so the button needs a fixed size; on a stretched
    // rect that value is a margin.
    RectTransform* rect = RectTransform::Of(button->gameObject());
    // The band sits 8% above the foot and fills 22% of the height (the art's own proportions).
    const Vec2 size = rect->sizeDelta;
    if (Transform* t = button->transform()->Find(button->gameObject()->name + "Text")) {
        auto* caption = t->gameObject()->GetComponent<engine::Text>();
        RectTransform* box = RectTransform::Of(t->gameObject());
        // Replaces the stretch set by Caption with a box at the foot. On a 200 by 200 button it
        // measures 160 by 40, sits 17 up and uses font size 30.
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
        // The band was created after the caption and would cover it; as first sibling it is drawn
        // behind.
        band->transform()->SetAsFirstSibling();
    }
}

// Runs after the frame's ordinary updates, so text changed there is laid out correctly in the same
// frame.
void CoinBesideAmount::LateUpdate() {
    engine::Text* t = amount.get();
    engine::Image* c = coin.get();
    if (!t || !c) return;
    // Only the first character is tested: "250" counts as an amount, while "MAX" and an empty text
    // hide the coin.
    const bool number = !t->text.empty() && t->text[0] >= '0' && t->text[0] <= '9';
    c->SetEnabled(number);
    // Left alignment keeps the first digit beside the coin however long the amount is.
    t->alignment = number ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleCenter;
    RectTransform* box = RectTransform::Of(t->gameObject());
    // Only x switches between the two places; the height set by the builder is kept.
    box->SetAnchoredPosition({number ? amountX : centreX, box->anchoredPosition().y});
}

} // namespace content::kit
