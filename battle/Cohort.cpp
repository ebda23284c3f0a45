/*
 * Builds a squad, gives its soldiers their statistics, passes area damage on to them and removes
 * the squad after its last loss. The cohort keeps the shared values; SetCohortStats copies some of
 * them into the soldiers, and InitializeCohort opens the watch that Update keeps on deadSoldier.
 * When every slot there is true, Update sets allUnitsDead and then counts destroyTime down before
 * the object goes. A slot number means the same soldier in soldiersArray, deadSoldier and
 * unitIndex. The sound methods choose a clip and end in Playclip.
 */
#include "battle/Cohort.h"

#include <algorithm>

#include "battle/CohortSoldier.h"
#include "battle/GateController.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "framework/TarvelInjector.h"
#include "progression/HeroesSkinsManager.h"
#include "state/AudioPrefsController.h"
#include "state/CohortData.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::GameObject;
using engine::Vec3;

namespace {
// Null for an empty list, which Playclip takes as nothing to play. The index relies on the integer
// Range leaving out its upper end.
const engine::AudioClip* PickClip(const std::vector<const engine::AudioClip*>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Cosmetic().Range(0, static_cast<int>(clips.size())))];
}
} // namespace

engine::Transform* Cohort::gateTransform() const {
    GameObject* g = _gateTransform.get();
    return g ? g->transform() : nullptr;
}
engine::Transform* Cohort::warfareTransform() const {
    GameObject* g = _warfareTransform.get();
    return g ? g->transform() : nullptr;
}
engine::Transform* Cohort::warfareStartTransform() const {
    GameObject* g = _warfareStartTransform.get();
    return g ? g->transform() : nullptr;
}

std::string Cohort::SoldierTag(CohortStance s) {
    switch (s) {
    case CohortStance::Defender: return "CohortDefence";
    case CohortStance::Attacker: return "CohortAttack";
    }
    return "";
}

std::string Cohort::ReceiverTag(CohortStance s) {
    switch (s) {
    case CohortStance::Defender: return "ArrowReceiverDefence";
    case CohortStance::Attacker: return "ArrowReceiverAttack";
    }
    return "";
}

void Cohort::Awake() { Init(); }

void Cohort::Init() {
    // Settled once here, so the cohort still counts as an elephant after DestroyElephantArchers
    // has emptied the list.
    _isElephant = !elephantArchers.empty();
    FindGate();
    warfareObject = GameObject::FindWithTag("BattlefieldEnd");
    _warfareTransform = warfareObject;
    FindMarkers();
}

void Cohort::FindGate() {
    gateController = TarvelInjector::the().InjectInstance<GateController>();
    _gateTransform = gateController ? gateController->gameObject() : nullptr;
}

void Cohort::FindMarkers() {
    warfareStartObject = GameObject::FindWithTag("BattlefieldStart");
    _warfareStartTransform = warfareStartObject;
}

// The amount is held to 0 to 8, so 12 gives 8 soldiers. A soldier that cannot be created leaves
// its slot empty instead of moving the others up, so indexes keep matching the spawn points;
// InitializeCohort then counts the empty slot as dead.
void Cohort::SpawnUnits(const CohortData& cohortData, int amount) {
    amount = std::clamp(amount, 0, kMaxSoldiers);
    soldiersArray.resize(static_cast<size_t>(amount));
    HeroesSkinsManager* skins = nullptr;
    if (cohortData.faction == Faction::Dravikan && cohortData.isHero)
        skins = engine::FindObjectOfType<HeroesSkinsManager>();
    for (int i = 0; i < amount; ++i) {
        Vec3 pos = transform()->position();
        engine::Quaternion rot = transform()->rotation();
        if (static_cast<size_t>(i) < UnitsSpawnPoints.size() && UnitsSpawnPoints[static_cast<size_t>(i)]) {
            auto* sp = UnitsSpawnPoints[static_cast<size_t>(i)]->transform();
            pos = sp->position();
            rot = sp->rotation();
        }
        GameObject* go = engine::Resources::Instantiate(cohortData.SoldierTemplate, pos, rot, transform());
        if (!go) {
            engine::Log::Error("Cohort :: soldier template missing: " + cohortData.SoldierTemplate);
            continue;
        }
        auto* soldier = go->GetComponent<CohortSoldier>();
        soldiersArray[static_cast<size_t>(i)] = soldier;
        // The hero wears its selected look.
        if (skins && soldier) skins->SetSkin(go, std::string(EnumName(cohortData.heroeType)));
    }
    // The riders ride the elephant: placed over the cohort's first soldier, they go where it goes
    // instead of staying where the cohort came in.
    if (!soldiersArray.empty() && soldiersArray.front())
        for (auto& rider : elephantArchers)
            if (rider) rider->transform()->SetParent(soldiersArray.front()->transform(), false);
}

