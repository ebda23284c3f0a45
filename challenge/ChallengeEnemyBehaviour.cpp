/*
 * Runs one enemy from its first step to its removal. Start scales health and shield by dificulty;
 * FixedUpdate then moves it along negative x while it is alive and moving, and Update ends its
 * stops and removes it after death. Hit and ShieldHit lower the two health values and halt it
 * through Stop, which Update undoes when the time is over. lastTriggerName is more than an
 * animation detail, since hasShield reads it and speed depends on hasShield. The enemy data,
 * faction and dificulty must be filled in before Start.
 */
#include "challenge/ChallengeEnemyBehaviour.h"

#include <algorithm>

#include "challenge/ChallengeGameManager.h"
#include "engine/Engine.h"
#include "framework/TarvelInjector.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

const char* ChallengeEnemyBehaviour::FactionTrigger(Faction f) {
    switch (f) {
        case Faction::Italian: return "Italian";
        case Faction::Gallic: return "Gallic";
        case Faction::Iberian: return "Iberian";
        case Faction::Carthaginian: return "Carthaginian";
        default: return "";
    }
}

float ChallengeEnemyBehaviour::speed() const {
    return enemyData.speed * (hasShield() ? enemyData.shieldSpeedModifier : 1.0f);
}

void ChallengeEnemyBehaviour::Start() {
    if (controllerNamed) {
        auto give = [](engine::Animator* a, const std::string& name) {
            if (!a || name.empty()) return;
            if (auto c = controllerNamed(name)) a->SetController(std::move(c));
        };
        give(animator.get(), enemyData.animatorController);
        give(shieldAnimator.get(), enemyData.aditionalAnimatorController);
    }
    currentHealth = maxHealth();
    shieldHealth = shieldMaxHealth();
    // A record without shield health drops the template's shield. Clearing the reference also
    // keeps TestShield from playing a break for it.
    if (shieldHealth <= 0) {
        if (auto* shield = shieldCollider.get()) engine::Destroy(shield->gameObject());
        shieldCollider = nullptr;
    }
    RefreshHasShield();
    if (auto* shield = shieldCollider.get()) shield->size = {enemyData.shieldSize.x, enemyData.shieldSize.y, shield->size.z};
    moving = true;
    stopCounter = stopTime = 0;
    SetTrigger(RUN);
    // The full-health scale. Hit works out each new width from this and not from the current
    // width, so successive hits do not compound.
    if (auto* bar = healthBar.get()) healthBarScale_ = bar->transform()->localScale;
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    started_ = true;
}

void ChallengeEnemyBehaviour::SetTrigger(const std::string& trigger) {
    lastTriggerName = trigger;
    if (auto* a = animator.get()) a->SetTrigger(trigger);
    if (auto* h = horseAnimator.get()) h->SetTrigger(trigger);
}

void ChallengeEnemyBehaviour::ResetLastTrigger() {
    if (auto* a = animator.get()) a->ResetTrigger(lastTriggerName);
    if (auto* h = horseAnimator.get()) h->ResetTrigger(lastTriggerName);
}

void ChallengeEnemyBehaviour::RefreshHasShield() {
    if (shieldMaxHealth() <= 0) return;
    if (auto* a = animator.get()) a->SetBool(HAS_SHIELD, hasShield());
}

void ChallengeEnemyBehaviour::Stop(float time, const std::string& trigger) {
    moving = false;
    // A new hit replaces the running stop instead of adding to it: a leg hit (1.0 s) followed
    // after 0.8 s by a body hit (0.5 s) holds the enemy for about 1.3 s in all.
    stopCounter = 0;
    stopTime = time;
    SetTrigger(trigger);
    if (auto* shield = shieldCollider.get()) shield->gameObject()->SetActive(false);
}

void ChallengeEnemyBehaviour::FixedUpdate() {
    if (!started_ || !alive() || !moving) return;
    transform()->Translate({-speed() * engine::Time::deltaTime(), 0, 0});
}

void ChallengeEnemyBehaviour::Update() {
    if (!started_) return;
    if (dead_) {
        deathCounter += engine::Time::deltaTime();
        if (deathCounter > deathDestroyTime) engine::Destroy(gameObject());
        return;
    }
    if (!moving) {
        stopCounter += engine::Time::deltaTime();
        if (stopCounter > stopTime) {
            // Has to be cleared before RefreshHasShield: while it reads SHIELD_BROKEN, hasShield
            // stays true and the shield's speed modifier still applies.
            lastTriggerName = "";
            moving = true;
            RefreshHasShield();
            if (auto* shield = shieldCollider.get()) shield->gameObject()->SetActive(true);
            SetTrigger(RUN);
        }
    }
}

