// The daily calendar: the month claim by claim, the stored and remote months
// that are refused, and the gift's day across offline time and a clock set
// back, on the server clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/CardTemplates.h"
#include "content/DailyRewardsTemplates.h"
#include "content/GameHooks.h"
#include "content/StoreTemplates.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "progression/AnimationCrystalIAP.h"
#include "progression/CardUI.h"
#include "engine/Numbers.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "framework/TarvelTimeManager.h"
#include "framework/UILayersController.h"
#include "liveops/CalendarManager.h"
#include "liveops/DailiesRewardUIWindow.h"
#include "liveops/MissionsManager.h"
#include "liveops/StampAnimation.h"
#include "liveops/WeeklyRewardsController.h"
#include "services/ConectivityManager.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/StartupTestSupport.h"

namespace {

using engine::PlayerPrefs;

// Builds a month as JSON: entry i has type i % 9 and amount i + 1, so entry 0 is one of type 0,
// entry 7 is eight of type 7 and entry 10 is eleven of type 1. The text in extra is pasted
// straight after currentIndex, so it has to start with its own comma. The entries carry no claim
// marks, so a month loaded from this text starts with nothing claimed.
std::string Month(int entries, int index = 0, const std::string& extra = "") {
    std::string s = R"({"calendarRewards": [)";
    for (int i = 0; i < entries; ++i)
        s += std::string(i ? "," : "") + R"({"typeOfReward": )" + std::to_string(i % 9) + R"(, "amountOfReward": )" +
             std::to_string(i + 1) + "}";
    return s + R"(], "currentIndex": )" + std::to_string(index) + extra + "}";
}

// Entries 0 to 6 are the daily gifts that each week uses again, and entries 7 to 10 are the
// milestones of weeks 1 to 4. A month is therefore 4 x 8 = 32 claims over only 11 entries.
TEST(CalendarMonth, ThirtyTwoClaimsWalkTheWeeksAndTheirMilestonesAndResetTheMonth) {
    auto model = CalendarSaveManager::LoadFromJson(Month(11));
    ASSERT_TRUE(model);
    // Day count at the claim -> entry claimed and the index after it.
    struct Step {
        int day, claimed, indexAfter;
    };
    std::vector<Step> steps;
    for (int week = 0; week < 4; ++week) {
        // The day count runs on through the month, eight to a week. Week 1 of the loop starts at
        // day 9: days 9 to 14 claim entries 0 to 5, day 15 claims entry 6 and moves the index to
        // 8, and day 16 claims entry 8 and returns it to 0.
        const int first = 1 + 8 * week;
        for (int d = 0; d < 6; ++d) steps.push_back({first + d, d, d + 1});
        steps.push_back({first + 6, 6, week == 0 ? 7 : 7 + week});
        steps.push_back({first + 7, 7 + week, 0});
    }
    for (const Step& s : steps) {
        const int index = model->currentIndex;
        EXPECT_EQ(index, s.claimed) << "day " << s.day;
        // The claim comes first and the repair second, with the day count of the claim just made.
        // After the seventh gift the repair is given the day that tells which week's milestone is
        // due: day 31 has to end at index 10.
        model->CurrentDayClaimed();
        model->RepairIndexToRewardMonth(s.day);
        EXPECT_EQ(model->currentIndex, s.indexAfter) << "day " << s.day;
    }
    for (const auto& r : model->calendarRewards) EXPECT_FALSE(r.IsClaimed()) << "the month reset clears every claim";
}

// The text carries indexToReset 9 while the index is 8, so the value 8 can only have been worked
// out from the index. It is not written back either, which keeps a saved month from bringing in a
// stale one.
TEST(CalendarMonth, ARestartInsideAWeekComesBackWithIndexToResetEightAndItsIndexIsIgnoredInText) {
    auto model = CalendarSaveManager::LoadFromJson(Month(11, 8, R"(, "indexToReset": 9)"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->indexToReset, 8);
    EXPECT_EQ(model->ToJson().find("indexToReset"), std::string::npos);
    // No repair call follows here: with indexToReset at 8, claiming entry 8 is enough to send the
    // index back to 0.
    model->CurrentDayClaimed();   // the milestone of week 2 after a restart
    EXPECT_EQ(model->currentIndex, 0);
}

// The window needs seven gifts and four milestones, so a list of seven is refused although it is
// well formed. With 11 entries the last usable index is 10, and 11 is the first one past the end.
TEST(CalendarMonth, MonthsTheWindowCannotDrawAreRefused) {
    struct Case {
        const char* why;
        std::string json;
        bool valid;
    } cases[] = {
        {"a whole month", Month(11), true},
        {"seven gifts only", Month(7), false},
        {"no gift", Month(0), false},
        {"an index past the list", Month(11, 11), false},
        {"a negative index", Month(11, -1), false},
        {"not JSON", "{calendar", false},
        {"empty", "", false},
    };
    // A refusal shows as a null model, never as an exception, so broken text and a short month are
    // handled by the same check in the caller.
    for (const auto& c : cases)
        EXPECT_EQ(CalendarSaveManager::LoadCalendarDataFromConfig(c.json) != nullptr, c.valid) << c.why;
}

TEST(CalendarMonth, GiftsOutsideZeroToTheCapAreHeldAndGrantsStopAtTheIntRangesEnd) {
    // A negative gift took gems away; a huge one overflowed the purse or stalled
    // the claim granting billions of cards.
    struct Case { int amount, kept; } cases[] = {
        {5, 5}, {0, 0}, {-5, 0}, {INT32_MIN, 0},
        {CalendarDataModel::kMaxGiftAmount, CalendarDataModel::kMaxGiftAmount},
        {2000000000, CalendarDataModel::kMaxGiftAmount},
    };
    for (const auto& c : cases) {
        std::string month = Month(11);
        // Rewrites the amount of entry 0 only. The 20 characters replaced are the key, the colon,
        // the space, the 1 and the closing brace; the brace is part of the search so that amounts
        // such as 10 and 11 cannot match, and it is put back after the new number.
        month.replace(month.find(R"("amountOfReward": 1})"), 20, R"("amountOfReward": )" + std::to_string(c.amount) + "}");
        // The same limits have to hold on both ways in, the month saved on the device and the
        // month from the configuration, because each has its own loading function.
        for (const bool stored : {false, true}) {
            std::shared_ptr<CalendarDataModel> model;
            if (stored) {
                PlayerPrefs::SetString(CalendarSaveManager::CALENDARSAVEDKEY, month);
                model = CalendarSaveManager::LoadCalendarDataFromPlayerSave();
            } else {
                model = CalendarSaveManager::LoadCalendarDataFromConfig(month);
            }
            ASSERT_TRUE(model) << c.amount;
            EXPECT_EQ(model->calendarRewards[0].amountOfReward, c.kept) << c.amount << (stored ? " stored" : " remote");
        }
    }
    PlayerSaveController::ResetStaticState();
    // Both purses start one below the top of the range, so a plain addition of the largest gift
    // would overflow. The grant has to stop at INT32_MAX instead of wrapping to a negative
    // balance.
    PlayerSaveController::playerGems(INT32_MAX - 1);
    PlayerSaveController::playerXpPotions(INT32_MAX - 1);
    // The window stands alone, without a game object or a calendar: AssignReward pays a type and
    // an amount directly, with no claim and no day check.
    DailiesRewardUIWindow window;
    window.AssignReward(static_cast<int>(DailyRewardDataModel::typeOfRewardEnum::Gem), CalendarDataModel::kMaxGiftAmount);
    window.AssignReward(static_cast<int>(DailyRewardDataModel::typeOfRewardEnum::Potion), CalendarDataModel::kMaxGiftAmount);
    EXPECT_EQ(PlayerSaveController::playerGems(), INT32_MAX);
    EXPECT_EQ(PlayerSaveController::playerXpPotions(), INT32_MAX);
    // This test has no fixture to clean up after it, so the full purses and the stored month are
    // removed by hand before another test can read them.
    PlayerSaveController::ResetStaticState();
    PlayerPrefs::DeleteAll();
}

// The server's time, in seconds, for every test of the fixture. Login times and cycle starts are
// written relative to it, which makes the offline spans exact apart from the moments a start
// takes.
constexpr double kNow = 1700000000.0;

// A test first stores what an earlier session would have left (month, day count, login time), then
// calls Start, which reads it. Anything meant to be found at startup has to be written before that
// call.
class CalendarTest : public startup_test::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The calendar and the player's save keep static state, so they are cleared after the base
        // fixture is ready and before the default month of 11 entries is configured.
        CalendarManager::ResetForTests();
        PlayerSaveController::ResetStaticState();
        ConfigPrefsController::calendarRewardsJson = Month(11);
    }
    void TearDown() override {
        // The calendar lets go of its state while the game of the base fixture still exists. The
        // configuration is put back last, so a month broken by one test does not reach the next.
        CalendarManager::ResetForTests();
        StartupTest::TearDown();
        ConfigPrefsController::ResetToDefaults();
    }
    // The server clock, the time manager (offline time since the stored login)
    // and the calendar, started as the game starts them.
    CalendarManager* Start() {
        // The address of the local time server has to be in the settings before the clock is made
        // and asked to load.
        UseSettings(R"({"serverTime": {"url": ")" + server.Url() + R"("}})");
        {
            engine::Engine::BuildScope scope;
            auto* net = engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>();
            // The connection is declared up by hand, so the clock goes on to ask the local server
            // without a real network check.
            net->IsLoaded = true;
            net->IsAvailable = true;
            clock = engine::GameObject::Create("ServerTimeManager")->AddComponent<ServerTimeManager>();
        }
        game().Step();
        clock->StartLoading(true);
        // The answer comes over real input and output, so the game is stepped until the clock has
        // loaded, at most 400 steps. An EXPECT is used because an ASSERT returns without a value
        // and cannot stand in a function that returns a pointer.
        EXPECT_TRUE(startup_test::StepUntilWithIo(game(), [&] { return clock->IsLoaded; }, 400));
        // Made only once the clock has loaded, since the offline time is the distance from the
        // stored login to the server's time. The calendar comes after it because its wait is
        // shortened by that offline time.
        engine::GameObject::Create("TarvelTimeManager")->AddComponent<TarvelTimeManager>();
        auto* calendar = engine::GameObject::Create("Calendar")->AddComponent<CalendarManager>();
        calendar->Initialize();
        // This may leave the calendar closed when there is no usable month, so Start returns it
        // without checking and tests that need it open look at Initialized themselves.
        calendar->TryInitializeCalendar();
        return calendar;
    }
    // Writes the two values that decide whether a gift is ready at the next start: when the player
    // was last seen, and how many seconds of the wait were left then.
    void LastSession(double loginAt, float timerLeft) {
        PlayerPrefs::SetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP, engine::Numbers::Double(loginAt));
        PlayerPrefs::SetFloat(CalendarManager::kTimerKey, timerLeft);
    }

    startup_test::TimeServer server{startup_test::TimestampBody(kNow)};
    ServerTimeManager* clock = nullptr;
};

