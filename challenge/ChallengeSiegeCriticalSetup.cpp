/*
 * Chooses which critical points of a siege engine are live. Awake switches the whole list off,
 * then turns n on by random draws and gives each receiver the same damage factor.
 */
#include "challenge/ChallengeSiegeCriticalSetup.h"

#include <algorithm>
#include <cmath>

#include "challenge/ChallengeArrowReciever.h"
#include "engine/Random.h"

float ChallengeSiegeCriticalSetup::Factor(int n) {
    if (n <= 0) return 0.0f;
    // Rounding up lets n full shares reach the whole: n = 3 gives 0.34, three times 1.02.
    return std::ceil(100.0f / static_cast<float>(n)) / 100.0f;
}

void ChallengeSiegeCriticalSetup::Awake() {
    const int listed = static_cast<int>(criticalPoints.size());
    const int n = std::clamp(enemyData.criticalPoints, 0, listed);
    for (auto& p : criticalPoints)
        if (auto* go = p.get()) go->SetActive(false);
    if (n <= 0) return;
    const float factor = Factor(n);
    for (int k = 0; k < n; ++k) {
        const int start = engine::Random::Gameplay().Range(0, listed);
        for (int step = 0; step < listed; ++step) {
            engine::GameObject* go = criticalPoints[static_cast<size_t>((start + step) % listed)].get();
            // Steps on past points already taken, so no draw is lost on a duplicate.
            if (!go || go->activeSelf()) continue;
            go->SetActive(true);
            if (auto* zone = go->GetComponent<ChallengeArrowReciever>()) zone->hitDamageMultiplier = factor;
            break;
        }
    }
}