void ChallengeEnemyBehaviour::Expire() {
    // Set before the manager is told, because its setter dispatches onUnitExpired and may end the
    // wave within this call.
    expired_ = true;
    if (auto* manager = manager_.get()) manager->unitsExpired(manager->unitsExpired() + 1);
}

void ChallengeEnemyBehaviour::Hit(float damage, ChallengeEnemyPart bodyPart) {
    // A second arrow in the same step, or a hit after the barrier, counts nothing.
    if (expired_ || dead_) return;
    // With maxHealth 2 and dificulty 1.5 the enemy starts at 3; a hit of 1 leaves 2, and the bar
    // shrinks to two thirds.
    currentHealth = std::clamp(currentHealth - damage, 0.0f, maxHealth());
    if (auto* bar = healthBar.get()) {
        const float share = maxHealth() > 0 ? currentHealth / maxHealth() : 0.0f;
        bar->transform()->localScale = {share * healthBarScale_.x, healthBarScale_.y, healthBarScale_.z};
    }
    if (currentHealth <= 0) {
        dead_ = true;
        if (PlayerSaveController::isSfx && !sfxDeath.audios.empty()) {
            Invoke("DeathSound", [this] {
                if (!PlayerSaveController::isSfx) return;
                sfxDeath.PlayRandomSound(gameObject()->GetComponent<engine::AudioSource>(),
                                         AudioPrefsController::volumeMaster * AudioPrefsController::volumeBattle);
            }, deathDelay);
        }
        // Must precede Stop, which overwrites lastTriggerName with DIE; after that the pending hit
        // trigger could no longer be found and reset.
        ResetLastTrigger();
        Stop(0.0f, DIE);
        if (auto* bar = healthBar.get()) engine::Destroy(bar);
        for (auto& c : bodyColliders)
            if (auto* collider = c.get()) engine::Destroy(collider->gameObject());
        if (auto* shield = shieldCollider.get()) engine::Destroy(shield->gameObject());
        Expire();
        return;
    }
    switch (bodyPart) {
        case ChallengeEnemyPart::Body: Stop(normalStopTime, CHEST_HIT); break;
        case ChallengeEnemyPart::Legs: Stop(longStopTime, FEET_HIT); break;
        case ChallengeEnemyPart::Head: Stop(normalStopTime, HEAD_HIT); break;
        // Hits on the remaining parts cost health but do not halt the march.
        default: break;
    }
}

void ChallengeEnemyBehaviour::ShieldHit(float damage) {
    if (expired_ || dead_) return;
    shieldHealth = std::clamp(shieldHealth - damage, 0.0f, shieldMaxHealth());
    TestShield(true);
}

void ChallengeEnemyBehaviour::TestShield(bool breakEffect) {
    if (shieldHealth <= 0 && shieldCollider) {
        if (auto* broken = shieldAnimator.get(); broken && breakEffect) {
            broken->gameObject()->SetActive(true);
            // Detached so that the broken shield does not move on with the enemy and can last its
            // three seconds even if the enemy is destroyed sooner.
            broken->transform()->SetParent(nullptr, true);
            broken->SetTrigger(FactionTrigger(faction));
            broken->SetBool(ADVANCED, CheckAdvancedUnit());
            engine::Destroy(broken->gameObject(), 3.0f);
        }
        // This sets lastTriggerName to SHIELD_BROKEN, so the RefreshHasShield below still reports
        // a shield; Update turns it off when the stop ends.
        Stop(normalStopTime, SHIELD_BROKEN);
        if (auto* shield = shieldCollider.get()) engine::Destroy(shield->gameObject());
        shieldCollider = nullptr;
    }
    RefreshHasShield();
}

bool ChallengeEnemyBehaviour::ReachBarrier() {
    if (expired_) return false;
    // Out of play: no more targets on it, and it goes as a dead one does.
    for (auto& c : bodyColliders)
        if (auto* collider = c.get()) engine::Destroy(collider->gameObject());
    if (auto* shield = shieldCollider.get()) engine::Destroy(shield->gameObject());
    // Unlike Expire, this leaves the manager's count alone; the caller learns from the returned
    // true that this was the first time. Later hits are ignored, and the object goes after
    // deathDestroyTime.
    expired_ = true;
    Invoke("Leave", [this] { engine::Destroy(gameObject()); }, deathDestroyTime);
    return true;
}
