/*
 * Forwards what the battle and the map ask of the card subsystem to the card controller, the card
 * panels and the UI templates. Panels are looked up in the injector at each call and skipped when
 * absent, while the picker and the inventory are instantiated from templates, with a warning if
 * there is none. When a display starts with chest claims still pending, a short-lived object opens
 * their reward screens.
 */
#include "progression/CardsService.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "progression/CardPanelsUI.h"
#include "progression/CardsController.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/UICardSelectionMenu.h"

namespace {

constexpr const char* kInventoryPath = "UI/Inventory";
constexpr const char* kPickerPath = "UI/CanvasCardsApply";

// Shows (and so grants) the chest claims an earlier run left pending, once
// the scene's saved state is loaded.
class PendingChestClaims : public engine::Component {
public:
    void Start() override {
        for (const ChestClaim& claim : ClaimChestBehaviour::PendingClaims()) OpenChestRewardScreen(claim);
        engine::Destroy(gameObject());
    }
};

} // namespace

float CardsService::CardMultiplier(CardEffect effect) { return CardsController::Multiplier(effect); }

void CardsService::ClearSelectedCards() { CardsController::ClearSelectedCards(); }

void CardsService::ShowCardResume(engine::GameObject*) {
    // The multipliers are worked out from the battle slots before DeleteActiveCards runs, so the
    // order of these two calls matters.
    CardsController::SetActivatedPowers();
    CardsController::DeleteActiveCards();
    if (auto* panel = TarvelInjector::the().InjectInstance<CardPanelsUI>()) panel->AnimateCardResume();
}

void CardsService::OpenCardPicker(int selectedSlot) {
    if (!engine::Resources::HasTemplate(kPickerPath)) {
        LogHelper::LogWarning("no card picker at UI/CanvasCardsApply");
        return;
    }
    engine::GameObject* go = engine::Resources::Instantiate(kPickerPath);
    // The slot is handed over once Instantiate has returned, so code that runs during
    // instantiation still sees the field's earlier value.
    if (auto* picker = go ? go->GetComponent<UICardSelectionMenu>() : nullptr) picker->selectedSlot = selectedSlot;
}

void CardsService::OpenInventory() {
    if (!engine::Resources::HasTemplate(kInventoryPath)) {
        LogHelper::LogWarning("no card inventory at UI/Inventory");
        return;
    }
    engine::Resources::Instantiate(kInventoryPath);
}

void CardsService::ShowCardSelection() {
    if (auto* panel = TarvelInjector::the().InjectInstance<CardPanelsUI>()) panel->AnimateCardSelection();
}

void CardsService::DisplayStarted() {
    if (ClaimChestBehaviour::PendingClaims().empty()) return;
    engine::GameObject::Create("PendingChestClaims")->AddComponent<PendingChestClaims>();
}

