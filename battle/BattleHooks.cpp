#include "battle/BattleHooks.h"

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"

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
    CardsHooks::Reset();
    BankHooks::Reset();
    OfferHooks::Reset();
    HomeRewardHooks::Reset();
    HeroHooks::Reset();
    StoreHooks::Reset();
}
