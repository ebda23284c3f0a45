/*
 * Turns a held touch into an aimed, charged bow shot. Each running frame, Update reads one touch,
 * sets the torso angle from its height, builds up power while it is held, and derives the launch
 * velocity that both the preview line and the arrow use. Releasing the touch fires, or queues the
 * shot until firing is possible; holding at full power too long shakes the aim and finally looses
 * the arrow by itself. FireArrow clears the draw state and starts the reload, during which no
 * power builds up.
 */
#include "challenge/ChallengeArcherBehaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/TimeController.h"
#include "challenge/ChallengeArrowBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/TarvelInjector.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::Vec2;
using engine::Vec3;

void ChallengeArcherBehaviour::archerAngle(float value) { archerAngle_ = std::clamp(value, minRotationZ, maxRotationZ); }

// Maps the touch height to an angle around the middle of the allowed range. With limits -20 and 40
// and sensibility 1, half is 30: a touch at mid-screen gives 10, one at three quarters of the
// height gives 25. A sensibility above 1 reaches the limits before the screen edge. h is a divisor
// and must not be 0.
float ChallengeArcherBehaviour::AimFor(float y, float h, bool inverted) const {
    if (inverted) y = h - y;
    const float half = (maxRotationZ - minRotationZ) / 2.0f;
    return std::clamp(maxRotationZ - half + half * inputSensibility * (2.0f * y / h - 1.0f), minRotationZ, maxRotationZ);
}

float ChallengeArcherBehaviour::GetArrowHoldValue() const { return std::max(arrowHoldCounter - arrowHoldMinTime, 0.0f); }

// Gives the offset from the launch point, not a world position: velocity (10, 8) with gravity 10
// at time 0.5 gives (5, 2.75).
Vec2 ChallengeArcherBehaviour::CalculateArrowPosition(Vec2 velocity, float gravity, float time) {
    return {velocity.x * std::max(time, 0.0f), velocity.y * time - 0.5f * gravity * time * time};
}

void ChallengeArcherBehaviour::Awake() { audioSource_ = gameObject()->GetComponent<engine::AudioSource>(); }

void ChallengeArcherBehaviour::Start() {
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    timeController_ = TarvelInjector::the().InjectInstance<TimeController>();
    if (auto* line = trayectoryLineRenderer.get()) line->SetEnabled(false);
    // Kept once as the fixed centre of the shake, so the offsets added in Update cannot pile up
    // and make the bar drift.
    if (auto* bar = powerBarTransform.get()) barRest_ = bar->anchoredPosition();
}

void ChallengeArcherBehaviour::PlayPool(const SoundPool& pool) {
    if (!PlayerSaveController::isSfx || !audioSource_) return;
    pool.PlayRandomSound(audioSource_.get(), AudioPrefsController::volumeMaster * AudioPrefsController::volumeBattle);
}

Vec3 ChallengeArcherBehaviour::LaunchPoint() const {
    if (auto* p = arrowSpawnPosition.get()) return p->transform()->position();
    return transform()->position();
}