// The stance must be set before this, as both tags come from it. Each soldier gets its cohort and
// tags before its Init runs, so they are there for Init to use.
void Cohort::SetUnitsTagsAndParent() {
    const std::string tagName = SoldierTag(stance);
    const std::string tagReceiver = ReceiverTag(stance);
    for (auto& ref : soldiersArray) {
        CohortSoldier* s = ref.get();
        if (!s) continue;
        s->cohortParent = this;
        s->SetSoldierTags(tagName, tagReceiver);
        s->Init();
    }
}

// Runs after the configurator, since moveSpeed and javalinesAmount are taken from the cohort as
// they stand. Defence goes into the soldier's health: hp 100 and def 20 give the soldier 120,
// while the cohort keeps the two apart and statsMaxHP adds them. Called after InitializeCohort, it
// would overwrite health that the commander's bonus had raised.
void Cohort::SetCohortStats(float hp, float atk, float ratk, float def, float atkBonus) {
    statsHP = hp;
    statsATK = atk;
    statsRATK = ratk;
    statsDEF = def;
    statsATKBonus = atkBonus;
    for (auto& ref : soldiersArray) {
        CohortSoldier* s = ref.get();
        if (!s) break;
        s->moveSpeed = moveSpeed;
        s->javalinesAmount = javalinesAmount;
        s->precisionRadiusError = precisionRadiusError;
        s->statsHP = hp + def;
        s->statsATK = atk;
        s->statsRATK = ratk;
    }
}

void Cohort::SetBonusData(float atkBonus) { statsATKBonus = atkBonus; }

void Cohort::InitializeCohort() {
    deadSoldier.assign(soldiersArray.size(), false);
    initialized_ = true;
    const bool commanderEscort = perk == HeroeType::DravikanCommander && !isHeroe;
    const float bonus = ConfigPrefsController::heroeDravikanCommanderHealth;
    // The bonus is taken from health and defence together, so that statsMaxHP matches the
    // soldiers: 100 and 20 with a bonus of 0.1 give 112 here, 132 with defence, and the soldier's
    // own 120 also becomes 132.
    if (commanderEscort) statsHP = statsHP + (statsHP + statsDEF) * bonus;
    for (size_t i = 0; i < soldiersArray.size(); ++i) {
        if (deadSoldier[i]) continue;
        CohortSoldier* s = soldiersArray[i].get();
        if (!s) {
            // A slot that never got its soldier counts as gone, so the cohort can end.
            deadSoldier[i] = true;
            continue;
        }
        s->unitIndex = static_cast<int>(i);
        if (perk != HeroeType::None && !isHeroe) {
            // The effect's number is one below the perk's value: a perk of value 3 loads
            // ParticlesHero_2.
            const std::string path = "Particles/ParticlesHero_" + std::to_string(EnumValue(perk) - 1);
            Vec3 at = s->transform()->position() + Vec3{-0.063f, 0.085f, 0.0f};
            engine::Resources::Instantiate(path, at, engine::Quaternion::Euler(90, 0, 0), s->transform());
        }
        if (commanderEscort) s->statsHP += bonus * (s->statsHP);
        s->InitializeCohort();
    }
}

