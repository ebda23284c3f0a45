#pragma once
// A sprite in the world: what the window draws for soldiers, walls, icons.
// The sprite lies in its transform's x-y plane with its pivot on the object's
// position; `size` is in world units before the transform's scale.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;          // sprite name; empty draws a plain shape
    Color color = Color::white();
    Vec2 size{1, 1};
    int sortingOrder = 0;        // higher draws later (on top)
    bool flipX = false;
    bool flipY = false;
    // The point of the sprite on the object's position, as fractions of its
    // size from the bottom-left: the centre by default, {0.5, 0} stands it on it.
    Vec2 pivot{0.5f, 0.5f};
    // A short name the window writes by the shape while no art exists; empty
    // writes none (a soldier needs none, a wall a short one).
    std::string label;

    // True when it would be drawn: active object, enabled, a visible colour.
    bool isVisible() const;
    // The world corners (bottom-left, top-left, top-right, bottom-right).
    void GetWorldCorners(Vec3 out[4]) const;
    // The world centre of the sprite.
    Vec3 center() const;

    // Renderers that draw, in draw order: sorting order, then farther from the
    // camera the screen shows first, then creation order.
    static std::vector<SpriteRenderer*> DrawOrder();

    // While no art exists, the window paints a sprite of this name in this
    // colour (its art's main one), tinted by the renderer's own `color`; so a
    // city that becomes a colony changes colour with its sprite.
    static void SetStandInColor(const std::string& sprite, Color c);
    static const Color* StandInColor(const std::string& sprite);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine
