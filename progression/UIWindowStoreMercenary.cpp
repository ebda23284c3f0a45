/*
 * Shows one mercenary and buys it on OK. Initialize keeps the menu and index for ButtonOk, which
 * asks UIStoreMercenaries whether the sale is allowed, checks the gems, closes the window and
 * passes the index to UIStoreMenu.
 */
#include "progression/UIWindowStoreMercenary.h"

#include "engine/Numbers.h"
#include "framework/TarvelEngine.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIStoreMercenaries.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

void UIWindowStoreMercenary::Initialize(UIStoreMenu* menu, int index) {
    uiStoreMenu = menu;
    mercenaryIndex = index;
    // An index out of range leaves the texts and picture untouched, yet the window still opens.
    if (index >= 0 && index < PlayerSaveController::kMercenaries) {
        if (textMercenaryPrice)
            textMercenaryPrice->text = engine::Numbers::Int(ConfigPrefsController::storePriceMercenary[static_cast<size_t>(index)]);
        if (textMercenaryTitle) textMercenaryTitle->text = ConfigPrefsController::GetMercenaryName(index);
        if (imageMercenary && index < static_cast<int>(spriteMercenary.size()))
            imageMercenary->sprite = spriteMercenary[static_cast<size_t>(index)];
    }
    PushLayer();
}

void UIWindowStoreMercenary::ButtonOk() {
    UIStoreMenu* menu = uiStoreMenu.get();
    // Buyable has to pass before the price lookup below, which indexes the array without a range
    // check.
    if (closed_ || !menu || !UIStoreMercenaries::Buyable(mercenaryIndex)) return;
    store::Sound(SfxUI::ClickDefault);
    if (PlayerSaveController::playerGems() < ConfigPrefsController::storePriceMercenary[static_cast<size_t>(mercenaryIndex)]) {
        menu->ButtonPanel(0);
        return;
    }
    CloseWindow();
    store::Sound(SfxUI::ClickBuy);
    menu->BuyMercenary(mercenaryIndex);
    // Runs after BuyMercenary, so the save is requested once the purchase has been made.
    if (auto* engine = TarvelInjector::the().TryGet<TarvelEngine>()) engine->AutoSave();
}
