#pragma once
// The battle's and the map's bank and home-reward hooks as the bank, the
// victory track and the gold offers answer them (installed by content/GameHooks.cpp).
#include <memory>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/HomeRewardHooks.h"

std::shared_ptr<BankHooks> MakeBankHooks();
std::shared_ptr<HomeRewardHooks> MakeHomeRewardHooks();
