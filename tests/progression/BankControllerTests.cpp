/*
 * Covers the bank that earns gold while the player is away: the accrual formula, the saved time
 * stamp, the payout, the reminder notification, the button and icon decisions and the upgrade
 * window. The fixture tests save a stamp and an income first and then make the bank, which
 * computes the reward from them at once. Level, pending reward and money are static player state,
 * so a test sets them directly and the bank, the window and the saved prefs must agree with them.
 */
#include "progression/BankController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "progression/UIBankIcon.h"
#include "progression/UIBankMenu.h"
#include "tests/progression/RewardsFixture.h"

namespace {

using PSC = PlayerSaveController;
using test::RewardsTest;
using Action = BankController::ButtonAction;

// The gain is minutes times income times a share set by the level, added to what is pending and
// then held at the cap. Sixty minutes at income 100 give 60 * 100 * 0.10 = 600 at level 0 and 60 *
// 100 * 0.70 = 4200 at level 20. Ten hours would give 6000 and are cut to 3600. One minute exactly
// would give 10 but still counts as nothing.
TEST(BankReward, TimeAwayTable) {
    struct Case {
        double minutes;
        float income;
        int level, pending, cap, expected;
    } cases[] = {
        {0.9, 100, 0, 0, 3600, 0},        // under a minute: nothing
        {1.0, 100, 0, 0, 3600, 0},        // exactly one minute: nothing
        {60, 100, 0, 0, 3600, 600},       // an hour at level 0
        {60, 100, 20, 0, 100000, 4200},   // an hour at the top level (0.70)
        {600, 100, 0, 0, 3600, 3600},     // ten hours: a full bank, the cap
        {-30, 100, 0, 250, 3600, 250},    // the clock went backwards: nothing added
        {1e9, 100, 0, 0, 3600, 3600},     // a clock that jumps ahead pays one full bank
        {60, 100, 0, 3600, 3600, 3600},   // already at the cap: stays there
        {60, 100, 0, 3500, 2000, 2000},   // a cap that fell (less colony income) holds
        {60, -5, 0, 100, 3600, 100},      // a negative stored income adds nothing
        {60, 100, 0, -40, 3600, 600},     // a negative pending reward counts as none
        {60, 1e30f, 0, 0, INT32_MAX, INT32_MAX},  // an income past the int range fills the bank, not a debt
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankController::AccruedReward(c.minutes, c.income, c.level, c.pending, c.cap), c.expected)
            << c.minutes << " min at level " << c.level << " with " << c.pending << " pending";
}

TEST_F(RewardsTest, AnHourAwayAddsToThePendingGoldAndStampsAnew) {
    ConquerColonies(10);
    StampBank(60, 50);
    MakeBank();
    EXPECT_TRUE(BankController::rewardCalculated);
    // Paid from the income saved with the old stamp, not from the colonies held now: 60 minutes *
    // 50 * 0.10 = 300. The new stamp then saves the current colony income for the next absence.
    EXPECT_EQ(PSC::pendingBankReward(), 300);
    EXPECT_EQ(store().GetFloat(BankController::KeyPendingReward), 300.0f);
    EXPECT_EQ(store().GetString(BankController::KeyTimeStamp), engine::Numbers::Double(kNow));
    EXPECT_EQ(store().GetFloat(BankController::KeyMoneyPerMinute),
              static_cast<float>(ConfigPrefsController::GetColoniesIncome()));
    // Later stamps count from now: another check pays nothing more.
    bank->CheckStatus();
    EXPECT_EQ(PSC::pendingBankReward(), 300);
}

TEST_F(RewardsTest, ABackwardsClockOrAMissingStampOnlyStamps) {
    ConquerColonies(10);
    StampBank(-90, 50);   // the stamp lies in the clock's future
    MakeBank();
    EXPECT_EQ(PSC::pendingBankReward(), 0);
    EXPECT_EQ(store().GetString(BankController::KeyTimeStamp), engine::Numbers::Double(kNow));

    // Cleared by hand so that the next check starts as one that has not computed yet, this time
    // with no stamp at all.
    BankController::rewardCalculated = false;
    engine::PlayerPrefs::DeleteKey(BankController::KeyTimeStamp);
    bank->CheckStatus();
    // A missing stamp must not be read as time zero, which would look like a huge absence and fill
    // the bank.
    EXPECT_EQ(PSC::pendingBankReward(), 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(BankController::KeyTimeStamp));
}

TEST_F(RewardsTest, WithoutServerTimeNothingIsComputedOrStamped) {
    ConquerColonies(10);
    StampBank(60, 50);
    now.reset();
    MakeBank();
    EXPECT_FALSE(BankController::rewardCalculated);
    // Minus one means "not known yet" and is kept apart from 0, an empty bank.
    EXPECT_EQ(bank->GetRewardAccumulated(), -1);
    // The old stamp has to survive: writing a new one here would throw away the hour that has not
    // been paid.
    EXPECT_EQ(store().GetString(BankController::KeyTimeStamp), engine::Numbers::Double(kNow - 3600.0));
    bank->PayReward(false);
    EXPECT_EQ(PSC::playerMoney(), 0.0f);
    EXPECT_EQ(bank->DecideButton(false), Action::NoConnection);
}

TEST_F(RewardsTest, PayoutWithAndWithoutTheVideoShare) {
    for (bool extra : {false, true}) {
        ConquerColonies(10);
        StampBank(0, 50);
        MakeBank();
        PSC::pendingBankReward(1001);
        PSC::playerMoney(100.0f);
        // Emptied so that the single earnSoft event expected below can only come from this payout.
        events.clear();
        bank->PayReward(extra);
        // The video adds a quarter: 1001 * 0.25 = 250.25, the fraction is dropped, and 100 + 1001
        // + 250 = 1351. Without it the sum is 100 + 1001 = 1101.
        EXPECT_EQ(PSC::playerMoney(), extra ? 1351.0f : 1101.0f);
        EXPECT_EQ(PSC::pendingBankReward(), 0);
        EXPECT_EQ(store().GetFloat("playerMoney"), PSC::playerMoney());
        ASSERT_EQ(EventsNamed("earnSoft").size(), 1u);
        EXPECT_EQ(EventsNamed("earnSoft")[0].Param("softEarnSource"), "Bank");
        EXPECT_NE(Find("CanvasMoneyReward"), nullptr) << "the pop-up shows the amount";
        // Paid once: a second payout has nothing left.
        bank->PayReward(extra);
        EXPECT_EQ(PSC::playerMoney(), extra ? 1351.0f : 1101.0f);
        // The old bank is removed before the next pass makes its own.
        engine::Destroy(bank->gameObject());
        game->Step();
    }
}

TEST_F(RewardsTest, TheNotificationFollowsEveryStamp) {
    StampBank(0, 50);
    engine::PlayerPrefs::SetInt(BankController::KeyBankNotification, 1);
    MakeBank();
    auto scheduled = platform::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, BankController::BANK_NOTIFICATION_ID);
    // First due six hours after the stamp, then repeated every twelve. The five seconds of
    // tolerance allow for the clock moving on between scheduling and this read.
    EXPECT_NEAR(scheduled[0].fireTime - platform::DeviceInfo::ClockSeconds(), 21600.0, 5.0);
    EXPECT_EQ(scheduled[0].repeatIntervalSeconds, 43200);

