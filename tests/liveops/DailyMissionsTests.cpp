// The daily missions: the seeded draw, the kinds' objectives and rewards, the
// claim, the reroll at the day's end, and remote lists that must not hang the
// game; then the weekly challenge's seals and chest over mission days.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/ParticleLooks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "battle/SocialLinks.h"
#include "framework/TarvelEventHandler.h"
#include "liveops/CalendarManager.h"
#include "liveops/DailyMissionUIElement.h"
#include "liveops/UIResumeRewardsPopUp.h"
#include "liveops/MissionsManager.h"
#include "liveops/StampAnimation.h"
#include "liveops/WeeklyRewardsController.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::PlayerPrefs;

// The text is joined by hand without escaping, so an id must not hold quotes or backslashes. The
// reward is a percentage of the wave's gold, where 100 is all of it.
std::string Entry(const std::string& id, int modifier, int weight, bool recurrent, int reward = 100) {
    return R"({"missionId": ")" + id + R"(", "missionModifier": )" + std::to_string(modifier) +
           R"(, "missionRewardModifier": )" + std::to_string(reward) + R"(, "missionWeight": )" + std::to_string(weight) +
           R"(, "isRecurrent": )" + (recurrent ? "true" : "false") + "}";
}

std::string Config(const std::vector<std::string>& entries) {
    std::string s = R"({"missions": [)";
    // The comma goes in front of each entry but the first, so an empty list still gives valid
    // JSON.
    for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
    return s + "]}";
}

// Five entries for three rows, with weights adding up to 30. The last has weight 0, so the draw
// has four real candidates, two of them recurrent.
const std::string kStandard = Config({Entry("KILL_ENEMIES_1", 1, 10, true), Entry("DEFEAT_WAVES_1", 2, 8, true),
                                      Entry("USE_POWER_1", 3, 6, false), Entry("DEPLOY_UNITS_1", 4, 6, false),
                                      Entry("GET_GOLD_1", 1, 0, true)});

// Runs the missions manager in a headless game at wave 10 with fixed random seeds. Tests drive it
// through the same events the game raises, then look at the manager, the stored record and the
// player's money.
class MissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Cleared before the game is built as well as after it, so static state left by another
        // suite cannot reach the first test.
        Reset();
        game = std::make_unique<test::HeadlessGame>();
        // Wave 10 fixes the gold the rewards are measured by: a reward of 100 percent is 363 here.
        PlayerSaveController::playerWave(10);
        engine::Random::SeedAll(7);
    }
    void TearDown() override {
        // The game goes first, so its objects are gone before the static events and state they use
        // are cleared.
        game.reset();
        Reset();
    }
    static void Reset() {
        MissionsManager::ResetForTests();
        CalendarManager::ResetForTests();
        TarvelEventHandler::ResetForTests();
        WeeklyRewardsController::OnOpenSocial.RemoveAllCallbacks();
        PlayerSaveController::ResetStaticState();
        ConfigPrefsController::ResetToDefaults();
    }
    // A manager on its own object, initialised from the configuration text.
    MissionsManager* Start(const std::string& config) {
        // The text has to be in place before Initialize, which draws the missions from it.
        ConfigPrefsController::missionsConfigJson = config;
        holder = engine::GameObject::Create("Missions");
        auto* manager = holder->AddComponent<MissionsManager>();
        manager->Initialize();
        return manager;
    }
    // The running game again: the old manager gone, a new one from the store.
    MissionsManager* Restart(const std::string& config) {
        engine::Destroy(holder);
        // Destruction takes effect with the frame, so one step lets the old manager go before the
        // static state is cleared and a new one is made.
        game->Step();
        MissionsManager::ResetForTests();
        return Start(config);
    }
    std::vector<std::string> Ids(const MissionsManager* m) {
        std::vector<std::string> ids;
        for (const auto& mission : m->CurrentMissions()) ids.push_back(mission->MissionId);
        return ids;
    }
    MissionsSaveData Stored() {
        MissionsSaveData record;
        // A record that cannot be read fails the test here, but the function still returns, with
        // whatever the parse left in the record. ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(engine::Json::FromJson(PlayerPrefs::GetString(MissionsSaveManager::PLAYERSAVEKEY), record));
        return record;
    }
    static void Kill(int n) {
        for (int i = 0; i < n; ++i) TarvelEventHandler::onEnemyKill.Dispatch();
    }

    std::unique_ptr<test::HeadlessGame> game;
    // Null until the first Start, which lets the looping tests choose between Start on the first
    // pass and Restart afterwards.
    engine::GameObject* holder = nullptr;
};

