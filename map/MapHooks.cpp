/*
 * Empties every hook, so callbacks installed by one test cannot reach the next.
 */
#include "map/MapHooks.h"

void MapHooks::ResetForTests() {
    IsRequiredIdleScreen = nullptr;
    ShowVictories = nullptr;
    DestroyVictories = nullptr;
    InitializeStore = nullptr;
    UnlockCharacter = nullptr;
    ClearBankRewardCalculated = nullptr;
}