// With no stored month and no stored timer, the configured month is taken, written to the
// preferences at once, and its first entry is open without a wait.
TEST_F(CalendarTest, ANewPlayersFirstGiftIsClaimableAtOnceAndTheMonthIsStored) {
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->Initialized());
    EXPECT_TRUE(calendar->IsRewardClaimeable());
    EXPECT_EQ(calendar->GetStatusForReward(0), CalendarRewardClaimStatus::ACTIVE);
    EXPECT_EQ(calendar->GetStatusForReward(1), CalendarRewardClaimStatus::PENDING);
    EXPECT_TRUE(PlayerPrefs::HasKey(CalendarSaveManager::CALENDARSAVEDKEY));
    calendar->NotifyRewardClaimed();
    EXPECT_FALSE(calendar->IsRewardClaimeable()) << "the next gift waits a day";
    EXPECT_EQ(calendar->GetStatusForReward(0), CalendarRewardClaimStatus::CLAIMED);
    // ACTIVE marks the entry that is next in line, not one that can be taken now. Entry 1 is
    // ACTIVE here while IsRewardClaimeable is still false, so a caller that pays has to ask both.
    EXPECT_EQ(calendar->GetStatusForReward(1), CalendarRewardClaimStatus::ACTIVE);
}

TEST_F(CalendarTest, ADayPassedOfflineMakesTheNextGiftClaimable) {
    CalendarSaveManager::SaveCalendarProgress(Month(11, 3));
    // The login was 600 seconds ago with 500 seconds of waiting left, so the wait ended 100
    // seconds before this start.
    LastSession(kNow - 600, 500.0f);
    CalendarManager* calendar = Start();
    EXPECT_TRUE(calendar->IsRewardClaimeable());
    EXPECT_EQ(calendar->GetActiveDay(), 3) << "the stored month goes on";
}

