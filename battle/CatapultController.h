#pragma once
// A catapult behind the wall. Its reload counter fills on every screen; its
// arm holds one big boulder or five small ones and throws them at a point:
// the release comes 0.14 s after the throw, the arm swings out and back, and
// the arm is loaded again when it is home. Arm and counter run independently.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class ArrowBoulderBehaviour;

class CatapultController : public engine::Component {
public:
    static constexpr int kSmallBoulders = 5;
    static constexpr float kReleaseDelay = 0.14f;
    static constexpr float kSwingTime = 0.4f;
    static constexpr float kReturnDelay = 0.5f;
    static constexpr float kReturnTime = 1.0f;

    std::vector<engine::Ref<engine::GameObject>> upgradesObject;   // 4 decorations
    CatapultAmmoType catapultSelected = CatapultAmmoType::Big;
    float errorRadius = 1.0f;
    float timeReload = 0.0f;
    float timeReloadCounter = 0.0f;
    engine::Vec3 positionTarget{};
    std::vector<engine::Ref<engine::GameObject>> bouldersArray;
    std::vector<engine::Ref<ArrowBoulderBehaviour>> bouldersScriptArray;
    std::string templateBoulderBig = "Catapults/Boulders/BoulderBig";
    std::string templateBoulderSmall = "Catapults/Boulders/BoulderSmall";
    engine::Ref<engine::GameObject> catapultArmTransform;
    engine::Ref<engine::GameObject> boulderPosition;
    const engine::AudioClip* sfxReload = nullptr;
    const engine::AudioClip* sfxShoot = nullptr;
    engine::Ref<engine::AudioSource> audioSource;

    float TimeReload() const { return timeReload; }
    float TimeReloadCounter() const { return timeReloadCounter; }
    void TimeReloadCounter(float value) { timeReloadCounter = value; }
    bool IsReloaded() const { return timeReloadCounter >= timeReload; }

    void Awake() override;
    void Update() override;
    void SetInitialStatus();
    void ShootBoulder(engine::Vec3 target);
    // Loads the arm afresh.
    void FinishedReloading();
    // Launches what is on the arm at the stored target.
    void FireBoulder();
    void Reload();

    // The damage of one boulder of this ammunition on the current screen.
    static float BoulderDamage(CatapultAmmoType ammo);
    static bool DecorationShown(int index, int level);
    // The middle point and the flight time of a boulder from S to T.
    static engine::Vec3 MiddlePoint(engine::Vec3 s, engine::Vec3 t);
    static float FlightTime(engine::Vec3 s, engine::Vec3 t) { return engine::Vec3::Distance(s, t) * 0.035f; }
};
