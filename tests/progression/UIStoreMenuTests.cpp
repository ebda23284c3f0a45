// The gem store window over its real templates: panels and tabs, the gem
// purchases of card packs, potions, heroes and mercenaries.
#include "progression/UIStoreMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "content/CardTemplates.h"
#include "content/GameHooks.h"
#include "content/HeroArenaTemplates.h"
#include "content/StoreTemplates.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "progression/CardUI.h"
#include "progression/DoubleConfirmBehaviour.h"
#include "progression/OpenCardPack.h"
#include "progression/StoreCardDraw.h"
#include "progression/UIStoreChests.h"
#include "progression/UIStoreHeroes.h"
#include "progression/UIStoreIAPs.h"
#include "progression/UIStoreMercenaries.h"
#include "progression/UIUnlockCharacter.h"
#include "progression/UIWindowStoreChest.h"
#include "progression/UIWindowStoreHero.h"
#include "progression/UIWindowStoreMercenary.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/HeadlessGame.h"

namespace {

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

// Builds the store from its registered templates on a headless game and drives it by calling the
// button handlers directly. Player data, settings and the card draw are static, so a test sets
// them up first and then opens a panel, which reads them.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets come first and the templates are registered before Instantiate, which looks up
        // UI/Store among them.
        battle_test::ResetBattleStatics();
        StoreCardDraw::draw = nullptr;
        UIStoreMenu::IsUnlockingTutorial = false;
        content::RegisterStoreTemplates();
        content::InstallStoreHooks();
        PSC::playerWave(5);
        engine::GameObject* root = engine::Resources::Instantiate("UI/Store");
        menu = root->GetComponent<UIStoreMenu>();
    }
    // A test may install a draw function that captures its own local variables by reference.
    // Clearing it here keeps a later draw from calling it after those are gone.
    void TearDown() override { StoreCardDraw::draw = nullptr; }

    // The frame after Initialize lets the panel's components run once before a test looks at them.
    void Open(int panel) {
        menu->Initialize(panel);
        game.Step(1);
    }
    // Looks in the panel shown now, inactive children included, and gives null when there is none.
    // Changing the panel can replace these objects, so fetch the pointer again after a switch
    // instead of keeping an old one.
    template <class T>
    T* Panel() {
        return menu->panelShown ? menu->panelShown->GetComponentInChildren<T>(true) : nullptr;
    }
    bool TabShown(int i) { return menu->buttonPanel[static_cast<size_t>(i)]->gameObject()->activeSelf(); }

    // As a member, the game is constructed before SetUp runs, so the engine is there when the
    // templates are instantiated. The menu pointer is only borrowed from the scene.
    test::HeadlessGame game;
    UIStoreMenu* menu = nullptr;
};

TEST_F(Store, OfferPacksDisabledOpensOnCrystalsAndAPlayerWithoutHeroesSeesFourTabs) {
    C::offerspacks_enabled = false;
    // Panel 4 is asked for while offer packs are switched off, so the store falls back to the
    // crystals instead of showing an empty panel.
    Open(4);
    EXPECT_EQ(menu->panelSelected, UIStoreMenu::WindowPanel::Crystals);
    C::offerspacks_enabled = true;
    Open(1);
    EXPECT_FALSE(TabShown(2));
    EXPECT_TRUE(TabShown(0) && TabShown(1) && TabShown(3) && TabShown(4));
    // The first owned hero makes the heroes tab appear, and it does so on a panel change, without
    // opening the store anew.
    PSC::heroeLvl[0] = 1;
    menu->ButtonPanel(2);
    EXPECT_TRUE(TabShown(2));
    ASSERT_NE(Panel<UIStoreHeroes>(), nullptr);
}

