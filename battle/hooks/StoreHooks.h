#pragma once
// What the battle and the map ask of the gem store. Filled by the store subsystem.
#include "framework/HookSlot.h"

namespace engine {
class GameObject;
} // namespace engine

class StoreHooks : public HookSlot<StoreHooks> {
public:
    virtual ~StoreHooks() = default;
    // UIStoreMenu.Initialize on the store window just opened, at a panel.
    virtual void InitializeStore(engine::GameObject* store, int panel) {}
};
