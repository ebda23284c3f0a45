#include "battle/BattleHooks.h"

BattleServices& BattleHooks::Services() {
    static BattleServices none;
    return services ? *services : none;
}

BattleAnalytics& BattleHooks::Analytics() {
    static BattleAnalytics none;
    return analytics ? *analytics : none;
}

void BattleHooks::ResetForTests() {
    services.reset();
    analytics.reset();
}
