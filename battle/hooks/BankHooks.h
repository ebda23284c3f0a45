#pragma once
// What the battle and the map ask of the bank. Filled by the bank subsystem.
namespace engine {
class GameObject;
} // namespace engine

#include "framework/HookSlot.h"

class BankHooks : public HookSlot<BankHooks> {
public:
    virtual ~BankHooks() = default;
    // The bank's start on the main scene's creation.
    virtual void BankInitialize() {}
    // The home screen's bank button was pressed (the bank menu opens).
    virtual void OpenBank() {}
    // The bank recomputes its offline income next time (BankController.rewardCalculated = false).
    virtual void ClearBankRewardCalculated() {}
};
