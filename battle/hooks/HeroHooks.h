#pragma once
// What the battle and the map ask of the heroes: the unlock pop-up for a hero
// or a mercenary. Filled by the heroes subsystem.
#include "framework/HookSlot.h"
#include "state/GameEnums.h"

namespace engine {
class GameObject;
} // namespace engine

class HeroHooks : public HookSlot<HeroHooks> {
public:
    virtual ~HeroHooks() = default;
    // UIUnlockCharacter.Initialize on a pop-up made from "Canvas/Character/CanvasNewCharacter".
    virtual void UnlockCharacter(engine::GameObject* popup, ArmyType kind, int index) {}
    // The heroes window was opened from the home screen at a hero slot.
    virtual void InitializeHeroesWindow(engine::GameObject* window, int heroIndex) {}
};