TEST_F(MissionsTest, TheKindIsTheIdBeforeItsLastUnderscore) {
    struct Case {
        const char* id;
        // Letter case is ignored. An id with no underscore, or with nothing before it, falls back
        // to DEFAULT. DEFEAT_WAVES without a number is cut to DEFEAT, which names no kind, so the
        // result is empty.
        std::optional<MissionType> kind;
    } cases[] = {
        {"KILL_ENEMIES_3", MissionType::KILL_ENEMIES}, {"kill_enemies_3", MissionType::KILL_ENEMIES},
        {"KILLENEMIES", MissionType::DEFAULT},          {"_3", MissionType::DEFAULT},
        {"LEVEL_WALL_1", MissionType::LEVEL_WALL},      {"DEFEAT_WAVES", std::nullopt},
    };
    for (const auto& c : cases) {
        MissionModel m;
        m.missionId = c.id;
        EXPECT_EQ(MissionsManager::GetMissionTypeFromModel(m), c.kind) << c.id;
    }
    // The id does name a known kind, so the refusal comes from the factory and not from the
    // parsing. Callers have to be ready for null.
    auto wall = std::make_shared<MissionModel>();
    wall->missionId = "LEVEL_WALL_1";
    EXPECT_EQ(MissionsManager::CreateMissionFromModel(wall), nullptr) << "a kind without a class makes no mission";
}

TEST_F(MissionsTest, TheSeededDrawPutsARecurrentMissionFirstAndNeverRepeatsAnIdOrDrawsWeightZero) {
    std::set<std::vector<std::string>> sets;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::SeedAll(seed);
        // Without an empty store the restart would bring back the mission day in progress, and the
        // seed would have no draw to act on.
        PlayerPrefs::DeleteAll();
        MissionsManager* m = holder ? Restart(kStandard) : Start(kStandard);
        const auto ids = Ids(m);
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_TRUE(m->CurrentMissions()[0]->isRecurrent) << ids[0];
        // A set drops repeats, so three ids left in it means three different missions.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
        for (const auto& id : ids) EXPECT_NE(id, "GET_GOLD_1") << "weight 0";
        sets.insert(ids);
    }
    EXPECT_GT(sets.size(), 1u) << "different seeds draw different sets";
    // Both runs seed, wipe and restart in the same order. An extra random draw in one of them
    // would shift its sequence and make the sets differ.
    engine::Random::SeedAll(5);
    PlayerPrefs::DeleteAll();
    const auto first = Ids(Restart(kStandard));
    engine::Random::SeedAll(5);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(Ids(Restart(kStandard)), first) << "the same seed draws the same set";
}

TEST_F(MissionsTest, ObjectivesRoundInSinglePrecisionWithHalvesToEven) {
    struct Case {
        const char* id;
        // The unit results fit 2.5 for each step of the modifier: 2.5 goes down to 2, 7.5 up to 8
        // and 12.5 down to 12, where rounding halves up would give 3, 8 and 13. The last two rows
        // take their factor from the configuration, so they follow a change of its wave tables.
        int modifier;
        int playerLevel;
        int objective;
    } cases[] = {
        {"DEPLOY_UNITS_1", 1, 0, 2},  {"DEPLOY_UNITS_1", 3, 0, 8},  {"DEPLOY_UNITS_1", 5, 0, 12},
        {"DEFEAT_WAVES_1", 2, 5, 2},  {"DEFEAT_WAVES_1", 2, 15, 4}, {"DEFEAT_WAVES_1", 2, 25, 4},
        {"DEFEAT_WAVES_1", 2, 6, 3},  {"USE_POWER_1", 3, 0, 12},    {"OPEN_DISCORD_1", 9, 0, 1},
        {"CONQUER_CITY_1", 4, 0, 4},
        {"KILL_ENEMIES_1", 2, 0, ConfigPrefsController::GetUnitsBarbarianAmount(10, 0) * 2},
        {"GET_GOLD_1", 3, 0, ConfigPrefsController::GetGoldForWave(10) * 3},
    };
    for (const auto& c : cases) {
        // The level is set before Initialize because the objective is worked out there. A later
        // change of level would not show in this check.
        PlayerSaveController::playerLevel = c.playerLevel;
        auto model = std::make_shared<MissionModel>();
        model->missionId = c.id;
        model->missionModifier = c.modifier;
        auto mission = MissionsManager::CreateMissionFromModel(model);
        ASSERT_NE(mission, nullptr) << c.id;
        mission->Initialize();
        EXPECT_EQ(mission->missionObjective, c.objective) << c.id << " m=" << c.modifier << " level=" << c.playerLevel;
        mission->DeInit();
    }
}

