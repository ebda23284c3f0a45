#pragma once
// The city gate on every wall: subtracts hits from the driver's gate life,
// breaks its doors at 0, opens and closes them for the player's cohorts, offers
// the gate-recovery video once per wave and pulses while it is immune.
#include <functional>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine {
class AudioClip;
class AudioSource;
class SpriteRenderer;
} // namespace engine

class MainController;

class GateController : public engine::Component {
public:
    static constexpr const char* kRecoveryCanvasPath = "Canvas/CanvasWallRecoveryForRewardedInterstitial";

    int gateLevel = 0;
    bool isOpen = false;
    bool isDestroyed = false;
    bool hasSeenRestoreWallPopupInThisWave = false;
    bool canReceiveDamage = true;
    float timeToCheckClose = 2.0f;
    float timeToCheckCloseCounter = 0.0f;
    float temporalImmunityTime = -1.0f;
    std::vector<engine::Ref<engine::GameObject>> upgradesArray;
    std::vector<engine::Ref<engine::GameObject>> bannersArray;
    const engine::AudioClip* sfxOpenGate = nullptr;
    const engine::AudioClip* sfxDestroyGate = nullptr;
    engine::Ref<engine::GameObject> gateLeftTransform;
    engine::Ref<engine::GameObject> gateRightTransform;
    engine::Ref<engine::GameObject> brokenDoor;
    // The wall's drawn parts (sprites stand in for meshes).
    std::vector<engine::Ref<engine::SpriteRenderer>> wallMeshes;
    engine::Color originalMeshColor = engine::Color::white();
    engine::Quaternion originalLeftDoorRotation{};
    engine::Quaternion originalRightDoorRotation{};
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<MainController> mainController;

    void Hitted(float damage);
    void OpenGate();
    void CloseGate();
    void RestartGate();
    void SetWallUpgrades();
    void GiveTemporalImmunity(int time);
    void StopImmunity();
    bool IsWallRecoveryPossible(float damage) const;
    bool IsRecoveryVideoAvailable() const;
    // The broken-door template for the current screen and enemy faction ("" when none).
    std::string BrokenDoorPath() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DestroyDoors();
    void RotateGates(float angle);
    void PlaySfx(const engine::AudioClip* clip, float ownVolume);
    engine::Tweener leftTween_;
    engine::Tweener rightTween_;
};
