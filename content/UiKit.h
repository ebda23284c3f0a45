#pragma once
// The building blocks every template builder shares: canvases, boxes, pictures,
// texts, buttons, shades and scrolling lists. Positions are the offset of a
// box's anchor point (its pivot too) from the same point of its parent, in the
// canvas's 1920 x 1080 reference units; the anchor is the centre unless one is given.
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace engine {
class ScrollRect;
}

namespace content::kit {

// A builder that says `using namespace kit;` gets these names too.
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.0f};
inline const engine::Color kFrame{0.16f, 0.13f, 0.10f, 0.96f};
inline const engine::Color kDialog{0.55f, 0.40f, 0.18f, 1.0f};   // the tint of a plain dialog button
inline const engine::Color kDark{0.1f, 0.1f, 0.1f, 1};            // a caption on a light button
inline const engine::Color kInk{0.196f, 0.196f, 0.196f, 1.0f};     // a text's own colour

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                           engine::Vec2 anchor = kCentre);
// A screen canvas drawn in `sortingOrder` among the others.
engine::GameObject* Canvas(const std::string& name, engine::Transform* parent, int sortingOrder);

engine::Image* Img(engine::RectTransform* r, const std::string& sprite, engine::Color color, bool touches = false);
engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                       const std::string& sprite, engine::Color color = engine::Color::white(), bool touches = false);
// A window's sliced frame; it takes the touches that land on it.
engine::RectTransform* Frame(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                             engine::Color color = kFrame, const std::string& sprite = "WindowFrame");
// A full-size shade that takes the touches meant for what lies below.
engine::Image* Shade(engine::Transform* parent, engine::Color color = {0, 0, 0, 0.55f},
                     const std::string& name = "Dimmer");

// A centred text; with a key it shows that key's translation.
engine::Text* Txt(engine::RectTransform* r, int fontSize, const std::string& key = "", engine::Color color = kInk);
engine::Text* Words(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                    int fontSize, const std::string& text = "",
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, engine::Color color = kInk);
// A text showing the translation of a key.
engine::Text* Translated(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                         int fontSize, const std::string& key,
                         engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, engine::Color color = kInk);

// How a button is drawn: its picture and tint, and its caption's size and colour.
struct ButtonLook {
    std::string sprite = "ButtonDialog";
    engine::Color color = kDialog;
    int fontSize = 24;
    engine::Color textColor = kInk;
    int signSize = 0;   // a sign's font size; 0: half the button's height
};

// A button drawn as `look`, which takes the touches on it and calls onClick (an empty one is
// for buttons whose handler is added later).
engine::Button* Tap(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                    engine::Event<>::Handler onClick, const ButtonLook& look = {});
// A button with a caption across it: a translation key, or plain text when `plain`.
engine::Button* Press(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                      const std::string& caption, engine::Event<>::Handler onClick, bool plain = false,
                      const ButtonLook& look = {});
// A button marked with a sign ("X" to close, "?" for help) instead of a caption, in the look's text colour.
engine::Button* SignButton(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                           const std::string& sign, engine::Event<>::Handler onClick, const ButtonLook& look = {});
// The same on a box made beforehand (one placed by another anchor, say).
engine::Button* Tap(engine::RectTransform* r, engine::Event<>::Handler onClick, const ButtonLook& look = {});
engine::Button* Press(engine::RectTransform* r, const std::string& caption, engine::Event<>::Handler onClick,
                      bool plain = false, const ButtonLook& look = {});
engine::Button* SignButton(engine::RectTransform* r, const std::string& sign, engine::Event<>::Handler onClick,
                           const ButtonLook& look = {});
// A plain dialog button whose sign is as large as its caption would be.
inline const ButtonLook kDialogSign{"ButtonDialog", kDialog, 24, kInk, 24};
// A light button with a dark caption, the pop-ups' own.
inline const ButtonLook kLightButton{"Button", engine::Color::white(), 26, kDark};

// A clipped view on a tinted ground whose content scrolls along one axis: a
// vertical list grows down from the top, a horizontal one right from the left.
struct ScrollList {
    engine::ScrollRect* scroll;
    engine::RectTransform* content;
};
ScrollList Scrolling(const std::string& name, const std::string& contentName, engine::Transform* parent, engine::Vec2 size,
                     engine::Vec2 at, engine::Color ground, bool vertical);

// A button drawn as its own picture (`sprite`, a medallion with a dark band at
// its foot): its caption moves onto the band, light on dark, off the picture.
void MedallionButton(engine::Button* button, const std::string& sprite);

// A click handler that calls `f(owner)` while the owner lives.
template <class W, class F>
engine::Event<>::Handler On(W* owner, F f) {
    return engine::Delegate<void()>::Owned(owner, [owner, f] { f(owner); });
}

// A price's coin shows only beside an amount: at the top level the price reads "MAX" alone,
// centred where the coin and the amount stood.
class CoinBesideAmount : public engine::Component {
public:
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Image> coin;
    float amountX = 0.0f;   // the amount's box beside the coin
    float centreX = 0.0f;   // a word in its place stands here
    void LateUpdate() override;
};

} // namespace content::kit
