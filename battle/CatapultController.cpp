/*
 * Throws boulders and reloads, on two clocks that do not wait for each other. Update fills the
 * counter that IsReloaded reads, while ShootBoulder starts a chain for the arm: FireBoulder
 * releases the load, Reload brings the arm back and FinishedReloading puts new boulders on it. The
 * two boulder arrays hold only what lies on the arm. SetInitialStatus gives the first load, so it
 * has to run before the first throw.
 */
#include "battle/CatapultController.h"

#include "battle/ArrowBoulderBehaviour.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/DefenceCommon.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"

using engine::GameObject;
using engine::Vec3;

void CatapultController::Awake() {
    timeReload = ConfigPrefsController::cooldownCatapult;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// The counter gains base * (1 + perLevel * level) per second: with a base of 1, 0.1 per level and
// level 5 it gains 1.5, so a timeReload of 6 takes 4 seconds.
void CatapultController::Update() {
    using C = ConfigPrefsController;
    // The player's saved level sets the pace of every catapult, the enemy city's too.
    timeReloadCounter += engine::Time::deltaTime() *
                         (C::cooldownCatapultBase + C::cooldownCatapultBase * C::cooldownCatapultPerLevel *
                                                        static_cast<float>(PlayerSaveController::CatapultLvl));
    if (timeReloadCounter > timeReload) timeReloadCounter = timeReload;
}

// The level must be above the threshold, not equal to it: level 25 shows only decoration 0, level
// 26 shows 0 and 1.
bool CatapultController::DecorationShown(int index, int level) {
    static constexpr int kFrom[4] = {10, 25, 50, 75};
    return index >= 0 && index < 4 && level > kFrom[index];
}

void CatapultController::SetInitialStatus() {
    const int s = defences::Screen();
    // Screens up to 1 use the player's level and 2 to 5 the enemy's; later screens use 0, which
    // shows no decoration.
    const int level = s <= 1 ? PlayerSaveController::CatapultLvl : s <= 5 ? EnemyPrefsController::CatapultLvl : 0;
    for (size_t i = 0; i < upgradesObject.size(); ++i)
        if (auto* deco = upgradesObject[i].get()) deco->SetActive(DecorationShown(static_cast<int>(i), level));
    FinishedReloading();
}

// What still lies on the arm is destroyed first, so loading twice does not stack boulders. Thrown
// ones are not touched, as FireBoulder has already emptied both arrays.
void CatapultController::FinishedReloading() {
    for (auto& b : bouldersArray)
        if (GameObject* go = b.get()) engine::Destroy(go);
    bouldersArray.clear();
    bouldersScriptArray.clear();
    GameObject* arm = catapultArmTransform.get();
    engine::Transform* parent = arm ? arm->transform() : transform();
    const GameObject* rest = boulderPosition.get();
    const Vec3 at = rest ? rest->transform()->position() : parent->position();
    const bool small = catapultSelected == CatapultAmmoType::Small;
    auto& rng = engine::Random::Gameplay();
    for (int i = 0; i < (small ? kSmallBoulders : 1); ++i) {
        GameObject* b = engine::Resources::Instantiate(small ? templateBoulderSmall : templateBoulderBig, parent);
        if (!b) continue;
        Vec3 p = at;
        if (small) {
            p.x += rng.Range(-0.15f, 0.15f);
            p.y += rng.Range(-0.02f, 0.08f);
            p.z += rng.Range(-0.15f, 0.15f);
        }
        b->transform()->SetPosition(p);
        bouldersArray.push_back(b);
        bouldersScriptArray.push_back(b->GetComponent<ArrowBoulderBehaviour>());
    }
}

// Whether the counter is full is not asked here; that is left to the caller. With an arm the next
// load comes 0.4 + 0.5 + 1.0 = 1.9 s after the throw, without one after 1.5 s; both lie past the
// release at 0.14 s, so FireBoulder still finds the old load.
void CatapultController::ShootBoulder(Vec3 target) {
    timeReloadCounter = 0.0f;
    positionTarget = target;
    Invoke("FireBoulder", [this] { FireBoulder(); }, kReleaseDelay);
    if (GameObject* arm = catapultArmTransform.get()) {
        engine::Tween::Kill(arm);
        engine::Tween::Rotate(arm->transform(), {75.0f, 0.0f, 0.0f}, kSwingTime)
            .SetEase(engine::Ease::OutBounce)
            .OnComplete([self = engine::Ref<CatapultController>(this)] {
                if (CatapultController* c = self.get()) c->Reload();
            });
    } else {
        Reload();
    }
    defences::PlayBattleSound(audioSource.get(), sfxShoot, AudioPrefsController::volumeBattleCatapultShoot);
}

// On player screens the general upgrade multiplies the result: base 100, 10 per level and level 5
// give 150, and an upgrade of 0.02 at level 10 makes it 180. On screens that are neither the
// player's nor an invasion the damage is 0.
float CatapultController::BoulderDamage(CatapultAmmoType ammo) {
    using C = ConfigPrefsController;
    const int s = defences::Screen();
    const bool big = ammo == CatapultAmmoType::Big;
    const float base = big ? C::damageCatapultAmmoBigBase : C::damageCatapultAmmoSmallBase;
    const float perLevel = big ? C::damageCatapultAmmoBigPerLevel : C::damageCatapultAmmoSmallPerLevel;
    float d = 0.0f;
    if (defences::PlayerScreen(s)) {
        const int lvl = big ? PlayerSaveController::CatapultAmmoBigLvl : PlayerSaveController::CatapultAmmoSmallLvl;
        d = base + perLevel * static_cast<float>(lvl);
        d += d * C::generalBaseCatapultDamagePerLevel * static_cast<float>(PlayerSaveController::UpgradeCatapultDamageLevel());
    } else if (defences::InvasionScreen(s)) {
        const int lvl = big ? EnemyPrefsController::CatapultAmmoBigLvl : EnemyPrefsController::CatapultAmmoSmallLvl;
        d = base + perLevel * static_cast<float>(lvl);
    }
    return d * CardsHooks::Get().CardMultiplier(CardEffect::CatapultDamage);
}

Vec3 CatapultController::MiddlePoint(Vec3 s, Vec3 t) {
    return {s.x + (t.x - s.x) * 0.5f, 4.0f, s.z + (t.z - s.z) * 0.5f};
}

// Ammunition and damage are read at the release, not at the throw. The first boulder goes exactly
// to the target, the others up to errorRadius off in x and in z. Each boulder carries the full
// damage; it is not shared out.
void CatapultController::FireBoulder() {
    const float damage = BoulderDamage(catapultSelected);
    auto& rng = engine::Random::Gameplay();
    bool first = true;
    for (auto& ref : bouldersScriptArray) {
        ArrowBoulderBehaviour* boulder = ref.get();
        if (!boulder) continue;
        Vec3 t = positionTarget;
        if (!first) {
            t.x += rng.Range(-errorRadius, errorRadius);
            t.z += rng.Range(-errorRadius, errorRadius);
        }
        first = false;
        const Vec3 s = boulder->transform()->position();
        boulder->SetTarget(catapultSelected, s, MiddlePoint(s, t), t, FlightTime(s, t), damage);
    }
    bouldersArray.clear();
    bouldersScriptArray.clear();
}

void CatapultController::Reload() {
    defences::PlayBattleSound(audioSource.get(), sfxReload, AudioPrefsController::volumeBattleCatapultReload);
    GameObject* arm = catapultArmTransform.get();
    if (!arm) {
        Invoke("FinishedReloading", [this] { FinishedReloading(); }, kReturnDelay + kReturnTime);
        return;
    }
    engine::Tween::Rotate(arm->transform(), {0.0f, 0.0f, 0.0f}, kReturnTime)
        .SetDelay(kReturnDelay)
        .OnComplete([self = engine::Ref<CatapultController>(this)] {
            if (CatapultController* c = self.get()) c->FinishedReloading();
        });
}
