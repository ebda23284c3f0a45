/*
 * Shows one hero's details and turns OK into a purchase. Initialize copies the hero's data, and
 * both the displayed price and the one ButtonOk charges against are worked out from that copy.
 * ButtonOk closes the window first, then drops out at the first condition that rules the sale out.
 * UIStoreMenu makes the purchase and an automatic save follows it.
 */
#include "progression/UIWindowStoreHero.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/TarvelEngine.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

int UIWindowStoreHero::GetHeroPrice() const { return UIStoreMenu::HeroPrice(heroData); }

void UIWindowStoreHero::Initialize(const HeroUnitData& data) {
    // Has to come before GetHeroPrice, which reads the member and not the argument.
    heroData = data;
    const int price = GetHeroPrice();
    if (textHeroPrice) textHeroPrice->text = price <= 0 ? engine::Localization::Get("BANK/free") : engine::Numbers::Grouped(price);
    if (const int i = heroData.heroIndex(); imageHero && i >= 0 && i < static_cast<int>(spriteHero.size()))
        imageHero->sprite = spriteHero[static_cast<size_t>(i)];
    if (textHeroTitle) textHeroTitle->text = engine::Localization::Get(heroData.keyHeroName);
    if (textStatsHp) textStatsHp->text = engine::Numbers::Grouped(heroData.GetHeroHealth(1));
    if (textStatsAttack) textStatsAttack->text = engine::Numbers::Grouped(heroData.GetHeroAttack(1));
    if (textStatsDefence) textStatsDefence->text = engine::Numbers::Grouped(heroData.GetHeroDefence(1));
    if (textHeroDescription) textHeroDescription->text = heroData.powerDescription();
    PushLayer();
}

void UIWindowStoreHero::ButtonOk() {
    if (closed_) return;
    const bool arcani = heroData.heroType == HeroeType::Arcani;
    if (!arcani) UIStoreMenu::IsUnlockingTutorial = false;
    CloseWindow();
    const int index = heroData.heroIndex();
    // The range test comes first because it guards the level lookup. A level of 1 or more means
    // the hero is owned.
    if (index < 0 || index >= PSC::kHeroes || PSC::heroeLvl[static_cast<size_t>(index)] >= 1) return;
    const int price = GetHeroPrice();
    // A price of 0 goes on: with 0 gems the later test 0 < 0 is false, so a free hero is still
    // obtained.
    if (price < 0) return;
    if (arcani) {
        UIStoreMenu::IsUnlockingTutorial = false;
        if (!PSC::isXpPotionRewardGranted()) {
            // The flag is set together with the grant, so the potions are added once.
            PSC::isXpPotionRewardGranted(true);
            PSC::playerXpPotions(PSC::playerXpPotions() + ConfigPrefsController::potionsReward);
        }
    }
    UIStoreMenu* menu = TarvelInjector::the().TryGet<UIStoreMenu>();
    if (!menu) return;
    if (PSC::playerGems() < price) {
        menu->ButtonPanel(0);
        return;
    }
    store::Sound(SfxUI::ClickBuy);
    menu->BuyHero(heroData);
    if (auto* engine = TarvelInjector::the().TryGet<TarvelEngine>()) engine->AutoSave();
}
