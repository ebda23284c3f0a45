/*
 * Sells colony upgrades for gold and shows a colony's level and income before and after the next
 * one. The cityIcon reference picks the colony, and UpdateWindow reads its level from the
 * PlayerSaveController arrays, fills the texts and stores the price in upgradeCost.
 * ButtonUpgradeCity charges that stored price, raises the level and calls UpdateWindow again, so
 * cityIcon must be set and UpdateWindow run before a purchase can go through. Opening and closing
 * go through the layers controller when there is one, and otherwise switch the window object
 * directly.
 */
#include "map/UIWindowUpgradeColony.h"

#include <algorithm>

#include "battle/TutorialController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "map/CityIcon.h"
#include "map/UIIncomeColonies.h"
#include "map/UIMapController.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

// A level outside 0..3 has no next upgrade and gives -1, which ButtonUpgradeCity refuses. With a
// base of 100, a multiplier of 10, cost index 4 and level 1 the price is (100 + 10 x 5) / 5 x 3 =
// 90.
int UIWindowUpgradeColony::UpgradePrice(int costIndex, int level) {
    if (level < 0 || level >= kMaxLevel) return -1;
    const auto l = static_cast<size_t>(level);
    const float price = (C::upgradeColonyPriceBase[l] + C::upgradeColonyPriceMultiplier[l] * static_cast<float>(costIndex + 1)) /
                        5.0f * static_cast<float>(level + 2);
    return engine::FloatToInt(price);
}

// Cities count from 1 and the table from 0, so city 1 reads entry 0. A city outside the table gets
// index 0, which still yields a normal price.
int UIWindowUpgradeColony::CostIndexOf(int city) {
    if (city < 1 || city > static_cast<int>(C::colonyCostIndex_hardcoded.size())) return 0;
    return C::colonyCostIndex_hardcoded[static_cast<size_t>(city - 1)];
}

void UIWindowUpgradeColony::Awake() { TarvelInjector::the().SetObject<UIWindowUpgradeColony>(this); }

void UIWindowUpgradeColony::Start() {
    uiMapController = TarvelInjector::the().TryGet<UIMapController>();
    sfxUIController = TarvelInjector::the().TryGet<SfxUIController>();
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
}

void UIWindowUpgradeColony::OnDestroy() {
    // Removes the registration only while it still points here, so a newer window that has
    // replaced this one stays registered.
    if (TarvelInjector::the().TryGet<UIWindowUpgradeColony>() == this)
        TarvelInjector::the().RemoveObject<UIWindowUpgradeColony>(false);
}

void UIWindowUpgradeColony::Update() {
    // A closed window must not take the back key from whichever layer is open.
    if (!windowOpen()) return;
    if (auto* layers = uiLayersController.get(); layers && layers->TakeBackKey(layer)) CloseWindow();
}

void UIWindowUpgradeColony::OpenWindow() {
    // Looks the controller up again in case the window is opened before Start has run. Only the
    // display is handled here; the contents come from UpdateWindow.
    if (!uiLayersController) uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    if (engine::GameObject* w = windowObject.get()) {
        if (auto* layers = uiLayersController.get())
            layer = layers->AddLayer(w, false);
        else
            w->SetActive(true);
    }
}

