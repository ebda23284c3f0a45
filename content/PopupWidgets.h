#pragma once
// Small builders for the pop-up templates: pieces placed by an anchor point of
// their parent, images, texts, buttons and a touch-taking shade.
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"

namespace content::popup_widgets {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline const Color kFrame{0.16f, 0.13f, 0.10f, 0.96f};

// Every piece is placed by an anchor point of its parent (also its pivot) and an offset.
inline RectTransform* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform* rect = RectTransform::Create(name, parent, size);
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->SetAnchoredPosition(offset);
    return rect;
}

inline GameObject* Root(const std::string& name, Transform* parent, int order) {
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    RectTransform::Of(root);
    return root;
}

inline engine::Image* Img(RectTransform* rect, const std::string& sprite, Color color, bool takesTouches = false) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

inline engine::Text* Txt(RectTransform* rect, int fontSize, const std::string& key = "") {
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    if (!key.empty()) rect->gameObject()->AddComponent<TranslationTextUI>()->textLabel = key;
    return text;
}

template <class Handler>
engine::Button* Btn(RectTransform* rect, const std::string& captionKey, Handler onClick) {
    Img(rect, "Button", Color::white(), true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    if (!captionKey.empty()) {
        RectTransform* caption = Node(rect->gameObject()->name + "Text", rect->transform(), kCentre, {0, 0}, rect->sizeDelta);
        Txt(caption, 26, captionKey)->color = Color{0.1f, 0.1f, 0.1f, 1};
    }
    return button;
}

// A small square button marked with a sign (a cross to close) instead of a caption.
template <class Handler>
engine::Button* SignButton(RectTransform* rect, const std::string& sign, Handler onClick) {
    engine::Button* button = Btn(rect, "", std::move(onClick));
    RectTransform* mark = Node(rect->gameObject()->name + "Sign", rect->transform(), kCentre, {0, 0}, rect->sizeDelta);
    engine::Text* text = Txt(mark, static_cast<int>(rect->sizeDelta.y * 0.5f));
    text->text = sign;
    text->color = Color{0.1f, 0.1f, 0.1f, 1};
    return button;
}

// A full-screen shade that takes the touches meant for what lies below.
inline void Shade(Transform* parent, const std::string& name, float alpha) {
    RectTransform* rect = RectTransform::Create(name, parent, {0, 0});
    rect->Stretch();
    Img(rect, "", Color{0, 0, 0, alpha}, true);
}

} // namespace content::popup_widgets
