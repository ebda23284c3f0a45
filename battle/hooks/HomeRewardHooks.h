#pragma once
// What the battle and the map ask of the home rewards: the gold-for-video and
// rate-the-game offers on the canvases the main scene creates, and the victory
// track. Filled by the progression subsystem's reward screens.
#include "framework/HookSlot.h"

namespace engine {
class GameObject;
} // namespace engine

class HomeRewardHooks : public HookSlot<HomeRewardHooks> {
public:
    virtual ~HomeRewardHooks() = default;
    virtual void MoneyForVideoSetData(engine::GameObject* offer) {}
    virtual void MoneyForVideoHide(engine::GameObject* offer) {}
    virtual void MoneyForVideoUnhide(engine::GameObject* offer) {}
    virtual void MoneyForRateSetData(engine::GameObject* offer) {}
    virtual void MoneyForRateShow(engine::GameObject* offer) {}
    virtual void MoneyForRateHide(engine::GameObject* offer) {}
    virtual void TryRestoreRateMoney() {}

    // The victory track: a full track's reward is waiting (VictoriesUI.IsRequiredIdleScreen),
    // and most home and map buttons do nothing meanwhile.
    virtual bool IsRequiredIdleScreen() { return false; }
    // Fills the victory display created from "Canvas/CanvasVictoriesMap" (or the home one) and shows it.
    virtual void ShowVictories(engine::GameObject* canvas, bool isAddingVictory) {}
    // Slides the scene's victory display out (a home wave starts); it goes once hidden.
    virtual void HideVictories() {}
    // Destroys the victory display registered in the scene, if any.
    virtual void DestroyVictories() {}
};
