#pragma once
// Plays the archer as a player would: picks the touch height whose full-power
// arc meets an enemy's body where it will be, draws for a second and lets go.
#include <cmath>

#include "challenge/ChallengeArcherBehaviour.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "content/ChallengeScene.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "tests/support/HeadlessGame.h"

namespace challenge_test {

inline constexpr int kDrawFrames = 28;   // from the power floor to a full draw

// The touch height (pixels from the bottom) that sends a full-power arrow through (x, y).
inline float AimHeight(const ChallengeArcherBehaviour& archer, float x, float y, float screenHeight) {
    const engine::Vec3 launch = archer.arrowSpawnPosition->transform()->position();
    float best = screenHeight / 2, bestMiss = 1e9f;
    for (float h = 0; h <= screenHeight; h += 2) {
        const float a = (archer.angleOffset - archer.AimFor(h, screenHeight, false)) * engine::kDeg2Rad;
        const float vx = archer.arrowFireSpeed * std::sin(a), vy = archer.arrowFireSpeed * std::cos(a);
        if (vx <= 0) continue;
        const float t = (x - launch.x) / vx;
        const float miss = std::fabs(launch.y + vy * t - 0.5f * archer.arrowGravity * t * t - y);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = h;
        }
    }
    return best;
}

// One full-power shot at the nearest living enemy; false when there is none.
inline bool ShootNearest(test::HeadlessGame& game, ChallengeArcherBehaviour& archer) {
    ChallengeEnemyBehaviour* target = nullptr;
    for (auto* e : engine::FindObjectsOfType<ChallengeEnemyBehaviour>())
        if (e->alive() && !e->expired() && (!target || e->transform()->position().x < target->transform()->position().x))
            target = e;
    if (!target) return false;
    const float h = static_cast<float>(engine::Camera::main()->pixelHeight());
    // Where the body will be once the bow is drawn and the arrow has flown about a second.
    const float lead = target->moving ? target->speed() * (kDrawFrames / 30.0f + 0.9f) : 0.0f;
    const float x = target->transform()->position().x - lead;
    const float y = AimHeight(archer, x, 1.0f, h);
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {300, y});
    game.Step(1);
    for (int i = 0; i < kDrawFrames; ++i) {
        engine::Input::FeedTouch(0, engine::TouchPhase::Stationary, {300, y});
        game.Step(1);
    }
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {300, y});
    game.Step(1);
    return true;
}

} // namespace challenge_test
