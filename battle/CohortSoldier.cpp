/*
 * Runs one soldier of a cohort as a state machine: it picks the nearest foe, walks, shoots or
 * strikes, takes damage, and dies or flees. CheckSituation chooses the next state and
 * UpdateSituation enters it, setting facing, velocity and animation events; trigger contacts and
 * hits can force a state too. Stance, type and ranges are read through cohortParent, while foes
 * come from a registry by tag that SetSoldierTags fills, so a soldier without a tag can't be
 * targeted by a search. Death and flight both end in TryToGiveReward and LoseColliders, after
 * which the soldier has no body or colliders.
 */
#include "battle/CohortSoldier.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/ArrowBehaviour.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldierArrowReceiver.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/SoldierTagRegistry.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vec3;
using State = CohortSoldierState;

// An attacker is held up by its own side and by walls. Foes are not listed, so it walks right up
// to them and the trigger contact starts the fight.
const std::vector<std::string> CohortSoldier::attackHitTags = {"CohortAttack", "WallBoundarie"};
const std::vector<std::string> CohortSoldier::defenceHitTags = {"CohortDefence", "WallBoundarie"};

namespace {
using soldier_tags::Registry;
using soldier_tags::TagList;
using soldier_tags::Unregister;

// The screen as a number, because the code below tests it by value: on 0, 1, 4 and 5 the player's
// side is the defender, on 2 and 3 the attacker.
int Screen() { return static_cast<int>(MainController::worldScreen); }

// Drops the height, so that a course towards a higher or lower point stays level.
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

Vec3 TurnY(Vec3 v, float degrees) { return Quaternion::AngleAxis(degrees, {0, 1, 0}) * v; }
} // namespace

// Returns the live list, compacted in place, not a copy: changing tags while walking it would
// alter it underfoot. An unknown tag gives a shared empty list and adds no entry to the registry.
const std::vector<engine::Ref<CohortSoldier>>& CohortSoldier::SoldiersWithTag(const std::string& tag) {
    static const std::vector<engine::Ref<CohortSoldier>> none;
    auto it = Registry().find(tag);
    if (it == Registry().end()) return none;
    TagList& list = it->second;
    // Drop entries of soldiers that are gone.
    size_t kept = 0;
    // refs and soldiers are parallel, so both shift together. With A, a gone one and C, A stays at
    // 0, index 1 is skipped, C moves from 2 to 1, and both are then cut to 2 entries.
    for (size_t i = 0; i < list.refs.size(); ++i) {
        if (!list.refs[i]) continue;
        if (kept != i) {
            list.refs[kept] = std::move(list.refs[i]);
            list.soldiers[kept] = list.soldiers[i];
        }
        ++kept;
    }
    // Indices have shifted only if something was dropped, so the version moves only then;
    // SetSoldierTags raises it for an addition.
    if (kept != list.refs.size()) ++list.version;
    list.refs.resize(kept);
    list.soldiers.resize(kept);
    return list.refs;
}

// The soldiers keep their registeredTag_, but searches don't find them again until SetSoldierTags
// is called.
void CohortSoldier::ClearRegistry() { Registry().clear(); }

// A share of the cohort's maximum: 30 of 120 gives 0.25. It is not capped at 1, so the health bar
// code clamps it. No cohort or a maximum of 0 gives 0, which also avoids the division.
float CohortSoldier::healthPercentage() const {
    Cohort* c = cohortParent.get();
    const float maxHP = c ? c->statsMaxHP() : 0.0f;
    if (maxHP <= 0.0f) return 0.0f;
    return std::max(statsHP / maxHP, 0.0f);
}

bool CohortSoldier::IsBleeding() const {
    // The status is a set of bits, so Bleed is tested on its own whatever else is set.
    return (static_cast<int32_t>(statusEffect) & static_cast<int32_t>(CohortSoldierStatusEffect::Bleed)) != 0;
}

// --- set-up ---------------------------------------------------------------------

void CohortSoldier::SetSoldierTags(const std::string& tagName, const std::string& tagNameReciever) {
    // Leaves the old list before joining a new one; otherwise a soldier that changes tag would
    // still be found as a target under the old one.
    if (!registeredTag_.empty()) Unregister(this, registeredTag_);
    gameObject()->tag = tagName;
    if (auto* r = arrowReceiverColider.get()) r->gameObject()->tag = tagNameReciever;
    for (auto& extra : extraArrowReceiverColider)
        if (auto* r = extra.get()) r->gameObject()->tag = tagNameReciever;
    registeredTag_ = tagName;
    // An empty tag takes the soldier off the registry without listing it anywhere.
    if (!tagName.empty()) {
        TagList& list = Registry()[tagName];
        // Both pushes belong together: SearchEnemies reads soldiers and AttackEnemyGroup reads
        // refs by the same index.
        list.refs.emplace_back(this);
        list.soldiers.push_back({this, gameObject()});
        ++list.version;
    }
}

void CohortSoldier::Init() {
    // References that are already set are kept; only empty ones are looked up on this object.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    if (!colliderBox) colliderBox = GetComponent<engine::BoxCollider>();
    // Makes the first Update check that the box is on.
    boxMayBeOff_ = true;
    if (!colliderCapsule) colliderCapsule = GetComponent<engine::CapsuleCollider>();
    const int screen = Screen();
    if (screen >= 2 && screen <= 5 && soldierModel) {
        engine::Transform* m = soldierModel->transform();
        Vec3 e = m->localEulerAngles();
        // Mirrors the model's yaw on screens 2 to 5, so 30 becomes -30. A second call to Init
        // would turn it back.
        m->SetLocalEulerAngles({e.x, -e.y, e.z});
    }
}

void CohortSoldier::InitializeCohort() {
    if (!transformHealth) return;
    RefreshHealthbar();
    Cohort* c = cohortParent.get();
    // A siege engine shows its bar from the start; other soldiers show theirs once they are hit or
    // bleed.
    const bool visible = c && c->type == CohortType::Siege;
    if (auto* r = rendererHealth.get()) r->SetEnabled(visible);
    if (auto* r = rendererHealthBack.get()) r->SetEnabled(visible);
    RotateDamageBar();
    if (auto* r = rendererHealth.get()) r->color = IsPlayerSide() ? engine::Color::green() : engine::Color::red();
}

