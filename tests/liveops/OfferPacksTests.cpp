// Offer packs as read from remote text, listed and advertised; the old price;
// the gems promotion's window and its pop-up once per promotion.
#include <gtest/gtest.h>

#include "content/GameHooks.h"
#include "content/StoreTemplates.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "liveops/OfferPackController.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksHooks.h"
#include "liveops/OfferPacksManager.h"
#include "engine/Canvas.h"
#include "liveops/PromotionController.h"
#include "liveops/PromotionUIController.h"
#include "liveops/UICanvasClaimPurchase.h"
#include "liveops/UIShowOfferController.h"
#include "engine/Numbers.h"
#include "platform/DeviceInfo.h"
#include "platform/Purchases.h"
#include "platform/Settings.h"
#include "progression/InAppsManager.h"
#include "progression/UIStoreMenu.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLoadData.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/HeadlessGame.h"

namespace {

using C = ConfigPrefsController;

// Makes a pack with a 40 percent discount and no items, for tests that look at listing and not at
// contents. The name is also passed as the title key.
std::shared_ptr<OfferPackDefinition> Pack(const std::string& name, bool enabled = true) {
    return std::make_shared<OfferPackDefinition>(enabled, name, name, "", 40.0f, std::vector<OfferPackItemDefinition>{});
}

// Type and subtype are matched after folding case and accents: the bytes C3 89 are the UTF-8 form
// of É, so "GÉMS" is read as GEMS, and "sílver" as SILVER. A name that still matches nothing
// throws std::invalid_argument instead of falling back to a default. ItemKey joins both names in
// lower case, so CARD and BRONZE give "cardbronze".
TEST(OfferPackItem, NamesMatchIgnoringCaseAndAccents) {
    struct Case {
        const char* type;
        const char* subType;
        PackItemTypes expectType;
        PackSubItemTypes expectSub;
    } cases[] = {
        {"gems", "", PackItemTypes::GEMS, PackSubItemTypes::NONE},
        {"Gems", "", PackItemTypes::GEMS, PackSubItemTypes::NONE},
        {"G\xC3\x89MS", "", PackItemTypes::GEMS, PackSubItemTypes::NONE},
        {"", "", PackItemTypes::GEMS, PackSubItemTypes::NONE},
        {"CARD", "GOLD", PackItemTypes::CARD, PackSubItemTypes::GOLD},
        {"card", "s\xC3\xadlver", PackItemTypes::CARD, PackSubItemTypes::SILVER},
        {"SkillPoint", "none", PackItemTypes::SKILLPOINT, PackSubItemTypes::NONE},
    };
    for (const Case& c : cases) {
        OfferPackItemDefinition item(c.type, c.subType, 3);
        EXPECT_EQ(item.ItemType(), c.expectType) << c.type;
        EXPECT_EQ(item.SubItemType(), c.expectSub) << c.subType;
    }
    EXPECT_THROW(OfferPackItemDefinition("diamonds", "", 1), std::invalid_argument);
    EXPECT_THROW(OfferPackItemDefinition("CARD", "platinum", 1), std::invalid_argument);
    EXPECT_EQ(OfferPackItemDefinition("CARD", "BRONZE", 1).ItemKey(), "cardbronze");
}

// Follows one pack from remote text to definition: DecodeOfferPack reads the fields, then FromJson
// builds the pack, turning the 40000 of the text into a Discount() of 0.4.
TEST(OfferPackItem, ARemotePackWithABadItemIsLeftOutAndTheOthersLoad) {
    battle_test::ResetBattleStatics();
    RemoteConfigLoadData::receivers().makeOfferPack = OfferPackDefinition::FromJson;
    auto pack = RemoteConfigLoadData::DecodeOfferPack(
        R"({"name":"offerpack2","enable":true,"discount":40000,"items":[{"itemType":"GOLD","amount":10}]})");
    ASSERT_TRUE(pack);
    auto built = OfferPackDefinition::FromJson(*pack);
    EXPECT_FLOAT_EQ(built->Discount(), 0.4f);
    EXPECT_EQ(built->Items()[0].ItemType(), PackItemTypes::GOLD);
    // Only the item's name is changed in the pack that was just built without trouble, so the
    // throw can come from nothing else.
    pack->items[0].itemType = "bananas";
    EXPECT_THROW(OfferPackDefinition::FromJson(*pack), std::invalid_argument);
    // The receivers are shared by the whole process, so the hook is taken out again for the tests
    // that follow.
    RemoteConfigLoadData::receivers().makeOfferPack = nullptr;
}

// The old price is the price divided by the share that is left after the discount: 2.99 / (1 -
// 0.40) = 4.983, written "4.98". A currency listed in currencyNotFloat has no decimals, so the
// same sum becomes "5"; "jpy" finds "JPY" in that list whatever its case.
TEST(PackCard, OldPriceAndSymbol) {
    C::ResetToDefaults();
    EXPECT_EQ(PackCardUI::GetOriginalPrice(2.99, 40, "USD"), "4.98");
    C::currencyNotFloat = "JPY,KRW";
    EXPECT_EQ(PackCardUI::GetOriginalPrice(2.99, 40, "jpy"), "5");
    // A discount of 100 (or more, or below 0) has no old price rather than a division by zero.
    EXPECT_EQ(PackCardUI::GetOriginalPrice(2.99, 100, "USD"), "");
    EXPECT_EQ(PackCardUI::GetOriginalPrice(2.99, -5, "USD"), "");
    // A sign standing before the number is used as it is. In "2,99 €" the number comes first, and
    // the currency code is used instead.
    EXPECT_EQ(PackCardUI::GetSymbol("$2.99", "USD"), "$");
    EXPECT_EQ(PackCardUI::GetSymbol("2,99 €", "EUR"), "EUR");
}

// The game is a member, and gtest builds a new fixture for each test, so a fresh one exists before
// SetUp runs. The static state outlives it, which is why battle and promotion statics are reset
// here.
class Offers : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::ResetBattleStatics();
        PromotionController::ResetStaticState();
    }
    test::HeadlessGame game;
};

