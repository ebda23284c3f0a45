/*
 * Shows the gem packs' prices and rewards by product index and passes a tapped product's name to
 * InAppsManager.
 */
#include "progression/UIStoreIAPs.h"

#include "engine/Numbers.h"
#include "progression/InAppsManager.h"
#include "progression/StoreServices.h"
#include "state/ConfigPrefsController.h"

void UIStoreIAPs::Initialize() {
    // Names already filled in are kept; the manager's list is a fallback.
    if (iapNames.empty())
        if (InAppsManager* iaps = InAppsManager::Instance()) iapNames = iaps->GemPackNames();
    UpdatePanel();
}

void UIStoreIAPs::UpdatePanel() {
    InAppsManager* iaps = InAppsManager::Instance();
    const auto& rewards = ConfigPrefsController::iapReward;
    // A slot past the names asks for the price of an empty name; without a manager it shows a
    // dash.
    for (size_t i = 0; i < textPriceIAP.size(); ++i) {
        const std::string name = i < iapNames.size() ? iapNames[i] : "";
        if (auto* price = textPriceIAP[i].get()) price->text = iaps ? iaps->GetStringPrice(name) : "-";
        if (i < textRewardIAP.size() && i < rewards.size())
            if (auto* reward = textRewardIAP[i].get()) reward->text = engine::Numbers::Grouped(rewards[i]);
    }
}

void UIStoreIAPs::ButtonBuyIAP(int index) {
    store::Sound(SfxUI::ClickDefault);
    // A tap on a slot without a product still clicks but buys nothing.
    if (index < 0 || index >= static_cast<int>(iapNames.size())) return;
    if (InAppsManager* iaps = InAppsManager::Instance()) iaps->PurchaseIAP(iapNames[static_cast<size_t>(index)]);
}
