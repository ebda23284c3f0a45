/*
 * Waits for the manager's onUnitExpired signal and destroys its own object at the first dispatch;
 * without a registered manager at Start it stays.
 */
#include "challenge/ChallengeDestroyOnUnitDeath.h"

#include "challenge/ChallengeGameManager.h"
#include "engine/GameObject.h"
#include "framework/TarvelInjector.h"

void ChallengeDestroyOnUnitDeath::Start() {
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    if (auto* m = manager_.get()) m->onUnitExpired.AddCallback(engine::Bind(this, &ChallengeDestroyOnUnitDeath::OnUnitExpired));
}

void ChallengeDestroyOnUnitDeath::OnUnitExpired() {
    if (auto* m = manager_.get()) m->onUnitExpired.RemoveCallback(engine::Bind(this, &ChallengeDestroyOnUnitDeath::OnUnitExpired));
    engine::Destroy(gameObject());
}

void ChallengeDestroyOnUnitDeath::OnDestroy() {
    // Covers an object destroyed before any enemy expired, whose callback would otherwise remain
    // in the manager's signal.
    if (auto* m = manager_.get()) m->onUnitExpired.RemoveCallback(engine::Bind(this, &ChallengeDestroyOnUnitDeath::OnUnitExpired));
}