// The numbers returned are positions in C::offerPacks, not pack numbers. Here offerpack3 sits at 1
// and offerpack2 at 2, so cheapest first reads 0, 2, 1. Position 3 is disabled and left out, and
// buying the starter removes position 0 without renumbering the others.
TEST_F(Offers, TheTabListsEnabledPacksCheapestFirstAndDropsTheStarterOnceBought) {
    C::offerPacks = {Pack("offerpack1"), Pack("offerpack3"), Pack("offerpack2"), Pack("offerpack4", false)};
    EXPECT_EQ(OfferPackController::ListedPacks(), (std::vector<int>{0, 2, 1}));
    engine::PlayerPrefs::SetInt(OfferPacksManager::kStarterBoughtKey, 1);
    EXPECT_EQ(OfferPackController::ListedPacks(), (std::vector<int>{2, 1}));
}

TEST_F(Offers, TheBestDealIsTheListedPackWithTheLargestDiscount) {
    auto pack = [](const std::string& name, float discount, bool enabled = true) {
        return std::make_shared<OfferPackDefinition>(enabled, name, name, "", discount, std::vector<OfferPackItemDefinition>{});
    };
    // A pack not listed, or with a discount no price can have, is never the best deal.
    C::offerPacks = {pack("offerpack1", 60), pack("offerpack2", 50), pack("offerpack3", 70), pack("offerpack4", 90, false),
                     pack("offerpack5", 40000)};
    // Position 2 wins with 70: the 90 belongs to a disabled pack, and 40000 is no possible
    // percentage.
    EXPECT_EQ(OfferPackController::BestDealPack(), 2);
    C::offerPacks = {pack("offerpack1", 60), pack("offerpack2", 50)};
    EXPECT_EQ(OfferPackController::BestDealPack(), 0);
    // The starter leads with 60 until it is bought; then it is no longer listed and the 50 at
    // position 1 takes over. With no packs at all the answer is -1.
    engine::PlayerPrefs::SetInt(OfferPacksManager::kStarterBoughtKey, 1);
    EXPECT_EQ(OfferPackController::BestDealPack(), 1);
    C::offerPacks.clear();
    EXPECT_EQ(OfferPackController::BestDealPack(), -1);
}

// The starter is bought and the other pack disabled, so there is no candidate and GetPopupOffer
// gives -1, which must also make CanShowOffer refuse.
TEST_F(Offers, WithTheStarterBoughtAndNoOtherEnabledPackNothingIsAdvertised) {
    C::offerPacks = {Pack("offerpack1"), Pack("offerpack2", false)};
    engine::PlayerPrefs::SetInt(OfferPacksManager::kStarterBoughtKey, 1);
    auto* manager = engine::GameObject::Create("OfferPacksManager")->AddComponent<OfferPacksManager>();
    EXPECT_EQ(manager->GetPopupOffer(), -1);
    std::string why;
    EXPECT_FALSE(manager->CanShowOffer(&why));

    C::offerPacks.push_back(Pack("offerpack3"));
    // The pack was added after the manager had made its choice, so the choice has to be made
    // again. Position 2 is the single pack both enabled and not bought.
    manager->SetOfferToShow();
    EXPECT_EQ(manager->GetPopupOffer(), 2);
}

