#pragma once
// What the shell asks of the arena: setting up the new-skin pop-up for the
// arena event just played. Filled by the arena subsystem.
#include "framework/HookSlot.h"

namespace engine {
class GameObject;
} // namespace engine

class ArenaHooks : public HookSlot<ArenaHooks> {
public:
    virtual ~ArenaHooks() = default;
    // UISkinAwarded.Setup with the event in play, on a pop-up made from "UI/Colliseum/CanvasNewSkin".
    virtual void SetupSkinAwarded(engine::GameObject* popup) {}
};