TEST_F(Store, ACardPackAtItsExactPriceIsBoughtAndOneGemShortOpensCrystals) {
    // The basic pack costs 12, so the balance ends at exactly 0: a price equal to the gems is
    // enough.
    PSC::playerGems(12);
    Open(1);
    Panel<UIStoreChests>()->ButtonOk(0);
    EXPECT_EQ(PSC::playerGems(), 0);
    EXPECT_EQ(PSC::cardGradeArray.size(), 3u);
    // The cards belong to the player and are saved at the purchase itself, before the opening
    // screen is finished.
    EXPECT_EQ(game.store().GetInt("playerCards", 0), 3);
    ASSERT_NE(engine::GameObject::Find("CanvasCardPacks"), nullptr);

    // One gem short of 15 must take nothing and lead to the place where gems are sold.
    PSC::playerGems(14);
    Panel<UIStoreChests>()->ButtonOk(1);   // advanced: 15
    EXPECT_EQ(PSC::playerGems(), 14);
    EXPECT_EQ(menu->panelSelected, UIStoreMenu::WindowPanel::Crystals);
}

TEST_F(Store, APackThatCannotBeDrawnKeepsTheGems) {
    // The return type is written out because a lambda that only throws would otherwise return void
    // and not fit the draw function.
    StoreCardDraw::draw = [](ChestGrade) -> CardBase { throw std::runtime_error("no cards"); };
    PSC::playerGems(50);
    engine::PlayerPrefs::Save();
    Open(1);
    // The failed draw must be caught inside BuyChest and turned into false, with neither gems
    // taken nor a partial set of cards left behind.
    EXPECT_FALSE(menu->BuyChest(0));
    EXPECT_EQ(PSC::playerGems(), 50);
    EXPECT_TRUE(PSC::cardGradeArray.empty());
}