// The offline time comes out as minus three days. Taken without its sign it would cover the 500
// seconds left and open the gift, so a negative span has to count as no time passed.
TEST_F(CalendarTest, AClockSetBackGivesNoGiftEarly) {
    CalendarSaveManager::SaveCalendarProgress(Month(11, 3));
    LastSession(kNow + 3 * 86400.0, 500.0f);   // the last session stamped a later time than the server's now
    CalendarManager* calendar = Start();
    EXPECT_FALSE(calendar->IsRewardClaimeable());
    EXPECT_EQ(calendar->GetActiveDay(), 3);
}

// The saved index 2 would be valid inside the seven entries, but the month as a whole is refused.
// Its index goes with it, and the configured month starts from 0.
TEST_F(CalendarTest, AStoredMonthTooShortToDrawIsReplacedByTheConfiguredOne) {
    CalendarSaveManager::SaveCalendarProgress(Month(7, 2));
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->Initialized());
    EXPECT_EQ(calendar->GetCalendarModel()->calendarRewards.size(), 11u);
    EXPECT_EQ(calendar->GetActiveDay(), 0);
}

// Nothing is stored and the configured month is too short, so both sources fail. The calendar then
// answers its callers with a plain no instead of working on a missing model.
TEST_F(CalendarTest, WithoutAUsableMonthTheCalendarStaysClosed) {
    ConfigPrefsController::calendarRewardsJson = Month(7);
    CalendarManager* calendar = Start();
    EXPECT_FALSE(calendar->Initialized());
    EXPECT_FALSE(calendar->IsRewardClaimeable());
}

