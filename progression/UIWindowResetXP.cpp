/*
 * Asks the player to confirm an XP reset at a price fixed once in Awake. Confirming closes the
 * window, hands that price to ResetXP and then redraws the technology window, while cancelling
 * only closes. Both go through Close, whose flag lets just the first press act.
 */
#include "progression/UIWindowResetXP.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "progression/UIGeneralTechnology.h"
#include "progression/UpgradeWindowHooks.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

// The stored level is held to 0 to 10, so level 14 pays for 10 levels and a missing or negative
// level costs nothing. At a cost of 5 per level, level 3 gives 15.
int UIWindowResetXP::PriceForReset() {
    const int stored = engine::PlayerPrefs::GetInt("playerLevel", 0);
    const int levels = std::min(std::max(stored, 0), 10);
    return engine::FloatToInt(ConfigPrefsController::generalResetCostPerLevel * static_cast<float>(levels));
}

void UIWindowResetXP::Awake() {
    uiGeneralTechnology = TarvelInjector::the().TryGet<UIGeneralTechnology>();
    uiLayersController = UpgradeWindowHooks::Layers();
    priceForReset = PriceForReset();
    if (textPrice) textPrice->text = engine::Numbers::Grouped(priceForReset);
    // Gems equal to the price are enough.
    if (buttonReset) buttonReset->interactable = PSC::playerGems() >= priceForReset;
    if (uiLayersController) layer = uiLayersController->AddLayer(gameObject(), false);
}

// The confirm window closes on the back key whatever is on top of it.
void UIWindowResetXP::Update() {
    if (!closed_ && UILayersController::TakeBackKeyAnyLayer()) ButtonPressCancel();
}

void UIWindowResetXP::ButtonPressReset() {
    if (closed_) return;
    Close();
    PSC::ResetXP(priceForReset);
    // Runs after ResetXP so the window redraws from the state the reset left.
    if (uiGeneralTechnology) uiGeneralTechnology->UpdateWindow();
}

void UIWindowResetXP::ButtonPressCancel() { Close(); }

// Closes its own layer (not whatever is on top) and goes: a fresh window is
// made for every reset.
void UIWindowResetXP::Close() {
    if (closed_) return;
    closed_ = true;
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickDefault);
    if (uiLayersController) uiLayersController->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