// Called without an argument the counter is read, and with nothing saved it starts at the full
// interval. Called with a number it is saved. Reading back with a default of -1 tells a saved 0
// from a missing value.
TEST_F(Offers, TheWaveCounterCountsDownFromTheInterval) {
    C::offerPackInterval = 5;
    EXPECT_EQ(OfferPacksManager::WavesBetweenOffersCounter(), 5);
    OfferPacksManager::WavesBetweenOffersCounter(0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(OfferPacksManager::WAVES_BETWEEN_OFFERS_KEY, -1), 0);
}

TEST_F(Offers, ThePromotionIsActiveFromWave25InsideItsDatesInclusive) {
    PromotionController::LoadDefinition(R"({"id":"winter","initialDate":1000,"endDate":2000,"gemsAmount":[1,2]})");
    double now = 1000;
    // The clock captures now by reference, so each later assignment to now moves the server time
    // without installing another function.
    PromotionController::serverTime = [&] { return std::optional<double>(now); };
    PlayerSaveController::playerWave(24);
    EXPECT_FALSE(PromotionController::isPromoActive());
    PlayerSaveController::playerWave(25);
    EXPECT_TRUE(PromotionController::isPromoActive());
    now = 2000;
    EXPECT_TRUE(PromotionController::isPromoActive());
    // This is 180 seconds past the end, and the remaining time stops at zero instead of turning
    // negative.
    now = 2180;
    EXPECT_FALSE(PromotionController::isPromoActive());
    EXPECT_EQ(PromotionController::GetRemainingFormatTime(), "0D 0H 0M");
    PromotionController::serverTime = [] { return std::optional<double>(); };
    EXPECT_FALSE(PromotionController::isPromoActive()) << "no server clock, no promotion";
}

// What is remembered is the end date of the promotion whose popup was shown, not its id. Promotion
// "a" is silenced by its own saved end; "b" starts after that end and so may show a popup of its
// own.
TEST_F(Offers, APromotionShowsItsPopupOnceAndALaterOneItsOwnEvenMomentsAfter) {
    const double end = 1767225600;   // a present-day end date
    PromotionController::LoadDefinition(R"({"id":"a","initialDate":1767000000,"endDate":1767225600,"gemsAmount":[]})");
    EXPECT_TRUE(PromotionController::ShouldShowPopup());
    PromotionController::MarkPopupShown();
    EXPECT_FALSE(PromotionController::ShouldShowPopup());
    // Starting 30 s after the last one ended: a 32-bit float would have lost that.
    PromotionController::LoadDefinition(R"({"id":"b","initialDate":)" + std::to_string(static_cast<long long>(end) + 30) +
                                        R"(,"endDate":1768000000,"gemsAmount":[]})");
    // At this size neighbouring 32-bit floats are 128 apart, so 1767225600 and 1767225630 would
    // both become the first number and "b" would not seem to start later.
    EXPECT_TRUE(PromotionController::ShouldShowPopup());
}

// The end date is above 9223372036854775807, the largest signed 64-bit number, and so is the time
// left once the present is taken off. It is the difference that is capped: that many seconds make
// 106751991167300 days, 15 hours and 30 minutes. Capping the end first and subtracting afterwards
// would show some 19,675 days fewer. The saved end date is capped at the same number.
TEST_F(Offers, APromotionEndingPastAnyClockCountsDownFromTheLongestTime) {
    PromotionController::LoadDefinition(
        R"({"id":"summer","initialDate":1699990000,"endDate":17000900001700090000,"gemsAmount":[40]})");
    PromotionController::serverTime = [] { return std::optional<double>(1700000000.0); };
    EXPECT_EQ(PromotionController::GetRemainingFormatTime(), "106751991167300D 15H 30M");
    PromotionController::MarkPopupShown();
    EXPECT_EQ(engine::PlayerPrefs::GetString(PromotionController::kPromoEndDateKey, ""), "9223372036854775807");
    EXPECT_FALSE(PromotionController::ShouldShowPopup());
}