TEST_F(MissionsTest, HugeRemoteModifiersHoldObjectivesRewardsAndProgressAtTheIntRangesEnd) {
    // Each product once overflowed or turned into INT32_MIN, a mission done at
    // its first signal or a claim that took gold away.
    struct Case {
        const char* id;
        // At four uses for each step, a modifier of 1,000,000,000 would ask for 4,000,000,000,
        // past the largest int of 2,147,483,647, so the objective stops there. The negative
        // modifier stops at the other end in the same way.
        int modifier, percent, objective, reward;
    } cases[] = {
        {"GET_GOLD_1", 2000000000, 100, INT32_MAX, 363},
        {"KILL_ENEMIES_1", INT32_MAX, 100, INT32_MAX, 363},
        {"USE_POWER_1", 1000000000, 100, INT32_MAX, 363},
        {"USE_POWER_1", -1000000000, 100, INT32_MIN, 363},
        {"DEPLOY_UNITS_1", 2000000000, 100, INT32_MAX, 363},
        {"DEFEAT_WAVES_1", INT32_MAX, 100, INT32_MAX, 363},
        // The reward's percent is held to 0 .. 10,000: never a debt, at most 100 waves' gold.
        {"USE_POWER_1", 1, INT32_MAX, 4, 36300},
        {"USE_POWER_1", 1, -100000, 4, 0},
    };
    for (const auto& c : cases) {
        // Ids repeat in the table and the start wave is stored under the id, so each case drops it
        // and starts afresh at wave 10.
        PlayerPrefs::DeleteKey(BaseMission::StartWaveKey(c.id));
        auto model = std::make_shared<MissionModel>();
        model->missionId = c.id;
        model->missionModifier = c.modifier;
        model->missionRewardModifier = c.percent;
        auto mission = MissionsManager::CreateMissionFromModel(model);
        ASSERT_NE(mission, nullptr) << c.id;
        mission->Initialize();
        EXPECT_EQ(mission->missionObjective, c.objective) << c.id << " m=" << c.modifier;
        EXPECT_EQ(mission->MissionReward(), c.reward) << c.id << " percent=" << c.percent;
        mission->UpdateProgress(INT32_MAX, false);
        // A plain int sum would wrap to a negative count here.
        mission->UpdateProgress(5, false);
        EXPECT_EQ(mission->missionProgress, INT32_MAX) << "progress past the range stays at its end";
        mission->DeInit();
    }
}

TEST_F(MissionsTest, TheRewardIsAShareOfTheWaveGoldOfTheStartWave) {
    struct Case {
        // Half of 363 is 181.5 and the reward is 181: the fraction is dropped, while objectives
        // round it to the nearest whole.
        int wave, percent, reward;
    } cases[] = {{10, 100, 363}, {10, 50, 181}, {1, 100, 39}, {10, 0, 0}};
    for (const auto& c : cases) {
        auto model = std::make_shared<MissionModel>();
        model->missionRewardModifier = c.percent;
        // The wave is passed in as an argument, so the mission needs neither Initialize nor a
        // stored start wave for this.
        KillEnemiesMission mission(model);
        EXPECT_EQ(mission.GetMissionReward(c.wave), c.reward) << c.wave << " " << c.percent;
    }
}

TEST_F(MissionsTest, WaveGoldCountsToTheNearestEvenWhole) {
    MissionsManager* m = Start(Config({Entry("GET_GOLD_1", 1, 10, true)}));
    ASSERT_EQ(m->CurrentMissions().size(), 1u) << "one entry: rows 2 and 3 stay empty";
    BaseMission* gold = m->CurrentMissions()[0].get();
    TarvelEventHandler::onWaveAccumulatedMoney.Dispatch(10.5f);
    EXPECT_EQ(gold->missionProgress, 10);
    // 11.5 goes up to 12 and 10 + 12 makes 22. Rounding both halves up would give 23, and cutting
    // both would give 21.
    TarvelEventHandler::onWaveAccumulatedMoney.Dispatch(11.5f);
    EXPECT_EQ(gold->missionProgress, 22);
}

