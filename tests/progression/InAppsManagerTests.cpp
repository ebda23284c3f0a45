// The real-money path: what each product grants, and what happens to the save
// and to the store's transaction for every way a purchase report can arrive.
#include "progression/InAppsManager.h"

#include <gtest/gtest.h>

#include "engine/Numbers.h"

#include <functional>

#include "content/GameHooks.h"
#include "content/StoreTemplates.h"
#include "engine/PlayerPrefs.h"
#include "progression/AnimationCrystalIAP.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/PromotionController.h"
#include "platform/Purchases.h"
#include "platform/Settings.h"
#include "progression/StoreCardDraw.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/HeadlessGame.h"

namespace {

using PSC = PlayerSaveController;
using C = ConfigPrefsController;
using platform::Purchases;

// The tests put the result in C::offerPacks at index 1, with a null entry at index 0.
std::shared_ptr<OfferPackDefinition> Pack(const std::string& name, std::vector<OfferPackItemDefinition> items) {
    return std::make_shared<OfferPackDefinition>(true, name, name + "_iap", "", 40.0f, std::move(items));
}

// Runs one started InAppsManager in a headless game, with wave 10 and 100 gems as the starting
// save. The expected gem totals build on those 100.
class InApps : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state outlives a test, so it is reset before the manager is created and can see
        // it.
        battle_test::ResetBattleStatics();
        Purchases::Reset();
        InAppsManager::ResetStaticState();
        PromotionController::ResetStaticState();
        StoreCardDraw::draw = nullptr;
        platform::Settings::LoadFromText("{}", game.dataDir());
        iaps = engine::GameObject::Create("InAppsManager")->AddComponent<InAppsManager>();
        iaps->StartLoading(true);
        game.Step(2);
        // This flag is the gate for grants: a purchase reported while it is false waits instead of
        // being paid, as the start-up test shows.
        InAppsManager::stateLoaded = true;
        PSC::playerWave(10);
        PSC::playerGems(100);
        engine::PlayerPrefs::Save();
    }
    void TearDown() override {
        Purchases::Reset();
        platform::Settings::Reset();
        // One test installs a lambda that captures a local vector by reference, so the hook must
        // not outlive that test.
        StoreCardDraw::draw = nullptr;
    }

    // The stored values a grant may touch.
    std::string Save() {
        // Reads the store and not the PSC fields, because the store is what a restart would load.
        // The -1 defaults tell a missing key from a stored zero. The granted ids are part of the
        // string, so a refused purchase that still recorded its transaction would show up as a
        // change.
        auto& s = game.store();
        return std::to_string(s.GetInt("playerGems", -1)) + "|" + std::to_string(s.GetInt("vipUser", -1)) + "|" +
               std::to_string(s.GetInt("playerCards", -1)) + "|" + std::to_string(s.GetInt("playerExpPoints", -1)) + "|" +
               s.GetString(InAppsManager::kGrantedKey, "");
    }

    test::HeadlessGame game;
    // Not owned here: the manager lives on its game object, and the restart test destroys that
    // object and points this at a new one.
    InAppsManager* iaps = nullptr;
};

TEST_F(InApps, StartsAvailableWithTheStorePricesAndFallsBackForUnknownIds) {
    EXPECT_TRUE(iaps->IsAvailable);
    // The store's catalogue prices each gem pack on its own step of the ladder.
    const std::vector<std::pair<std::string, double>> ladder = {{"gems_pack_0", 0.99},  {"gems_pack_1", 4.99},
                                                                {"gems_pack_2", 9.99},  {"gems_pack_3", 19.99},
                                                                {"gems_pack_4", 49.99}, {"gems_pack_5", 99.99}};
    for (const auto& [name, price] : ladder) {
        EXPECT_EQ(iaps->GetStringPrice(name), "$" + engine::Numbers::Fixed(price, 2)) << name;
        EXPECT_DOUBLE_EQ(iaps->GetPrice(name), price) << name;
        EXPECT_EQ(iaps->GetPriceSymbol(name), "USD") << name;
    }
    // An id the store does not know answers like a store that is not ready.
    EXPECT_EQ(iaps->GetStringPrice("no_such_product"), "-");
    // Price zero and the "-" text mark a product without a price, while the currency symbol still
    // answers "USD".
    EXPECT_DOUBLE_EQ(iaps->GetPrice("no_such_product"), 0.0);
    EXPECT_EQ(iaps->GetPriceSymbol("no_such_product"), "USD");
    EXPECT_EQ(iaps->GemPackNames().size(), 6u);
}

