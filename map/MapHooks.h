#pragma once
// What the map asks of the systems built after it: the victory track, the
// store, the card inventory, the unlock pop-ups and the bank. Those subsystems
// install the hooks they serve; a hook left unset answers "nothing pending" and
// does nothing, so the map runs alone.
#include <functional>

#include "engine/GameObject.h"
#include "state/GameEnums.h"

struct MapHooks {
    // A full victory track's reward is waiting (VictoriesUI.IsRequiredIdleScreen):
    // most map buttons do nothing meanwhile.
    static inline std::function<bool()> IsRequiredIdleScreen;
    // Fills the victory display created from "Canvas/CanvasVictoriesMap" and shows it.
    static inline std::function<void(engine::GameObject* canvas, bool isAddingVictory)> ShowVictories;
    // Destroys the victory display registered in the scene, if any.
    static inline std::function<void()> DestroyVictories;
    // UIStoreMenu.Initialize on the store window just opened, at a panel.
    static inline std::function<void(engine::GameObject* store, int panel)> InitializeStore;
    // UIUnlockCharacter.Initialize on a pop-up made from "Canvas/Character/CanvasNewCharacter".
    static inline std::function<void(engine::GameObject* popup, ArmyType kind, int index)> UnlockCharacter;
    // BankController.rewardCalculated = false (the bank recomputes its offline income).
    static inline std::function<void()> ClearBankRewardCalculated;

    static bool IdleScreenRequired() { return IsRequiredIdleScreen && IsRequiredIdleScreen(); }
    static void ResetForTests();
};
