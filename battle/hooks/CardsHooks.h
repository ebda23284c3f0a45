#pragma once
// What the battle and the map ask of the cards: the selected cards' multipliers
// and spending them when a battle ends. Filled by the cards subsystem.
#include "framework/HookSlot.h"
#include "state/GameEnums.h"

namespace engine {
class GameObject;
} // namespace engine

class CardsHooks : public HookSlot<CardsHooks> {
public:
    virtual ~CardsHooks() = default;
    // The selected cards' multiplier for an effect (1 without a card).
    virtual float CardMultiplier(CardEffect effect) { return 1.0f; }
    // The cards chosen for a battle are spent when it ends.
    virtual void ClearSelectedCards() {}
    // A map battle starts: the slotted cards become the multipliers, are spent,
    // and the battle's summary strip of them is shown.
    virtual void ShowCardResume(engine::GameObject* display) {}
    // The card picker for one battle slot, opened from the slot's button.
    virtual void OpenCardPicker(int selectedSlot) {}
    // The card inventory window.
    virtual void OpenInventory() {}
    // The battle slots slide in once the battle preparation is on screen.
    virtual void ShowCardSelection() {}
    // The display has started with the saved state loaded: chests an earlier
    // run claimed but never showed are shown and granted now.
    virtual void DisplayStarted() {}
};