TEST_F(Store, PotionSlotsFollowTheListAndAShortOrBadListHidesTheRest) {
    struct Case {
        const char* json;
        size_t shown;
    } cases[] = {
        {R"({"potionsList":[{"price":10,"amount":20},{"price":45,"amount":100},{"price":200,"amount":500}]})", 3},
        {R"({"potionsList":[{"price":10,"amount":20},{"price":45,"amount":100}]})", 2},
        {"not json", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The list is read when the panel opens, so it has to be set before Open in each round.
        C::potions_json = c.json;
        Open(1);
        auto* chests = Panel<UIStoreChests>();
        ASSERT_NE(chests, nullptr);
        size_t shown = 0;
        for (auto& slot : chests->potasSlots) shown += slot->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
        PSC::playerGems(1000);
        // Index 2 is the third offer, 500 potions for 200 gems. With the full list 1000 gems
        // become 800; with a shorter or unreadable one the index has no entry and the balance
        // stays.
        chests->BuyPotas(2);   // past a short list: nothing
        EXPECT_EQ(PSC::playerGems(), c.shown == 3 ? 800 : 1000);
        menu->ButtonClose();
    }
    // Potions add up over all rounds, so 500 means that just the first round delivered.
    EXPECT_EQ(PSC::playerXpPotions(), 500);
}

TEST_F(Store, TheBasicPackConfirmationShowsItsChancesAndBuys) {
    // Inside a raw string the backslashes are kept, so the setting arrives with escaped quotes and
    // the chances must be read from it all the same.
    C::cardBasicChanceString = R"({\"goldChance\": 5, \"silverChance\": 35, \"bronzeChance\": 60})";
    PSC::playerGems(20);
    Open(1);
    Panel<UIStoreChests>()->ButtonInfoCarPack(0);
    auto* window = engine::GameObject::Find("CanvasStoreBuyPackBasic")->GetComponent<UIWindowStoreChest>();
    EXPECT_EQ(window->textProbabilityBronze->text, "60%");
    EXPECT_EQ(window->textProbabilitySilver->text, "35%");
    EXPECT_EQ(window->textProbabilityGold->text, "5%");
    window->ButtonOk();
    // The window sells at the same price as the panel: 20 less 12 leaves 8.
    EXPECT_EQ(PSC::playerGems(), 8);
}

TEST_F(Store, HeroPricesAndAnOwnedHeroIsNotSoldAgain) {
    HeroUnitData hero;
    hero.heroType = HeroeType::Gladiator;
    hero.purchasePrice = 300;
    // With no price set in the configuration, the hero's own record decides.
    EXPECT_EQ(UIStoreMenu::HeroPrice(hero), 300);
    C::store_herogladiator_price = 0;
    // Zero is a real price here and not a sign for a missing one, otherwise this would fall back
    // to 300.
    EXPECT_EQ(UIStoreMenu::HeroPrice(hero), 0);
    C::store_herogladiator_price = 120;
    EXPECT_EQ(UIStoreMenu::HeroPrice(hero), 120);
    hero.heroType = HeroeType::Arcani;
    // The Arcani costs nothing whatever his record says; it still holds 300 at this point.
    EXPECT_EQ(UIStoreMenu::HeroPrice(hero), 0);

    hero.heroType = HeroeType::Gladiator;
    PSC::playerGems(500);
    // Level 40 marks the hero as owned. A second sale would be visible twice, as a level set back
    // to 1 and as 120 gems gone.
    PSC::heroeLvl[1] = 40;
    Open(2);
    menu->BuyHero(hero);
    EXPECT_EQ(PSC::heroeLvl[1], 40);
    EXPECT_EQ(PSC::playerGems(), 500);
    PSC::heroeLvl[1] = 0;
    menu->BuyHero(hero);
    EXPECT_EQ(PSC::heroeLvl[1], 1);
    EXPECT_EQ(PSC::playerGems(), 380);
}

TEST_F(Store, OnlyTheArcaniIsFreeAndASaleKeepsTheRemotePriceInTheRecord) {
    PSC::heroeLvl[0] = 1;   // the Heroes tab shows
    C::store_herogladiator_price = 0;
    C::store_herovesta_price = 90;
    Open(2);
    auto* heroes = Panel<UIStoreHeroes>();
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->textPriceHero[1]->text, "0") << "a price set to 0 shows as 0";
    EXPECT_EQ(heroes->textPriceHero[2]->text, engine::Localization::Get("BANK/free"));
    EXPECT_EQ(heroes->textPriceHero[5]->text, "90");

    PSC::playerGems(100);
    // This is a copy, so it keeps the old price while the sale writes the remote one into the
    // menu's record.
    const HeroUnitData vesta = menu->configHeroesData->heroes[5];
    // If the record already said 90, the last check would pass without anything having been
    // written.
    ASSERT_NE(vesta.purchasePrice, 90);
    menu->BuyHero(vesta);
    EXPECT_EQ(PSC::playerGems(), 10);
    EXPECT_EQ(menu->configHeroesData->heroes[5].purchasePrice, 90);
}

