/*
 * Fills the store's chest and potion offers from the configuration and handles taps on them.
 * Initialize has to run first, since it supplies the menu and the potion list that the purchase
 * methods rely on. A chest purchase is handed to the store menu, while a potion purchase is
 * charged, credited and saved here. In both cases too few gems lead to the menu's ButtonPanel(0)
 * and nothing is bought.
 */
#include "progression/UIStoreChests.h"

#include <algorithm>

#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIWindowStoreChest.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

// Empty text gives a default model without an error. Text that fails to parse is logged and also
// gives a fresh default, so values read before the failure are not kept.
PotionDataModel PotionDataModel::Read(const std::string& text) {
    PotionDataModel model;
    if (text.empty()) return model;
    std::string error;
    if (!engine::Json::FromJson(text, model, &error, "store_potions")) {
        LogHelper::LogError("obj cant be casted as Dictionary: " + error);
        return PotionDataModel{};
    }
    return model;
}

void UIStoreChests::Initialize(UIStoreMenu* menu) {
    uiStoreMenu = menu;
    ResetButtons();
    potionDataModel = PotionDataModel::Read(ConfigPrefsController::potions_json);
    const auto& prices = ConfigPrefsController::storePriceCardPack;
    for (size_t i = 0; i < textPriceChest.size() && i < prices.size(); ++i)
        if (auto* t = textPriceChest[i].get()) t->text = engine::Numbers::Grouped(prices[i]);
    const auto& list = potionDataModel.PotionsList();
    // Runs over the longer of the two arrays, with each access checked against its own array. With
    // three slots and two offers, the third slot is hidden and its texts are left alone.
    const size_t slots = std::max(potasPrices.size(), potasSlots.size());
    for (size_t i = 0; i < slots; ++i) {
        const bool has = i < list.size();
        if (i < potasSlots.size())
            if (auto* slot = potasSlots[i].get()) slot->SetActive(has);
        if (!has) continue;
        if (i < potasPrices.size())
            if (auto* t = potasPrices[i].get()) t->text = engine::Numbers::Int(list[i].price);
        if (i < potasAmount.size())
            if (auto* t = potasAmount[i].get()) t->text = "X " + engine::Numbers::Int(list[i].amount);
    }
}

void UIStoreChests::ResetButtons() {
    for (auto& b : firstButtons)
        if (auto* go = b.get()) go->SetActive(true);
}

void UIStoreChests::ButtonInfoCarPack(int chestIndex) {
    store::Sound(SfxUI::ClickDefault);
    // Chest 0 has the basic info window and every other index the advanced one.
    const char* path = chestIndex != 0 ? kAdvancedInfoTemplate : kBasicInfoTemplate;
    if (!engine::Resources::HasTemplate(path)) return;
    engine::GameObject* window = engine::Resources::Instantiate(path);
    if (auto* w = window ? window->GetComponentInChildren<UIWindowStoreChest>(true) : nullptr)
        w->Initialize(uiStoreMenu.get(), chestIndex, true);
}

void UIStoreChests::ButtonOk(int chestIndex) {
    store::Sound(SfxUI::ClickDefault);
    UIStoreMenu* menu = uiStoreMenu.get();
    const auto& prices = ConfigPrefsController::storePriceCardPack;
    // Without a menu or with an index outside the price list nothing happens, which also keeps the
    // price lookup below in range.
    if (!menu || chestIndex < 0 || chestIndex >= static_cast<int>(prices.size())) return;
    if (PSC::playerGems() < prices[static_cast<size_t>(chestIndex)]) {
        menu->ButtonPanel(0);
        return;
    }
    menu->BuyChest(chestIndex);
    ResetButtons();
}

void UIStoreChests::BuyPotas(int indexPotas) {
    store::Sound(SfxUI::ClickDefault);
    const auto& list = potionDataModel.PotionsList();
    if (indexPotas < 0 || indexPotas >= static_cast<int>(list.size())) return;
    // Works on a copy, so limiting the price does not change the loaded offer. A price of -50
    // becomes 0; unlimited, the negated charge below would add 50 gems.
    PotionDefinition d = list[static_cast<size_t>(indexPotas)];
    d.price = std::max(0, d.price);   // outside values: never a payment
    if (PSC::playerGems() < d.price) {
        if (auto* menu = uiStoreMenu.get()) menu->ButtonPanel(0);
        return;
    }
    PSC::AddGems(-int64_t{d.price});
    PSC::AddXpPotions(std::max(0, d.amount));
    // Saves once the gems are taken and the potions added, so this checkpoint holds both sides of
    // the purchase.
    PSC::CheckpointSave();
    // The number of drops follows the offer's position, not its amount: 5 for the first offer, 15
    // for the third. A missing template ends the loop before its first pass, and the potions are
    // already credited.
    for (int i = 0; i < 5 * (indexPotas + 1) && engine::Resources::HasTemplate(kPotionDropTemplate); ++i)
        engine::Resources::Instantiate(kPotionDropTemplate);
    ResetButtons();
    if (auto* menu = uiStoreMenu.get()) menu->UpdateGemsUI();
    SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::POTIONS_PACK, PSC::playerWave(),
                                             static_cast<float>(d.price));
}