TEST_F(CalendarTest, AMonthResetKeepsTheResetMonthWhenTheConfiguredOneIsBroken) {
    CalendarManager* calendar = Start();
    // The configuration breaks only after a good start, so the reset finds no valid replacement.
    // The manager must keep the month it already holds; the model would be null otherwise.
    ConfigPrefsController::calendarRewardsJson = "{broken";
    calendar->ResetCalendarProgress();
    ASSERT_NE(calendar->GetCalendarModel(), nullptr);
    EXPECT_EQ(calendar->GetCalendarModel()->calendarRewards.size(), 11u);
}

TEST_F(CalendarTest, ARefusedReminderStaysRefusedAfterARestart) {
    // The refusal is saved before the manager exists, so the answer below can only come from the
    // player's save and not from a default set at startup.
    PlayerSaveController::AllowCalendarNotifications(false);
    CalendarManager* calendar = Start();
    EXPECT_FALSE(calendar->AllowNotifications());
}

// Follows one weekly challenge from its start in the third cycle over the border into the fourth,
// counting the mission draws, since each reset draws once.
TEST_F(CalendarTest, AWeeklyCycleEndSeenWhileThePanelShowsResetsTheChallengeTwiceOnTheServerClock) {
    Start();
    ConfigPrefsController::missionsConfigJson =
        R"({"missions": [{"missionId": "KILL_ENEMIES_1", "missionModifier": 1, "missionWeight": 5, "isRecurrent": true}]})";
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<MissionsManager>();
    missions->Initialize();
    int rerolls = 0;
    MissionsManager::OnMissionsRerolled.AddCallback([&] { ++rerolls; });
    // Leftovers of an earlier cycle: four seals, which a new cycle clears, and a chest already
    // earned, which it must leave alone.
    PlayerPrefs::SetInt(WeeklyRewardsController::CONCEEDED_SEALS_KEY, 4);
    PlayerPrefs::SetInt(WeeklyRewardsController::CHEST_CLAIMEABLE, 1);

    auto* weekly = engine::GameObject::Create("Weekly")->AddComponent<WeeklyRewardsController>();
    weekly->_globalTimerLabel = engine::GameObject::Create("CycleTimerLabel")->AddComponent<engine::Text>();
    weekly->_cicleDuration = 7;
    // Fifteen days since the start with cycles of seven days are two whole cycles and one day, so
    // the third is running and ends in six days.
    weekly->_eventsStartDate = kNow - 15 * 86400.0;
    weekly->Initialize();
    weekly->CheckCycles();
    EXPECT_EQ(weekly->CycleCount(), 3);
    EXPECT_EQ(weekly->SelectedFaction(), WeeklyRewardsController::Faction::Egyptian);
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::EVENT_CURRENT_CYCLE), 3);
    EXPECT_EQ(rerolls, 1) << "a new cycle draws new missions";
    EXPECT_EQ(weekly->ConceededSeals(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::CHEST_CLAIMEABLE), 1) << "an earned chest outlives its cycle";
    weekly->Update();
    EXPECT_EQ(rerolls, 1) << "six days (less the seconds the start took) are left of the cycle";
    EXPECT_NE(weekly->_globalTimerLabel->text.find("5D 23h"), std::string::npos) << "[" << weekly->_globalTimerLabel->text << "]";

    // The cycle ends while the panel shows: its own reset, then the check's, and the next cycle's end ahead.
    weekly->_eventsStartDate -= 6 * 86400.0 + 1;
    weekly->Update();
    EXPECT_EQ(weekly->CycleCount(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::EVENT_CURRENT_CYCLE), 4);
    // One draw from the start plus two from this update, one for each of its two resets.
    EXPECT_EQ(rerolls, 3);
    EXPECT_EQ(weekly->ConceededSeals(), 0);
    // The update that ends the cycle still shows the old countdown at zero. The label takes up the
    // new cycle's end, nearly seven days ahead, only on the next update, which draws no further
    // missions.
    EXPECT_NE(weekly->_globalTimerLabel->text.find("0D 00h:00m:00s"), std::string::npos) << "[" << weekly->_globalTimerLabel->text << "]";
    weekly->Update();
    EXPECT_EQ(rerolls, 3);
    EXPECT_NE(weekly->_globalTimerLabel->text.find("6D 23h"), std::string::npos) << "[" << weekly->_globalTimerLabel->text << "]";
}