// Every cell and confirmation names its character and shows its portrait.
TEST_F(Store, HeroAndMercenaryCellsAndTheirWindowsNameAndPictureTheirCharacter) {
    auto textOf = [](engine::GameObject* go) { return go->GetComponent<engine::Text>()->text; };
    // Finds an image by object name, hidden ones included. The placeholder text makes a missing
    // image fail its comparison with a readable message instead of a null access.
    auto sprite = [](engine::GameObject* root, const std::string& name) -> std::string {
        for (auto* image : root->GetComponentsInChildren<engine::Image>(true))
            if (image->gameObject()->name == name) return image->sprite;
        return "<none>";
    };
    PSC::heroeLvl[0] = 1;
    Open(2);
    auto* heroes = Panel<UIStoreHeroes>();
    ASSERT_NE(heroes, nullptr);
    const auto& records = menu->configHeroesData->heroes;
    for (size_t i = 0; i < records.size(); ++i) {   // the owned first hero is named too
        SCOPED_TRACE(records[i].keyHeroName);
        EXPECT_TRUE(heroes->heroTitle[i]->activeSelf());
        EXPECT_EQ(textOf(heroes->heroTitle[i].get()), engine::Localization::Get(records[i].keyHeroName));
        EXPECT_EQ(sprite(menu->panelShown.get(), "heroPortrait_" + std::to_string(i)), records[i].heroPortrait);
    }
    heroes->ButtonHeroInfo(4);
    auto* heroWindow = engine::FindObjectOfType<UIWindowStoreHero>();
    ASSERT_NE(heroWindow, nullptr);
    EXPECT_EQ(heroWindow->imageHero->sprite, records[4].heroPortrait);
    // The hero window is closed first so that the mercenary part starts from a store without an
    // open confirmation.
    heroWindow->ButtonCancel();

    // A copy of the whole table, needed below to lock the mercenaries again after it has been
    // filled with zeros.
    const auto requirements = C::storeRequirementMercenary;
    C::storeRequirementMercenary.fill(0);   // every mercenary for sale but the owned one
    PSC::UnitsTechMercenary[3] = true;
    Open(3);
    auto* mercs = Panel<UIStoreMercenaries>();
    ASSERT_NE(mercs, nullptr);
    for (int i = 0; i < PSC::kMercenaries; ++i) {
        SCOPED_TRACE(i);
        const size_t k = static_cast<size_t>(i);
        EXPECT_EQ(mercs->imageMercenaryCard[k]->sprite, "Mercenaries/Portrait_" + std::to_string(i));
        // The owned mercenary hides his title, but the next check shows that the name is filled in
        // all the same.
        EXPECT_EQ(mercs->mercenaryTitle[k]->activeSelf(), i != 3);
        EXPECT_EQ(textOf(mercs->mercenaryTitle[k].get()), C::GetMercenaryName(i));
    }
    mercs->ButtonInfo(5);
    auto* mercWindow = engine::FindObjectOfType<UIWindowStoreMercenary>();
    ASSERT_NE(mercWindow, nullptr);
    EXPECT_EQ(mercWindow->imageMercenary->sprite, "Mercenaries/Portrait_5");
    EXPECT_EQ(mercWindow->textMercenaryTitle->text, C::GetMercenaryName(5));

    C::storeRequirementMercenary = requirements;   // locked again: the lock in place of the portrait
    menu->UpdatePanel();
    EXPECT_EQ(Panel<UIStoreMercenaries>()->imageMercenaryCard[0]->sprite, Panel<UIStoreMercenaries>()->spriteMercenaryLocked);
}

TEST_F(Store, TheRecruitedBannerNamesTheHeroBoughtAndGoesAway) {
    // The banner comes from the hero templates and hooks, which the fixture does not install, so
    // they are added before the purchase.
    content::RegisterHeroAndArenaTemplates();
    content::InstallHeroAndArenaHooks();
    PSC::playerGems(500);
    PSC::heroeLvl[1] = 0;
    Open(2);
    Panel<UIStoreHeroes>()->ButtonBuyHero(1);
    ASSERT_EQ(PSC::heroeLvl[1], 1);
    engine::GameObject* banner = engine::GameObject::Find("CanvasUnlockHero");
    ASSERT_NE(banner, nullptr);
    engine::Text* name = nullptr;
    // The banner holds several texts, so the one with the name is picked by its object name,
    // hidden ones included.
    for (auto* t : banner->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name == "TextName") name = t;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, engine::Localization::Get("MAP/invasion_unit_hero1"));
    // The banner has to go by itself within 3.2 seconds, with no press from the player.
    game.StepSeconds(3.2f);
    EXPECT_FALSE(banner->activeSelf()) << "the banner stays over the store";
}

