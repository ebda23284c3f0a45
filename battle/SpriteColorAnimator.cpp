/*
 * Tints a figure's sprites in timed steps: a flash goes to a colour and back, a tint stays. The
 * first request of either kind only gathers the sprites and their colours; later ones start
 * coroutines that work on the sprites' live colours. A flash is turned away while
 * _isDoingColorAnimation is set.
 */
#include "battle/SpriteColorAnimator.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

using engine::Color;

namespace {
constexpr int kSteps = 5;   // six colour steps: 1, 0.8, ..., 0 of the way back

// The factor r is the share of the current colour that is kept: 1 changes nothing, 0 gives the
// target exactly.
Color Blend(Color to, Color current, float r) {
    return {to.r + (current.r - to.r) * r, to.g + (current.g - to.g) * r, to.b + (current.b - to.b) * r,
            to.a + (current.a - to.a) * r};
}
} // namespace

bool SpriteColorAnimator::CollectOnFirstRequest() {
    if (_initializing) return false;
    _initializing = true;
    _materials.clear();
    for (engine::Transform* child : transform()->children())
        if (auto* r = child->gameObject()->GetComponent<engine::SpriteRenderer>()) _materials.push_back(r);
    // One less than was found, to leave out the last: four sprites give 3, and a single one gives
    // 0, so nothing is tinted.
    _materialCount = _materials.empty() ? 0 : static_cast<int>(_materials.size()) - 1;
    _originalMaterialColors.clear();
    for (auto& m : _materials) _originalMaterialColors.push_back(m ? m->color : Color::white());
    return true;
}

void SpriteColorAnimator::SetColor(int i, Color c) {
    if (auto* r = _materials[static_cast<size_t>(i)].get()) r->color = c;
}

Color SpriteColorAnimator::GetColor(int i) const {
    auto* r = _materials[static_cast<size_t>(i)].get();
    return r ? r->color : Color::white();
}

void SpriteColorAnimator::DoPingPongColorAnimationNoOverlap(Color colorTo, float time) {
    if (CollectOnFirstRequest()) return;
    if (_isDoingColorAnimation) return;
    _isDoingColorAnimation = true;
    StartCoroutine(PingPong(colorTo, time));
}

void SpriteColorAnimator::DoColorChangeOverlap(Color colorTo, float time) {
    if (CollectOnFirstRequest()) return;
    // A cut-off flash keeps its running mark, so no later flash starts.
    StopAllCoroutines();
    StartCoroutine(TintTo(colorTo, time));
}

engine::Routine SpriteColorAnimator::TintTo(Color colorTo, float time) {
    const float s = time / static_cast<float>(kSteps);
    for (int k = 0; k <= kSteps; ++k) {
        const float r = static_cast<float>(kSteps - k) / static_cast<float>(kSteps);
        // Blends from the colour left by the step before, so the shares multiply: the distance to
        // the target goes 1, 0.8, 0.48, 0.192, 0.0384, 0.
        for (int i = 0; i < _materialCount; ++i) SetColor(i, Blend(colorTo, GetColor(i), r));
        // The last step is followed by a wait too, so a time of 0.15 takes six waits of 0.03, or
        // 0.18 seconds.
        co_await engine::WaitSeconds(s);
    }
}

engine::Routine SpriteColorAnimator::PingPong(Color colorTo, float time) {
    co_await TintTo(colorTo, time);
    const float s = time / static_cast<float>(kSteps);
    for (int k = 0; k <= kSteps; ++k) {
        const float r = static_cast<float>(kSteps - k) / static_cast<float>(kSteps);
        // Heads for the colours stored at collection, and the last step, with r at 0, restores
        // them exactly.
        for (int i = 0; i < _materialCount; ++i)
            SetColor(i, Blend(_originalMaterialColors[static_cast<size_t>(i)], GetColor(i), r));
        co_await engine::WaitSeconds(s);
    }
    _isDoingColorAnimation = false;
}

void SpriteColorAnimator::OnDestroy() { StopAllCoroutines(); }