TEST_F(CalendarTest, AMilestoneIsClaimedOnlyOnItsDayAndLetsTheNextWeekStartAtOnce) {
    CalendarSaveManager::SaveCalendarProgress(Month(11, 7));
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->IsRewardClaimeable());
    auto* window = engine::GameObject::Create("DailyRewards")->AddComponent<DailiesRewardUIWindow>();
    // Index 7 is the first milestone, and the calendar is ready to pay it. Only the day count is
    // wrong, so the refusal has to come from the window's own check of the day.
    PlayerSaveController::currentDayInMonth(7);
    window->ClaimMilestone(7);
    EXPECT_EQ(calendar->GetActiveDay(), 7) << "day count 7 has no milestone";

    PlayerSaveController::currentDayInMonth(8);
    const int gems = PlayerSaveController::playerGems();
    // Day 8 closes the first week: the claim returns the index to 0, moves the day count to 9 and
    // leaves no wait before the next gift.
    window->ClaimMilestone(7);
    EXPECT_EQ(calendar->GetActiveDay(), 0) << "the week is over";
    EXPECT_EQ(PlayerSaveController::currentDayInMonth(), 9);
    EXPECT_TRUE(calendar->IsRewardClaimeable()) << "the next week's first gift follows the milestone";
    EXPECT_EQ(PlayerSaveController::playerGems(), gems) << "entry 7 is a chest here, not gems";

    // The first gift of the week: one potion, and then a day's wait.
    window->ClaimReward(0);
    EXPECT_EQ(PlayerSaveController::playerXpPotions(), 1);
    EXPECT_FALSE(calendar->IsRewardClaimeable());
    // Entry 1 is the right one to ask for now, so the wait that began with the last gift is all
    // that holds it back.
    window->ClaimReward(1);
    EXPECT_EQ(calendar->GetActiveDay(), 1) << "no second gift the same day";
}

// A milestone taken: its seal is pressed down over its box in front of the player, with its bursts, and
// the day count that keeps it is on disk; the next opening shows the seal again, still, and presses nothing.
TEST_F(CalendarTest, AMilestonesSealIsPressedOnceAtTheClaimAndShownStillAtEveryLaterOpening) {
    // The templates and hooks have to be in place before the window is instantiated by name
    // further down, as they supply its slots and connect them.
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    CalendarSaveManager::SaveCalendarProgress(Month(11, 7));
    // The day count and the index describe the same moment and are set as a pair: index 7 with day
    // 8 is the first milestone waiting.
    PlayerSaveController::currentDayInMonth(8);
    Start();
    auto* layers = engine::GameObject::Create("Layers")->AddComponent<UILayersController>();
    auto* window = engine::Resources::Instantiate("UI/DailyRewards")->GetComponent<DailiesRewardUIWindow>();
    game().Step();
    DailyRewardUI* first = window->milestoneSlots[0].get();
    ASSERT_NE(first->stamp.get(), nullptr);
    EXPECT_FALSE(first->stamp->gameObject()->activeSelf()) << "not taken yet";
    EXPECT_EQ(first->rewardImage->sprite, "GiftMilestone");

    first->ClaimReward();
    ASSERT_EQ(PlayerSaveController::currentDayInMonth(), 9);
    // The chest's screen over the window: the seal waits, unseen, for the player to be back.
    const UILayer chest = layers->AddLayer(engine::GameObject::Create("ChestScreen"), false);
    // A full second passes under the chest's screen, so a press that did not wait for the window
    // to be on top would have shown its burst by now.
    game().StepSeconds(1.0f);
    EXPECT_FALSE(engine::ParticleSystem::WasEmitted("ParticlesStamp_0"));
    EXPECT_EQ(first->stamp->color.a, 0.0f);
    layers->CloseLayer(chest, false);
    EXPECT_TRUE(first->stamp->gameObject()->activeSelf());
    // One step lets the window find itself on top again and start the press; the press time is
    // counted from there. The seal is at twice its size when it lands and shrinks to 1 afterwards,
    // and the tolerance allows for a frame that misses the exact end.
    game().Step(1);
    game().StepSeconds(StampAnimation::kPressSeconds);
    EXPECT_NEAR(first->stamp->transform()->localScale.x, 2.0f, 0.05f) << "pressed down";
    EXPECT_TRUE(engine::ParticleSystem::WasEmitted("ParticlesStamp_0"));
    // Runs through the pause after the press and the shrinking, with 1.2 seconds to spare, so the
    // final values can be compared closely.
    game().StepSeconds(StampAnimation::kSettleDelay + StampAnimation::kSettleSeconds + 1.2f);
    EXPECT_NEAR(first->stamp->transform()->localScale.x, 1.0f, 1e-4f);
    EXPECT_TRUE(engine::ParticleSystem::WasEmitted("ParticlesStamp_1"));
    EXPECT_NEAR(first->stamp->color.a, 1.0f, 1e-4f);
    EXPECT_EQ(first->colorPedestal->color, DailyRewardUI::kPedestalClaimed);
    // A second store opened on the same file reads what has been written to disk, not what the
    // running game holds in memory.
    engine::KeyValueStore disk(game().dataDir() + "/prefs.sqlite3");
    EXPECT_EQ(disk.GetInt("currentDayInMonthKey", 0), 9);
    // The new week's gifts are drawn from entries put back to unclaimed, the milestone's among them:
    // its seal stays.
    game().Step(3);
    EXPECT_TRUE(first->stamp->gameObject()->activeSelf());

    window->gameObject()->SetActive(false);
    first->stamp->gameObject()->SetActive(false);   // as a fresh window would have it
    // WasEmitted remembers earlier bursts, so without clearing it the first press would be taken
    // for a second one.
    engine::ParticleSystem::ClearHistory();
    window->gameObject()->SetActive(true);
    game().Step(1);
    // Waits as long as a press takes: one started by the reopening would show here as a burst or a
    // size other than 1.
    game().StepSeconds(StampAnimation::kPressSeconds);
    EXPECT_TRUE(first->stamp->gameObject()->activeSelf()) << "shown again";
    EXPECT_FLOAT_EQ(first->stamp->transform()->localScale.x, 1.0f) << "without a second press";
    EXPECT_FALSE(engine::ParticleSystem::WasEmitted("ParticlesStamp_0"));
    EXPECT_FALSE(window->milestoneSlots[1]->stamp->gameObject()->activeSelf());
}

