#pragma once
// A squad of one to eight soldiers of one kind with shared statistics. The
// spawner builds it in this order:
//   1. Resources::Instantiate(template, position, rotation)  (Init runs on Awake)
//   2. cohort->stance = ...
//   3. cohort->SpawnUnits(record, amount)            (when the record exists)
//   4. cohort->SetUnitsTagsAndParent()
//   5. configurator->Configure(record)               (when both exist)
//   6. cohort->SetCohortStats(hp, atk, ratk, def, atkBonus)
//   7. cohort->perk = ...                            (player's non-hero cohorts)
//   8. cohort->InitializeCohort()
// Each soldier reads the shared values through its cohort and decides alone.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class CohortSoldier;
class GateController;
struct CohortData;

// Aligned so that what its own Update and its soldiers' hooks read every
// frame shares the cache line the engine reads before each Update.
class alignas(64) Cohort : public engine::Component {
public:
    static constexpr int kMaxSoldiers = 8;

    CohortStance stance = CohortStance::Defender;
    CohortType type = CohortType::Mixed;
    HeroeType perk = HeroeType::None;
    float _syncTime = 1.0f;
    bool allUnitsDead = false;
    bool _isElephant = false;

private:
    bool initialized_ = false;

public:
    // The objects whose positions are read through the properties below.
    engine::Ref<engine::GameObject> _gateTransform;
    engine::Ref<engine::GameObject> _warfareStartTransform;
    std::vector<bool> deadSoldier;
    Faction faction = Faction::Dravikan;
    CohortSubType subType = CohortSubType::None;
    bool isMounted = false;
    bool isHeroe = false;
    float moveSpeed = 0.0f;
    float javalineReloadSpeed = 0.0f;
    int javalinesAmount = 0;
    float javalineRange = 0.0f;
    float precisionRadiusError = 0.0f;
    float statsHP = 0.0f;
    float statsATK = 0.0f;
    float statsRATK = 0.0f;
    float statsDEF = 0.0f;
    float statsATKBonus = 1.0f;
    // Index = unit index; 8 empty slots when created.
    std::vector<engine::Ref<CohortSoldier>> soldiersArray = std::vector<engine::Ref<CohortSoldier>>(kMaxSoldiers);
    float safeDistance = 0.0f;
    float findTargetDistance = 0.0f;
    float destroyTime = 0.0f;
    // Riders of an elephant; a non-empty list marks the cohort as an elephant.
    std::vector<engine::Ref<engine::GameObject>> elephantArchers;
    std::vector<const engine::AudioClip*> sfxAttackMelee;
    std::vector<const engine::AudioClip*> sfxAttackRanged;
    std::vector<const engine::AudioClip*> sfxDie;
    float probSound = 0.3f;
    engine::Ref<engine::GameObject> warfareObject;       // "BattlefieldEnd"
    engine::Ref<engine::GameObject> warfareStartObject;  // "BattlefieldStart"
    engine::Ref<GateController> gateController;
    engine::Ref<engine::GameObject> _warfareTransform;
    // Where soldier i is placed (children of the cohort; 8 entries).
    std::vector<engine::Ref<engine::GameObject>> UnitsSpawnPoints;

    float syncTime() const { return _syncTime; }
    bool isElephant() const { return _isElephant; }
    // The full health of one soldier: defence is folded into health once.
    float statsMaxHP() const { return statsHP + statsDEF; }
    // Null while the object is missing.
    engine::Transform* gateTransform() const;
    engine::Transform* warfareTransform() const;
    engine::Transform* warfareStartTransform() const;

    void Awake() override;
    void Update() override;

    void Init();
    void SpawnUnits(const CohortData& cohortData, int amount);
    void SetUnitsTagsAndParent();
    void SetCohortStats(float hp, float atk, float ratk, float def, float atkBonus);
    void SetBonusData(float atkBonus);
    void InitializeCohort();
    // Area damage from a box (boulders, the boulder rain).
    void CheckRadiusCollision(const engine::Bounds& boundsToCheck, float damage, bool isBonusSiege);
    // A fleeing soldier counts as alive until the cohort goes.
    bool IsAnySoldierAlive() const;
    void DestroyElephantArchers();

    void PlaySoundAttackMelee(engine::AudioSource* source);
    void PlaySoundAttackRanged(engine::AudioSource* source);
    void PlaySoundDie(engine::AudioSource* source);
    void PlayAudio(engine::AudioSource* source, const engine::AudioClip* clip, float volume);
    void Playclip(engine::AudioSource* source, const engine::AudioClip* clip, float volume);

    // The soldier's tag and its hit boxes' tag for a stance ("" for any other value).
    static std::string SoldierTag(CohortStance stance);
    static std::string ReceiverTag(CohortStance stance);

private:
    void FindMarkers();
    void FindGate();
};