bool CohortSoldier::IsPlayerSide() const {
    Cohort* c = cohortParent.get();
    if (!c) return false;
    const int screen = Screen();
    if (c->stance == CohortStance::Defender) return screen == 0 || screen == 1 || screen == 4 || screen == 5;
    return screen == 2 || screen == 3;
}

// Looks the controller up once and keeps it, trying the injector before searching the scene. It
// can still return null, so callers must check.
MainController* CohortSoldier::Driver() {
    if (!mainController) {
        mainController = TarvelInjector::the().InjectInstance<MainController>();
        if (!mainController) mainController = engine::FindObjectOfType<MainController>();
    }
    return mainController.get();
}

void CohortSoldier::Start() {
    RefreshFixedStep();
    // CheckSituation and UpdateSituation read mainController directly, so it has to be found
    // before the first decision below.
    Driver();
    Cohort* c = cohortParent.get();
    if (c && c->type != CohortType::Siege) {
        // Starts the timer full, so the call below decides at once instead of waiting a whole
        // syncTime.
        checkSituationTimeCounter = c->syncTime();
        CheckSituation();
    }
}

void CohortSoldier::OnDestroy() {
    if (!registeredTag_.empty()) Unregister(this, registeredTag_);
}

CohortSoldier::~CohortSoldier() {
    // One never woken hears no OnDestroy; it must not stay listed once freed.
    if (!registeredTag_.empty()) Unregister(this, registeredTag_);
}

// --- per frame ------------------------------------------------------------------

void CohortSoldier::Update() {
    // Asked again each frame to catch a cohort type that changed without passing through
    // UpdateSituation.
    RefreshFixedStep();
    // Comes before the Dead test because bleeding can kill in this very frame.
    Bleeding();
    if (state == State::Dead) return;
    Cohort* c = cohortParent.get();
    if (state == State::Flee) {
        // FixedUpdate carries a fleeing soldier towards larger x; at 60 it counts as gone. Setting
        // the flag again on later frames changes nothing.
        if (transform()->position().x >= 60.0f) MarkGone();
        return;
    }
    if (!c || c->type == CohortType::Siege) return;
    const float m = c->perk == HeroeType::Vesta ? ConfigPrefsController::heroeVestaAttackspeedMultiplier : 1.0f;
    // The Vesta multiplier speeds up the countdown: at 2, a reload of 3 seconds takes 1.5. The
    // floor of 0 matters because the checks ask whether it is above 0.
    javalineReloadCounter = std::max(javalineReloadCounter - m * engine::Time::deltaTime(), 0.0f);
    const int screen = Screen();
    // On screens 2 and 4 no new decisions are made, so soldiers keep the state they have.
    if (screen != 2 && screen != 4) CheckSituation();
    // A box that CheckSituation switched off just above is on again before this Update ends. The
    // flag spares the lookup on other frames.
    if (boxMayBeOff_) {
        if (auto* box = colliderBox.get(); box && !box->IsDestroying() && !box->enabled()) box->SetEnabled(true);
        boxMayBeOff_ = false;
    }
}

void CohortSoldier::MarkGone() {
    Cohort* c = cohortParent.get();
    if (!c) return;
    // The sign is tested before the cast, since -1 would become a huge index. An index outside the
    // list is ignored.
    if (unitIndex >= 0 && static_cast<size_t>(unitIndex) < c->deadSoldier.size())
        c->deadSoldier[static_cast<size_t>(unitIndex)] = true;
}

void CohortSoldier::CheckSituation() {
    Cohort* c = cohortParent.get();
    if (!c) return;
    // Once the gate has fallen its attackers are freed. The state is set directly, not through
    // UpdateSituation, so this same call goes on to look for a new target.
    MainController* mc = state == State::AttackingGate ? mainController.get() : nullptr;
    if (mc && mc->gateLifeActual <= 0.0f && c->type != CohortType::Siege) {
        if (auto* rb = rigidbody.get()) rb->isKinematic = false;
        state = State::Idle;
    }
    // These states are not left by choice here: a gate attack ends when the gate falls or a foe
    // engages the soldier, and Dead and Flee are final.
    if (state == State::AttackingGate || state == State::Dead || state == State::Flee) return;

    if (state == State::Fighting || state == State::Shooting) {
        CohortSoldier* t = targetScript.get();
        if (!t || t->IsDeadOrFled()) {
            if (c->type != CohortType::Siege)
                if (auto* box = colliderBox.get()) {
                    box->SetEnabled(false);
                    boxMayBeOff_ = true;
                }
            UpdateSituation(State::Idle);
        } else if (c->type == CohortType::Mixed && state == State::Fighting &&
                   Vec3::Distance(t->transform()->position(), transform()->position()) > 2.0f) {
            // A melee fighter whose target has moved more than 2 away lets go of it and searches
            // again from Idle.
            UpdateSituation(State::Idle);
        }
        // An engaged soldier keeps its target: neither the timer nor the search runs until it is
        // out of this state.
        return;
    }

    // The costly search runs once per syncTime, not every frame.
    checkSituationTimeCounter += engine::Time::deltaTime();
    if (checkSituationTimeCounter < c->syncTime()) return;
    checkSituationTimeCounter = 0.0f;
    SearchEnemies();

    const Vec3 pos = transform()->position();
    if (CohortSoldier* t = targetScript.get()) {
        const float d = Vec3::Distance(t->transform()->position(), pos);
        if (c->type == CohortType::Ranged) {
            // Whether backing off is ruled out. A defender retreats towards the gate and stops
            // within 7 of it: with the gate at x 10, it has no room at 17 or less. An attacker has
            // none once it is 7 or more beyond warfareTransform.
            bool noRoom = false;
            if (c->stance == CohortStance::Defender) {
                if (auto* g = c->gateTransform()) noRoom = pos.x <= g->position().x + 7.0f;
            } else if (auto* w = c->warfareTransform()) {
                noRoom = pos.x >= w->position().x + 7.0f;
            }
            // Keeping the distance comes before shooting. A soldier with no room, or an attacker
            // within 10 of its start, falls through and shoots at close range instead.
            if (d < c->safeDistance) {
                bool retreat = !noRoom;
                if (c->stance == CohortStance::Attacker) {
                    auto* start = c->warfareStartTransform();
                    if (start && Vec3::Distance(pos, start->position()) <= 10.0f) retreat = false;
                }
                if (retreat) {
                    UpdateSituation(State::Retreating);
                    return;
                }
            }
            if (d <= c->javalineRange) {
                // While reloading, state and motion are left as they are; a later check tries
                // again.
                if (javalineReloadCounter > 0.0f) return;
                UpdateSituation(State::Shooting);
            } else {
                UpdateSituation(State::Predating);
            }
        } else if (c->type == CohortType::Mixed) {
            // Javelins go first, then the sword: with 2 left it shoots twice when in range, then
            // walks in and OnTriggerEnter starts the fight.
            if (d <= c->javalineRange && javalinesAmount >= 1) {
                if (javalineReloadCounter > 0.0f) return;
                UpdateSituation(State::Shooting);
            } else {
                UpdateSituation(State::Predating);
            }
        }
        return;
    }

    // From here on there is no target, so the soldier takes up its position or goes for the gate.
    if (statsHP <= 0.0f) return;
    if (c->stance == CohortStance::Defender) {
        auto* w = c->warfareTransform();
        if (!w) return;
        const float endX = w->position().x;
        // Defenders hold a band 7 wide in front of warfareTransform. With it at x 20 they advance
        // below 12, fall back above 19 and stand in between; the width keeps them from swinging to
        // and fro.
        if (pos.x < endX - 8.0f)
            UpdateSituation(State::Advancing);
        else if (pos.x > endX - 1.0f)
            UpdateSituation(State::Retreating);
        else
            UpdateSituation(State::Idle);
    } else if (c->type != CohortType::Ranged) {
        UpdateSituation(State::Advancing);
    } else {
        auto* g = c->gateTransform();
        if (!g) return;   // waits for the gate
        // Ranged attackers stop at javelin range from the gate and shoot it, while other attackers
        // walk on until they touch it.
        if (Vec3::Distance(pos, g->position()) <= c->javalineRange) {
            if (javalineReloadCounter > 0.0f) return;
            UpdateSituation(State::ShootingGate);
        } else {
            UpdateSituation(State::Advancing);
        }
    }
}