// Which seals a day count shows when the window opens; a count between milestones leaves them as they are.
TEST_F(CalendarTest, TheDayCountDecidesWhichMilestoneSealsShow) {
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    Start();
    auto* window = engine::Resources::Instantiate("UI/DailyRewards")->GetComponent<DailiesRewardUIWindow>();
    game().Step();
    // Counts 0 and 1 hide every seal and 9 to 39 show one to three, a new one from 9, 17 and 25.
    // Counts 2, 8 and 40 change nothing, so they begin with all seals shown to make a wrong hiding
    // visible.
    struct Case {
        int day;
        bool before;        // every seal shown before, or none
        std::string shown;  // a letter a milestone: x shown, . hidden
    } cases[] = {{0, true, "...."},  {1, true, "...."},   {2, true, "xxxx"},   {8, true, "xxxx"},
                 {40, true, "xxxx"}, {9, false, "x..."},  {16, false, "x..."}, {17, false, "xx.."},
                 {24, false, "xx.."}, {25, false, "xxx."}, {39, false, "xxx."}};
    for (const Case& c : cases) {
        // All four seals are set anew for each case; otherwise a count that leaves them alone
        // would pass or fail by what the case before it left.
        for (auto& slot : window->milestoneSlots) slot->stamp->gameObject()->SetActive(c.before);
        PlayerSaveController::currentDayInMonth(c.day);
        window->SaveMonthyUIProgress();
        std::string got;
        for (auto& slot : window->milestoneSlots) got += slot->stamp->gameObject()->activeSelf() ? 'x' : '.';
        EXPECT_EQ(got, c.shown) << "day count " << c.day;
    }
}

// The month's last milestone ends the month: no seal is pressed, every seal goes, the bar empties.
TEST_F(CalendarTest, TheLastMilestoneEndsTheMonthAndTakesEverySealAway) {
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    // Index 10 is the fourth milestone and 32 is its day, 4 x 8. The three seals before it are on
    // show when the window opens.
    CalendarSaveManager::SaveCalendarProgress(Month(11, 10));
    PlayerSaveController::currentDayInMonth(32);
    Start();
    auto* window = engine::Resources::Instantiate("UI/DailyRewards")->GetComponent<DailiesRewardUIWindow>();
    game().Step();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(window->milestoneSlots[static_cast<size_t>(i)]->stamp->gameObject()->activeSelf()) << i;
    window->milestoneSlots[3]->ClaimReward();
    // The count goes back to 1 and not on to 33, which is also what hides the seals: a count of 1
    // clears the whole row.
    EXPECT_EQ(PlayerSaveController::currentDayInMonth(), 1);
    for (auto& slot : window->milestoneSlots) EXPECT_FALSE(slot->stamp->gameObject()->activeSelf());
    EXPECT_EQ(window->progressBar->fillAmount, 0.0f);
    // Gives a press that starts late a second in which to show its burst.
    game().StepSeconds(1.0f);
    EXPECT_FALSE(engine::ParticleSystem::WasEmitted("ParticlesStamp_0"));
}