// An id with dots and slashes is replaced by "0", while letters, digits and the underscore come
// through unchanged. Text that is not JSON throws std::runtime_error.
TEST_F(Offers, APromotionIdThatIsNoPlainNameBuildsNoPath) {
    PromotionController::LoadDefinition(R"({"id":"../../etc","initialDate":0,"endDate":1,"gemsAmount":[]})");
    EXPECT_EQ(PromotionController::GetPromoID(), "0");
    PromotionController::LoadDefinition(R"({"id":"winter_2026","initialDate":0,"endDate":1,"gemsAmount":[]})");
    EXPECT_EQ(PromotionController::GetPromoID(), "winter_2026");
    EXPECT_THROW(PromotionController::LoadDefinition("{not json"), std::runtime_error);
}

} // namespace

namespace {

// Puts an active promotion in place for each test: time 150 lies between 100 and 200, and wave 30
// is past the required 25. The base SetUp has to come first, because it resets the promotion's
// static state and would wipe a definition loaded before it.
class Promotion : public Offers {
protected:
    void SetUp() override {
        Offers::SetUp();
        content::RegisterStoreTemplates();
        content::InstallStoreHooks();
        PromotionController::LoadDefinition(R"({"id":"winter","initialDate":100,"endDate":200,"gemsAmount":[50,250,500,1000,3000,6000]})");
        PromotionController::serverTime = [] { return std::optional<double>(150); };
        PlayerSaveController::playerWave(30);
    }
};

TEST_F(Promotion, TheMainSceneShowsItsButtonAndItsPopupOnceAndTheStoreItsAmounts) {
    auto* home = engine::GameObject::Create("HomeCanvas");
    home->AddComponent<engine::Canvas>();
    // Each call stands for one start of the main scene. The button's parent is assigned before the
    // steps, since the controller needs it when it creates the button.
    auto start = [this, home] {
        auto* holder = engine::GameObject::Create("Promo");
        holder->AddComponent<PromotionUIController>()->buttonOfferPosition = home;
        game.Step(2);
        return holder;
    };
    start();
    engine::GameObject* button = engine::GameObject::Find("PromoButton");
    ASSERT_NE(button, nullptr) << "the default button stands in for the id's own";
    EXPECT_EQ(button->transform()->parent(), home->transform());
    EXPECT_EQ(button->GetComponentInParent<engine::Canvas>()->gameObject(), home) << "drawn in the home canvas, at its own size";
    EXPECT_NE(engine::GameObject::Find("PromoPopUp"), nullptr);
    // The first popup is removed, and a step run to let it go, so that one found after the second
    // start could only be a new one.
    engine::Destroy(engine::GameObject::Find("PromoPopUp"));
    game.Step(1);
    start();
    EXPECT_EQ(engine::GameObject::Find("PromoPopUp"), nullptr) << "once per promotion";

    auto* menu = engine::Resources::Instantiate("UI/Store")->GetComponent<UIStoreMenu>();
    menu->Initialize(0);
    auto* panel = menu->panelShown->GetComponent<PromoUIStoreIAPs>();
    ASSERT_NE(panel, nullptr);
    // Index 5 is the last of the six amounts in the definition, 6000, shown with its thousands
    // grouped; beside it stands the store's ordinary amount.
    EXPECT_EQ(panel->textPromoRewardIAP[5]->text, "6,000");
    EXPECT_EQ(panel->textRewardIAP[5]->text, "4,500");
    // From 150 to 200 only 50 seconds are left, less than the smallest unit shown, so a running
    // promotion reads zero here.
    EXPECT_EQ(panel->textPromoTimeLeft->text, "Offer ends in: 0D 0H 0M");
}

// Five items, more than a fixed set of rows would hold.
class OfferContents : public Promotion {
protected:
    // The order of the items matters, because rows and pictures are compared with kShown by
    // position. The pack is placed at index 2 of C::offerPacks under the name "offerpack3", which
    // is how the contents window finds it.
    void SetUp() override {
        Promotion::SetUp();
        using T = PackItemTypes;
        using S = PackSubItemTypes;
        pack = std::make_shared<OfferPackDefinition>(
            true, "offerpack3", "emperor_pack", "", 70.0f,
            std::vector<OfferPackItemDefinition>{{T::GEMS, S::NONE, 1200}, {T::GOLD, S::NONE, 10}, {T::CARD, S::GOLD, 3},
                                                 {T::SKILLPOINT, S::NONE, 5}, {T::CARD, S::BRONZE, 4}});
        C::offerPacks = {Pack("offerpack1"), Pack("offerpack2"), pack};
    }
    std::shared_ptr<OfferPackDefinition> pack;
};

struct ShownItem {
    std::string amount, name, icon;
};
// Must keep the order of the items in OfferContents::SetUp. Gold has no amount here because the
// figure displayed is calculated; the window test checks it separately.
const ShownItem kShown[] = {{"1,200", "Gems", "IconGem"},       {"", "Gold", "IconGold"},
                            {"3", "Gold cards", "IconCard"},   {"5", "Skill points", "IconSkillPoint"},
                            {"4", "Bronze cards", "IconCard"}};

TEST_F(OfferContents, TheContentsWindowListsEveryItemWithItsPictureAndName) {
    engine::GameObject* window = engine::Resources::Instantiate(InAppsManager::kClaimTemplate);
    auto* claim = window->GetComponent<UICanvasClaimPurchase>();
    claim->Initialize("offerpack3");
    // The title comes from the pack's second string, emperor_pack, and not from the name used to
    // look it up.
    EXPECT_EQ(claim->titleText->text, "EMPEROR PACK");
    std::vector<UIPurchaseItem*> rows;
    // Only children that carry a UIPurchaseItem are counted, so other objects under the same
    // parent do not disturb the count or the positions.
    for (engine::Transform* child : claim->ItemsParent->transform()->children())
        if (auto* row = child->gameObject()->GetComponent<UIPurchaseItem>()) rows.push_back(row);
    ASSERT_EQ(rows.size(), std::size(kShown));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        if (!kShown[i].amount.empty()) {
            EXPECT_EQ(rows[i]->amount->text, kShown[i].amount);
        }
        EXPECT_EQ(rows[i]->itemName->text, kShown[i].name);
        EXPECT_EQ(rows[i]->icon->sprite, kShown[i].icon);
    }
    // The 10 in the gold item is what GetGoldAmountInOfferPack works from, not the number of coins
    // to print.
    EXPECT_EQ(rows[1]->amount->text, engine::Numbers::Grouped(C::GetGoldAmountInOfferPack(10))) << "gold is the wave's";
}