// The three references describe one target and are cleared together: facing reads targetTransform,
// while blows and shots read targetScript.
void CohortSoldier::ClearTarget() {
    targetObject = nullptr;
    targetTransform = nullptr;
    targetScript = nullptr;
}

void CohortSoldier::SearchEnemies() {
    Cohort* c = cohortParent.get();
    if (!c) return;
    const Vec3 pos = transform()->position();
    auto* start = c->warfareStartTransform();
    const bool hasStart = start != nullptr;
    const float startX = hasStart ? start->position().x : 0.0f;
    if (c->stance == CohortStance::Defender && c->type == CohortType::Mixed) {
        // Melee defenders still behind the gate look for nobody, so they come out before they
        // engage.
        if (auto* g = c->gateTransform(); g && pos.x < g->position().x) {
            ClearTarget();
            return;
        }
    }
    // An attacker that has not yet crossed its start line takes no target; the loop below likewise
    // skips foes beyond that line.
    if (c->stance == CohortStance::Attacker && hasStart && pos.x > startX) {
        ClearTarget();
        return;
    }
    const std::string& enemyTag = Cohort::SoldierTag(c->stance == CohortStance::Attacker ? CohortStance::Defender
                                                                                         : CohortStance::Attacker);
    CohortSoldier* best = nullptr;
    float bestDistance = 0.0f;
    int bestIndex = 0;
    // Uses find, not the index operator, so that looking for a side with no soldiers adds no empty
    // entry.
    auto listed = Registry().find(enemyTag);
    if (listed != Registry().end()) {
        // The nearest of the other side within reach; of two as near, the one listed first.
        TagList& list = listed->second;
        const std::vector<TagList::Listed>& enemies = list.soldiers;
        list.ForEachNear(pos, c->findTargetDistance, [&](int i) {
            // Where it stands first: most are out of reach, and that is known
            // without reading the soldier itself.
            GameObject* go = enemies[static_cast<size_t>(i)].object;
            const Vec3 p = go->transform()->position();
            if (hasStart && p.x > startX) return;
            const float d = Vec3::Distance(p, pos);
            // The exact distance decides here; ForEachNear only narrows the field. A foe at
            // exactly findTargetDistance still counts.
            if (d > c->findTargetDistance) return;
            CohortSoldier* s = enemies[static_cast<size_t>(i)].soldier;
            if (s->IsDeadOrFled() || !go->activeInHierarchy()) return;
            // The index settles ties without relying on the order of visits: of two foes at 4.0
            // with indices 7 and 2, index 2 wins.
            if (!best || d < bestDistance || (d == bestDistance && i < bestIndex)) {
                best = s;
                bestDistance = d;
                bestIndex = i;
            }
        });
    }
    if (!best) {
        ClearTarget();
        return;
    }
    targetObject = best->gameObject();
    targetTransform = best->gameObject();
    targetScript = best;
}

// --- states ---------------------------------------------------------------------

void CohortSoldier::Face() {
    // fowardVector points away from the side the soldier looks to. From x 10 with a target at 12
    // the yaw is 0 and the vector is -1 along x. AttackEnemyGroup depends on that sign, so both
    // must be changed together.
    Cohort* c = cohortParent.get();
    const float x = transform()->position().x;
    if (GameObject* t = targetTransform.get()) {
        const float tx = t->transform()->position().x;
        if (tx > x) {
            transform()->SetRotation(Quaternion::Euler(0, 0, 0));
            fowardVector = {-1, 0, 0};
        } else if (tx < x) {
            transform()->SetRotation(Quaternion::Euler(0, 180, 0));
            fowardVector = {1, 0, 0};
        }
        // At equal x neither branch ran, and the earlier facing stays.
        return;
    }
    // Without a target each side looks the way it advances: attackers to smaller x, others to
    // larger x.
    if (c && c->stance == CohortStance::Attacker) {
        transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        fowardVector = {1, 0, 0};
    } else {
        transform()->SetRotation(Quaternion::Euler(0, 0, 0));
        fowardVector = {-1, 0, 0};
    }
}

// Has to run after UpdateSituation has reset the speed to 1, or the boost would be lost.
void CohortSoldier::VestaSpeed() {
    Cohort* c = cohortParent.get();
    if (c && c->perk == HeroeType::Vesta)
        OnAnimateSpeedChange.Invoke(this, AnimationSpeedEventArgs{ConfigPrefsController::heroeVestaAttackspeedMultiplier});
}