TEST_F(InApps, EachGemPackGrantsItsAmountAndThePromotionItsOwnWhereItHasOne) {
    const auto names = iaps->GemPackNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // PlanGrant only works out what a product gives. It leaves the save alone, so it can be
        // called for each pack in turn.
        auto grant = InAppsManager::PlanGrant(*iaps->FindProduct(names[i]));
        ASSERT_TRUE(grant);
        EXPECT_EQ(grant->gems, C::iapReward[i]) << names[i];
        EXPECT_FALSE(grant->isOfferPack);
    }
    PromotionController::LoadDefinition(R"({"id":"winter","initialDate":100,"endDate":200,"gemsAmount":[50,250,500,1000]})");
    // Server time 150 lies inside the promotion's window of 100 to 200, so its amounts apply.
    PromotionController::serverTime = [] { return std::optional<double>(150); };
    PSC::playerWave(25);
    // gemsAmount has four entries, so indexes 0 to 3 take theirs and the last two fall back to the
    // normal 2200 and 4500.
    const int expected[6] = {50, 250, 500, 1000, 2200, 4500};   // packs 4 and 5 have no promotion amount
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(InAppsManager::PlanGrant(*iaps->FindProduct(names[i]))->gems, expected[i]) << names[i];
}

TEST_F(InApps, OfferPackItemsGrantGemsGoldCardsOfTheirGradeAndSkillPoints) {
    std::vector<ChestGrade> drawnFrom;
    // The same card comes back whatever is asked for, so the test checks the grade requested and
    // not the card received.
    StoreCardDraw::draw = [&](ChestGrade g) {
        drawnFrom.push_back(g);
        return CardBase(CardEffect::TowerDamage, CardGrade::Silver);
    };
    C::offerPacks = {nullptr, Pack("offerpack2", {{PackItemTypes::GEMS, PackSubItemTypes::NONE, 100},
                                                  {PackItemTypes::CARD, PackSubItemTypes::SILVER, 3},
                                                  {PackItemTypes::CARD, PackSubItemTypes::GOLD, 1},
                                                  {PackItemTypes::CARD, PackSubItemTypes::NONE, 1},
                                                  {PackItemTypes::SKILLPOINT, PackSubItemTypes::NONE, 2},
                                                  {PackItemTypes::GOLD, PackSubItemTypes::NONE, 10}})};
    // The cards are drawn while planning, which is why drawnFrom can be checked before anything is
    // bought.
    auto grant = InAppsManager::PlanGrant(*iaps->FindProduct("offerpack2"));
    ASSERT_TRUE(grant);
    EXPECT_TRUE(grant->isOfferPack);
    EXPECT_EQ(grant->gems, 100);
    EXPECT_EQ(grant->skillPoints, 2);
    EXPECT_EQ(grant->gold, C::GetGoldAmountInOfferPack(10));
    // One draw per card in item order: three Silver, one Gold, and Bronze for the card item that
    // names no grade.
    EXPECT_EQ(drawnFrom, (std::vector<ChestGrade>{ChestGrade::Silver, ChestGrade::Silver, ChestGrade::Silver,
                                                  ChestGrade::Gold, ChestGrade::Bronze}));

    const int gold = static_cast<int>(PSC::playerMoney());
    Purchases::Buy("offerpack2");
    game.Step(2);
    // The 100 gems at the start plus 100 from the pack. Had the planning call above paid out too,
    // this would be 300.
    EXPECT_EQ(PSC::playerGems(), 200);
    EXPECT_EQ(PSC::playerExpPoints(), 2);
    EXPECT_EQ(static_cast<int>(PSC::playerMoney()), gold + C::GetGoldAmountInOfferPack(10));
    // 3 + 1 + 1 cards, counted in the store.
    EXPECT_EQ(game.store().GetInt("playerCards", 0), 5);
    EXPECT_TRUE(PSC::vipUser());
}

// --- the purchase path as a table of outcomes ----------------------------------------------

struct Row {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::function<void()> arrange;   // before the purchase
    std::string product;
    int gemsAfter;                   // -1: the save must be unchanged
    // False means the transaction stays open with the store, which can then deliver it again.
    bool finished;
};

// 960 is the starting 100 gems plus 860 for gems_pack_3. Each row that grants nothing also leaves
// its transaction unfinished, so a paid purchase is not lost.
const Row kRows[] = {
    {"ValidReceiptGrantsOnce", [] {}, "gems_pack_3", 960, true},
    {"SameTransactionTwiceGrantsOnce", [] { Purchases::DeliverTwiceNext(); }, "gems_pack_3", 960, true},
    {"BadSignatureGrantsNothing", [] { Purchases::CorruptNextSignature(); }, "gems_pack_3", -1, false},
    {"UnknownProductGrantsNothing", [] {}, "not_in_the_catalogue", -1, false},
    {"MissingOfferPackGrantsNothingNotEvenVip", [] { C::offerPacks.clear(); }, "offerpack2", -1, false},
};

class PurchaseOutcome : public InApps, public ::testing::WithParamInterface<Row> {};

