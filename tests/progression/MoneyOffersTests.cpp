// The gold-for-video and rate-the-game offers on the canvases the main scene
// makes after a wave, and the reward pop-up they share.
#include "progression/MoneyForRate.h"
#include "progression/MoneyForVideo.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/Text.h"
#include "progression/RewardAnimation.h"
#include "services/DefaultMediationService.h"
#include "tests/progression/RewardsFixture.h"

namespace {

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

// Starts each test at wave 20 with 100 gold, so an expected balance is 100 plus the rewards paid.
class MoneyOffersTest : public test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        PSC::playerWave(20);
        PSC::playerMoney(100.0f);
    }
    // The path decides which hook fills the canvas: one containing "Video" goes to the video
    // offer, any other to the rate offer. Callers that check for the offer's removal wrap the
    // pointer in a Ref, which turns false once the object is gone.
    engine::GameObject* Offer(const char* path) {
        engine::GameObject* offer = engine::Resources::Instantiate(path);
        if (std::string(path).find("Video") != std::string::npos)
            HomeRewardHooks::Get().MoneyForVideoSetData(offer);
        else
            HomeRewardHooks::Get().MoneyForRateSetData(offer);
        return offer;
    }
    // The reward event comes before the close event. A close without it stands for a video left
    // early and pays nothing.
    static void FinishVideo(bool earned) {
        if (earned) AdsManager::OnUserEarnedReward.Invoke();
        AdsManager::OnRewardedClosed.Invoke();
    }
    // Set when the fixture is constructed, before SetUp runs, so the wave is passed in and not
    // read from the save. It must match the wave SetUp stores.
    const int videoGold = ConfigPrefsController::GetVideosIncome(20);
    const int rateGold = ConfigPrefsController::GetRateIncome(20);
};

TEST_F(MoneyOffersTest, AWatchedVideoPaysOnceAndTheOfferGoesEitherWay) {
    for (bool earned : {true, false}) {
        // Each round starts from 100 again, so the unrewarded round can't pass on gold from the
        // first.
        PSC::playerMoney(100.0f);
        engine::Ref<engine::GameObject> offer(Offer("Canvas/CanvasMoneyForVideo"));
        EXPECT_EQ(TextOf("textMoneyReward"), engine::Numbers::GroupedNoZero(videoGold));
        FinishVideo(earned);
        FinishVideo(earned);   // a second close before the offer has gone pays nothing more
        game->Step();
        EXPECT_EQ(PSC::playerMoney(), 100.0f + (earned ? static_cast<float>(videoGold) : 0.0f)) << earned;
        // The payment reaches the store as well as the field.
        EXPECT_EQ(store().GetFloat("playerMoney"), PSC::playerMoney());
        EXPECT_FALSE(offer) << "the offer goes after the video, rewarded or not";
    }
}

TEST_F(MoneyOffersTest, WithTheDefaultAdServiceThePaymentWaitsForTheEndOfAFrame) {
    auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // This service passes the ad events through a queue, so the balance is still 100 straight
    // after the events and changes only once frames have run.
    ads->_adsService = std::make_shared<DefaultMediationService>();
    engine::Ref<engine::GameObject> offer(Offer("Canvas/CanvasMoneyForVideo"));
    FinishVideo(true);
    EXPECT_EQ(PSC::playerMoney(), 100.0f) << "handed to the main-thread queue first";
    game->Step(2);
    EXPECT_EQ(PSC::playerMoney(), 100.0f + static_cast<float>(videoGold));
    EXPECT_FALSE(offer);
}

TEST_F(MoneyOffersTest, TheVideoButtonAsksForNoVideoWhileAVictoryRewardWaits) {
    Offer("Canvas/CanvasMoneyForVideo");
    game->StepSeconds(1.6f);   // slid in
    VictoriesUI::IsRequiredIdleScreen = true;
    // Drops the events raised while the canvas opened, so that only the tap's own are counted.
    events.clear();
    EXPECT_TRUE(ui->Tap("ButtonPressPlayVideo"));
    EXPECT_FALSE(EventsNamed("AdsVideoRequestSource").empty()) << "every press is counted";
    EXPECT_TRUE(EventsNamed("AdsVideoImpressionSource").empty());
    EXPECT_EQ(PSC::playerMoney(), 100.0f);
}