// Enters a state, also when it is the current one, so a repeated Advancing or Predating sets a
// fresh course. It makes no check that the change is allowed; callers must keep Dead and Flee
// final.
void CohortSoldier::UpdateSituation(State newState) {
    Cohort* c = cohortParent.get();
    // The reset goes first, so that it does not wipe out the animation started further down.
    OnResetAnimations.Invoke(this);
    Face();
    RotateDamageBar();
    // Set before RefreshFixedStep, which reads it.
    state = newState;
    RefreshFixedStep();
    // Undoes a Vesta boost left from an earlier attack, so walking plays at normal speed.
    OnAnimateSpeedChange.Invoke(this, AnimationSpeedEventArgs{1.0f});
    engine::Rigidbody* rb = rigidbody.get();
    // LoseColliders may have marked the body for destruction while the reference still resolves;
    // it is then treated as absent.
    if (rb && rb->IsDestroying()) rb = nullptr;
    switch (newState) {
    case State::Idle:
        if (rb) {
            // Undoes the kinematic mode of a fight, since a kinematic body would not follow the
            // velocities set for walking.
            rb->isKinematic = false;
            rb->velocity = {};
            OnAnimateIdle.Invoke(this);
        }
        break;
    case State::Advancing: {
        if (c && c->stance == CohortStance::Defender) {
            if (auto* w = c->warfareTransform()) MoveTowards(w->position(), false);
        } else {
            MainController* mc = mainController.get();
            // With no controller the gate counts as standing. Once it has fallen, attackers walk
            // straight on along smaller x.
            const bool gateStands = !mc || mc->gateLifeActual > 0.0f;
            auto* g = c ? c->gateTransform() : nullptr;
            if (gateStands && g)
                MoveTowards(g->position(), false);
            else
                MoveTowards({-1, 0, 0}, true);
        }
        break;
    }
    case State::Fighting:
    case State::AttackingGate:
        VestaSpeed();
        // A kinematic body isn't pushed about by the crowd while it strikes. Idle, or the fall of
        // the gate, turns this off again.
        if (rb) rb->isKinematic = true;
        OnAnimateAttack.Invoke(this);
        break;
    case State::Shooting:
    case State::ShootingGate:
        VestaSpeed();
        // Entering the state only starts the animation; ShootJavaline launches the shot and
        // returns the soldier to Idle.
        OnAnimateShoot.Invoke(this);
        break;
    case State::Dead:
        OnAnimateDie.Invoke(this);
        StopBody();
        break;
    case State::Retreating: {
        OnAnimateRun.Invoke(this);
        const float x = transform()->position().x;
        // Face has just turned the soldier towards its target, so it is turned round here to run
        // with its back to it. The damage bar then has to be set a second time.
        if (GameObject* t = targetTransform.get()) {
            const float tx = t->transform()->position().x;
            if (tx > x)
                transform()->SetRotation(Quaternion::Euler(0, 180, 0));
            else if (tx < x)
                transform()->SetRotation(Quaternion::Euler(0, 0, 0));
        } else {
            const bool attacker = c && c->stance == CohortStance::Attacker;
            transform()->SetRotation(Quaternion::Euler(0, attacker ? 0.0f : 180.0f, 0));
        }
        RotateDamageBar();
        Vec3 dir{1, 0, 0};
        // Attackers fall back along larger x; defenders run for the gate, or along smaller x if
        // there is none.
        if (c && c->stance != CohortStance::Attacker) {
            dir = {-1, 0, 0};
            if (auto* g = c->gateTransform()) dir = Flat(g->position() - transform()->position()).Normalized();
        }
        if (rb) rb->velocity = dir * moveSpeed;
        break;
    }
    case State::Predating:
        // Steers for where the target stands now. The course isn't followed frame by frame; the
        // next timed check sets it anew.
        if (GameObject* t = targetTransform.get()) MoveTowards(t->transform()->position(), false);
        break;
    case State::Flee:
        OnAnimateRun.Invoke(this);
        transform()->SetRotation(Quaternion::Euler(0, 0, 0));
        RotateDamageBar();
        engine::Resources::Instantiate("Particles/ParticlesSurrender", transform()->position() + Vec3{0, 0.5f, 0},
                                       Quaternion::Euler(-90, 0, 0), transform());
        break;
    }
}

// target is a point, or a ready direction when isDirection is true. CheckObstacles must run before
// TryToMove, which reads the flags it leaves. A soldier hemmed in stands idle instead of running
// on the spot.
void CohortSoldier::MoveTowards(Vec3 target, bool isDirection) {
    Vec3 direction = isDirection ? target : Flat(target - transform()->position());
    CheckObstacles(direction);
    if (TryToMove(direction))
        OnAnimateRun.Invoke(this);
    else
        OnAnimateIdle.Invoke(this);
}

// Counts colliders on child objects as its own too, so a soldier's own parts don't block its rays.
bool CohortSoldier::IsOwnCollider(const engine::Collider* col) const {
    const engine::Transform* t = col->transform();
    return t == transform() || t->IsChildOf(transform());
}

// True if the first foreign collider ahead has one of the tags. Anything else found first, such as
// a foe, means not blocked, even with a wall behind it.
bool CohortSoldier::IsBlocked(Vec3 origin, Vec3 direction, float length, const std::vector<std::string>& tags) {
    const int n = engine::Physics::RaycastNonAlloc(origin, direction, hitResults.data(), static_cast<int>(hitResults.size()),
                                                   length, kObstacleRayMask);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = hitResults[static_cast<size_t>(i)];
        const engine::Collider* col = hit.collider;
        // A collider the ray starts inside is not in the way (the soldier's own
        // box, or one it overlaps): only what lies ahead can block.
        if (!col || hit.distance <= 0.0f || IsOwnCollider(col)) continue;
        // The first thing in the way decides.
        const std::string& tag = col->gameObject()->tag;
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    return false;
}

