/*
 * Compares saved progress with fixed conditions and reports those that hold to LoginManager. One
 * check covers waves and three unit technologies, the other cities, heroes and mercenaries. Both
 * fill a table of achievement index and result, then walk it. Nothing is remembered between calls,
 * so progress missed while there is no LoginManager is picked up by a later check.
 */
#include "services/AchievementsController.h"

#include "framework/TarvelInjector.h"
#include "services/LoginManager.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

// Both ends are included, so (1, 33) tests 33 cities, and the first unconquered one settles the
// answer.
bool AllConquered(int from, int to) {
    for (int i = from; i <= to; ++i)
        if (!PSC::CitiesConquered[i]) return false;
    return true;
}

} // namespace

void AchievementsController::Awake() { TarvelInjector::the().SetObject<AchievementsController>(this); }

void AchievementsController::OnDestroy() {
    // If another controller has registered since, its entry stays.
    if (TarvelInjector::the().TryGet<AchievementsController>() == this)
        TarvelInjector::the().RemoveObject<AchievementsController>(false);
}

LoginManager* AchievementsController::loginManager() const { return LoginManager::Instance(); }

void AchievementsController::CheckAchievementsWave() {
    LoginManager* login = loginManager();
    if (!login) return;
    const int wave = PSC::playerWave();
    // The first two limits are exclusive and the other wave limits inclusive: wave 10 does not
    // unlock index 2, wave 11 does, and wave 100 unlocks 14 at once.
    const std::pair<int, bool> checks[] = {
        {1, wave > 30},     {2, wave > 10},     {14, wave >= 100},
        {15, wave >= 250},  {16, wave >= 500},  {17, wave >= 750},
        {18, wave >= 1000}, {11, PSC::UnitsTechRanged[1] >= 3}, {12, PSC::UnitsTechSpear[2] >= 3},
        {13, PSC::UnitsTechSpear[1] >= 3},
    };
    for (const auto& [index, holds] : checks)
        if (holds) login->UnlockAchievement(index);
}

void AchievementsController::CheckAchievementsMap() {
    LoginManager* login = loginManager();
    if (!login) return;
    bool colonyAbove3 = false;
    // Level 3 is not enough; one city at level 4 makes this true.
    for (int i = 1; i <= 155; ++i) colonyAbove3 = colonyAbove3 || PSC::CitiesLevel[i] > 3;
    int heroes = 0;
    for (int level : PSC::heroeLvl) heroes += level > 0 ? 1 : 0;
    int mercenaries = 0;
    for (bool unlocked : PSC::UnitsTechMercenary) mercenaries += unlocked ? 1 : 0;
    // Conditions overlap on purpose of the table: owning all heroes reports both 5 and 6. Where
    // two city ranges are joined, one unconquered city in either keeps the entry false.
    const std::pair<int, bool> checks[] = {
        {0, colonyAbove3},
        {5, heroes >= 1},
        {6, heroes >= PSC::kHeroes},
        {3, mercenaries >= 1},
        {4, mercenaries >= PSC::kMercenaries},
        {7, AllConquered(1, 33)},
        {8, AllConquered(34, 55) && AllConquered(100, 108)},
        {9, AllConquered(56, 77) && AllConquered(109, 114)},
        {10, AllConquered(78, 99) && AllConquered(115, 120)},
    };
    for (const auto& [index, holds] : checks)
        if (holds) login->UnlockAchievement(index);
}