// Tests the given box against the box around each capsule, and touching counts as a hit. Each
// soldier hit takes the full amount; it is not divided among them. The bonus is added when
// isBonusSiege agrees with the cohort being siege, so also when both are false.
void Cohort::CheckRadiusCollision(const engine::Bounds& box, float damage, bool isBonusSiege) {
    const bool isSiege = type == CohortType::Siege;
    const float dealt = (isBonusSiege == isSiege) ? damage * (1.0f + ConfigPrefsController::bonusBigAmmoVsSiege) : damage;
    const Vec3 bmin = box.min(), bmax = box.max();
    for (auto& ref : soldiersArray) {
        CohortSoldier* s = ref.get();
        if (!s || s->IsDeadOrFled()) continue;
        engine::CapsuleCollider* cap = s->colliderCapsule.get();
        if (!cap) continue;
        engine::Bounds cb = cap->bounds();
        const Vec3 cmin = cb.min(), cmax = cb.max();
        const bool hit = bmin.x <= cmax.x && bmax.x >= cmin.x && bmin.y <= cmax.y && bmax.y >= cmin.y &&
                         bmin.z <= cmax.z && bmax.z >= cmin.z;
        if (hit) s->Hitted(dealt, false, nullptr);
    }
}

// Goes by each soldier's own health, not by deadSoldier.
bool Cohort::IsAnySoldierAlive() const {
    for (auto& ref : soldiersArray)
        if (CohortSoldier* s = ref.get(); s && s->statsHP > 0.0f) return true;
    return false;
}

void Cohort::DestroyElephantArchers() {
    if (elephantArchers.empty()) return;
    for (auto& a : elephantArchers)
        if (a) engine::Destroy(a.get());
    elephantArchers.clear();
}

void Cohort::Update() {
    if (!_gateTransform) FindGate();
    if (!_warfareStartTransform) FindMarkers();
    // destroyTime starts to run the frame after the last loss was noticed. IsDestroying keeps a
    // second Destroy from being asked for if Update runs again before the object goes.
    if (allUnitsDead) {
        destroyTime -= engine::Time::deltaTime();
        if (destroyTime <= 0.0f && !gameObject()->IsDestroying()) engine::Destroy(gameObject());
        return;
    }
    // Until InitializeCohort has run, deadSoldier is empty and the test below would hold at once.
    // A cohort initialized with no soldiers does end that way.
    if (!initialized_) return;
    if (std::all_of(deadSoldier.begin(), deadSoldier.end(), [](bool d) { return d; })) {
        allUnitsDead = true;
        if (_isElephant) Invoke("DestroyElephantArchers", [this] { DestroyElephantArchers(); }, 1.0f);
    }
}

// --- sounds ---------------------------------------------------------------------

void Cohort::PlaySoundAttackMelee(engine::AudioSource* source) {
    if (!PlayerSaveController::isSfx || sfxAttackMelee.empty()) return;
    const bool siege = type == CohortType::Siege;
    // Siege cohorts need no draw, only a probSound above 0; others sound when a draw falls below
    // it, so at 0.3 a draw of 0.2 plays and 0.5 is silent.
    if (siege ? !(probSound > 0.0f) : !(probSound > engine::Random::Cosmetic().NextFloat())) return;
    const float own = siege ? AudioPrefsController::volumeBattleSiegeAttack : AudioPrefsController::volumeBattleMelee;
    PlayAudio(source, PickClip(sfxAttackMelee), AudioPrefsController::BattleVolume(own));
}

void Cohort::PlaySoundAttackRanged(engine::AudioSource* source) {
    // The source is checked before the draw, so an inactive one uses up no random number.
    if (!PlayerSaveController::isSfx || !source || !source->isActiveAndEnabled() || sfxAttackRanged.empty()) return;
    if (!(engine::Random::Cosmetic().NextFloat() < probSound)) return;
    PlayAudio(source, PickClip(sfxAttackRanged), AudioPrefsController::BattleVolume(AudioPrefsController::volumeBattleRanged));
}

void Cohort::PlaySoundDie(engine::AudioSource* source) {
    if (!PlayerSaveController::isSfx || sfxDie.empty()) return;
    PlayAudio(source, PickClip(sfxDie), AudioPrefsController::BattleVolume(AudioPrefsController::volumeBattleDie));
}

void Cohort::PlayAudio(engine::AudioSource* source, const engine::AudioClip* clip, float volume) {
    Playclip(source, clip, volume);
}

// The attack and death sounds all end here; a missing clip or source, or an inactive source, is
// passed over silently.
void Cohort::Playclip(engine::AudioSource* source, const engine::AudioClip* clip, float volume) {
    if (!source || !clip || !source->isActiveAndEnabled()) return;
    source->PlayOneShot(clip, volume);
}