void CohortSoldier::CheckObstacles(Vec3 direction) {
    obstacleFront = obstacleLeft = obstacleRight = false;
    const Vec3 u = direction.Normalized();
    // A zero direction means it already stands at the goal; there is nothing to cast along.
    if (u.SqrMagnitude() == 0.0f) return;
    Cohort* c = cohortParent.get();
    const auto& tags = (c && c->stance == CohortStance::Attacker) ? attackHitTags : defenceHitTags;
    const float length = ConfigPrefsController::unitStats_General_ObstacleCastDistance;
    const Vec3 origin = transform()->position() + Vec3{0, 0.5f, 0};
    const Vec3 p = TurnY(u, 90.0f);
    // Three parallel rays, one in the middle and one 0.2 to each side, cover a strip 0.4 wide, so
    // that it doesn't clip what the middle ray just misses.
    obstacleFront = IsBlocked(origin, u, length, tags) || IsBlocked(origin + p * 0.2f, u, length, tags) ||
                    IsBlocked(origin - p * 0.2f, u, length, tags);
    if (!obstacleFront) return;
    // The side counts as blocked if either the 70 or the 35 degree ray is. When it is free,
    // obstacleRight stays false without having been tested, so TryToMove must ask for the left
    // first.
    obstacleLeft = IsBlocked(origin, TurnY(u, 70.0f), length, tags) || IsBlocked(origin, TurnY(u, 35.0f), length, tags);
    // A free left is taken before the right is looked at.
    if (!obstacleLeft) return;
    obstacleRight = IsBlocked(origin, TurnY(u, -70.0f), length, tags) || IsBlocked(origin, TurnY(u, -35.0f), length, tags);
}

bool CohortSoldier::TryToMove(Vec3 direction) {
    // Stops first, so that returning false leaves the soldier standing rather than drifting on its
    // old course.
    StopBody();
    Vec3 u = direction.Normalized();
    if (obstacleFront) {
        // Turns 70 degrees aside, the wider of the two angles tested, and keeps full speed.
        if (!obstacleLeft)
            u = TurnY(u, 70.0f);
        else if (!obstacleRight)
            u = TurnY(u, -70.0f);
        else
            return false;
    }
    if (auto* rb = rigidbody.get(); rb && !rb->IsDestroying()) rb->velocity = u.Normalized() * moveSpeed;
    return true;
}

void CohortSoldier::StopBody() {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb || rb->IsDestroying()) return;
    // A kinematic body is not driven by velocity, so it is held by moving it to where it already
    // is.
    if (rb->isKinematic)
        rb->MovePosition(transform()->position());
    else
        rb->velocity = {};
}

// --- physics ----------------------------------------------------------------------

// Only a fleeing soldier or a siege engine moves in the fixed step; the rest
// leave the pass alone. Their state changes through UpdateSituation, their
// cohort's type only when it is configured.
void CohortSoldier::RefreshFixedStep() {
    const Cohort* c = cohortParent.get();
    SetFixedUpdateWanted(!(c && c->type != CohortType::Siege && state != State::Flee));
}

void CohortSoldier::FixedUpdate() {
    if (state == State::Dead || state == State::AttackingGate) return;
    const float step = engine::Time::deltaTime();
    if (state == State::Flee) {
        Vec3 p = transform()->position();
        // Moves the transform directly because LoseColliders has taken the body away. It isn't
        // stopped by anything on the way out.
        p.x += moveSpeed * step;
        transform()->SetPosition(p);
        return;
    }
    Cohort* c = cohortParent.get();
    if (!c || c->type != CohortType::Siege) return;
    const int screen = Screen();
    // Siege engines roll only on screens 1, 3 and 5.
    if (screen != 1 && screen != 3 && screen != 5) return;
    engine::Rigidbody* rb = rigidbody.get();
    if (c->isElephant()) {
        const float myX = transform()->localPosition.x;
        for (const auto& ref : SoldiersWithTag("CohortAttack")) {
            CohortSoldier* o = ref.get();
            if (!o || o == this || o->statsHP <= 0.0f) continue;
            Cohort* oc = o->cohortParent.get();
            if (!oc || !oc->isElephant()) continue;
            const float otherX = o->transform()->localPosition.x;
            // Only a living elephant with a local x larger by less than 5 halts this one: at 10 it
            // waits for one at 14, but not for one at 15 or at 9.
            if (otherX > myX && myX > otherX - 5.0f) {
                // Cleared so that the run animation is started again once the way is free.
                siegeAlreadyAdvancing = false;
                OnAnimateIdle.Invoke(this);
                return;
            }
        }
    }
    if (!siegeAlreadyAdvancing) {
        siegeAlreadyAdvancing = true;
        OnAnimateRun.Invoke(this);
    }
    const Vec3 p = transform()->position();
    // Drifts towards the middle lane at 0.5 a second: at z 2, a is 1 and z falls; at z -2 it
    // rises. Within 0.75 of the middle it rolls straight.
    const float a = p.z < -0.75f ? -1.0f : (p.z > 0.75f ? 1.0f : 0.0f);
    const Vec3 next{p.x - moveSpeed * step, p.y, p.z + a * (-0.5f * step)};
    if (rb && !rb->IsDestroying())
        rb->MovePosition(next);
    else
        transform()->SetPosition(next);
}

// Starts close combat by contact. A siege engine reacts to the gate alone; a Mixed soldier to foes
// and, when attacking, to the gate. Ranged soldiers ignore contacts.
void CohortSoldier::OnTriggerEnter(engine::Collider* other) {
    if (IsDeadOrFled() || !other) return;
    Cohort* c = cohortParent.get();
    if (!c) return;
    GameObject* go = other->gameObject();
    const bool isGate = go->tag == "Gate";
    if (c->type == CohortType::Siege) {
        if (state != State::AttackingGate && isGate) SetGateAttack(go);
    } else if (c->type == CohortType::Mixed) {
        const bool enemy = (c->stance == CohortStance::Defender && go->tag == "CohortAttack") ||
                           (c->stance == CohortStance::Attacker && go->tag == "CohortDefence");
        // A foe comes before the gate and isn't tied to the state, so it also draws off a soldier
        // that is striking the gate or fighting another.
        if (enemy)
            SetMeeleeAttack(go);
        else if (state != State::AttackingGate && isGate && c->stance == CohortStance::Attacker)
            SetGateAttack(go);
    }
}

void CohortSoldier::OnTriggerStay(engine::Collider* other) {
    // Its own side and state first: most contacts are ruled out without reading the other object.
    if (!other) return;
    Cohort* c = cohortParent.get();
    if (!c || c->type != CohortType::Mixed || c->stance != CohortStance::Attacker) return;
    // Picks up a gate whose first contact has already passed, for instance when a fight ends while
    // the soldier still touches it.
    if (state == State::Fighting || state == State::AttackingGate || IsDeadOrFled()) return;
    if (other->gameObject()->tag != "Gate") return;
    auto* g = c->gateTransform();
    // With the gate at x 5, only soldiers at 7 or less join in.
    if (!g || transform()->position().x > g->position().x + 2.0f) return;
    SetGateAttack(other->gameObject());
}

