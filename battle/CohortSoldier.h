#pragma once
// One soldier of a cohort with its own state machine. It decides every
// syncTime seconds, switches to melee or a gate attack on contact, and lands
// its blows and throws only when its animation calls back (HitEnemyMeelee,
// ShootJavaline). It never drives its animator: it raises the events below and
// the animation handlers on its template turn them into triggers and tints.
#include <array>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
} // namespace engine

class Cohort;
class CohortSoldierArrowReceiver;
class GateController;
class MainController;

enum class CohortSoldierState : int32_t {
    Idle = 0,
    Advancing = 1,
    Fighting = 2,
    AttackingGate = 3,
    Shooting = 4,
    ShootingGate = 5,
    Dead = 6,
    Retreating = 7,
    Predating = 8,
    Flee = 9,
};

// Bit flags.
enum class CohortSoldierStatusEffect : int32_t { None = 0, Bleed = 1 };

struct AnimationSpeedEventArgs {
    float Speed = 1.0f;
};

// Aligned so that its first fields share the cache line its hooks' virtual
// call reads: the state and the cohort are all most contacts and fixed steps need.
class alignas(64) CohortSoldier : public engine::Component {
public:
    using AnimationEvent = engine::Event<CohortSoldier*>;
    using SpeedEvent = engine::Event<CohortSoldier*, const AnimationSpeedEventArgs&>;

    // Physics layers of the soldier's body and of its projectile hit boxes; the
    // two never pair, and obstacle rays do not see hit boxes.
    static constexpr int kSoldierLayer = 8;
    static constexpr int kReceiverLayer = 9;
    static constexpr int kObstacleRayMask = engine::Physics::kDefaultRaycastLayers & ~(1 << kReceiverLayer);

    // Obstacle tags: a soldier steers around its own side and the wall, never around enemies.
    static const std::vector<std::string> attackHitTags;
    static const std::vector<std::string> defenceHitTags;

    // What every frame's hooks read comes first, side by side: a crowd's
    // frame touches as few of each soldier's cache lines as it can.
    CohortSoldierState state = CohortSoldierState::Idle;
    engine::Ref<Cohort> cohortParent;
    CohortSoldierStatusEffect statusEffect = CohortSoldierStatusEffect::None;
    float javalineReloadCounter = 0.0f;
    float checkSituationTimeCounter = 0.0f;
    bool siegeAlreadyAdvancing = false;
    bool obstacleFront = false;
    bool obstacleLeft = false;
    bool obstacleRight = false;   // looked at only when the left is blocked too

private:
    // The contact box may be off: only this soldier switches it off, so only
    // then does a frame look at it again.
    bool boxMayBeOff_ = true;

public:
    float moveSpeed = 0.0f;
    engine::Ref<MainController> mainController;
    std::string templateJavaline;   // projectile template path
    int unitIndex = 0;
    float statsHP = 0.0f;
    float statsATK = 0.0f;
    float statsRATK = 0.0f;
    int javalinesAmount = 0;
    float precisionRadiusError = 0.0f;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::GameObject> targetTransform;   // its position is the target's position
    engine::Ref<CohortSoldier> targetScript;
    engine::Ref<GateController> gateScript;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::BoxCollider> colliderBox;          // contact box (trigger)
    engine::Ref<engine::CapsuleCollider> colliderCapsule;  // area hits
    engine::Ref<CohortSoldierArrowReceiver> arrowReceiverColider;
    std::vector<engine::Ref<CohortSoldierArrowReceiver>> extraArrowReceiverColider;
    engine::Ref<engine::GameObject> rangedPositionTransform;   // launch point
    engine::Ref<engine::GameObject> soldierModel;               // the drawn figure
    engine::Ref<engine::GameObject> bleedParticles;
    // Health bar parts (absent on soldiers without a bar).
    engine::Ref<engine::GameObject> transformMainHealth;
    engine::Ref<engine::GameObject> transformHealth;
    engine::Ref<engine::SpriteRenderer> rendererHealth;
    engine::Ref<engine::SpriteRenderer> rendererHealthBack;
    engine::Ref<engine::ParticleSystem> hitParticles;   // the sparks a hit throws off (a look only)
    engine::Ref<engine::AudioSource> audioSource;
    // Unit x vector opposite to the facing.
    engine::Vec3 fowardVector{-1, 0, 0};
    std::array<engine::RaycastHit, 4> hitResults{};

    AnimationEvent OnAnimateIdle;
    AnimationEvent OnAnimateRun;
    AnimationEvent OnAnimateHitted;
    AnimationEvent OnAnimateDie;
    AnimationEvent OnAnimateAttack;
    AnimationEvent OnAnimateShoot;
    AnimationEvent OnResetAnimations;
    SpeedEvent OnAnimateSpeedChange;

    // Live soldiers tagged `tag`, in the order they were tagged (creation
    // order); dead and fled ones stay until their objects go, as tag lookups do.
    static const std::vector<engine::Ref<CohortSoldier>>& SoldiersWithTag(const std::string& tag);
    static void ClearRegistry();   // tests

    float healthPercentage() const;
    bool IsDeadOrFled() const { return state == CohortSoldierState::Dead || state == CohortSoldierState::Flee; }
    bool IsBleeding() const;

    // Called by the cohort.
    void SetSoldierTags(const std::string& tagName, const std::string& tagNameReciever);
    void Init();
    void InitializeCohort();

    // A hit; every accepted hit costs at least 1 health.
    void Hitted(float damage, bool isMelee, CohortSoldier* meleeTarget);

    // Called by the animation at the hit frame and the release frame.
    void HitEnemyMeelee();
    void ShootJavaline();

    // Chance tests run on the target of a melee hit.
    void TryFlee(float chance);
    void TryBleed(float chance);

    // Entering a state (entry actions run again when already in it).
    void UpdateSituation(CohortSoldierState newState);
    void CheckSituation();
    void SearchEnemies();
    void SetMeeleeAttack(engine::GameObject* other);
    void SetGateAttack(engine::GameObject* other);
    void CheckObstacles(engine::Vec3 direction);
    bool TryToMove(engine::Vec3 direction);
    void StopBody();
    void AttackEnemyGroup(float damage, float range, float dotRadius);
    void TryToGiveReward();
    // The side colour rule of the bars: the player's side on this screen.
    bool IsPlayerSide() const;

    // Health bar (absent on soldiers without one).
    void RefreshHealthbar();
    void ShowDamage();
    void FinishedShowingDamage();
    void RotateDamageBar();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnDestroy() override;
    ~CohortSoldier() override;

    bool rewardGiven() const { return rewardGiven_; }

private:
    void Bleeding();
    void CheckUnitDead();
    void LoseColliders();
    void StopBleedEffects();
    void MarkGone();
    void RefreshFixedStep();
    void ClearTarget();
    void Face();
    void MoveTowards(engine::Vec3 destinationOrDirection, bool isDirection);
    void VestaSpeed();
    void TurnHealthBar();
    float WarCryFactor() const;
    // The battle driver, looked up again while it is missing.
    MainController* Driver();
    bool IsBlocked(engine::Vec3 origin, engine::Vec3 direction, float length, const std::vector<std::string>& tags);
    bool IsOwnCollider(const engine::Collider* c) const;
    bool rewardGiven_ = false;
    std::string registeredTag_;
};
