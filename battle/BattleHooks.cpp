/*
 * Empties the seven subsystem interfaces in one call, so that one test's hooks do not reach the
 * next.
 */
#include "battle/BattleHooks.h"

#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/BankHooks.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"

// A new interface needs its Reset added here.
void BattleHooks::ResetForTests() {
    CardsHooks::Reset();
    BankHooks::Reset();
    OfferHooks::Reset();
    HomeRewardHooks::Reset();
    HeroHooks::Reset();
    StoreHooks::Reset();
    ArenaHooks::Reset();
}