void CohortSoldier::SetMeeleeAttack(GameObject* other) {
    // The target is set before the state is entered, because Face reads targetTransform to turn
    // the soldier towards it.
    gateScript = nullptr;
    targetObject = other;
    targetTransform = other;
    targetScript = other ? other->GetComponent<CohortSoldier>() : nullptr;
    UpdateSituation(State::Fighting);
}

void CohortSoldier::SetGateAttack(GameObject* other) {
    UpdateSituation(State::AttackingGate);
    // HitEnemyMeelee prefers a soldier to the gate, so an old target left here would take the
    // blows meant for the gate.
    ClearTarget();
    GateController* gate = other ? other->GetComponent<GateController>() : nullptr;
    // The touched collider may sit on a child of the object that holds the controller.
    if (!gate && other) gate = other->GetComponentInParent<GateController>();
    gateScript = gate;
}

// --- blows ------------------------------------------------------------------------

float CohortSoldier::WarCryFactor() const {
    // The extra share of damage, 0 when it doesn't apply. With a base of 0.2, 0.05 per level and
    // level 2 it gives 0.3.
    Cohort* c = cohortParent.get();
    if (!c || c->faction != Faction::Dravikan || !UpgradesController::isWarcryActive) return 0.0f;
    return ConfigPrefsController::generalPowerWarCryDamageBase +
           ConfigPrefsController::generalPowerWarCryDamagePerLevel *
               static_cast<float>(PlayerSaveController::GeneralTechPowers_WarCry);
}

void CohortSoldier::HitEnemyMeelee() {
    // A blow already under way when the soldier fell does not land.
    if (IsDeadOrFled()) return;
    Cohort* c = cohortParent.get();
    if (!c) return;
    // a is the plain blow and b gathers the bonuses. The bonus by kind of soldier is taken from a
    // alone, then the war cry from the sum: a of 10 with a bonus of 0.5 makes b 5, and a war cry
    // of 0.2 adds 3, so 18 lands.
    const float a = statsATK * c->statsATKBonus;
    float b = (c->perk == HeroeType::DravikanCommander && !c->isHeroe) ? a * ConfigPrefsController::heroeDravikanCommanderAttack
                                                                        : 0.0f;
    CohortSoldier* t = targetScript.get();
    if (t) {
        if (Cohort* tc = t->cohortParent.get()) {
            if (c->subType == CohortSubType::Spear && tc->subType == CohortSubType::Mounted)
                b += a * ConfigPrefsController::bonusDamageSpearVsMounted;
            else if (c->subType == CohortSubType::Mounted && tc->subType == CohortSubType::Javaline)
                b += a * ConfigPrefsController::bonusDamageMountedVsJavaline;
        }
    }
    b += (a + b) * WarCryFactor();
    c->PlaySoundAttackMelee(audioSource.get());
    if (t) {
        // Rolled before the damage: a foe that takes flight here is no longer hurt by the blow,
        // since Hitted ignores the fled.
        if (c->perk == HeroeType::BarbarianCommander) t->TryFlee(ConfigPrefsController::heroeBarbarianCommanderFear);
        if (c->perk == HeroeType::Gladiatrix) t->TryBleed(ConfigPrefsController::heroeGladiatrixBleedChance);
        // The Ripper hero strikes everyone in reach instead of the target alone; the target gets
        // no separate hit.
        if (c->perk == HeroeType::Ripper && c->isHeroe)
            AttackEnemyGroup(a + b, ConfigPrefsController::heroeRipperAttackRange, ConfigPrefsController::heroeRipperAttackDotRadius);
        else
            t->Hitted(a + b, true, this);
    } else if (GateController* g = gateScript.get()) {
        g->Hitted(a + b);
    }
}

void CohortSoldier::AttackEnemyGroup(float damage, float range, float dotRadius) {
    Cohort* c = cohortParent.get();
    if (!c) return;
    const std::string& enemyTag = Cohort::SoldierTag(c->stance == CohortStance::Attacker ? CohortStance::Defender
                                                                                         : CohortStance::Attacker);
    const Vec3 pos = transform()->position();
    auto listed = Registry().find(enemyTag);
    if (listed == Registry().end()) return;
    // Those within reach, in the list's order; held by reference, as a hit may
    // end a soldier and change the list.
    TagList& list = listed->second;
    std::vector<int> near;
    // The smaller of the two radii is enough, because the loop below demands both.
    list.ForEachNear(pos, std::min(range, c->findTargetDistance), [&](int i) { near.push_back(i); });
    std::sort(near.begin(), near.end());
    std::vector<engine::Ref<CohortSoldier>> enemies;
    enemies.reserve(near.size());
    for (int i : near) enemies.push_back(list.refs[static_cast<size_t>(i)]);
    for (const auto& ref : enemies) {
        CohortSoldier* s = ref.get();
        // Checked only now, since an earlier hit in this loop may have changed things.
        if (!s || s->IsDeadOrFled()) continue;
        const Vec3 p = s->transform()->position();
        const float d = Vec3::Distance(p, pos);
        if (!(d < range && d <= c->findTargetDistance)) continue;
        // fowardVector points backwards, so a foe 2 ahead gives -2 and one 2 behind gives 2; a
        // dotRadius of 0 would strike only those ahead. Passing no attacker means the victims at
        // the gate don't turn on the striker.
        if (Vec3::Dot(p - pos, fowardVector) < dotRadius) s->Hitted(damage, true, nullptr);
    }
}

void CohortSoldier::ShootJavaline() {
    if (IsDeadOrFled()) return;
    Cohort* c = cohortParent.get();
    CohortSoldier* t = targetScript.get();
    GameObject* targetGo = targetTransform.get();
    const bool atGate = state == State::ShootingGate;
    auto* gate = c ? c->gateTransform() : nullptr;
    // Without a living target or a gate to aim at, no javelin is spent and the reload doesn't
    // start; it just goes back to Idle.
    if (c && ((t && targetGo) || (atGate && gate))) {
        // Ranged soldiers never run out; others use up their stock and then close in.
        if (c->type != CohortType::Ranged) javalinesAmount -= 1;
        javalineReloadCounter = c->javalineReloadSpeed;
        const Vec3 A = atGate ? gate->position() : targetGo->transform()->position();
        const Vec3 R = rangedPositionTransform ? rangedPositionTransform->transform()->position() : transform()->position();
        const Vec3 aim = A - R;
        // A target on top of the throwing point has no direction, so the zero vector stands in for
        // it.
        const Vec3 u = aim.Magnitude() < 0.00001f ? Vec3{} : aim.Normalized();
        const engine::Vec2 cp = engine::Random::Gameplay().InsideUnitCircle();
        // The landing point lies 5 beyond the target on the ground, plus a random offset within
        // precisionRadiusError. Thrown level along x at a target at 10, it comes down around 15.
        const Vec3 L{A.x + 5.0f * u.x + cp.x * precisionRadiusError, 0.0f, A.z + 5.0f * u.z + cp.y * precisionRadiusError};
        const Vec3 S = R + Vec3{0.07f, 0.02f, 0.0f};
        // Angles of a look rotation along the aim.
        const float flat = std::sqrt(aim.x * aim.x + aim.z * aim.z);
        // The yaw falls back to 0 for an aim straight up or down, where it has no meaning.
        const float ey = (flat > 0.0f || aim.z != 0.0f) ? std::atan2(aim.x, aim.z) * engine::kRad2Deg : 0.0f;
        const float ex = -std::atan2(aim.y, flat) * engine::kRad2Deg;
        GameObject* shot = templateJavaline.empty()
                               ? nullptr
                               : engine::Resources::Instantiate(templateJavaline, S, Quaternion::Euler(ex, ey - 90.0f, 270.0f));
        const float base = statsRATK * c->statsATKBonus;
        float h = 0.0f;
        if (t && c->subType == CohortSubType::Javaline && t->cohortParent && t->cohortParent->subType == CohortSubType::Spear)
            h = base * ConfigPrefsController::bonusDamageJavalineVsSpear;
        h += (base + h) * WarCryFactor();
        // Comes last, so a critical hit multiplies every bonus before it: base 10 with h at 2 and
        // 0.5 for the critical adds 6, making 18.
        if (c->perk == HeroeType::Gladiator &&
            engine::Random::Gameplay().NextFloat() < ConfigPrefsController::heroeGladiatorCriticalHitChance) {
            if (GameObject* fx = engine::Resources::Instantiate("Particles/ParticlesCriticalHit",
                                                                transform()->position() + Vec3{0, 1.5f, 0},
                                                                Quaternion::Euler(-90, 0, 0), transform()))
                engine::Destroy(fx, 2.0f);
            h += (base + h) * ConfigPrefsController::heroeGladiatorCriticalHitDamage;
        }
        if (shot) {
            shot->tag = atGate ? "JavalineGate" : (c->stance == CohortStance::Attacker ? "JavalineAttack" : "JavalineDefence");
            // Halfway to the landing point and at the height of the throw, given to the arrow
            // along with the end point.
            const Vec3 middle{R.x + (L.x - R.x) / 2.0f, R.y, R.z + (L.z - R.z) / 2.0f};
            if (auto* arrow = shot->GetComponent<ArrowBehaviour>())
                arrow->SetTarget(middle, L, 0.1f * Vec3::Distance(L, S), base + h, nullptr);
        }
        c->PlaySoundAttackRanged(audioSource.get());
    }
    // Runs even if nothing was thrown, so the soldier isn't left in a shooting state; the next
    // check decides anew.
    UpdateSituation(State::Idle);
}

// --- hits, death, rewards -------------------------------------------------------

void CohortSoldier::Hitted(float damage, bool isMelee, CohortSoldier* meleeTarget) {
    if (IsDeadOrFled()) return;
    OnAnimateHitted.Invoke(this);
    // Each hit costs at least 1, so a damage of 0.3 still takes a whole point.
    statsHP -= std::max(damage, 1.0f);
    CheckUnitDead();
    Cohort* c = cohortParent.get();
    // Follows CheckUnitDead, which changes the state if the hit was fatal, so only a survivor
    // leaves the gate to face its attacker.
    if (state == State::AttackingGate && isMelee && meleeTarget && c && c->type != CohortType::Siege)
        SetMeeleeAttack(meleeTarget->gameObject());
    if (transformHealth) {
        RotateDamageBar();
        ShowDamage();
    }
}

void CohortSoldier::Bleeding() {
    if (!IsBleeding() || state == State::Dead) return;
    if (state == State::Flee && statsHP <= 0.0f) return;   // bled out while fleeing: already paid for
    Cohort* c = cohortParent.get();
    const float maxHP = c ? c->statsMaxHP() : 0.0f;
    // Bleeding takes a share of the maximum each second, not of what is left: 0.05 of 200 costs 10
    // a second at any health.
    statsHP -= engine::Time::deltaTime() * ConfigPrefsController::heroeGladiatrixBleedDPSPercentage * maxHP;
    if (transformHealth) {
        if (auto* r = rendererHealth.get()) r->SetEnabled(true);
        if (auto* r = rendererHealthBack.get()) r->SetEnabled(true);
        RefreshHealthbar();
    }
    CheckUnitDead();
}

void CohortSoldier::CheckUnitDead() {
    if (statsHP > 0.0f || state == State::Dead) return;
    if (state == State::Flee) {
        // Flee is final: a fleeing soldier that bleeds out paid its reward when
        // it fled and lost its colliders then; it only stops bleeding.
        StopBleedEffects();
        return;
    }
    Cohort* c = cohortParent.get();
    if (c) c->PlaySoundDie(audioSource.get());
    // Entering Dead first lets the body be stopped while it still exists, and makes later calls
    // return at the top.
    UpdateSituation(State::Dead);
    TryToGiveReward();
    LoseColliders();
    StopBleedEffects();
    // The dead count as gone at once; those that flee do so only when they reach the edge in
    // Update.
    MarkGone();
    if (c && c->isHeroe && c->perk == HeroeType::Arcani) UpgradesController::isExtraMoneyActive = false;
    if (c && c->isElephant()) TarvelEventHandler::onElephantKill.Dispatch();
}

// Removes only the particles. The Bleed bit stays set, so TryBleed can't start a second bleeding.
void CohortSoldier::StopBleedEffects() {
    if (!IsBleeding()) return;
    if (GameObject* fx = bleedParticles.get()) {
        engine::Destroy(fx);
        bleedParticles = nullptr;
    }
}

