#pragma once
// A sprite in the world: what the window draws for soldiers, walls, icons.
// The sprite is centred on the object's position and lies in its transform's
// x-y plane; `size` is in world units before the transform's scale.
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

    // True when it would be drawn: active object, enabled, a visible colour.
    bool isVisible() const;
    // The world corners (bottom-left, top-left, top-right, bottom-right).
    void GetWorldCorners(Vec3 out[4]) const;
    Vec3 center() const;

    // Renderers that draw, in draw order: sorting order, then farther from the
    // main camera first, then creation order.
    static std::vector<SpriteRenderer*> DrawOrder();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine
