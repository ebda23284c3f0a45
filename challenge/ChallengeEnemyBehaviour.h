#pragma once
// One enemy of an archery wave: marches on the barrier, stops when hit (longer
// in the legs), loses its shield, and dies at zero health. It expires once,
// by dying or by reaching the barrier, and hits on it do nothing afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "challenge/ChallengeData.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"

class ChallengeGameManager;

class ChallengeEnemyBehaviour : public engine::Component {
public:
    static constexpr const char* RUN = "Run";
    static constexpr const char* CHEST_HIT = "ChestHit";
    static constexpr const char* FEET_HIT = "FeetHit";
    static constexpr const char* HEAD_HIT = "HeadHit";
    static constexpr const char* SHIELD_BROKEN = "ShieldBroken";
    static constexpr const char* DIE = "Die";
    static constexpr const char* HAS_SHIELD = "HasShield";
    static constexpr const char* ADVANCED = "Advanced";

    ChallengeEnemyData enemyData;
    Faction faction = Faction::Dravikan;
    ChallengeEnemyLevel enemyLevel = ChallengeEnemyLevel::Basic;
    float dificulty = 1.0f;
    std::vector<engine::Ref<engine::Collider>> bodyColliders;
    engine::Ref<engine::BoxCollider> shieldCollider;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::Animator> animator, horseAnimator, shieldAnimator;
    float deathDestroyTime = 1.0f;
    float normalStopTime = 0.5f;
    float longStopTime = 1.0f;
    SoundPool sfxDeath;
    float deathDelay = 0.4f;
    float currentHealth = 0, shieldHealth = 0;
    bool moving = true;
    float stopCounter = 0, stopTime = 0;
    float deathCounter = 0;
    std::string lastTriggerName;

    float maxHealth() const { return enemyData.maxHealth * dificulty; }
    float shieldMaxHealth() const { return enemyData.shieldMaxHealth * dificulty; }
    bool alive() const { return currentHealth > 0; }
    bool hasShield() const { return shieldHealth > 0 || lastTriggerName == SHIELD_BROKEN; }
    float speed() const;
    bool CheckAdvancedUnit() const { return enemyLevel == ChallengeEnemyLevel::Advanced; }
    // Died or reached the barrier: counted once, and no longer a target.
    bool expired() const { return expired_; }

    void Hit(float damage, ChallengeEnemyPart bodyPart);
    void ShieldHit(float damage);
    // The barrier: true the first time only.
    bool ReachBarrier();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    static const char* FactionTrigger(Faction faction);
    // The animation controllers the records name (filled in content/GameHooks.cpp). None: the template's stays.
    static inline std::function<std::shared_ptr<const engine::AnimatorController>(const std::string&)> controllerNamed;

private:
    void SetTrigger(const std::string& trigger);
    void ResetLastTrigger();
    void RefreshHasShield();
    void Stop(float time, const std::string& trigger);
    void TestShield(bool breakEffect);
    void Expire();
    engine::Ref<ChallengeGameManager> manager_;
    engine::Vec3 healthBarScale_{1, 1, 1};
    bool started_ = false;
    bool expired_ = false;
    bool dead_ = false;
};
