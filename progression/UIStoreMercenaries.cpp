/*
 * Shows the mercenaries in one of three states and starts their purchase or info window. Buyable
 * is the shared rule: UpdatePanel chooses the state with it, and both buttons refuse a tap by it.
 * Payment and ownership are left to UIStoreMenu::BuyMercenary, which rebuilds this panel.
 */
#include "progression/UIStoreMercenaries.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/TarvelEngine.h"
#include "framework/NumberPattern.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIWindowStoreMercenary.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

// False for an index outside the save and for one already owned, so false alone does not mean
// locked; UpdatePanel tests ownership separately.
bool UIStoreMercenaries::Buyable(int i) {
    if (i < 0 || i >= PSC::kMercenaries || PSC::UnitsTechMercenary[static_cast<size_t>(i)]) return false;
    // Reaching the requirement exactly is enough: with 25 needed, 25 opens the sale and 24 does
    // not.
    return PSC::GetKovranCompleted() >= C::storeRequirementMercenary[static_cast<size_t>(i)];
}

void UIStoreMercenaries::Initialize(UIStoreMenu* menu) {
    uiStoreMenu = menu;
    UpdatePanel();
}

// Owned shows the owned mark, buyable the title and the offer, and neither of them the lock
// picture and the requirement.
void UIStoreMercenaries::UpdatePanel() {
    for (size_t i = 0; i < PSC::UnitsTechMercenary.size(); ++i) {
        const bool owned = PSC::UnitsTechMercenary[i];
        const bool buyable = Buyable(static_cast<int>(i));
        if (auto* t = store::At(mercenaryTitle, i)) t->SetActive(!owned && buyable);
        if (auto* s = store::At(mercenaryUnlockedShow, i)) s->SetActive(owned);
        if (auto* h = store::At(mercenaryUnlockedHide, i)) h->SetActive(buyable);
        if (auto* p = store::At(textPriceMercenary, i)) p->text = engine::Numbers::Grouped(C::storePriceMercenary[i]);
        // Replaces the portrait when locked and does not put it back; the portrait returns with
        // the panel's next build from its template.
        if (auto* card = store::At(imageMercenaryCard, i); card && !owned && !buyable) card->sprite = spriteMercenaryLocked;
        if (auto* r = store::At(textRequirementMercenary, i)) {
            r->gameObject()->SetActive(!owned && !buyable);
            // A requirement of 12.5 is written as 12.5%.
            r->text = engine::Localization::Get("STORE/character_requirement") + " " +
                      NumberPattern::Format(C::storeRequirementMercenary[i], "###.#") + "%";
        }
    }
}

void UIStoreMercenaries::ButtonBuyMercenary(int i) {
    UIStoreMenu* menu = uiStoreMenu.get();
    if (!menu || !Buyable(i)) return;
    store::Sound(SfxUI::ClickDefault);
    // Short of gems, the tap leads to Crystals. That replaces this panel, so the method ends
    // there.
    if (PSC::playerGems() < C::storePriceMercenary[static_cast<size_t>(i)]) {
        menu->ButtonPanel(0);
        return;
    }
    store::Sound(SfxUI::ClickBuy);
    menu->BuyMercenary(i);
    if (auto* engine = TarvelInjector::the().TryGet<TarvelEngine>()) engine->AutoSave();
}

// Owned and locked mercenaries open no info window, unlike heroes.
void UIStoreMercenaries::ButtonInfo(int i) {
    if (!Buyable(i) || !engine::Resources::HasTemplate(kInfoTemplate)) return;
    store::Sound(SfxUI::ClickDefault);
    engine::GameObject* window = engine::Resources::Instantiate(kInfoTemplate);
    if (auto* w = window ? window->GetComponentInChildren<UIWindowStoreMercenary>(true) : nullptr)
        w->Initialize(uiStoreMenu.get(), i);
}
