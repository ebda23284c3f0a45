#pragma once
// Building blocks for window templates: canvases, panels, pictures, texts and
// buttons placed by their centre's offset from the parent's centre, in the
// canvas's 1920 x 1080 reference units. While there is no art, a picture is
// its sprite's name drawn as a box in its colour.
#include <string>

#include "engine/Button.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace content::kit {

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at);
engine::GameObject* Canvas(const std::string& name, engine::Transform* parent, int sortingOrder);
// A full-size dimmer that takes the touches meant for what lies below.
engine::Image* Dimmer(engine::Transform* parent, engine::Color color = {0, 0, 0, 0.55f});
engine::RectTransform* Frame(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                             engine::Color color = {0.16f, 0.13f, 0.10f, 0.96f});
engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                       const std::string& sprite, engine::Color color = engine::Color::white());
engine::Text* Words(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                    int fontSize, const std::string& text = "",
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A text showing the translation of a key.
engine::Text* Translated(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                         int fontSize, const std::string& key);
// A button with a caption (a translation key, or plain text when `plain`).
engine::Button* Press(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                      const std::string& caption, engine::Event<>::Handler onClick, bool plain = false);

// A button drawn as its own picture (`sprite`, a medallion with a dark band at
// its foot): its caption moves onto the band, light on dark, off the picture.
void MedallionButton(engine::Button* button, const std::string& sprite);

// A click handler that calls `f(owner)` while the owner lives.
template <class W, class F>
engine::Event<>::Handler On(W* owner, F f) {
    return engine::Delegate<void()>::Owned(owner, [owner, f] { f(owner); });
}

} // namespace content::kit