void ChallengeArcherBehaviour::Update() {
    // Without a TimeController, a time scale of 0 counts as paused.
    const bool running = timeController_ ? timeController_->gameRunning() : engine::Time::timeScale() != 0.0f;
    ChallengeGameManager* manager = manager_.get();
    if (!running || (manager && manager->waveFinished)) return;
    const float dt = engine::Time::deltaTime();
    // Only touches that began in the world aim and draw: a tap on the pause
    // button or on a window belongs to it, and its release never looses an arrow.
    engine::Touch touch;
    bool touching = false;
    if (const engine::EventSystem* events = engine::EventSystem::current()) {
        if (!events->worldTouches().empty()) {
            const engine::WorldTouch& w = events->worldTouches().front();
            touching = true;
            touch.fingerId = w.pointerId;
            touch.phase = w.phase;
            touch.position = w.position;
        }
    } else {
        touching = engine::Input::touchCount() > 0;
        touch = engine::Input::GetTouch(0);
    }
    const bool began = touching && touch.phase == engine::TouchPhase::Began;
    const bool ended = touching && (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled);

    // A new press drops a shot still queued from an earlier release.
    if (began) arrowShotQueued = false;

    // Aim.
    if (touching) {
        engine::Camera* camera = engine::Camera::main();
        const float h = static_cast<float>(camera ? camera->pixelHeight() : engine::Screen::height());
        archerAngle(AimFor(touch.position.y, h, ChallengeGameManager::invertInput()));
        // Past the minimum hold time the aim wavers, more the longer the hold: 0.5 s over, with
        // noise 0.8 and intensity 10, adds 0.5 * 0.3 * 10 = 1.5 degrees. AimFor sets the angle
        // anew each touched frame, so the wavering does not add up.
        if (arrowHoldCounter > arrowHoldMinTime) {
            const float a = arrowHoldCounter - arrowHoldMinTime;
            const float n = engine::PerlinNoise(5.0f * a, arrowHoldNoiseOffset);
            archerAngle(archerAngle_ + a * (n - 0.5f) * arrowHoldShakeIntensity);
        }
    }
    if (auto* torso = torsoObject.get()) torso->transform()->localRotation = engine::Quaternion::Euler(0, 0, archerAngle_);

    // The power bar's shake.
    if (auto* bar = powerBarTransform.get()) {
        const float a = GetArrowHoldValue();
        // The noise arguments are swapped between x and y so that the two axes do not move in
        // step.
        const float m = powerBarShakeItensityMultiplier, k = arrowHoldShakeIntensity, s = arrowHoldNoiseOffset;
        // The shake moves the bar about where the layout put it.
        bar->SetAnchoredPosition(barRest_ + (a == 0.0f ? Vec2{}
                                                       : Vec2{m * a * (engine::PerlinNoise(5.0f * a, s) - 0.5f) * k,
                                                              m * a * (engine::PerlinNoise(s, 5.0f * a) - 0.5f) * k}));
    }

    // Power.
    if (!reloading) {
        if (touching) {
            if (began) arrowPower = 0;
            const float raised = arrowPower + dt * arrowPowerMultiplier;
            // Power jumps straight to the minimum, then climbs to at most 1: with a minimum of
            // 0.2, a first raise to 0.02 becomes 0.2.
            arrowPower = raised >= arrowMinPower ? std::min(raised, 1.0f) : arrowMinPower;
        }
        // The flag lets the start event and sound happen once per draw; FireArrow clears it.
        if (arrowPower > 0 && !arrowLoadSFXFlag) {
            onBowStart.Dispatch();
            PlayPool(sfxBowFireStart);
            arrowLoadSFXFlag = true;
        }
        // Capped after the start event, so the tutorial still gets the event but the draw never
        // reaches full power or the hold timer.
        if (tutorialPowerOff) arrowPower = std::min(arrowPower, 0.01f);
        if (arrowPower >= 1.0f) {
            // A zero counter marks the first frame at full power, when the sound plays and a new
            // noise offset is picked for this hold.
            if (arrowHoldCounter == 0.0f) {
                PlayPool(sfxBowReload);
                arrowHoldNoiseOffset = engine::Random::Gameplay().Range(0.0f, 100.0f);
            }
            arrowHoldCounter += dt;
            // Redrawn each frame, so the slip comes at an unpredictable moment in the last
            // quarter: with a maximum of 4 s, no earlier than 3 s and no later than the first
            // frame at 4 s.
            const float r = engine::Random::Gameplay().Range(0.0f, arrowHoldMaxTime * 0.25f);
            if (arrowHoldCounter >= arrowHoldMaxTime - r) FireArrow(true);
        }
    } else {
        // Reload, driven by hand through the clip's normalised time.
        normalizedAnimationTime = std::min(normalizedAnimationTime + arrowReloadMultiplier * dt, 1.0f);
        if (auto* animator = archerTorsoAnimator.get()) animator->Play(archerReloadAnimation, 0, normalizedAnimationTime);
        if (normalizedAnimationTime >= 1.0f) {
            reloading = false;
            normalizedAnimationTime = 0;
        }
    }

    if (auto* fill = arrowPowerImage.get()) fill->fillAmount = arrowPower;

    // The angle is measured from straight up, hence sine for x and cosine for y. With angleOffset
    // 90 and the archer at 30, a is 60 degrees and the direction is (0.87, 0.5), 30 degrees above
    // the horizontal.
    const float a = (angleOffset - archerAngle_) * engine::kDeg2Rad;
    arrowVelocity = Vec2{std::sin(a), std::cos(a)} * arrowFireSpeed;
    UpdateTrajectory();

    // Comes after the velocity update, so the arrow leaves along this frame's aim. A queued shot
    // is tried again here every running frame.
    if (ended || arrowShotQueued) TryOrQueueFireArrow();
}