// While the first milestone waits, the gift row shows the next week: its first gift to take, the rest
// to come, on white pedestals; the month itself keeps its claims.
TEST_F(CalendarTest, AWaitingMilestoneShowsTheNextWeekWithoutTouchingTheMonthsClaims) {
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    CalendarSaveManager::SaveCalendarProgress(Month(11, 7));
    PlayerSaveController::currentDayInMonth(8);
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->IsRewardClaimeable());
    ASSERT_EQ(calendar->GetStatusForReward(7), CalendarRewardClaimStatus::ACTIVE);
    // The states are noted before the window exists. Comparing them after it has drawn shows that
    // the preview is a matter of display and writes nothing into the month.
    std::vector<CalendarRewardClaimStatus> before;
    for (int i = 0; i < 11; ++i) before.push_back(calendar->GetStatusForReward(i));
    auto* window = engine::Resources::Instantiate("UI/DailyRewards")->GetComponent<DailiesRewardUIWindow>();
    game().Step(3);
    DailyRewardUI* first = window->dailySlots[0].get();
    DailyRewardUI* third = window->dailySlots[2].get();
    EXPECT_EQ(first->rewardImage->sprite, "Gift_0");
    EXPECT_TRUE(first->glow->gameObject()->activeSelf()) << "the next week's first gift";
    EXPECT_EQ(third->rewardImage->sprite, "Gift_2");
    EXPECT_FALSE(third->glow->gameObject()->activeSelf());
    // Entry 2 carries amount 3, so the preview takes its numbers from the month's own gifts.
    EXPECT_EQ(third->amountText->text, "x3");
    EXPECT_EQ(first->colorPedestal->color, engine::Color::white());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(calendar->GetStatusForReward(i), before[static_cast<size_t>(i)]) << i;
    // A tap on the preview takes nothing: the milestone is what waits.
    const int potions = PlayerSaveController::playerXpPotions();
    window->ClaimReward(0);
    EXPECT_EQ(PlayerSaveController::playerXpPotions(), potions);
    EXPECT_EQ(calendar->GetStatusForReward(0), before[0]);
}

// What a claim shows: gems fall from the top and fade, the slot's pedestal turns gold, and drawn cards
// grow into view over the window until its close button takes them away.
TEST_F(CalendarTest, AGiftsClaimDropsItsIconsGildsThePedestalAndGrowsItsCardsIntoView) {
    // All three sets go in before the window is made, because a claim puts falling icons and cards
    // on the screen as well.
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    content::RegisterStoreTemplates();
    content::InstallStoreHooks();
    content::RegisterCardTemplates();
    content::InstallCardsHooks();
    CalendarSaveManager::SaveCalendarProgress(Month(11, 1));   // entry 1: 2 gems
    PlayerSaveController::currentDayInMonth(2);
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->IsRewardClaimeable());
    auto* window = engine::Resources::Instantiate("UI/DailyRewards")->GetComponent<DailiesRewardUIWindow>();
    ASSERT_NE(window, nullptr);
    game().Step();
    DailyRewardUI* slot = window->dailySlots[1].get();
    ASSERT_NE(slot->colorPedestal.get(), nullptr);
    EXPECT_EQ(slot->colorPedestal->color, engine::Color::white());

    window->ClaimReward(1);
    auto drops = engine::FindObjectsOfType<AnimationCrystalIAP>();
    EXPECT_EQ(drops.size(), 15u) << "5 x 2 + 5";
    EXPECT_EQ(slot->colorPedestal->color, DailyRewardUI::kPedestalClaimed);
    EXPECT_EQ(window->dailySlots[2]->colorPedestal->color, engine::Color::white());
    engine::RectTransform* first = engine::RectTransform::Of(drops[0]->gameObject());
    const float startY = first->anchoredPosition().y;
    // After one second even an icon with the longest delay, half a second, has begun to fall, so
    // whichever is looked up is below the starting height.
    game().StepSeconds(1.0f);
    EXPECT_LT(engine::RectTransform::Of(engine::FindObjectsOfType<AnimationCrystalIAP>()[0]->gameObject())->anchoredPosition().y,
              startY) << "mid-fall";
    game().StepSeconds(2.6f);   // at most 0.5 s delay, 1.5 s fall, 0.5 s fade
    EXPECT_TRUE(engine::FindObjectsOfType<AnimationCrystalIAP>().empty());

    // A gift of four Silver cards.
    window->AssignReward(static_cast<int>(DailyRewardDataModel::typeOfRewardEnum::SilverCard), 4);
    engine::GameObject* shown = window->RewardsParent.get();
    ASSERT_TRUE(shown && shown->activeSelf());
    const auto& children = shown->transform()->children();
    std::vector<CardUI*> cards;
    // The close button is a child of the same parent, so the cards are picked out by their
    // component and not by counting children.
    for (engine::Transform* child : children)
        if (auto* card = child->gameObject()->GetComponent<CardUI>()) cards.push_back(card);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(children.back()->gameObject()->name, "CloseBtn") << "the close button stays on top";
    EXPECT_EQ(cards[0]->grade(), CardGrade::Silver);
    EXPECT_EQ(cards[0]->transform()->localScale.x, 0.0f);
    game().Step(1);
    // The cards start at size zero. A quarter of a second in they are past half size, and after
    // 0.55 seconds in all they have reached full size.
    game().StepSeconds(0.25f);
    const float mid = cards[0]->transform()->localScale.x;
    EXPECT_GT(mid, 0.5f);
    game().StepSeconds(0.3f);
    EXPECT_NEAR(cards[0]->transform()->localScale.x, 1.0f, 1e-4f);
    // Four cards are spread about the middle of the window, so the first lies left of zero and the
    // last right of it.
    EXPECT_LT(engine::RectTransform::Of(cards[0]->gameObject())->anchoredPosition().x, 0.0f);
    EXPECT_GT(engine::RectTransform::Of(cards[3]->gameObject())->anchoredPosition().x, 0.0f);
    window->DisableRewardsParent();
    // The children are counted after a step, which gives the removal of the cards time to finish.
    // The parent itself is only hidden, with its button kept for the next gift.
    game().Step();
    EXPECT_FALSE(shown->activeSelf());
    ASSERT_EQ(shown->transform()->children().size(), 1u);
    EXPECT_EQ(shown->transform()->children()[0]->gameObject()->name, "CloseBtn");
}