void UIWindowUpgradeColony::UpdateWindow(bool updateCityIcon) {
    CityIcon* icon = cityIcon.get();
    if (!icon || icon->cityIndex < 1 || icon->cityIndex >= PSC::kCities) return;
    // The clamp keeps the level inside spriteCity, which has entries 0..4.
    const int level = std::clamp(PSC::CitiesLevel[static_cast<size_t>(icon->cityIndex)], 0, kMaxLevel);
    const int ci = CostIndexOf(icon->cityIndex);
    const std::string levelWord = engine::Localization::Get("NORMAL/level_big");
    auto setText = [](engine::Text* t, const std::string& s) {
        if (t) t->text = s;
    };
    // Levels are stored from 0 but shown from 1: stored level 0 reads as 1 here and as 2 on the
    // "new" side.
    setText(textLevelOld.get(), levelWord + " " + std::to_string(level + 1));
    const std::string incomeWord = engine::Localization::Get("MAP/colony_income");
    auto income = [&](int l) {
        std::string text = incomeWord;
        const std::string amount = TarvelFormatter::FormatNumber(static_cast<float>(C::GetColonyIncome(ci, l)));
        // Replaces the first "{0}" of the translated text, three characters long; a translation
        // without it is shown as it stands.
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, amount);
        return text;
    };
    setText(textIncomeOld.get(), income(level));
    if (auto* image = imageCityOld.get()) image->sprite = spriteCity[static_cast<size_t>(level)];
    if (level < kMaxLevel) {
        setText(textLevelNew.get(), levelWord + " " + std::to_string(level + 2));
        setText(textIncomeNew.get(), income(level + 1));
        if (auto* image = imageCityNew.get()) image->sprite = spriteCity[static_cast<size_t>(level + 1)];
        // Kept for ButtonUpgradeCity, so the price charged is the price last shown.
        upgradeCost = UpgradePrice(ci, level);
        setText(textCost.get(), std::to_string(upgradeCost));
        if (auto* b = buttonUpgrade.get()) b->interactable = PSC::playerMoney() >= static_cast<float>(upgradeCost);
    } else {
        const std::string max = engine::Localization::Get("NORMAL/max_big");
        setText(textLevelNew.get(), max);
        setText(textIncomeNew.get(), max);
        setText(textCost.get(), max);
        if (auto* image = imageCityNew.get()) image->sprite = spriteCity[kMaxLevel];
        // Marks the colony as having nothing to sell, so ButtonUpgradeCity returns early even if
        // it is called while the button is disabled.
        upgradeCost = -1;
        if (auto* b = buttonUpgrade.get()) b->interactable = false;
    }
    if (updateCityIcon) icon->UpdateIcon();
}

void UIWindowUpgradeColony::ButtonUpgradeCity() {
    CityIcon* icon = cityIcon.get();
    if (!icon || icon->cityIndex < 1 || icon->cityIndex >= PSC::kCities) return;
    // A reference into the saved array: raising it below changes the player's state directly.
    int& level = PSC::CitiesLevel[static_cast<size_t>(icon->cityIndex)];
    if (level >= kMaxLevel || upgradeCost < 0) return;
    TarvelEventHandler::onColonyUpgrade.Dispatch();
    if (auto* sfx = sfxUIController.get()) sfx->PlaySound(SfxUI::ClickBuy);
    PSC::playerMoney(PSC::playerMoney() - static_cast<float>(upgradeCost));
    SpentGoldAnalyticEvent::Instance()->Send(SpentGoldAnalyticEvent::SpentSources::UPGRADE_COLONY, PSC::playerWave(),
                                             static_cast<float>(upgradeCost));
    if (auto* display = uiMapController.get()) display->UpdateTopStats();
    // Raised before the save and the redraw, so both work with the new level; UpdateWindow then
    // stores the price of the following upgrade.
    level += 1;
    if (auto* ticker = uiIncomeColonies.get()) ticker->CalculateIncome();
    PSC::SaveCitiesConquered();
    UpdateWindow(true);
    if (auto* display = uiMapController.get()) display->CheckAchievements();
}

void UIWindowUpgradeColony::CloseWindow() {
    if (auto* display = uiMapController.get()) display->ButtonCloseMenu();
    // Closes the controller's current layer rather than the one kept in layer, so this window has
    // to be the current one when it closes.
    if (auto* layers = uiLayersController.get())
        layers->CloseLayer(layers->currentLayerIndex, false);
    else if (engine::GameObject* w = windowObject.get())
        w->SetActive(false);
    if (auto* display = uiMapController.get()) display->ShowOffer();
}
