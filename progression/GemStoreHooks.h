#pragma once
// The gem store as the battle and the map reach it.
#include "battle/hooks/StoreHooks.h"

class GemStoreHooks : public StoreHooks {
public:
    void InitializeStore(engine::GameObject* store, int panel) override;
};