    engine::PlayerPrefs::SetInt(BankController::KeyBankNotification, 0);   // the player's switch off
    // A new stamp with the switch off must also withdraw the notification that is already
    // scheduled, not just skip a new one.
    bank->ForceStatus();
    EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());

    engine::PlayerPrefs::SetInt(BankController::KeyBankNotification, 1);
    PSC::BankLvl = -1;   // no bank built
    bank->ForceStatus();
    EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());
}

TEST_F(RewardsTest, TheBankButtonDecidesByFillAndVideo) {
    ConquerColonies(10);
    StampBank(0, 50);
    MakeBank();
    const int cap = BankController::GetMaxReward(-1);
    // With a tiny cap the value just under the mark could come out as 0 and land in the empty-bank
    // case instead.
    ASSERT_GT(cap, 100);
    const int below = engine::FloatToInt(0.199f * static_cast<float>(cap));
    const int above = engine::FloatToInt(std::ceil(0.2f * static_cast<float>(cap)));
    // One fifth of the cap is the dividing line. Below it the gold is simply collected; from it on
    // a loaded video is offered, and without one the button waits until the timeout allows a plain
    // collect. An empty bank opens the window, and a waiting victory reward comes before the video
    // offer.
    struct Case {
        int pending;
        bool video, timedOut, idle;
        Action expected;
    } cases[] = {
        {0, false, false, false, Action::OpenWindow},
        {below, false, false, false, Action::Collect},
        {above, true, false, false, Action::OfferVideo},
        {above, false, false, false, Action::Wait},
        {above, false, true, false, Action::Collect},
        {above, true, false, true, Action::None},   // a victory reward is waiting
    };
    for (const auto& c : cases) {
        PSC::pendingBankReward(c.pending);
        bank->_bankVideoRewardedLoaded = c.video;
        bank->_bankVideoRewardedTimeout = c.timedOut;
        EXPECT_EQ(bank->DecideButton(c.idle), c.expected) << c.pending << " of " << cap;
    }
}