TEST_F(MissionsTest, AClaimIsStoredWithItsGoldOnceAndSurvivesARestart) {
    const std::string config = Config({Entry("KILL_ENEMIES_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)});
    MissionsManager* m = Start(config);
    BaseMission* kill = m->TryGetCurrentMissionByID("KILL_ENEMIES_1");
    ASSERT_NE(kill, nullptr);
    int completions = 0;
    BaseMission::OnMissionCompleted.AddCallback([&] { ++completions; });
    EXPECT_FALSE(m->MissionRewardAvailable());
    // Three kills more than needed: if the mission still listened after its last one, the count of
    // completions or a later state could change.
    Kill(kill->missionObjective + 3);
    EXPECT_EQ(completions, 1) << "a completed mission stops listening";
    EXPECT_TRUE(m->MissionRewardAvailable());
    // The kill mission is the only recurrent entry, so it has to be in the first row whatever the
    // seed draws.
    EXPECT_TRUE(Stored().CurrentMissions[0].MissionCompleted);

    // Set after the kills, so the sum below is this amount and the reward alone: 1000 + 363 =
    // 1363.
    PlayerSaveController::playerMoney(1000.0f);
    kill->ClaimMissionReward();
    EXPECT_FALSE(m->MissionRewardAvailable());
    EXPECT_EQ(PlayerPrefs::GetFloat("playerMoney"), 1363.0f);
    EXPECT_TRUE(Stored().CurrentMissions[0].MissionClaimed);
    EXPECT_FALSE(PlayerPrefs::Store().HasPendingChanges()) << "claim and gold reach the disk together";

    // The next start in the same mission day restores it as it was: claimed, nothing to pay again.
    m->MissionsTimer()->SaveTimerValue();
    m = Restart(config);
    ASSERT_EQ(Ids(m).size(), 3u);
    EXPECT_EQ(Ids(m)[0], "KILL_ENEMIES_1");
    EXPECT_TRUE(m->CurrentMissions()[0]->IsClaimed());
    EXPECT_FALSE(m->MissionRewardAvailable());
    // Restoring a claimed mission must not pay it a second time.
    EXPECT_EQ(PlayerSaveController::playerMoney(), 1363.0f);
}

TEST_F(MissionsTest, TheDaysEndRerollsDroppingProgressAndStartWaves) {
    MissionsManager* m = Start(kStandard);
    const auto before = Ids(m);
    int rerolls = 0;
    MissionsManager::OnMissionsRerolled.AddCallback([&] { ++rerolls; });
    Kill(3);
    // The wave moves on after the first set was drawn at wave 10, so a start wave of 55 can come
    // only from the new draw.
    PlayerSaveController::playerWave(55);
    m->MissionsTimer()->Tick(MissionsManager::kMissionDaySeconds - 1.0f);
    EXPECT_EQ(rerolls, 0) << "a second is left of the day";
    // The timer has one second left, so this step runs past the end and the reroll happens inside
    // the tick.
    m->MissionsTimer()->Tick(2.0f);
    EXPECT_EQ(rerolls, 1);
    EXPECT_FALSE(m->MissionsTimer()->finished()) << "a new day started";
    ASSERT_EQ(Ids(m).size(), 3u);
    for (const auto& mission : m->CurrentMissions()) {
        EXPECT_EQ(mission->missionProgress, 0);
        EXPECT_EQ(mission->InitialWave(), 55) << "the new set starts at the current wave";
    }
    // One list: begin and end of two separate copies would walk off the heap.
    const std::vector<std::string> after = Ids(m);
    for (const auto& id : before) {
        // An id may be drawn again for the new day and then holds 55 as its start wave, so only
        // the ids that dropped out are checked.
        if (std::find(after.begin(), after.end(), id) == after.end()) {
            // The fallback is 0 and not -1, so a key that was simply missing would fail: the
            // reroll has to write -1.
            EXPECT_EQ(PlayerPrefs::GetInt(BaseMission::StartWaveKey(id), 0), -1) << id;
        }
    }
}

TEST_F(MissionsTest, ADayThatEndedWhileTheGameWasClosedRerollsAtTheStartOnce) {
    MissionsManager* m = Start(kStandard);
    m->MissionsTimer()->SaveTimerValue();
    const auto day1 = Stored();
    PlayerPrefs::SetFloat(MissionsManager::kTimerKey, 0.0f);   // the whole day passed offline
    m = Restart(kStandard);
    EXPECT_TRUE(m->TimedOutOffSession());
    EXPECT_EQ(Ids(m).size(), 3u);
    EXPECT_FALSE(m->MissionsTimer()->finished());
    // A second start in the same run changes nothing.
    const auto ids = Ids(m);
    // Initialize must not draw again once the missions are set up, or a repeated call would swap
    // the player's missions in the middle of a day.
    m->Initialize();
    EXPECT_EQ(Ids(m), ids);
}

TEST_F(MissionsTest, RemoteListsThatCannotFillTheRowsAreRefusedWithoutHanging) {
    struct Case {
        const char* why;
        std::string config;
        // 0 when no first row can be filled, 1 when a single entry is usable. A list of one or two
        // rows is a valid state, not an error.
        size_t rows;
    } cases[] = {
        {"not JSON", "{missions", 0},
        {"weights add up to 0", Config({Entry("KILL_ENEMIES_1", 1, 0, true)}), 0},
        {"no recurrent entry", Config({Entry("USE_POWER_1", 1, 5, false), Entry("DEPLOY_UNITS_1", 1, 5, false)}), 0},
        {"kinds without a class", Config({Entry("LEVEL_WALL_1", 1, 5, true), Entry("KILL_ENEMIES_1", 1, 5, true)}), 1},
        {"a misspelt kind", Config({Entry("KILL_ENEMIS_1", 1, 5, true), Entry("USE_POWER_1", 1, 5, true)}), 1},
        {"rows 2 and 3 can never pass", Config({Entry("KILL_ENEMIES_1", 1, 5, true), Entry("CONQUER_CITY_1", 999, 5, false)}), 1},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // A draw that kept looking for a fitting entry would never return from here, so reaching
        // the next line is part of the test.
        MissionsManager* m = holder ? Restart(c.config) : Start(c.config);
        EXPECT_EQ(m->CurrentMissions().size(), c.rows) << c.why;
        EXPECT_FALSE(m->MissionRewardAvailable()) << c.why;
    }
}

TEST_F(MissionsTest, APanelRowClaimsOnlyWhenClaimableAndPaysOnceForTwoPresses) {
    MissionsManager* m = Start(Config({Entry("KILL_ENEMIES_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)}));
    engine::GameObject* rowObject = engine::GameObject::Create("Row");
    auto* row = rowObject->AddComponent<DailyMissionUIElement>();
    // Each state has its own child object, and the row shows its state by switching these on and
    // off.
    auto group = [&](const char* name) { return engine::GameObject::Create(name, rowObject->transform()); };
    row->AvailableState = group("AvailableState");
    row->AvailableStateSocial = group("AvailableStateSocial");
    row->ClaimableState = group("ClaimableState");
    row->ClaimedState = group("ClaimedState");
    // The groups have to be assigned first, since the row brings them in line with the mission's
    // state from here on.
    row->Initialize("KILL_ENEMIES_1");
    PlayerSaveController::playerMoney(100.0f);
    EXPECT_EQ(row->State(), MissionState::Available);
    row->ClaimMission();
    EXPECT_EQ(PlayerSaveController::playerMoney(), 100.0f) << "nothing to claim yet";

    // The row is not told about the kills; it has to pick up the completion by itself.
    Kill(m->CurrentMissions()[0]->missionObjective);
    EXPECT_EQ(row->State(), MissionState::Claimable) << "the row follows the completion";
    EXPECT_TRUE(row->ClaimableState->activeSelf());
    EXPECT_FALSE(row->AvailableState->activeSelf());
    row->ClaimMission();
    // The second press finds the mission claimed and pays nothing: 100 + 363 = 463, where paying
    // twice would make 826.
    row->ClaimMission();
    EXPECT_EQ(PlayerSaveController::playerMoney(), 463.0f);
    EXPECT_EQ(row->State(), MissionState::Claimed);
    EXPECT_TRUE(row->ClaimedState->activeSelf());

    // A reroll binds the row to the new day's mission.
    m->RerollMissions();
    // The kill mission is the only recurrent entry, so it takes the first row again under the same
    // id. The state still has to be Available, which shows that yesterday's claim was dropped.
    row->Initialize(m->CurrentMissions()[0]->MissionId);
    EXPECT_EQ(row->State(), MissionState::Available);
}

// A claimable row's glow and the rewards tab's mark pulse while a reward waits, and only then.
TEST_F(MissionsTest, AClaimableRowGlowsAndTheRewardsTabsMarkPulsesUntilTheRewardIsTaken) {
    MissionsManager* m = Start(Config({Entry("KILL_ENEMIES_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)}));
    engine::GameObject* rowObject = engine::GameObject::Create("Row");
    auto* row = rowObject->AddComponent<DailyMissionUIElement>();
    // Looping over the addresses of the four fields fills each with an object of its own.
    for (auto* state : {&row->AvailableState, &row->AvailableStateSocial, &row->ClaimableState, &row->ClaimedState})
        *state = engine::GameObject::Create("State", rowObject->transform());
    row->ClaimeableGlow = engine::GameObject::Create("ClaimeableGlow", row->ClaimableState->transform())->AddComponent<engine::Image>();
    row->ClaimeableGlow->color = DailyMissionUIElement::kGlowDim;
    engine::GameObject* tab = engine::GameObject::Create("RewardsTab");
    auto* notification = tab->AddComponent<RewardsTabNotification>();
    notification->RewardsClaimeableExclamation = engine::GameObject::Create("Exclamation", tab->transform());
    row->Initialize("KILL_ENEMIES_1");
    game->Step();

    // The mark changes on this event, so the test raises it after each change of the missions.
    RewardsTabNotification::OnNotificationRefresh.Dispatch();
    EXPECT_FALSE(notification->RewardsClaimeableExclamation->activeSelf()) << "nothing waits yet";
    // Thirty frames give a glow that runs by mistake time to move away from its dim value.
    game->Step(30);
    EXPECT_EQ(row->ClaimeableGlow->color.a, DailyMissionUIElement::kGlowDim.a) << "no glow on a row still to do";

    engine::Time::SetTimeScale(0.0f);   // the glow runs on real time, the mark on game time
    Kill(m->CurrentMissions()[0]->missionObjective);
    ASSERT_EQ(row->State(), MissionState::Claimable);
    RewardsTabNotification::OnNotificationRefresh.Dispatch();
    ASSERT_TRUE(notification->RewardsClaimeableExclamation->activeSelf());
    // One frame lets the pulse begin, so the half second that follows is measured from its start.
    game->Step(1);
    game->StepSeconds(0.5f);
    // Halfway through the one second rise the alpha lies between its dim 0.1 and its bright end.
    // The pulse needs another second to come back.
    EXPECT_GT(row->ClaimeableGlow->color.a, 0.4f);
    EXPECT_LT(row->ClaimeableGlow->color.a, 0.65f);
    EXPECT_FLOAT_EQ(row->ClaimeableGlow->color.g, 146 / 255.0f);
    game->StepSeconds(0.5f);
    EXPECT_NEAR(row->ClaimeableGlow->color.a, DailyMissionUIElement::kGlowBright.a, 0.02f);
    game->StepSeconds(1.0f);
    EXPECT_NEAR(row->ClaimeableGlow->color.a, 0.1f, 0.02f) << "and back";
    engine::Transform* mark = notification->RewardsClaimeableExclamation->transform();
    EXPECT_FLOAT_EQ(mark->localScale.x, 1.0f) << "frozen game time holds the mark";
    engine::Time::SetTimeScale(1.0f);
    game->StepSeconds(0.5f);
    // The mark grows for half a second and shrinks for half a second, so a whole beat takes one
    // second of game time.
    EXPECT_NEAR(mark->localScale.x, 1.15f, 0.01f);
    game->StepSeconds(0.5f);
    EXPECT_NEAR(mark->localScale.x, 1.0f, 0.01f);

    row->ClaimMission();
    RewardsTabNotification::OnNotificationRefresh.Dispatch();
    EXPECT_FALSE(notification->RewardsClaimeableExclamation->activeSelf());
    // Hiding the mark also puts its size back, so it does not reappear at a size left over from
    // the middle of a beat.
    EXPECT_FLOAT_EQ(mark->localScale.x, 1.0f);
    // A destroyed tab stops listening.
    engine::Destroy(tab);
    game->Step();
    RewardsTabNotification::OnNotificationRefresh.Dispatch();
    // A callback left on the static event would be called on a destroyed component at the next
    // refresh.
    EXPECT_EQ(RewardsTabNotification::OnNotificationRefresh.CallbackCount(), 0);
}

TEST_F(MissionsTest, TheSeventhDayPopupGrantsItsRowsInTurnAndSavesThem) {
    PlayerSaveController::playerMoney(0.0f);
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<UIResumeRewardsPopUp>();
    popup->totalRewards = 6;   // gold, gems, potions, a card, gold, gems
    popup->Initialize();
    // The two gold rows pay the video income of wave 10 each, and the two gem rows add up to 4
    // gems.
    const int gold = ConfigPrefsController::GetVideosIncome(10);
    EXPECT_EQ(PlayerSaveController::playerMoney(), static_cast<float>(2 * gold));
    EXPECT_EQ(PlayerSaveController::playerGems(), 4);
    EXPECT_EQ(PlayerSaveController::playerXpPotions(), 10);
    EXPECT_EQ(PlayerSaveController::cardGradeArray.size(), 1u);
    // Nothing is left waiting to be written, so a crash after the popup cannot lose what was
    // granted.
    EXPECT_FALSE(PlayerPrefs::Store().HasPendingChanges());
    popup->Initialize();
    EXPECT_EQ(PlayerSaveController::playerGems(), 4) << "granted once";
}

// --- the weekly challenge ----------------------------------------------------------------

class WeeklyTest : public MissionsTest {
protected:
    // The controller earns seals for completions that happen after its Initialize, so the tests
    // make it before they play a day.
    WeeklyRewardsController* MakeWeekly() {
        auto* weekly = engine::GameObject::Create("Weekly")->AddComponent<WeeklyRewardsController>();
        weekly->Initialize();
        return weekly;
    }
    // One mission day: the first mission completed, then the day's end.
    void PlayDay(MissionsManager* m, int completions = 1) {
        // Completes the first missions in row order and leaves the day open; EndDay has to be
        // called to start the next one.
        for (int i = 0; i < completions; ++i) {
            BaseMission* mission = m->CurrentMissions()[static_cast<size_t>(i)].get();
            // Adds exactly what is still missing, so the mission completes in one step whatever
            // its kind and its objective.
            mission->UpdateProgress(mission->missionObjective - mission->missionProgress, true);
        }
    }
    // One second over the day's length, so the timer runs out and the missions are rerolled within
    // this call.
    void EndDay(MissionsManager* m) { m->MissionsTimer()->Tick(MissionsManager::kMissionDaySeconds + 1); }
};

TEST_F(WeeklyTest, TheFirstCompletionOfEachDayEarnsASealAndTheSeventhTheChest) {
    MissionsManager* m = Start(kStandard);
    WeeklyRewardsController* weekly = MakeWeekly();
    PlayDay(m, 3);
    EXPECT_EQ(weekly->ConceededSeals(), 1) << "only the first completion of a day counts";
    // One seal on the first day and one on each of days 2 to 6 make six. The day has to end before
    // another completion counts.
    for (int day = 2; day <= 6; ++day) {
        EndDay(m);
        PlayDay(m);
    }
    EXPECT_EQ(weekly->ConceededSeals(), 6);
    EXPECT_FALSE(weekly->IsShowinChest());
    EndDay(m);
    PlayDay(m);
    EXPECT_TRUE(weekly->IsShowinChest());
    // The seventh day shows the chest instead of raising the count, so the stored number stays at
    // 6.
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::CONCEEDED_SEALS_KEY), 6);
    EndDay(m);
    PlayDay(m);
    EXPECT_EQ(weekly->ConceededSeals(), 6) << "nothing progresses while the chest waits";
}

TEST_F(WeeklyTest, TheChestGradeFollowsTheCyclesFaction) {
    struct Case {
        int64_t day;
        // From day 6 on the cycle is the number of full weeks passed plus one: 15 / 7 is 2, so
        // cycle 3, and 35 / 7 is 5, so cycle 6. Day 0 gives 0.
        int cycle;
    } cases[] = {{0, 0}, {6, 1}, {7, 2}, {15, 3}, {35, 6}};
    for (const auto& c : cases) EXPECT_EQ(WeeklyRewardsController::CycleOfDay(c.day, 7), c.cycle) << c.day;
    // Without this case the length would be a divisor of 0, which is undefined for whole numbers.
    EXPECT_EQ(WeeklyRewardsController::CycleOfDay(15, 0), 0) << "a duration of 0 has no cycles";
    EXPECT_EQ(WeeklyRewardsController::CycleOfDay(15, -1), 0);
    // The code is the faction plus 3 for both values: 2 gives 5 and 4 gives 7.
    EXPECT_EQ(WeeklyRewardsController::GetChestCodeForFaction(2), 5);
    EXPECT_EQ(WeeklyRewardsController::GetChestCodeForFaction(4), 7);
}

TEST_F(WeeklyTest, ASocialMissionsSealWaitsForTheReturnToTheGame) {
    MissionsManager* m = Start(Config({Entry("OPEN_INSTAGRAM_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)}));
    WeeklyRewardsController* weekly = MakeWeekly();
    // The order is that of a button press: the weekly challenge hears that a page opens before the
    // mission completes, and so knows to hold the seal back.
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    TarvelEventHandler::onOpenInstagram.Dispatch();
    EXPECT_TRUE(m->CurrentMissions()[0]->IsMissionCompleted());
    EXPECT_EQ(weekly->ConceededSeals(), 0) << "the page is open";
    weekly->OnApplicationFocus(true);
    EXPECT_EQ(weekly->ConceededSeals(), 1);
}

// The seal earned is stamped: pressed to twice its size, settled back, a burst at each step; on the return
// from a social page at once, otherwise the next time the panel shows, and only once.
TEST_F(WeeklyTest, AnEarnedSealIsStampedOnceOnTheReturnOrWhenThePanelNextShows) {
    MissionsManager* m = Start(Config({Entry("OPEN_INSTAGRAM_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)}));
    // This local holder carries the weekly panel and hides the fixture's holder, which carries the
    // missions manager.
    auto* holder = engine::GameObject::Create("Weekly");
    std::vector<StampAnimation*> stamps;
    for (int i = 0; i < WeeklyRewardsController::kSeals; ++i) {
        auto* go = engine::GameObject::Create("Stamp_" + std::to_string(i), holder->transform());
        auto* stamp = go->AddComponent<StampAnimation>();
        stamp->sprite = go->AddComponent<engine::Image>();
        stamp->sprite->sprite = "StampOff";
        for (int p = 0; p < 2; ++p) {
            // The names repeat for every seal, so bursts are counted by step and not by seal. That
            // is why the second stamping below compares counts.
            const std::string name = "ParticlesStamp_" + std::to_string(p);
            stamp->particle.emplace_back(engine::GameObject::Create(name, go->transform()));
            content::AddParticleLook(stamp->particle.back().get(), name);
            // The bursts start switched off, so an active one later shows that the stamp turned it
            // on.
            stamp->particle.back()->SetActive(false);
        }
        stamps.push_back(stamp);
    }
    auto* weekly = holder->AddComponent<WeeklyRewardsController>();
    // The position in this list decides which seal is stamped: the first seal earned uses index 0,
    // the second index 1.
    for (StampAnimation* stamp : stamps) weekly->_dailyStamps.emplace_back(stamp->sprite.get());
    weekly->Initialize();
    game->Step();

    WeeklyRewardsController::OnOpenSocial.Dispatch();
    TarvelEventHandler::onOpenInstagram.Dispatch();
    weekly->OnApplicationFocus(true);
    ASSERT_EQ(weekly->ConceededSeals(), 1);
    engine::Transform* first = stamps[0]->transform();
    // One frame lets the stamp begin before its press time is measured.
    game->Step(1);
    game->StepSeconds(StampAnimation::kPressSeconds);
    EXPECT_NEAR(first->localScale.x, 2.0f, 0.05f) << "pressed";
    EXPECT_TRUE(stamps[0]->particle[0]->activeSelf());
    EXPECT_TRUE(engine::ParticleSystem::WasEmitted("ParticlesStamp_0")) << "the press bursts";
    EXPECT_FALSE(engine::ParticleSystem::WasEmitted("ParticlesStamp_1"));
    // The small addition carries the clock past the end of the settle, so the scale can be checked
    // closely.
    game->StepSeconds(StampAnimation::kSettleDelay + StampAnimation::kSettleSeconds + 0.05f);
    EXPECT_NEAR(first->localScale.x, 1.0f, 1e-4f) << "settled";
    EXPECT_TRUE(stamps[0]->particle[1]->activeSelf());
    game->Step(1);
    EXPECT_TRUE(engine::ParticleSystem::WasEmitted("ParticlesStamp_1")) << "and so does the settle";
    game->StepSeconds(1.1f);
    EXPECT_FALSE(stamps[0]->particle[0]->activeSelf());
    EXPECT_FALSE(stamps[0]->particle[1]->activeSelf());
    // The stamping clears this mark, and 1 means a seal still waits for its stamp. The fallback of
    // -1 keeps a missing key from passing for 0.
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::FIRST_OPEN_KEY, -1), 0);
    EXPECT_FLOAT_EQ(stamps[1]->transform()->localScale.x, 1.0f) << "the next seal is drawn at full size, still";

    // The next day's seal, earned while the panel is hidden, is stamped when it shows.
    const int pressed = engine::ParticleSystem::EmitCount("ParticlesStamp_0");
    EndDay(m);
    holder->SetActive(false);
    // The Instagram mission is in the first row again, but no page was opened this time, so the
    // seal is earned at once. It has to count although the panel is switched off.
    PlayDay(m);
    ASSERT_EQ(weekly->ConceededSeals(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::FIRST_OPEN_KEY, 0), 1);
    holder->SetActive(true);
    game->Step(1);
    game->StepSeconds(StampAnimation::kPressSeconds);
    EXPECT_NEAR(stamps[1]->transform()->localScale.x, 2.0f, 0.05f) << "the seal last earned";
    EXPECT_GT(engine::ParticleSystem::EmitCount("ParticlesStamp_0"), pressed) << "with a burst of its own";
    EXPECT_FLOAT_EQ(first->localScale.x, 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(WeeklyRewardsController::FIRST_OPEN_KEY, -1), 0);
    // Lets the stamp run to its end, so the check after reopening would see a second stamp and not
    // the rest of this one.
    game->StepSeconds(2.0f);
    holder->SetActive(false);
    holder->SetActive(true);
    game->Step(1);
    game->StepSeconds(StampAnimation::kPressSeconds);
    EXPECT_FLOAT_EQ(stamps[1]->transform()->localScale.x, 1.0f) << "stamped once";
}

TEST_F(WeeklyTest, APageThatTakesTheFocusEarnsTheSealOnlyOnTheReturn) {
    MissionsManager* m = Start(Config({Entry("OPEN_INSTAGRAM_1", 1, 10, true), Entry("USE_POWER_1", 1, 5, false),
                                       Entry("DEPLOY_UNITS_1", 1, 5, false)}));
    WeeklyRewardsController* weekly = MakeWeekly();
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    TarvelEventHandler::onOpenInstagram.Dispatch();
    ASSERT_TRUE(m->CurrentMissions()[0]->IsMissionCompleted());
    // The game loses the focus to the page, and from then on the seal hangs on the return alone.
    weekly->OnApplicationFocus(false);
    // Three times the return time goes by, so a wait that ran out while the player is away would
    // show as a seal here.
    game->StepSeconds(3 * WeeklyRewardsController::kSocialReturnSeconds);
    EXPECT_EQ(weekly->ConceededSeals(), 0) << "the player is still on the page";
    weekly->OnApplicationFocus(true);
    EXPECT_EQ(weekly->ConceededSeals(), 1);
    // The same long wait after the return shows that nothing is left pending that could add a
    // second seal.
    game->StepSeconds(3 * WeeklyRewardsController::kSocialReturnSeconds);
    EXPECT_EQ(weekly->ConceededSeals(), 1) << "one visit, one seal";
}

TEST_F(MissionsTest, TheStoredRecordTakesAnEntryOnceAndClearsItById) {
    MissionsSaveData record;
    MissionProgress entry{"KILL_ENEMIES_1", 3, false, false};
    EXPECT_TRUE(record.TryAddMissionToProgress(entry));
    EXPECT_TRUE(record.TryAddMissionToProgress(entry)) << "an equal copy is another entry";
    // The check goes by the entry's place in memory and not by its contents: this is the stored
    // element itself, while the two calls above passed a separate object.
    EXPECT_FALSE(record.TryAddMissionToProgress(record.CurrentMissions[0])) << "the very entry is already held";
    EXPECT_EQ(record.CurrentMissions.size(), 2u);
    EXPECT_TRUE(record.TryClearMissionsProgress("KILL_ENEMIES_1"));
    // One call removes one entry, so of the two with this id one is left.
    EXPECT_EQ(record.CurrentMissions.size(), 1u);
    EXPECT_FALSE(record.TryClearMissionsProgress("USE_POWER_1"));
}

// The panel's social buttons open the pause window's addresses: the settings'
// (a refused one opens nothing) and the page in the app when it is installed.
TEST_F(MissionsTest, TheSocialButtonsOpenTheSettingsAddresses) {
    // The Discord address has a scheme that is refused, YouTube has a usable one, and Instagram
    // has none and falls back to its default. The installed package makes Facebook open in the
    // app.
    ASSERT_TRUE(platform::Settings::LoadFromText(
        R"({"social": {"discord": "file:///etc/passwd", "youtube": "https://video.example/orvanthe"},
            "device": {"installedPackages": ["com.facebook.katana"]}})",
        game->dataDir()));
    // The device has to start with no opened addresses, since the whole list is compared below.
    platform::DeviceInfo::Reset();
    auto* body = engine::GameObject::Create("Social")->AddComponent<DailyMissionSocialBodyUI>();
    int opened = 0;
    WeeklyRewardsController::OnOpenSocial.AddCallback([&] { ++opened; });
    body->ButtonPressInstagram();
    body->ButtonPresDiscord();
    body->ButtonPressYouTB();
    body->ButtonPressFacebook();
    EXPECT_EQ(opened, 4) << "every press tells the weekly challenge, a refused address too";
    // In the order of the presses, with no entry for the refused Discord address: four presses,
    // three pages.
    const std::vector<std::string> expected = {SocialLinks::DefaultAddress(SocialLinks::kInstagram),
                                               "https://video.example/orvanthe",
                                               SocialLinks::DefaultAddress(SocialLinks::kFacebookApp)};
    EXPECT_EQ(platform::DeviceInfo::OpenedUrls(), expected);
    // The fixture's own Reset does not cover the settings or the device, so the test puts them
    // back itself.
    platform::Settings::Reset();
    platform::DeviceInfo::Reset();
}

TEST_F(WeeklyTest, MissionsCompletedBeforeTheWindowWasOpenedEarnNoSeal) {
    MissionsManager* m = Start(kStandard);
    PlayDay(m);
    // Made after the day's mission was completed. The controller does not look back at missions
    // that are already done, so the count stays at 0.
    WeeklyRewardsController* weekly = MakeWeekly();
    EXPECT_EQ(weekly->ConceededSeals(), 0);
}

} // namespace