void CohortSoldier::LoseColliders() {
    // Components may outlive this call for a moment, which is why users of the body ask
    // IsDestroying. The receivers lose their whole object, so arrows can't hit them any more.
    if (auto* rb = rigidbody.get()) engine::Destroy(rb);
    if (auto* b = colliderBox.get()) engine::Destroy(b);
    if (auto* cap = colliderCapsule.get()) engine::Destroy(cap);
    if (auto* r = arrowReceiverColider.get()) engine::Destroy(r->gameObject());
    for (auto& extra : extraArrowReceiverColider)
        if (auto* r = extra.get()) engine::Destroy(r->gameObject());
}

// Heroes and siege engines don't flee. A chance of 0.25 succeeds when the roll is below 0.25.
void CohortSoldier::TryFlee(float chance) {
    Cohort* c = cohortParent.get();
    if (IsDeadOrFled() || !c || c->isHeroe || c->type == CohortType::Siege) return;
    if (!(chance > engine::Random::Gameplay().NextFloat())) return;
    UpdateSituation(State::Flee);
    // Flight pays like a kill. MarkGone isn't called here, as the soldier is still crossing the
    // field.
    TryToGiveReward();
    LoseColliders();
}

void CohortSoldier::TryBleed(float chance) {
    Cohort* c = cohortParent.get();
    // A soldier bleeds once at most, but one already in flight can still be made to bleed.
    if (IsBleeding() || state == State::Dead || !c || c->isHeroe || c->type == CohortType::Siege) return;
    if (!(chance > engine::Random::Gameplay().NextFloat())) return;
    // Adds the bit and leaves other effects in place.
    statusEffect = static_cast<CohortSoldierStatusEffect>(static_cast<int32_t>(statusEffect) |
                                                          static_cast<int32_t>(CohortSoldierStatusEffect::Bleed));
    bleedParticles = engine::Resources::Instantiate("Particles/ParticlesBleed", transform()->position() + Vec3{0, 1, 0},
                                                    Quaternion::Euler(-90, 0, 0), transform());
}

void CohortSoldier::TryToGiveReward() {
    // Each soldier pays once, however it leaves the battle.
    if (rewardGiven_) return;
    Cohort* c = cohortParent.get();
    MainController* mc = Driver();
    if (!c || !mc) return;
    const int screen = Screen();
    // Pays only for soldiers of the side the player is fighting, the reverse of IsPlayerSide; a
    // screen in neither group pays nothing.
    const bool pays = c->stance == CohortStance::Attacker ? (screen == 0 || screen == 1 || screen == 4 || screen == 5)
                                                          : (screen == 2 || screen == 3);
    if (!pays) return;
    // Set only after the checks, so a call that could not pay doesn't use up the reward.
    rewardGiven_ = true;
    // The wave's soldier count is 0 before the first home wave of a run.
    const int amount = std::max(WaveController::amountSoldiers, 1);
    const int wave = PlayerSaveController::playerWave();
    // The level adds to the factor in a straight line: 0.1 per level at level 3 gives 1.3. The
    // extra money below multiplies that result.
    float gold = ConfigPrefsController::GetUnitsBarbarianIncomeMoney(wave, amount) *
                 (1.0f + ConfigPrefsController::generalBaseIncomeKillPerLevel *
                             static_cast<float>(PlayerSaveController::GeneralTechBase_IncomeKill));
    if (UpgradesController::isExtraMoneyActive) gold *= 1.0f + ConfigPrefsController::heroeArcaniExtraMoney;
    const float exp = ConfigPrefsController::GetUnitsBarbarianIncomeExp(wave, amount) *
                      (1.0f + ConfigPrefsController::generalBaseExperienceKillPerLevel *
                                  static_cast<float>(PlayerSaveController::GeneralTechBase_ExperienceKill));
    mc->KilledEnemy(gold, exp);
}

// --- health bar -------------------------------------------------------------------

void CohortSoldier::RefreshHealthbar() {
    // A full bar is 0.94 wide, half health gives 0.47. Clamping keeps health above the maximum
    // from stretching it.
    if (GameObject* h = transformHealth.get())
        h->transform()->localScale = {0.94f * std::clamp(healthPercentage(), 0.0f, 1.0f), 0.6f, 1.0f};
}

void CohortSoldier::ShowDamage() {
    if (auto* sparks = hitParticles.get()) sparks->Emit(10);
    GameObject* h = transformHealth.get();
    if (!h) return;
    if (auto* r = rendererHealth.get()) r->SetEnabled(true);
    if (auto* r = rendererHealthBack.get()) r->SetEnabled(true);
    // Ends the running shrink and the pending hide from an earlier hit; otherwise the old timer
    // would hide the bar too soon.
    engine::Tween::Kill(h);
    const float ratio = std::clamp(healthPercentage(), 0.0f, 1.0f);
    engine::Tween::Scale(h->transform(), Vec3{0.94f * ratio, 0.6f, 1.0f}, 0.5f).SetEase(engine::Ease::InOutSine).SetTarget(h);
    engine::Ref<CohortSoldier> self(this);
    // The bar stays for 3 seconds, or at zero health just the 0.5 that the shrinking takes. The
    // soldier may be gone by then, so the reference is asked again.
    engine::Tween::DelayedCall(h, ratio <= 0.0f ? 0.5f : 3.0f, [self] {
        if (CohortSoldier* s = self.get()) s->FinishedShowingDamage();
    });
}

void CohortSoldier::FinishedShowingDamage() {
    if (auto* r = rendererHealth.get()) r->SetEnabled(false);
    if (auto* r = rendererHealthBack.get()) r->SetEnabled(false);
}

// Sets the bar's world rotation from the soldier's yaw, so it must be called after each turn or
// the bar would swing round with the soldier.
void CohortSoldier::RotateDamageBar() {
    GameObject* bar = transformMainHealth.get();
    if (!bar) return;
    const float yaw = transform()->eulerAngles().y;
    // Allows half a degree of slack, because the angle read back from a rotation is rarely exactly
    // 180.
    const bool facingMinusX = std::fabs(yaw - 180.0f) < 0.5f;
    const int screen = Screen();
    // On screen 0 an attacker at yaw 180 gets 180 less 180, so 0; on screen 3 a defender at yaw 0
    // gets 220.
    float angle = (screen <= 1) ? (facingMinusX ? 180.0f : 0.0f) : (facingMinusX ? 35.0f : 220.0f);
    Cohort* c = cohortParent.get();
    if (c && c->stance == CohortStance::Attacker) angle -= 180.0f;
    bar->transform()->SetRotation(Quaternion::Euler(0, angle, 0));
}

void CohortSoldier::TurnHealthBar() { RotateDamageBar(); }