// The store as the Arcani's recruit pop-up leaves it: only his offer, and no
// way out but buying him.
TEST_F(Store, TheArcanisRecruitPopUpLeavesTheStoreOnHisOfferAlone) {
    content::RegisterHeroAndArenaTemplates();
    content::InstallHeroAndArenaHooks();
    PSC::playerWave(35);
    PSC::playerGems(500);
    auto* popup = engine::Resources::Instantiate(UIUnlockCharacter::kTemplatePath)->GetComponent<UIUnlockCharacter>();
    // Index 2 is the Arcani. The pop-up has to send the player on before the store is opened,
    // because the restricted layout is chosen when the panel is set up.
    popup->Initialize(ArmyType::Heroe, 2, nullptr);
    popup->ButtonPressStore();
    Open(2);   // what the display does with the pop-up's panel
    // The heroes tab is the one left, even though no hero is owned yet and it would normally be
    // hidden.
    for (int i = 0; i < UIStoreMenu::kPanels; ++i) EXPECT_EQ(TabShown(i), i == 2) << i;
    EXPECT_FALSE(menu->buttonClose->gameObject()->activeSelf());
    // Calling the handler directly shows that closing is refused in itself, and not just prevented
    // by the hidden button.
    menu->ButtonClose();
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "no way out but the Arcani";
    auto* heroes = Panel<UIStoreHeroes>();
    ASSERT_NE(heroes, nullptr);
    // Heroes that cannot be bought are skipped, as their cells follow other rules. Among the rest,
    // just the Arcani's offer may be visible.
    for (size_t i = 0; i < heroes->heroUnlockedHide.size(); ++i)
        if (menu->configHeroesData->heroes[i].pucharseable) {
            EXPECT_EQ(heroes->heroUnlockedHide[i]->activeSelf(), i == 2) << i;
        }

    heroes->ButtonBuyHero(2);
    EXPECT_EQ(PSC::heroeLvl[2], 1);
    EXPECT_EQ(PSC::playerGems(), 500) << "the Arcani is free";
    // Buying him ends the restriction at once: the other tabs and the close button return without
    // the store being opened again.
    EXPECT_TRUE(TabShown(0) && TabShown(2));
    EXPECT_TRUE(menu->buttonClose->gameObject()->activeSelf());
}

// The subtitle's glow and the unlock tutorial's hero glow breathe on real time, also with the game frozen.
TEST_F(Store, TheSubtitleGlowPulsesOnTheMoneyPanelsAndTheHeroGlowOnlyInTheUnlockTutorial) {
    // With the time scale at zero, anything animated on game time would stand still, so movement
    // proves that the glow uses real time.
    engine::Time::SetTimeScale(0.0f);
    engine::Image* subtitle = menu->imageGlowSubtitle.get();
    ASSERT_NE(subtitle, nullptr);
    Open(0);
    ASSERT_TRUE(subtitle->enabled());
    // The bounds start at the wrong ends of the range, so the first sample replaces them and they
    // then hold the extremes actually reached.
    float lowest = 1.0f, highest = 0.0f;
    for (int f = 0; f < 60; ++f) {   // two seconds: four half-second legs, white to half alpha and back
        game.Step(1);
        lowest = std::min(lowest, subtitle->color.a);
        highest = std::max(highest, subtitle->color.a);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.02f);
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    menu->ButtonPanel(1);
    game.Step(1);
    EXPECT_FALSE(subtitle->enabled());
    // Hiding the image is not enough: an alpha that still changes over ten frames would mean the
    // pulse runs on unseen.
    const float still = subtitle->color.a;
    game.Step(10);
    EXPECT_EQ(subtitle->color.a, still) << "no pulse left running on the chests panel";

    PSC::heroeLvl[0] = 1;
    UIStoreMenu::IsUnlockingTutorial = true;
    Open(2);
    auto* heroes = Panel<UIStoreHeroes>();
    ASSERT_NE(heroes, nullptr);
    engine::Image* glow = heroes->imageGlowHero.get();
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(glow->enabled());
    game.Step(1);
    EXPECT_NEAR(glow->color.a, 0.1f, 0.02f);
    // The glow climbs from 0.1 to 0.5 in about a second, so halfway it should be near 0.3; the
    // limits of 0.2 and 0.4 leave room for easing.
    game.StepSeconds(0.5f);
    EXPECT_GT(glow->color.a, 0.2f);
    EXPECT_LT(glow->color.a, 0.4f);
    game.StepSeconds(0.5f);
    EXPECT_NEAR(glow->color.a, 0.5f, 0.02f);
    UIStoreMenu::IsUnlockingTutorial = false;
    // The flag is read when the panel updates, so clearing it alone would leave the glow on.
    heroes->UpdatePanel();
    EXPECT_FALSE(glow->enabled());
    // The time scale is a global setting and is put back before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(Store, AMercenaryIsBuyableOnlyFromItsMapShare) {
    PSC::playerGems(500);
    Open(3);
    // With nothing conquered the first one (1.6 %) is still locked.
    EXPECT_FALSE(UIStoreMercenaries::Buyable(0));
    PSC::CitiesConquered.fill(false);
    // Conquers cities one by one, from index 1, and stops as soon as the map share reaches the
    // first mercenary's requirement.
    for (size_t i = 1; i < PSC::CitiesConquered.size() && PSC::GetKovranCompleted() < C::storeRequirementMercenary[0]; ++i)
        PSC::CitiesConquered[i] = true;
    ASSERT_GE(PSC::GetKovranCompleted(), C::storeRequirementMercenary[0]);
    // The second requirement must still be out of reach, or the locked case below would test
    // nothing.
    ASSERT_LT(PSC::GetKovranCompleted(), C::storeRequirementMercenary[1]);
    EXPECT_TRUE(UIStoreMercenaries::Buyable(0));
    EXPECT_FALSE(UIStoreMercenaries::Buyable(1));
    menu->UpdatePanel();
    Panel<UIStoreMercenaries>()->ButtonBuyMercenary(1);   // locked: nothing
    Panel<UIStoreMercenaries>()->ButtonBuyMercenary(0);
    EXPECT_TRUE(PSC::UnitsTechMercenary[0]);
    EXPECT_FALSE(PSC::UnitsTechMercenary[1]);
    // A single price is gone, so the press on the locked mercenary cost nothing.
    EXPECT_EQ(PSC::playerGems(), 500 - C::storePriceMercenary[0]);
}

} // namespace

