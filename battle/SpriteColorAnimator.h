#pragma once
// Colour tints of a soldier's figure: the red hit flash (a ping-pong that never
// overlaps itself) and the grey death tint (which cuts a running flash).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
} // namespace engine

class SpriteColorAnimator : public engine::Component {
public:
    // The figure's drawn parts (direct children with a renderer); the last one
    // found (the shadow) is never tinted.
    std::vector<engine::Ref<engine::SpriteRenderer>> _materials;
    std::vector<engine::Color> _originalMaterialColors;
    int _materialCount = 0;
    bool _isDoingColorAnimation = false;
    bool _initializing = false;   // the materials have been collected

    void DoPingPongColorAnimationNoOverlap(engine::Color colorTo, float time);
    void DoColorChangeOverlap(engine::Color colorTo, float time);

    void OnDestroy() override;

private:
    // True when this request only collected the materials.
    bool CollectOnFirstRequest();
    void SetColor(int i, engine::Color c);
    engine::Color GetColor(int i) const;
    engine::Routine TintTo(engine::Color colorTo, float time);
    engine::Routine PingPong(engine::Color colorTo, float time);
};
