/*
 * Swaps a tapped price button out for a limited time and brings the prices back when it runs out.
 * OnButtonClicked first checks the gems, then hides the tapped button, shows the others and sets
 * timeLeft_, which Update counts down until ShowAll. Tapping another price meanwhile starts the
 * full time again.
 */
#include "progression/DoubleConfirmBehaviour.h"

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

bool DoubleConfirmBehaviour::CheckCanPurchaseElement(engine::Button* button) {
    auto* text = button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) return false;
    const std::optional<int32_t> price = engine::Numbers::ParseInt(text->text);
    // Text that is not an integer passes, while a missing button or text was refused above. With
    // 50 gems, a price of 50 passes and 51 does not.
    return !(price && PlayerSaveController::playerGems() < *price);
}

void DoubleConfirmBehaviour::OnButtonClicked(engine::Button* clicked) {
    if (!CheckCanPurchaseElement(clicked)) {
        if (auto* menu = TarvelInjector::the().TryGet<UIStoreMenu>()) menu->ButtonPanel(0);
        if (NeedCloseLayer)
            if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseLastLayer();
        return;
    }
    if (PriceButtons.empty()) return;
    for (auto& b : PriceButtons)
        if (b) b->gameObject()->SetActive(b.get() != clicked);
    timeLeft_ = ConfigPrefsController::storeConfirmTimeout;
}

void DoubleConfirmBehaviour::Update() {
    if (timeLeft_ <= 0) return;
    timeLeft_ -= engine::Time::deltaTime();
    if (timeLeft_ <= 0) ShowAll();
}

void DoubleConfirmBehaviour::ShowAll() {
    timeLeft_ = 0;
    for (auto& b : PriceButtons)
        if (b) b->gameObject()->SetActive(true);
}
