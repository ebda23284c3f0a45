#pragma once
// The player's archer: the height of the first touch begun in the field (not on
// a button or a window) aims, holding draws the bow, releasing shoots; a reload
// follows each shot. Held at full draw too long the aim and the power bar shake
// more and more, and the arrow leaves by itself.
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"
#include "framework/TarvelSignal.h"

class ChallengeGameManager;
class TimeController;

class ChallengeArcherBehaviour : public engine::Component {
public:
    float minRotationZ = -40.0f;
    float maxRotationZ = 15.0f;
    float angleOffset = 70.0f;
    float arrowFireSpeed = 10.0f;
    float arrowGravity = 9.81f;
    float arrowZOffset = 0.0f;
    float arrowPowerMultiplier = 1.0f;
    float arrowMinPower = 0.1f;
    float arrowMinDamage = 0.3f;
    int trayectoryPoints = 10;
    float trayectoryTimeDelta = 0.1f;
    float powerBarShakeItensityMultiplier = 3.0f;
    float inputSensibility = 1.0f;
    float arrowReloadMultiplier = 1.0f;
    float arrowHoldMinTime = 5.0f;
    float arrowHoldMaxTime = 8.0f;
    float arrowHoldShakeIntensity = 4.0f;
    bool tutorialPowerOff = false;
    float arrowPower = 0.0f;
    engine::Vec2 arrowVelocity{};
    bool reloading = true;
    float normalizedAnimationTime = 0.0f;
    bool arrowShotQueued = false;
    float arrowHoldCounter = 0.0f;
    float arrowHoldNoiseOffset = 0.0f;
    bool arrowLoadSFXFlag = false;
    TarvelSignal onBowStart;
    TarvelTypedSignal<bool> onBowFired;

    engine::Ref<engine::GameObject> arrowSpawnPosition;
    std::string arrowTemplate;
    engine::Ref<engine::GameObject> arrowHolder;
    engine::Ref<engine::GameObject> torsoObject;
    engine::Ref<engine::LineRenderer> trayectoryLineRenderer;
    engine::Ref<engine::GameObject> arrowTrayectoryCutoff;
    engine::Ref<engine::Image> arrowPowerImage;
    engine::Ref<engine::RectTransform> powerBarTransform;
    engine::Ref<engine::Animator> archerTorsoAnimator;
    std::string archerReloadAnimation = "Reload";
    SoundPool sfxBowReload, sfxBowFireStart;

    float archerAngle() const { return archerAngle_; }
    void archerAngle(float value);
    bool arrowFullPower() const { return arrowPower >= 1.0f; }
    bool arrowNotched() const { return !reloading; }
    float rotationMagnitude() const { return maxRotationZ - minRotationZ; }

    // The aim for a touch at height y of a screen h pixels high.
    float AimFor(float y, float h, bool inverted) const;
    void FireArrow(bool accidentalArrow);
    void TryOrQueueFireArrow();
    bool CanFireArrow() const { return arrowPower > 0 && !reloading; }
    float GetArrowHoldValue() const;
    static engine::Vec2 CalculateArrowPosition(engine::Vec2 velocity, float gravity, float time);
    // The preview's points for the current power and aim, local to the launch point.
    void UpdateTrajectory();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlayPool(const SoundPool& pool);
    engine::Vec3 LaunchPoint() const;
    float archerAngle_ = 0.0f;
    bool previewShown_ = false;
    engine::Vec2 barRest_{};   // the power bar's place before any shake
    engine::Ref<ChallengeGameManager> manager_;
    engine::Ref<TimeController> timeController_;
    engine::Ref<engine::AudioSource> audioSource_;
};