TEST_F(RewardsTest, TheVideoWaitTimesOutAfterTenSecondsOfRealTime) {
    StampBank(0, 50);
    MakeBank();
    // The two steps reach 9.5 and 10.5 seconds, one on each side of the limit.
    game->StepSeconds(9.5f);
    EXPECT_FALSE(bank->BankVideoRewardedTimeout());
    game->StepSeconds(1.0f);
    EXPECT_TRUE(bank->BankVideoRewardedTimeout());
}

TEST_F(RewardsTest, TheBankWindowFromNoBankToTheTopLevel) {
    ConquerColonies(10);
    StampBank(0, 50);
    MakeBank();
    PSC::BankLvl = -1;
    PSC::playerGems(0);
    auto* menu = windows->OpenWindow(Window::Bank)->GetComponent<UIBankMenu>();
    menu->Initialize(bank, nullptr, sfx, nullptr);
    EXPECT_EQ(TextOf("textLevelActual"), "-");
    EXPECT_EQ(TextOf("textIncomeMaxActual"), "-");
    EXPECT_EQ(TextOf("textLevelNext"), "1");
    EXPECT_EQ(TextOf("textPercentageNext"), "10%");
    EXPECT_TRUE(Active("textFree"));
    EXPECT_FALSE(Active("ButtonNotification")) << "no switch without a bank";
    // The fallback of -1 tells a stored 1 from a key that was never written: opening the window
    // has to save the switch as on.
    EXPECT_EQ(store().GetInt(UIBankMenu::keyBankNotification, -1), 1);

    menu->ButtonUpgrade();   // the first level is free
    // Stored levels start at 0 while the window counts from 1, so the level shown as "1" above is
    // saved as 0.
    EXPECT_EQ(PSC::BankLvl, 0);
    EXPECT_EQ(PSC::playerGems(), 0);
    EXPECT_EQ(store().GetInt(BankController::KeyBankCheckLevel, -9), 0) << "the upgrade stamps the new level";
    EXPECT_EQ(TextOf("textPrice"), "15");
    EXPECT_TRUE(Active("objectTickNotification"));

    menu->ButtonNotification();
    EXPECT_EQ(store().GetInt(UIBankMenu::keyBankNotification, -1), 0);
    EXPECT_FALSE(Active("objectTickNotification"));
    EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());

    PSC::BankLvl = 20;
    PSC::playerGems(500);
    menu->UpdateWindow();
    EXPECT_FALSE(Interactable("ButtonUpgrade"));
    // Called directly, past the disabled button: the method itself has to refuse at the top level
    // and leave the gems alone.
    menu->ButtonUpgrade();
    EXPECT_EQ(PSC::BankLvl, 20);
    EXPECT_EQ(PSC::playerGems(), 500);
}

// The icon uses the same one-fifth line as the button: 199 of 1000 can be collected, while 200
// waits for a video or the timeout. A reward that is not calculated yet shows as waiting whatever
// the other values say.
TEST(BankIconStatus, Table) {
    using S = UIBankIcon::Status;
    struct Case {
        bool calculated;
        int pending, cap;
        bool video, timedOut;
        S expected;
    } cases[] = {
        {false, 500, 1000, true, true, S::Waiting},
        {true, -1, 1000, false, false, S::Empty},
        {true, 199, 1000, false, false, S::Collect},
        {true, 200, 1000, true, false, S::Collect},
        {true, 200, 1000, false, true, S::Collect},
        {true, 200, 1000, false, false, S::Waiting},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIBankIcon::StatusFor(c.calculated, c.pending, c.cap, c.video, c.timedOut), c.expected) << c.pending;
}

} // namespace