void ChallengeArcherBehaviour::UpdateTrajectory() {
    engine::LineRenderer* line = trayectoryLineRenderer.get();
    if (!line) return;
    const bool show = !reloading && arrowPower > arrowMinPower;
    if (show != previewShown_) {
        previewShown_ = show;
        line->SetEnabled(show);
    }
    const Vec3 launch = LaunchPoint();
    line->useWorldSpace = true;
    const int count = std::max(trayectoryPoints, 1);
    line->SetPositionCount(count);
    // Without a cutoff object the limit is so low that it is not expected to clip anything.
    const float cutoff = arrowTrayectoryCutoff ? arrowTrayectoryCutoff->transform()->position().y : -1e9f;
    Vec3 previous{};
    line->SetPosition(0, launch);
    for (int i = 1; i < count; ++i) {
        const float t = trayectoryTimeDelta * static_cast<float>(i);
        const float y = arrowPower * arrowVelocity.y * t - 0.5f * arrowGravity * t * t;
        // A point at or below the cutoff repeats the one before it, so the rest of the line
        // collapses onto its last visible point.
        Vec3 point = previous;
        if (y + launch.y > cutoff) point = {arrowPower * arrowVelocity.x * t, y, 0};
        line->SetPosition(i, launch + point);
        previous = point;
    }
    // Green follows the power, taking the line from red at 0 to yellow at 1.
    line->color = {1.0f, std::clamp(arrowPower, 0.0f, 1.0f), 0.0f, 0.62f};
}

void ChallengeArcherBehaviour::TryOrQueueFireArrow() {
    if (CanFireArrow()) FireArrow(false);
    else arrowShotQueued = true;
}

void ChallengeArcherBehaviour::FireArrow(bool accidentalArrow) {
    engine::Transform* holder = arrowHolder ? arrowHolder->transform() : nullptr;
    if (engine::GameObject* arrow = engine::Resources::Instantiate(arrowTemplate, holder)) {
        if (auto* behaviour = arrow->GetComponent<ChallengeArrowBehaviour>()) {
            behaviour->initialPosition = LaunchPoint() + Vec3{0, 0, 0.1f};
            behaviour->velocity = arrowVelocity * arrowPower;
            behaviour->gravity = arrowGravity;
            // Damage equals the power but does not fall below arrowMinDamage: with a floor of 0.3,
            // a shot at 0.1 deals 0.3.
            behaviour->damage = arrowPower > arrowMinDamage ? arrowPower : arrowMinDamage;
            behaviour->maxOffsetZ = engine::Random::Gameplay().Range(-arrowZOffset, arrowZOffset);
        }
        arrow->transform()->SetPosition(LaunchPoint() + Vec3{0, 0, 0.1f});
    }
    // Sent before the resets below, so listeners can still read the power of this shot.
    onBowFired.Dispatch(accidentalArrow);
    arrowPower = 0;
    arrowHoldCounter = 0;
    normalizedAnimationTime = 0;
    arrowShotQueued = false;
    arrowLoadSFXFlag = false;
    reloading = true;
    if (auto* source = audioSource_.get()) source->Stop();
}