TEST_F(OfferContents, ACardShowsEachItemsPictureAndNameAndStrikesTheOldPrice) {
    engine::GameObject* holder = engine::Resources::Instantiate(OfferPackController::kCardTemplate);
    auto* card = holder->GetComponent<PackCardUI>();
    card->SetPackData(pack, 2);
    for (size_t i = 0; i < std::size(kShown); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(card->offerObjs[i]->activeSelf());
        EXPECT_EQ(card->offerItems[i]->sprite, kShown[i].icon);
        EXPECT_EQ(card->offerItemsNames[i]->text, kShown[i].name);
    }
    // The slot after the last item must be switched off, or the card would show a sixth entry that
    // the pack does not contain.
    EXPECT_FALSE(card->offerObjs[std::size(kShown)]->activeSelf());
    EXPECT_EQ(card->offerOldPrice->text, "US$ 19.99");
    ASSERT_NE(card->offerOldPriceStrike.get(), nullptr);
    EXPECT_TRUE(card->offerOldPriceStrike->gameObject()->activeSelf());
    EXPECT_GT(card->offerOldPriceStrike->sizeDelta.x, card->offerOldPrice->preferredWidth()) << "the line crosses the whole price";
    // The card was set up with index 2, so its header may not have the first colour of the list.
    EXPECT_NE(card->offerHeader->color, card->headers.front()) << "each pack its own header";
}

} // namespace

