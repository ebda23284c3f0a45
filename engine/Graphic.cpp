/*
 * Finds a graphic's rectangle and canvas through its game object on every call, and works out its
 * drawn colour and material floats.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    // Alphas of 0.8 and 0.5 with a multiplier of 0.5 give 0.2; nothing is clamped here.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alphaMultiplier};
}

float Graphic::GetMaterialFloat(const std::string& property, float fallback) const {
    auto it = materialFloats_.find(property);
    return it == materialFloats_.end() ? fallback : it->second;
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

} // namespace engine