TEST_P(PurchaseOutcome, SaveAndTransactionAsTheRowSays) {
    const Row& row = GetParam();
    row.arrange();
    // Taken after arrange, so the comparison covers the purchase alone.
    const std::string before = Save();
    // The unknown product is one the store itself reports (bought elsewhere).
    if (iaps->FindProduct(row.product))
        Purchases::Buy(row.product);
    else
        Purchases::Deliver(row.product);
    game.Step(3);
    auto all = Purchases::All();
    // Two deliveries of one purchase still count as one transaction.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].finished, row.finished);
    if (row.gemsAfter < 0) {
        EXPECT_EQ(Save(), before);
        EXPECT_FALSE(PSC::vipUser());
        EXPECT_FALSE(iaps->lastFailure.empty());
    } else {
        // Paying the doubled delivery twice would give 100 + 2 x 860 = 1820 here.
        EXPECT_EQ(game.store().GetInt("playerGems", 0), row.gemsAfter);
        EXPECT_EQ(InAppsManager::GrantedTransactions(), std::vector<std::string>{all[0].transactionId});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PurchaseOutcome, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InApps, APurchaseReportedDuringStartUpWaitsForTheSaveAndIsGrantedOnce) {
    InAppsManager::stateLoaded = false;
    // The store still holds 100 gems while the field reads zero, so a grant made now would save a
    // total without them.
    PSC::ResetStaticState();   // the loader scene sees the fields at zero
    const std::string before = Save();
    Purchases::Buy("gems_pack_1");
    game.Step(3);
    EXPECT_EQ(Save(), before) << "nothing lands on the unloaded fields";
    // The manager keeps the report in its own queue and the store keeps the transaction pending
    // until the grant is made.
    EXPECT_EQ(iaps->WaitingCount(), 1u);
    EXPECT_EQ(Purchases::Pending().size(), 1u);

    // The fields are loaded before the gate opens, so the reward is added to the saved 100.
    PSC::LoadInitial(false);
    InAppsManager::stateLoaded = true;
    game.Step(2);
    EXPECT_EQ(game.store().GetInt("playerGems", 0), 100 + C::iapReward[1]);
    EXPECT_TRUE(Purchases::Pending().empty());
    // Delivered again later (a restore): still once.
    Purchases::Redeliver(Purchases::All()[0].transactionId);
    game.Step(2);
    EXPECT_EQ(game.store().GetInt("playerGems", 0), 100 + C::iapReward[1]);
}

TEST_F(InApps, APendingTransactionIsDeliveredAgainAtTheNextStart) {
    StoreCardDraw::draw = [](ChestGrade) { return CardBase(CardEffect::TowerDamage, CardGrade::Bronze); };
    // With no pack defined there is nothing to plan for offerpack2, so its transaction has to stay
    // pending.
    C::offerPacks.clear();
    Purchases::Buy("offerpack2");
    game.Step(3);
    ASSERT_EQ(Purchases::Pending().size(), 1u);
    // The next start: the pack is defined again and the store hands the transaction back.
    engine::Destroy(iaps->gameObject());
    game.Step(1);
    // The pending transaction survives this reset: nothing is bought afterwards, yet the new
    // manager receives it.
    Purchases::Reset();
    C::offerPacks = {nullptr, Pack("offerpack2", {{PackItemTypes::GEMS, PackSubItemTypes::NONE, 7}})};
    iaps = engine::GameObject::Create("InAppsManager")->AddComponent<InAppsManager>();
    iaps->StartLoading(true);
    game.Step(3);
    // 100 + 7, from the pack as it is defined at delivery.
    EXPECT_EQ(PSC::playerGems(), 107);
    EXPECT_TRUE(Purchases::Pending().empty());
}

TEST_F(InApps, CancelledAndFailedPurchasesChangeNothing) {
    const std::string before = Save();
    for (auto failure : {platform::PurchaseFailure::Cancelled, platform::PurchaseFailure::NetworkError,
                         platform::PurchaseFailure::StoreNotReady}) {
        Purchases::FailNext(failure);
        // Goes through the manager's own purchase call, where the other tests buy directly from
        // the store.
        iaps->PurchaseIAP("gems_pack_0");
        game.Step(2);
        EXPECT_EQ(Save(), before) << platform::PurchaseFailureName(failure);
    }
    // A failed purchase leaves no transaction behind, so there is nothing to finish or deliver
    // later.
    EXPECT_TRUE(Purchases::All().empty());
}

TEST_F(InApps, AGemPackDropsFiveCrystalsPerStepOfItsOrderAndTheyGo) {
    // Templates and hooks are installed before the purchase, because the crystals appear as part
    // of the grant.
    content::RegisterStoreTemplates();
    content::InstallStoreHooks();
    Purchases::Buy("gems_pack_3");
    game.Step(2);
    EXPECT_EQ(PSC::playerGems(), 100 + 860);
    // gems_pack_3 is the fourth pack in order, so 4 x 5 = 20 crystals.
    EXPECT_EQ(engine::FindObjectsOfType<AnimationCrystalIAP>().size(), 20u);
    game.StepSeconds(3);
    EXPECT_TRUE(engine::FindObjectsOfType<AnimationCrystalIAP>().empty());
}

} // namespace