namespace {

// A file has one unnamed namespace however often it is reopened, so the fixture and aliases from
// above are visible here.
TEST_F(Store, TwoTapPricesUncoverTheirConfirmAndCoverItAgainAfterTheTimeOut) {
    PSC::heroeLvl[0] = 1;   // the Heroes tab shows
    Open(2);
    auto* twoTaps = menu->panelShown->GetComponent<DoubleConfirmBehaviour>();
    ASSERT_NE(twoTaps, nullptr);
    engine::Button* first = twoTaps->PriceButtons[1].get();
    engine::Button* second = twoTaps->PriceButtons[3].get();
    struct Case {
        const char* text;
        int gems;
        bool passes;
    } cases[] = {{"12", 10, false}, {"12", 12, true}, {"1,200", 0, true}, {"FREE", 0, true}};
    for (const Case& c : cases) {
        first->GetComponentInChildren<engine::Text>(true)->text = c.text;
        PSC::playerGems(c.gems);
        EXPECT_EQ(DoubleConfirmBehaviour::CheckCanPurchaseElement(first), c.passes) << c.text << " with " << c.gems;
    }
    PSC::playerGems(10);
    first->GetComponentInChildren<engine::Text>(true)->text = "12";
    twoTaps->OnButtonClicked(first);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "too few gems uncovers nothing";
    EXPECT_EQ(menu->panelSelected, UIStoreMenu::WindowPanel::Crystals);

    // The refused tap moved the store to the crystals, so the heroes panel is shown again and its
    // buttons are fetched anew; the earlier pointers belong to the panel that was left.
    menu->ButtonPanel(2);
    twoTaps = menu->panelShown->GetComponent<DoubleConfirmBehaviour>();
    game.Step(1);
    first = twoTaps->PriceButtons[1].get();
    second = twoTaps->PriceButtons[3].get();
    PSC::playerGems(10000);
    // Hiding the price button is what uncovers the confirm button beneath it.
    twoTaps->OnButtonClicked(first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    game.StepSeconds(3);
    twoTaps->OnButtonClicked(second);   // re-covers the first, restarts the time-out
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // Seven seconds after the first tap but four after the second, the confirm is still uncovered,
    // so the second tap started its own time-out. At 5.2 seconds it is covered again.
    game.StepSeconds(4);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    game.StepSeconds(1.2f);
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(Store, TheMercenaryWindowStaysOpenWhenTheGemsAreShortAndAnOwnedHeroWindowSellsNothing) {
    PSC::CitiesConquered.fill(false);
    for (size_t i = 1; i < PSC::CitiesConquered.size() && PSC::GetKovranCompleted() < C::storeRequirementMercenary[0]; ++i)
        PSC::CitiesConquered[i] = true;
    // One gem too few, so the mercenary's requirement is met and the price alone can stop the
    // sale.
    PSC::playerGems(C::storePriceMercenary[0] - 1);
    Open(3);
    Panel<UIStoreMercenaries>()->ButtonInfo(0);
    auto* window = engine::GameObject::Find("CanvasStoreBuyMercenary");
    ASSERT_NE(window, nullptr);
    window->GetComponent<UIWindowStoreMercenary>()->ButtonOk();
    // A frame passes before the search, giving a window closed by the press time to disappear.
    game.Step(1);
    EXPECT_NE(engine::GameObject::Find("CanvasStoreBuyMercenary"), nullptr);
    EXPECT_EQ(menu->panelSelected, UIStoreMenu::WindowPanel::Crystals);
    EXPECT_FALSE(PSC::UnitsTechMercenary[0]);

    // The info window opens for an owned hero too, so its OK button has to refuse the sale by
    // itself.
    PSC::heroeLvl[1] = 30;
    PSC::playerGems(5000);
    menu->ButtonPanel(2);
    Panel<UIStoreHeroes>()->ButtonHeroInfo(1);
    auto* hero = engine::GameObject::Find("CanvasStoreBuyHero");
    ASSERT_NE(hero, nullptr);
    hero->GetComponent<UIWindowStoreHero>()->ButtonOk();
    EXPECT_EQ(PSC::heroeLvl[1], 30);
    EXPECT_EQ(PSC::playerGems(), 5000);
}

TEST_F(Store, TheArcanisPotionRewardIsGrantedOnceWhicheverPathBuysIt) {
    C::potionsReward = 25;
    PSC::heroeLvl[0] = 1;
    Open(2);
    ASSERT_TRUE(menu->configHeroesData && menu->configHeroesData->heroes.size() > 2);
    const HeroUnitData arcani = menu->configHeroesData->heroes[2];
    ASSERT_EQ(arcani.heroType, HeroeType::Arcani);
    // The first path buys through a confirmation window created straight from its template; the
    // second, further down, uses the panel's own button.
    engine::Resources::Instantiate(UIStoreHeroes::kInfoTemplate)->GetComponent<UIWindowStoreHero>()->Initialize(arcani);
    engine::GameObject::Find("CanvasStoreBuyHero")->GetComponent<UIWindowStoreHero>()->ButtonOk();
    EXPECT_EQ(PSC::heroeLvl[2], 1);
    EXPECT_EQ(PSC::playerXpPotions(), 25);
    PSC::heroeLvl[2] = 0;   // as if sold back: the reward does not come twice
    Panel<UIStoreHeroes>()->ButtonBuyHero(2);
    EXPECT_EQ(PSC::heroeLvl[2], 1);
    // Setting the level back to 0 makes the hero buyable again, but the reward is remembered apart
    // from the level, so the total stays at 25.
    EXPECT_EQ(PSC::playerXpPotions(), 25);
}

TEST_F(Store, WithoutAReadyStoreTheGemPricesShowADash) {
    Open(0);
    auto* panel = Panel<UIStoreIAPs>();
    ASSERT_NE(panel, nullptr);
    // Prices depend on the purchase service and read as a dash until it is ready, while the gem
    // amounts are known and shown anyway.
    for (auto& price : panel->textPriceIAP) EXPECT_EQ(price->text, "-");
    EXPECT_EQ(panel->textRewardIAP[3]->text, "860");
}

TEST_F(Store, ThePackLandsShakesUntilTappedThenTurnsItsCardsOverToShowThem) {
    content::RegisterCardTemplates();
    content::InstallCardsHooks();
    int n = 0;
    // Replaces chance with a fixed order: the counter makes the second card a gold tower card and
    // the others silver melee cards. The counter is captured by reference, which holds because it
    // lives until the test ends.
    StoreCardDraw::draw = [&n](ChestGrade) {
        const bool second = n++ == 1;
        return CardBase(second ? CardEffect::TowerDamage : CardEffect::MeleeDamage, second ? CardGrade::Gold : CardGrade::Silver);
    };
    PSC::playerGems(15);
    Open(1);
    ASSERT_TRUE(menu->BuyChest(1));
    auto* pack = engine::FindObjectOfType<OpenCardPack>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->chestGrade, ChestGrade::Gold);
    // The box lands from 700 with an overshoot of 0.8: about 2.3 % of the fall below its place.
    auto* box = engine::RectTransform::Of(pack->box.get());
    // The box falls past its resting place and comes back, so the lowest point has to be tracked
    // over the frames; the final position would not show the overshoot.
    float lowest = box->anchoredPosition().y;
    for (int frame = 0; frame < 40; ++frame) {
        game.Step(1);
        lowest = std::min(lowest, box->anchoredPosition().y);
    }
    EXPECT_NEAR(lowest, -16.4f, 1.5f);
    game.StepSeconds(3);
    EXPECT_FALSE(pack->opened) << "it shakes on until tapped";
    EXPECT_FALSE(pack->closeButton->activeSelf());
    // Stands for the player's tap, which ends the shaking and starts the opening.
    pack->StopAnimationInit();
    bool backSeenTurning = false;
    for (int frame = 0; frame < 120; ++frame) {
        game.Step(1);
        auto* flip = pack->cards[0]->GetComponent<flipCard>();
        // The face-down moment is brief, so each frame is watched for a card that is visible with
        // its back on and its front off.
        if (pack->cards[0]->activeSelf() && flip->back->activeSelf() && !flip->front->activeSelf()) backSeenTurning = true;
    }
    EXPECT_TRUE(backSeenTurning) << "each card starts face down";
    EXPECT_TRUE(pack->opened);
    ASSERT_TRUE(pack->closeButton->activeSelf());
    for (size_t i = 0; i < OpenCardPack::kCards; ++i) {
        SCOPED_TRACE(i);
        auto* flip = pack->cards[i]->GetComponent<flipCard>();
        ASSERT_NE(flip, nullptr);
        EXPECT_TRUE(flip->front->activeSelf());
        EXPECT_FALSE(flip->back->activeSelf());
        EXPECT_EQ(flip->particles->activeSelf(), i == 1) << "the gold card's sparkle";
        auto* widget = flip->front->GetComponentInChildren<CardUI>(true);
        ASSERT_NE(widget, nullptr) << "the card itself, as the inventory shows it";
        EXPECT_EQ(widget->effect(), pack->drawn[i].effect);
        EXPECT_EQ(widget->grade(), pack->drawn[i].grade);
        // Effects count from 1 and the text keys from 0, hence the minus one. A find result of 0
        // means the caption starts with the effect's name and may go on after it.
        EXPECT_EQ(flip->caption->text.find(engine::Localization::Get("CARDS/card_effect_" +
                                                                      std::to_string(EnumValue(pack->drawn[i].effect) - 1))),
                  0u)
            << flip->caption->text;
    }
    pack->Close();
    game.Step(1);
    EXPECT_EQ(engine::FindObjectOfType<OpenCardPack>(), nullptr);
    // Closing the screen removes just the display; the three cards stay with the player.
    EXPECT_EQ(PSC::cardGradeArray.size(), 3u);
}

} // namespace
