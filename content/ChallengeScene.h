#pragma once
// The archery challenge scene "DailyMissionScene" and every template it loads
// by path: the enemy bases and siege engines, the arrow, the dummies, the hit
// particles, the display's windows and the defeat canvases.
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace content {

void RegisterChallengeScene();
// The animator controller an enemy record names, made once and shared.
std::shared_ptr<const engine::AnimatorController> ChallengeAnimatorController(const std::string& name);

// The scene's world, in world units: where things stand (tests aim with them).
namespace challenge_layout {
inline constexpr float kArcherX = 0.0f;
inline constexpr float kLaunchY = 1.5f;
inline constexpr float kBarrierX = 2.0f;
inline constexpr float kSpawnX = 13.0f;
inline constexpr float kDummyX = 7.0f;
inline constexpr int kTargetLayer = 13;
inline constexpr int kArrowLayer = 14;
inline constexpr int kUnitLayer = 15;
} // namespace challenge_layout

} // namespace content
