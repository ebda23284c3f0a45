#pragma once
// The cards subsystem as the battle and the map see it (CardsHooks), and its
// composition into the running game: the hooks, the chest decoder of the
// remote configuration and the grant of chest claims left pending by an
// earlier run.
#include "battle/hooks/CardsHooks.h"

class CardsService : public CardsHooks {
public:
    float CardMultiplier(CardEffect effect) override;
    void ClearSelectedCards() override;
    void ShowCardResume(engine::GameObject* display) override;
    void OpenCardPicker(int selectedSlot) override;
    void OpenInventory() override;
    void ShowCardSelection() override;
    void DisplayStarted() override;
};
