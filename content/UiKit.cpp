#include "content/UiKit.h"

#include "engine/GameObject.h"
#include "framework/TranslationTextUI.h"

namespace content::kit {

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                           engine::Vec2 anchor) {
    engine::RectTransform* r = engine::RectTransform::Create(name, parent, size);
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->SetAnchoredPosition(at);
    return r;
}

engine::Image* Img(engine::RectTransform* r, const std::string& sprite, engine::Color color, bool touches) {
    auto* image = r->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = touches;
    return image;
}

engine::Text* Txt(engine::RectTransform* r, int fontSize, const std::string& key) {
    auto* text = r->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    if (!key.empty()) r->gameObject()->AddComponent<TranslationTextUI>()->textLabel = key;
    return text;
}

} // namespace content::kit