namespace {

// Every condition of the pop-up met: online, a ready store, the server clock, the home screen.
class OfferPopup : public Offers {
protected:
    // The order counts: purchases and settings are put in a known state before InAppsManager
    // starts loading, and two steps let it and the clock settle. Wave 8 equals offerPackMinWave,
    // so the minimum itself is enough, and a counter of 0 means that no waves are left to wait.
    void SetUp() override {
        Offers::SetUp();
        content::RegisterStoreTemplates();
        content::InstallStoreHooks();
        platform::Purchases::Reset();
        platform::Settings::LoadFromText("{}", game.dataDir());
        platform::DeviceInfo::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto* iaps = engine::GameObject::Create("InAppsManager")->AddComponent<InAppsManager>();
        iaps->StartLoading(true);
        clock = engine::GameObject::Create("ServerTimeManager")->AddComponent<ServerTimeManager>();
        clock->IsAvailable = true;
        game.Step(2);
        test::MarkTutorialStepsDone();
        C::offerPackMinWave = 8;
        C::offerPackInterval = 5;
        C::offerPacks = {Pack("offerpack1"), Pack("offerpack2")};
        PlayerSaveController::playerWave(8);
        OfferPacksManager::WavesBetweenOffersCounter(0);
    }
    // Reachability, purchases and settings are static and outlive the test, so they are put back
    // here; nullopt removes the forced network state.
    void TearDown() override {
        platform::DeviceInfo::SetReachability(std::nullopt);
        platform::Purchases::Reset();
        platform::Settings::Reset();
    }
    // Kept so that a test can take the server time away and give it back.
    ServerTimeManager* clock = nullptr;
};

// Closing sets the counter to the interval of 5. Four calls of DecreaseWavesBetweenOffers bring it
// to 1, which still refuses; the fifth brings it to 0 and the offer may open again.
TEST_F(OfferPopup, ShowsWhenEveryConditionHoldsAndItsCloseWaitsTheInterval) {
    OfferHooks::Install(std::make_shared<OfferPacksHooks>());
    ASSERT_TRUE(OfferHooks::Get().HasOfferPacksManager());
    OfferHooks::Get().TryShowOfferPack();
    EXPECT_TRUE(OfferHooks::Get().IsOfferPackShowing());
    auto* popup = engine::FindObjectOfType<UIShowOfferController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentOfferIndex, 0) << "the starter pack first";
    popup->Close();
    EXPECT_FALSE(OfferHooks::Get().IsOfferPackShowing());
    for (int wave = 0; wave < 4; ++wave) OfferHooks::Get().DecreaseWavesBetweenOffers();
    OfferHooks::Get().TryShowOfferPack();
    EXPECT_FALSE(OfferHooks::Get().IsOfferPackShowing()) << "four waves of five";
    OfferHooks::Get().DecreaseWavesBetweenOffers();
    OfferHooks::Get().TryShowOfferPack();
    EXPECT_TRUE(OfferHooks::Get().IsOfferPackShowing());
}

// Starts from a state in which the offer may show and breaks one condition at a time. The values
// sit right at the limits: wave 7 against a minimum of 8, one wave left to wait, one tutorial step
// undone.
TEST_F(OfferPopup, EachMissingConditionKeepsItAway) {
    auto* manager = engine::GameObject::Create("OfferPacksManager")->AddComponent<OfferPacksManager>();
    std::string why;
    ASSERT_TRUE(manager->CanShowOffer(&why)) << why;
    struct Case {
        const char* why;
        std::function<void()> spoil, mend;
    } cases[] = {
        {"no internet", [] { platform::DeviceInfo::SetReachability(platform::NetworkReachability::NotReachable); },
         [] { platform::DeviceInfo::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork); }},
        {"no server time", [this] { clock->IsAvailable = false; }, [this] { clock->IsAvailable = true; }},
        {"wave too low", [] { PlayerSaveController::playerWave(7); }, [] { PlayerSaveController::playerWave(8); }},
        {"waves to wait", [] { OfferPacksManager::WavesBetweenOffersCounter(1); },
         [] { OfferPacksManager::WavesBetweenOffersCounter(0); }},
        {"tutorial not done", [] { engine::PlayerPrefs::SetInt("tutorialStep_27", 0); },
         [] { engine::PlayerPrefs::SetInt("tutorialStep_27", 1); }},
        {"offer packs disabled", [] { C::offerspacks_enabled = false; }, [] { C::offerspacks_enabled = true; }},
        {"a battle runs", [] { MainController::worldScreen = WorldScreen::UpgradeStarted; },
         [] { MainController::worldScreen = WorldScreen::Upgrade; }},
    };
    for (const Case& c : cases) {
        c.spoil();
        EXPECT_FALSE(manager->CanShowOffer(&why));
        // The reason is compared too, so a refusal for some other cause does not pass as the
        // expected one.
        EXPECT_EQ(why, c.why);
        // Mending must make the offer possible again. That shows the spoiled condition was the
        // sole obstacle, and it gives the next case a clean start, so a new case needs a mend that
        // fully undoes its spoil.
        c.mend();
        EXPECT_TRUE(manager->CanShowOffer(&why)) << why;
    }
}

} // namespace
