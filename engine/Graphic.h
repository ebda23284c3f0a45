#pragma once
// Something a canvas draws and touches can hit: the base of Image and Text.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Touches stop here (and go to the handlers on it and above it).
    bool raycastTarget = true;

    // Set by a Selectable's colour transition; multiplies `color` when drawn.
    Color tint = Color::white();
    // Set by a Toggle on its check mark; multiplies the alpha when drawn.
    float alphaMultiplier = 1.0f;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color x tint, alpha x alphaMultiplier (canvas groups are applied by the draw list).
    Color drawColor() const;

    // Named float properties of the material ("_Intensity", "_Alpha").
    void SetMaterialFloat(const std::string& property, float value) { materialFloats_[property] = value; }
    float GetMaterialFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasMaterialFloat(const std::string& property) const { return materialFloats_.count(property) > 0; }
    const std::map<std::string, float>& materialFloats() const { return materialFloats_; }

    void Awake() override;

private:
    std::map<std::string, float> materialFloats_;
};

} // namespace engine
