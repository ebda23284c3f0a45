/*
 * Fills the card pack confirmation and carries out its OK. Initialize stores the menu and the pack
 * index that ButtonOk uses later, so it has to run first. ButtonOk only compares the gems with the
 * price; the purchase itself is left to UIStoreMenu.
 */
#include "progression/UIWindowStoreChest.h"

#include <algorithm>

#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "progression/CardsController.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

void UIWindowStoreChest::Initialize(UIStoreMenu* menu, int index, bool isInfo) {
    uiStoreMenu = menu;
    // Just packs 0 and 1 are accepted, so 5 becomes 1 and -3 becomes 0. ButtonOk indexes the price
    // array with this value and does not check it again.
    chestIndex = std::clamp(index, 0, 1);
    if (textChestPrice)
        textChestPrice->text = engine::Numbers::Int(ConfigPrefsController::storePriceCardPack[static_cast<size_t>(chestIndex)]);
    PushLayer();
    const CardChance chances = CardsController::ParseChance(
        chestIndex == 0 ? ConfigPrefsController::cardBasicChanceString : ConfigPrefsController::cardAdvancedChanceString);
    if (textProbabilityBronze) textProbabilityBronze->text = engine::Numbers::Float(chances.bronzeChance) + "%";
    if (textProbabilitySilver) textProbabilitySilver->text = engine::Numbers::Float(chances.silverChance) + "%";
    if (textProbabilityGold) textProbabilityGold->text = engine::Numbers::Float(chances.goldChance) + "%";
    if (ButtonPrice) ButtonPrice->SetActive(isInfo);
}

void UIWindowStoreChest::ButtonOk() {
    if (closed_) return;
    store::Sound(SfxUI::ClickDefault);
    CloseWindow();
    UIStoreMenu* menu = uiStoreMenu.get();
    if (!menu) return;
    const int price = ConfigPrefsController::storePriceCardPack[static_cast<size_t>(chestIndex)];
    // Gems equal to the price are enough: at a price of 50, 50 gems buy the pack and 49 open the
    // panel.
    if (PlayerSaveController::playerGems() < price)
        menu->ButtonPanel(0);
    else
        menu->BuyChest(chestIndex);
}
