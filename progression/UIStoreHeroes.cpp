/*
 * Fills the hero cells from the menu's hero records and the saved hero levels, and turns taps into
 * purchases or info windows. UpdatePanel writes the cells once Initialize has stored the menu.
 * ButtonBuyHero filters out bad indexes, owned heroes and short balances, then leaves payment and
 * unlocking to UIStoreMenu::BuyHero. Both ways out to the menu replace this panel's object, so no
 * field of it is used afterwards.
 */
#include "progression/UIStoreHeroes.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/LogHelper.h"
#include "framework/TarvelEngine.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIWindowStoreHero.h"
#include "services/AnalyticUserProperties.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

void UIStoreHeroes::Initialize(UIStoreMenu* menu) {
    uiStoreMenu = menu;
    UpdatePanel();
}

void UIStoreHeroes::UpdatePanel() {
    UIStoreMenu* menu = uiStoreMenu.get();
    if (!menu || !menu->configHeroesData) return;
    const auto& heroes = menu->configHeroesData->heroes;
    // The unlock tutorial points at the free hero with a slow glow; otherwise no glow.
    if (engine::Image* glow = imageGlowHero.get()) {
        // The glow loops without end, so the earlier tween must stop before another one drives the
        // same image.
        engine::Tween::Kill(glow);
        glow->SetEnabled(UIStoreMenu::IsUnlockingTutorial);
        if (UIStoreMenu::IsUnlockingTutorial)
            engine::TweenUI::Color(glow, engine::Color{1, 1, 1, 0.5f}, 1.0f)
                .SetFrom(engine::Color{1, 1, 1, 0.1f})
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(true);
    }
    // Stops at the shorter of the two lists: a hero record without a saved level has no ownership
    // to show.
    for (size_t i = 0; i < heroes.size() && i < PSC::heroeLvl.size(); ++i) {
        const HeroUnitData& hero = heroes[i];
        // The cell of a hero that is not for sale stays as the template has it.
        if (!hero.pucharseable) continue;
        const bool owned = PSC::heroeLvl[i] > 0;
        // In the tutorial the cells other than index 2 get both state objects switched off, so
        // neither owned nor buyable shows.
        const bool tutorialHides = UIStoreMenu::IsUnlockingTutorial && i != 2;
        // Every cell names its hero, owned or not.
        if (auto* t = store::At(heroTitle, i)) t->SetActive(true);
        if (auto* s = store::At(heroUnlockedShow, i)) s->SetActive(owned && !tutorialHides);
        if (auto* h = store::At(heroUnlockedHide, i)) h->SetActive(!owned && !tutorialHides);
        // Only the Arcani is offered as free; a price set to 0 shows as 0.
        if (auto* p = store::At(textPriceHero, i))
            p->text = hero.heroType == HeroeType::Arcani ? engine::Localization::Get("BANK/free")
                                                         : engine::Numbers::Grouped(UIStoreMenu::HeroPrice(hero));
    }
}

void UIStoreHeroes::ButtonBuyHero(int heroIndex) {
    UIStoreMenu* menu = uiStoreMenu.get();
    if (!menu || !menu->configHeroesData || heroIndex < 0 ||
        heroIndex >= static_cast<int>(menu->configHeroesData->heroes.size()) || heroIndex >= PSC::kHeroes)
        return;
    if (PSC::heroeLvl[static_cast<size_t>(heroIndex)] >= 1) return;
    store::Sound(SfxUI::ClickDefault);
    // A copy, because BuyHero may write the sold price into the shared record while it works.
    const HeroUnitData hero = menu->configHeroesData->heroes[static_cast<size_t>(heroIndex)];
    const bool arcani = hero.heroType == HeroeType::Arcani;
    // Cleared before BuyHero, whose UpdatePanel then brings back the other tabs and the close
    // button.
    if (arcani) UIStoreMenu::IsUnlockingTutorial = false;
    HeroesUnlockedUserProperty::Instance()->Set(arcani);
    // The Arcani costs 0, so even a balance of 0 passes. Others short of gems are sent to
    // Crystals.
    if (PSC::playerGems() < UIStoreMenu::HeroPrice(hero)) {
        menu->ButtonPanel(0);
        return;
    }
    store::Sound(SfxUI::ClickBuy);
    menu->BuyHero(hero);
    if (auto* engine = TarvelInjector::the().TryGet<TarvelEngine>()) engine->AutoSave();
}

// Ownership is not tested, so an owned hero can be inspected too.
void UIStoreHeroes::ButtonHeroInfo(int heroIndex) {
    UIStoreMenu* menu = uiStoreMenu.get();
    if (!menu || !menu->configHeroesData || heroIndex < 0 ||
        heroIndex >= static_cast<int>(menu->configHeroesData->heroes.size()) || !engine::Resources::HasTemplate(kInfoTemplate))
        return;
    store::Sound(SfxUI::ClickDefault);
    engine::GameObject* window = engine::Resources::Instantiate(kInfoTemplate);
    if (auto* w = window ? window->GetComponentInChildren<UIWindowStoreHero>(true) : nullptr)
        w->Initialize(menu->configHeroesData->heroes[static_cast<size_t>(heroIndex)]);
}