TEST_F(MoneyOffersTest, TheRateButtonPaysTwiceAWaveOnceAfterAShortDelay) {
    engine::Ref<engine::GameObject> offer(Offer("Canvas/CanvasMoneyForRate"));
    EXPECT_EQ(TextOf("textMoneyReward"), engine::Numbers::GroupedNoZero(rateGold));
    game->Step(30);
    EXPECT_TRUE(ui->Tap("ButtonPressRateGame"));
    // Both flags are stored before the gold is paid. If the game quits during the delay, the next
    // start can tell that a reward is still owed.
    EXPECT_EQ(store().GetInt(MoneyForRate::GAME_RATED, 0), 1);
    EXPECT_EQ(store().GetInt(MoneyForRate::REWARD_PENDING, 0), 1);
    EXPECT_EQ(PSC::playerMoney(), 100.0f);
    // Called directly, not by a tap, to test the handler's own guard against a second payment.
    offer->GetComponent<MoneyForRate>()->ButtonPressRateGame();   // a second press schedules nothing more
    game->StepSeconds(0.5f);
    EXPECT_EQ(PSC::playerMoney(), 100.0f + static_cast<float>(rateGold));
    EXPECT_EQ(store().GetInt(MoneyForRate::REWARD_PENDING, -1), 0);
    EXPECT_FALSE(offer);
}

TEST_F(MoneyOffersTest, ARateRewardCutShortByAQuitIsPaidOnceAtTheNextStart) {
    // Each tuple is rated, pending, paid. Only a rated game with a pending reward is paid: rated
    // without pending was paid already, and pending without rated earns nothing.
    for (auto [rated, pending, paid] : {std::tuple{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
        PSC::playerMoney(100.0f);
        PlayerPrefs::SetInt(MoneyForRate::GAME_RATED, rated);
        PlayerPrefs::SetInt(MoneyForRate::REWARD_PENDING, pending);
        HomeRewardHooks::Get().TryRestoreRateMoney();
        // The first call clears the pending flag, so this one finds nothing to pay.
        HomeRewardHooks::Get().TryRestoreRateMoney();
        EXPECT_EQ(PSC::playerMoney(), 100.0f + (paid ? static_cast<float>(rateGold) : 0.0f)) << rated << pending;
        if (paid) {
            EXPECT_EQ(store().GetInt(MoneyForRate::REWARD_PENDING, -1), 0);
        }
    }
}

TEST_F(MoneyOffersTest, TheRewardPopupGrowsFadesAndGoesInGameTime) {
    engine::Ref<engine::GameObject> popup(RewardAnimation::ShowMoney("Canvas/CanvasMoneyReward", 12345));
    ASSERT_TRUE(popup);
    EXPECT_EQ(TextOf("textReward"), "12,345");
    auto* rect = Find("myTransform");
    EXPECT_FLOAT_EQ(rect->transform()->localScale.z, 0.05f);
    // The pop-up grows from a scale of 0.05 to full size within 1.6 seconds and is gone by 2.4
    // seconds in all.
    game->StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(rect->transform()->localScale.x, 1.0f);
    game->StepSeconds(0.8f);
    EXPECT_FALSE(popup);
    // An unknown canvas path gives null, so callers must be ready for no pop-up.
    EXPECT_EQ(RewardAnimation::ShowMoney("Canvas/NoSuchPopup", 5), nullptr);
}

} // namespace

namespace {

TEST_F(MoneyOffersTest, OneVideoFromTheBankWindowPaysTheBankAndTheVideoOffer) {
    ConquerColonies(10);
    // The bank is stamped at the current time, so no minutes of income have built up and only the
    // pending 1001 counts.
    StampBank(0, 50);
    MakeBank();
    PSC::pendingBankReward(1001);
    // Opened before the bank window so that both are waiting when the single video ends.
    engine::Ref<engine::GameObject> offer(Offer("Canvas/CanvasMoneyForVideo"));
    bank->_bankVideoRewardedLoaded = true;
    // With a video loaded the press opens the double window and pays nothing yet.
    ASSERT_EQ(bank->PressBankButton(false), BankController::ButtonAction::OfferVideo);
    engine::Ref<engine::GameObject> window(Find("CanvasDoubleBank"));
    ASSERT_TRUE(window);
    EXPECT_EQ(TextOf("textReward"), "+25%");
    FinishVideo(true);
    game->Step();
    // 1001 x 1.25 = 1251.25, paid as 1251 whole gold, on top of the starting 100 and the video
    // offer's own reward.
    EXPECT_EQ(PSC::playerMoney(), 100.0f + 1251.0f + static_cast<float>(videoGold));
    EXPECT_EQ(PSC::pendingBankReward(), 0);
    EXPECT_FALSE(offer);
    EXPECT_FALSE(window);
}

TEST_F(MoneyOffersTest, ClosingTheBankVideoWindowCollectsThePlainAmount) {
    ConquerColonies(10);
    StampBank(0, 50);
    MakeBank();
    PSC::pendingBankReward(1001);
    bank->_bankVideoRewardedLoaded = true;
    bank->PressBankButton(false);
    game->Step();
    EXPECT_TRUE(ui->Tap("ButtonClose"));
    // 100 + 1001: closing the window gives up the 25% but not the pending gold.
    EXPECT_EQ(PSC::playerMoney(), 1101.0f);
}

} // namespace