// A gift's claim and what it pays go to disk in the same write: a crash after
// a write that holds only the claim would lose the gift. (A card or a chest
// flushes as it is drawn, and that write carries the claim along.)
struct GiftWrite {
    // Also used as the end of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* gift;
    int index;   // the day of Month(11) whose gift is claimed: type index % 9, amount index + 1
    const char* key;
    int paid;
    // Lets a failure print the gift's name instead of the raw bytes of the struct.
    friend void PrintTo(const GiftWrite& c, std::ostream* out) { *out << c.gift; }
};

class CalendarGiftWrite : public CalendarTest, public ::testing::WithParamInterface<GiftWrite> {};

TEST_P(CalendarGiftWrite, TheClaimAndItsRewardAreWrittenTogether) {
    const GiftWrite c = GetParam();
    CalendarSaveManager::SaveCalendarProgress(Month(11, c.index));
    // Within the first week, entry i belongs to day i + 1, and the claim raises the count by one.
    // For the gems that is entry 1 on day 2, with 3 expected on disk.
    PlayerSaveController::currentDayInMonth(c.index + 1);
    CalendarManager* calendar = Start();
    ASSERT_TRUE(calendar->IsRewardClaimeable());
    auto* window = engine::GameObject::Create("DailyRewards")->AddComponent<DailiesRewardUIWindow>();
    // Writes out whatever the start left pending, so the save count taken next rises only by what
    // the claim itself writes.
    PlayerSaveController::CheckpointSave();
    const int writes = PlayerPrefs::Store().SaveCount();

    window->ClaimReward(c.index);
    EXPECT_EQ(PlayerPrefs::Store().SaveCount(), writes + 1) << "one write for the claim and its reward";
    engine::KeyValueStore disk(game().dataDir() + "/prefs.sqlite3");
    // The month is parsed from the text in the file, so the claim, the payment and the day count
    // are all checked as a restart after a crash would find them.
    auto month = CalendarSaveManager::LoadFromJson(disk.GetString(CalendarSaveManager::CALENDARSAVEDKEY, ""));
    ASSERT_TRUE(month);
    EXPECT_TRUE(month->calendarRewards[static_cast<size_t>(c.index)].IsClaimed());
    EXPECT_EQ(disk.GetInt(c.key, 0), c.paid);
    EXPECT_EQ(disk.GetInt("currentDayInMonthKey", 0), c.index + 2);
}

// Potions and gems are numbers in the save, with no screen of their own that writes early, so a
// single write can be demanded of them. The amounts follow from the month: entry 0 pays 1 and
// entry 1 pays 2.
INSTANTIATE_TEST_SUITE_P(Gifts, CalendarGiftWrite,
                         ::testing::Values(GiftWrite{"potions", 0, "playerXpPotions", 1}, GiftWrite{"gems", 1, "playerGems", 2}),
                         [](const auto& info) { return std::string(info.param.gift); });

} // namespace
