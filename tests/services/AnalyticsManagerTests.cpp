/*
 * Pins down what analytics sends, from the typed event classes down to the log file. An event
 * object builds a name and text parameters, the manager passes them to the platforms in its mask,
 * and the default platform checks them and records them in platform::Analytics, where the tests
 * read them back. Events sent before the manager starts are held and go out in order at the start.
 * The last tests cover the file format and the hooks through which the state layer reports without
 * knowing the event classes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "content/GameHooks.h"
#include "engine/Numbers.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "services/PrivacyManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace platform {
// Readable failures.
inline void PrintTo(const AnalyticsParameter& p, std::ostream* os) { *os << p.name << "=" << p.value; }
} // namespace platform

namespace {

using platform::AnalyticsParameter;
using Params = std::vector<AnalyticsParameter>;

// Starts each test with a running manager, so the four start-up properties are already set. They
// are kept apart from events, which is why the event counts below begin at 0.
class AnalyticsManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The manager is created first, then the hooks that report to it are installed, and the
        // start comes last. Events sent before that start would be held back instead of recorded.
        manager = MakeManager<AnalyticsManager>("AnalyticsManager");
        content::InstallAnalyticsHooks();
        manager->StartLoading(true);
    }
    // The events only, without the four start-up user properties.
    static std::vector<platform::AnalyticsRecord> Events() { return platform::Analytics::Events(); }

    AnalyticsManager* manager = nullptr;
};

// One row of the event table: an action that sends, and the exact name and parameters expected
// from it. The label is printed on failure, since several rows share an event name.
struct EventCase {
    const char* label;
    std::function<void()> send;
    std::string name;
    Params params;
};

// A table of calls and their literal results. Names and parameter texts are compared exactly,
// including the order of the parameters, so a changed spelling in an event class shows up here as
// a failure. Sending through the class and not through the manager also covers the conversion of
// numbers and sources to text.
TEST_F(AnalyticsManagerTest, EveryEventGoesOutWithItsNameAndParameters) {
    using Sp = SpentGoldAnalyticEvent::SpentSources;
    using Gp = SpentGemsAnalyticEvent::SpentSources;
    // The conquest events put the selected faction into their names, so "Gallic_City_Conquered"
    // and "Gallic_City_Play" in the table depend on this line.
    EnemyPrefsController::FactionSelected = Faction::Gallic;
    // Amounts are sent as ranges: 30 gems become "25-50" and 5001 gold becomes "5000-25000". Some
    // events carry their number in the name instead, such as "TutorialStep_19" and "waves25". An
    // id given with spent gems replaces the general text, so a mercenary with id 3 is
    // "Mercenary_3" and one without is "Buy Mercenary". In the arena name "A{{b}}{0}" doubled
    // braces come out single while "{0}" stays as it is. The cast to 5 reaches a source text that
    // has no named enumerator.
    const std::vector<EventCase> cases = {
        {"interstitial impression", [] { AdsInterstitialsImpressionAnalyticEvent::Instance()->Send(AdsInterstitialsImpressionAnalyticEvent::Sources::MAP); },
         "AdsInterstitialImpressionSource", {{"Source", "Map"}}},
        {"interstitial request", [] { AdsInterstitialsRequestedAnalyticEvent::Instance()->Send(AdsInterstitialsRequestedAnalyticEvent::Sources::WAVES); },
         "AdsInterstitialRequestSource", {{"Source", "Waves"}}},
        {"rewarded interstitial impression", [] { AdsRewardedInterstitialImpressionAnalyticEvent::Instance()->Send(AdsRewardedInterstitialImpressionAnalyticEvent::Sources::WALL_RECOVERY); },
         "AdsRewardedInterstitialImpressionSource", {{"Source", "Wall_Recovery"}}},
        {"rewarded interstitial offered", [] { AdsRewardedInterstitialOfferedAnalyticEvent::Instance()->Send(AdsRewardedInterstitialOfferedAnalyticEvent::Sources::WALL_RECOVERY); },
         "AdsRewardedInterstitialOfferedSource", {{"Source", "Wall_Recovery"}}},
        {"rewarded interstitial requested", [] { AdsRewardedInterstitialRequestedAnalyticEvent::Instance()->Send(AdsRewardedInterstitialRequestedAnalyticEvent::Sources::WALL_RECOVERY); },
         "AdsRewardedInterstitialRequestedSource", {{"Source", "Wall_Recovery"}}},
        {"rewarded interstitial rewarded", [] { AdsRewardedInterstitialRewardedAnalyticEvent::Instance()->Send(AdsRewardedInterstitialRewardedAnalyticEvent::Sources::WALL_RECOVERY); },
         "AdsRewardedInterstitialRewardedSource", {{"Source", "Wall_Recovery"}}},
        {"video impression", [] { AdsVideoImpressionAnalyticEvent::Instance()->Send(AdsVideoImpressionAnalyticEvent::Sources::COLLISEUM); },
         "AdsVideoImpressionSource", {{"Source", "Colliseum"}}},
        {"video offered", [] { AdsVideoOfferedAnalyticEvent::Instance()->Send(AdsVideoOfferedAnalyticEvent::Sources::DAMAGE); },
         "AdsVideoOfferedSource", {{"Source", "Damage"}}},
        {"video requested", [] { AdsVideoRequestedAnalyticEvent::Instance()->Send(AdsVideoRequestedAnalyticEvent::Sources::BANK); },
         "AdsVideoRequestSource", {{"Source", "Bank"}}},
        {"video rewarded", [] { AdsVideoRewardedAnalyticEvent::Instance()->Send(AdsVideoRewardedAnalyticEvent::Sources::WAVES); },
         "AdsVideoRewardedSource", {{"Source", "Waves"}}},
        {"share", [] { AppShareAnalyticEvent::Instance()->Send(-3); }, "shareWave", {{"currentWave", "-3"}}},
        {"bank unlocked", [] { BankUnlockedAnalyticsEvent::Instance()->Send(); }, "Bank_Unlocked", {}},
        {"calendar day", [] { CalendarActiveDayAnalyticEvent::Instance()->Send(4); }, "DailyGift_ActiveDay", {{"DayNumber", "4"}}},
        {"calendar claim", [] { CalendarRewardClaimedAnalyticEvent::Instance()->Send(32); }, "DailyGift_Reward_Claimed", {{"DayNumber", "32"}}},
        {"card consumed", [] { CardConsumedAnalyticEvent::Instance()->Send(7, "Fire"); }, "consumeCard", {{"currentWave", "7"}, {"cardName", "Fire"}}},
        {"card gained", [] { CardGainedAnalyticEvent::Instance()->Send(8, "Ice"); }, "gainCard", {{"currentWave", "8"}, {"cardName", "Ice"}}},
        {"card upgraded", [] { CardUpgradedAnalyticEvent::Instance()->Send(9, "Gold"); }, "upgradeCard", {{"currentWave", "9"}, {"cardName", "Gold"}}},
        {"arena started", [] { ColliseumEventStartedAnalyticsEvent::Instance()->Send(ColliseumEventStartedAnalyticsEvent::State::Started, "Spring", "w3"); },
         "Coliseum_Spring_Started", {{"WaveID", "Spring_Started_w3"}}},
        {"arena ended", [] { ColliseumEventStartedAnalyticsEvent::Instance()->Send(ColliseumEventStartedAnalyticsEvent::State::Ended, "Spring", "w3"); },
         "Coliseum_Spring_Ended", {{"WaveID", "Spring_Ended_w3"}}},
        {"arena completed, braces literal", [] { ColliseumEventStartedAnalyticsEvent::Instance()->Send(ColliseumEventStartedAnalyticsEvent::State::Completed, "A{{b}}{0}", "w3"); },
         "Coliseum_A{b}{0}_Completed", {{"WaveID", "A{b}{0}_w3"}}},
        {"skin changed", [] { ColliseumSkinChangedAnalyticEvent::Instance()->Send("skin_2"); }, "Heroes_Skin_Changed", {{"SkinId", "skin_2"}}},
        {"arena unlocked", [] { ColliseumUnlockedAnalyticEvent::Instance()->Send(); }, "Coliseum_Unlocked", {}},
        {"conquer completed", [] { ConquerCompletedAnalyticEvent::Instance()->Send("12"); }, "Gallic_City_Conquered", {{"CityId", "12"}}},
        {"conquer failed", [] { ConquerFailedAnalyticEvent::Instance()->Send(3, 40); }, "waveCompleted", {{"colonyNumber", "3"}, {"currentWave", "40"}}},
        {"conquer started", [] { ConquerStartedAnalyticEvent::Instance()->Send("12"); }, "Gallic_City_Play", {{"CityId", "12"}}},
        {"mission completed", [] { DailyMissionCompletedAnalyticEvent::Instance()->Send("KillEnemies"); }, "DailyMission_Type_Completed", {{"DailyMission_Type", "KillEnemies"}}},
        {"missions per day", [] { DailyMissionCompletedPerDayAnalyticEvent::Instance()->Send(2); }, "DailyMission_DailyAverage", {{"DailyMissions_Completed", "2"}}},
        {"weekly reward", [] { DailyMissionWeeklyRewardAnalyticEvent::Instance()->Send(6); }, "WeeklyChallenge_Reward_Claimed", {{"WeeklyChallenge_Reward_Claimed_TotalDays", "6"}}},
        {"defence completed", [] { DefenseCompletedAnalyticEvent::Instance()->Send("5"); }, "DefendColony_Completed", {{"CityId", "5"}}},
        {"defence failed", [] { DefenseFailedAnalyticEvent::Instance()->Send(2, 14, 60); }, "defenseFail", {{"difficulty", "2"}, {"colonyNumber", "14"}, {"currentWave", "60"}}},
        {"defence started", [] { DefenseStartedAnalyticEvent::Instance()->Send("5"); }, "DefendColony_Started", {{"CityId", "5"}}},
        {"gems earned", [] { EarnedGemsAnalyticEvent::Instance()->Send(EarnedGemsAnalyticEvent::Sources::DAILY_GIFT, 3, 30); },
         "earnHard", {{"hardEarnSource", "Daily Gift"}, {"currentWave", "3"}, {"amountRangeHard", "25-50"}}},
        {"gems earned, table-only entry", [] { EarnedGemsAnalyticEvent::Instance()->Send(static_cast<EarnedGemsAnalyticEvent::Sources>(5), 3, 4.9f); },
         "earnHard", {{"hardEarnSource", "Buy Card Pack"}, {"currentWave", "3"}, {"amountRangeHard", "< 5"}}},
        {"gold earned", [] { EarnedGoldAnalyticEvent::Instance()->Send(EarnedGoldAnalyticEvent::EarnSources::AD, 11, 5001); },
         "earnSoft", {{"softEarnSource", "Watch Videoad"}, {"currentWave", "11"}, {"amountRangeSoft", "5000-25000"}}},
        {"first loading", [] { FirstLoadingAnalyticEvent::Instance()->Send(); }, "firstLoadingComplete", {}},
        {"data reset", [] { GameDataResetAnalyticEvent::Instance()->Send(77, 1); }, "gamedataReset", {{"currentWave", "77"}, {"isVipUser", "1"}}},
        {"game started", [] { GameStartedAnalyticEvent::Instance()->Send(1234.5f, 20, 31, 4, 2); }, "gameStarted",
         {{"playerSoft", "1234.5"}, {"playerHard", "20"}, {"currentWave", "31"}, {"conqueredCities", "4"}, {"bankLevel", "2"}}},
        {"gdpr accepted", [] { GdprAcceptedAnalyticEvent::Instance()->Send(); }, "gdprAccepted", {}},
        {"gdpr request", [] { GdprRequestAnalyticEvent::Instance()->Send(); }, "gdprRequest", {}},
        {"level up", [] { GeneralLevelUpAnalyticEvent::Instance()->Send(5, 22); }, "levelUp", {{"playerLevel", "5"}, {"currentWave", "22"}}},
        {"points spent", [] { GeneralPointsSpentAnalyticEvent::Instance()->Send(22, "TowerDamage", 3); }, "spentPoint",
         {{"currentWave", "22"}, {"abilityName", "TowerDamage"}, {"abilityCost", "3"}}},
        {"offer pack", [] { OfferPackPopupOpenedAnalyticEvent::Instance()->Send(40, "pack_1"); }, "openOfferPack", {{"currentWave", "40"}, {"iapID", "pack_1"}}},
        {"purchase", [] { PurchaseAnalyticEvent::Instance()->Send(40, "gems_1", "$0.99", WorldScreen::AttackStarted); }, "Purchase",
         {{"currentWave", "40"}, {"iapID", "gems_1"}, {"iapPrice", "$0.99"}, {"currentScreen", "Invation"}}},
        {"gems spent, mercenary id", [] { SpentGemsAnalyticEvent::Instance()->Send(Gp::MERCENARY, 9, 120, std::nullopt, 3); },
         "spentHard", {{"hardSpendSource", "Mercenary_3"}, {"currentWave", "9"}, {"amountRangeHard", "100-250"}}},
        {"gems spent, mercenary", [] { SpentGemsAnalyticEvent::Instance()->Send(Gp::MERCENARY, 9, 120); },
         "spentHard", {{"hardSpendSource", "Buy Mercenary"}, {"currentWave", "9"}, {"amountRangeHard", "100-250"}}},
        {"gems spent, hero id", [] { SpentGemsAnalyticEvent::Instance()->Send(Gp::BUY_HERO, 9, 501, 4); },
         "spentHard", {{"hardSpendSource", "Hero_4"}, {"currentWave", "9"}, {"amountRangeHard", ">500"}}},
        {"gold spent", [] { SpentGoldAnalyticEvent::Instance()->Send(Sp::BUY_CATAPULT_SMALL, 2, 50); },
         "spentSoft", {{"softSpendSource", "Upgrade Cataupt Ammo Small"}, {"currentWave", "2"}, {"amountRangeSoft", "50-5000"}}},
        {"tutorial step", [] { TutorialAnalyticEvent::Instance()->Send(19); }, "TutorialStep_19", {}},
        {"tutorial completed", [] { TutorialCompletedAnalyticEvent::Instance()->Send(); }, "TutorialCompleted", {}},
        {"bank upgraded", [] { UpgradeBankAnalyticEvent::Instance()->Send(30, 3); }, "upgradeBank", {{"currentWave", "30"}, {"bankLevel", "3"}}},
        {"hero upgraded", [] { UpgradeHeroAnalyticEvent::Instance()->Send(30, "Vesta", 12); }, "upgradeHero",
         {{"currentWave", "30"}, {"heroName", "Vesta"}, {"heroLevel", "12"}}},
        {"wave completed", [] { WaveCompletedAnalyticEvent::Instance()->Send(25); }, "waveCompleted", {{"lastWave", "25"}}},
        {"wave failed", [] { WaveFailedAnalyticEvent::Instance()->Send(26); }, "waveFailed", {{"currentWave", "26"}}},
        {"waves milestone", [] { WavesAnalyticEvent::Instance()->Send(25); }, "waves25", {}},
        {"wave started", [] { WaveStartedAnalyticEvent::Instance()->Send(27); }, "waveStarted", {{"currentWave", "27"}}},
        {"weekly reset", [] { WeeklyChallengeRewardResetEvent::Instance()->Send(14); }, "WeeklyChallenge_Event_Reset", {{"seals", "14"}}},
    };
    for (const auto& c : cases) {
        // Emptied before each row, so exactly one event may be there afterwards. Collection is
        // switched on again after the reset, so that the result does not depend on what the reset
        // leaves it at.
        platform::Analytics::Reset();
        platform::Analytics::SetAnalyticsCollectionEnabled(true);
        c.send();
        auto events = Events();
        // Fatal, because the lines below read element 0. It also catches an event that goes out
        // twice.
        ASSERT_EQ(events.size(), 1u) << c.label;
        EXPECT_EQ(events[0].name, c.name) << c.label;
        EXPECT_EQ(events[0].parameters, c.params) << c.label;
    }
}

// Unlike events, user properties are single values that a later call replaces. Booleans are
// written as "True" and "False", and numbers in plain decimal, including the negative -1.
TEST_F(AnalyticsManagerTest, EveryUserPropertyHasItsNameAndText) {
    // One setter call, with the property it is expected to write and the text found there.
    struct Case {
        std::function<void()> set;
        const char* name;
        const char* value;
    };
    const std::vector<Case> cases = {
        {[] { BankUnlockedUserProperty::Instance()->Set(true); }, "Bank_Unlocked", "True"},
        {[] { CitiesConqueredUserProperty::Instance()->Set(12); }, "Cities_Conquered", "12"},
        {[] { ColliseumUnlockedUserProperty::Instance()->Set(false); }, "Coliseum_Unlocked", "False"},
        {[] { DebugBuildUserProperty::Instance()->Set("True"); }, "Debug_Enabled", "True"},
        {[] { EgyptiansUnlockedUserProperty::Instance()->Set(true); }, "Egyptians_Unlocked", "True"},
        {[] { ExperimentIdUserProperty::Instance()->Set("exp_b"); }, "Experiment_id", "exp_b"},
        {[] { Hero1UserProperty::Instance()->Set("Vesta"); }, "Hero1", "Vesta"},
        {[] { Hero2UserProperty::Instance()->Set("Ripper"); }, "Hero1", "Ripper"},
        {[] { HeroesUnlockedUserProperty::Instance()->Set(true); }, "Heroes_Unlocked", "True"},
        {[] { HeroesUserProperty::Instance()->Set(3); }, "Heroes", "3"},
        {[] { MercenariesUserProperty::Instance()->Set(-1); }, "Mercenaries", "-1"},
        {[] { MusicUserProperty::Instance()->Set("OFF"); }, "Music_Enable", "OFF"},
        {[] { SfxUserProperty::Instance()->Set("OFF"); }, "SFX_Enable", "OFF"},
        {[] { SignUpMethodUserProperty::Instance()->Set("x"); }, "sign_up_method", "x"},
        {[] { VipUserUserProperty::Instance()->Set("True"); }, "User_Vip", "True"},
        {[] { WavesCompletedUserProperty::Instance()->Set(250); }, "Waves_Completed", "250"},
    };
    // Each row is read back straight after it is set, so a later row that writes the same property
    // cannot disturb it. Comparing with an optional makes a property that was not set fail as
    // well, without a read of a missing value.
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(platform::Analytics::UserProperty(c.name), std::optional<std::string>(c.value)) << c.name;
    }
}

// The fixture has already started the manager, so the properties are read without any further
// call.
TEST_F(AnalyticsManagerTest, StartingSetsTheFourStartUpPropertiesAndSendsThroughOnePlatform) {
    EXPECT_EQ(platform::Analytics::UserProperty("sign_up_method"), AnalyticsManager::kSignUpMethod);
    EXPECT_EQ(platform::Analytics::UserProperty("SFX_Enable"), "ON");
    EXPECT_EQ(platform::Analytics::UserProperty("Music_Enable"), "ON");
    EXPECT_EQ(platform::Analytics::UserProperty("Debug_Enabled"), "False");
    EXPECT_TRUE(manager->IsAvailable);

    // If a second start added the default platform again, the single send below would be recorded
    // twice.
    manager->StartLoading(true);   // a repeated start must not double every event
    WaveStartedAnalyticEvent::Instance()->Send(3);
    EXPECT_EQ(Events().size(), 1u);
}

// The started manager has only the default platform. "a" and the gold event are addressed to
// LEGACY alone and reach nothing, while "b" names both and arrives once.
TEST_F(AnalyticsManagerTest, TheMaskChoosesThePlatforms) {
    manager->SendAnalytic("a", AnalyticPlatforms::LEGACY);
    manager->SendAnalytic("b", AnalyticPlatforms::LEGACY | AnalyticPlatforms::DEFAULT);
    SpentGoldAnalyticEvent::Instance()->Send(SpentGoldAnalyticEvent::SpentSources::INVADE, 3, 100, AnalyticPlatforms::LEGACY);
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "b");
}

// Talks to the platform directly, without a manager in between, because the manager would catch
// the exceptions this test looks for. There is no fixture either, so the records are reset by
// hand.
TEST(AnalyticPlatformDefault, RefusesBadArgumentsWithTheEventNameInTheMessage) {
    platform::Analytics::Reset();
    AnalyticPlatformDefault p(AnalyticPlatforms::DEFAULT);
    // Two names against one value give the unequal lengths needed by the last case.
    const std::vector<std::string> two = {"x", "y"}, one = {"1"};
    struct Case {
        std::function<void()> send;
        const char* message;
    };
    // The platform puts the event's name in front of the reason, as in "ev has null value", so a
    // log line leads back to the event. The cases go through all three SendEvent forms, and the
    // pointer form separates a null list of names from a null list of values.
    const std::vector<Case> cases = {
        {[&] { p.SendEvent(""); }, " is null"},
        {[&] { p.SendEvent("", "n", "v"); }, " is null"},
        {[&] { p.SendEvent("ev", "", "v"); }, "ev has null paramName"},
        {[&] { p.SendEvent("ev", "n", ""); }, "ev has null value"},
        {[&] { p.SendEvent("ev", nullptr, &one); }, "ev has null params"},
        {[&] { p.SendEvent("ev", &one, nullptr); }, "ev has null values"},
        {[&] { p.SendEvent("ev", &two, &one); }, "ev has different lengths between params and values"},
    };
    for (const auto& c : cases) {
        try {
            c.send();
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const AnalyticsError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The checks come before the recording, so none of the refused sends has left a partial event.
    EXPECT_TRUE(platform::Analytics::Events().empty());
    // Empty lists are allowed where null ones are refused: the event goes out without parameters.
    const std::vector<std::string> none;
    p.SendEvent("empty", &none, &none);
    ASSERT_EQ(platform::Analytics::Events().size(), 1u);
    EXPECT_TRUE(platform::Analytics::Events()[0].parameters.empty());
}

// The manager's side of the rule tested above: what a platform throws is logged and dropped there,
// so a bad event or a full disk does not interrupt the game code that sent it.
TEST_F(AnalyticsManagerTest, ARefusedOrFailingEventIsLoggedAndDroppedNeverThrown) {
    engine::LogCapture log;
    EXPECT_NO_THROW(manager->SendAnalytic("", AnalyticPlatforms::DEFAULT));
    // The vector type is spelled out for the first list, so that the call with braces resolves to
    // the form that takes lists.
    EXPECT_NO_THROW(manager->SendAnalytic("ev", std::vector<std::string>{"a", "b"}, {"1"}, AnalyticPlatforms::DEFAULT));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ev has different lengths between params and values"));

    // The source has no text for this event, so nothing is sent and the message names the
    // enumerator. A value without a name, such as the 9 below, appears as its number.
    AdsVideoOfferedAnalyticEvent::Instance()->Send(AdsVideoOfferedAnalyticEvent::Sources::COLLISEUM);
    EarnedGemsAnalyticEvent::Instance()->Send(static_cast<EarnedGemsAnalyticEvent::Sources>(9), 1, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "source COLLISEUM not found!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "source 9 not found!"));

    // Makes one write fail. It stands for an error that arises below the argument checks, in the
    // recording itself.
    platform::Analytics::FailNext(1, "disk full");
    EXPECT_NO_THROW(WaveStartedAnalyticEvent::Instance()->Send(4));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "disk full"));
    // Covers the whole test up to here: neither the refused events nor the failed one were
    // recorded.
    EXPECT_TRUE(Events().empty());

    // One failure must not switch the platform off for the events that follow.
    WaveStartedAnalyticEvent::Instance()->Send(5);   // the next one goes out again
    EXPECT_EQ(Events().size(), 1u);
}

// An upper limit belongs to its own range and the next range starts just above it: 10 gems are
// "5-10" and 10.5 are already "10-25". Only the lowest step differs, because 5 itself falls into
// "5-10" and "< 5" ends below it.
TEST_F(AnalyticsManagerTest, AmountBucketsAtTheirEdges) {
    const std::vector<std::pair<float, const char*>> gems = {
        {4.9f, "< 5"}, {5, "5-10"}, {10, "5-10"}, {10.5f, "10-25"}, {25, "10-25"}, {26, "25-50"},
        {50, "25-50"}, {51, "50-100"}, {100, "50-100"}, {250, "100-250"}, {500, "250-500"}, {501, ">500"}};
    for (auto [v, text] : gems) EXPECT_EQ(EarnedGemsAnalyticEvent::GetRange(v), text) << v;
    // The same rule with larger steps: 5000 is still "50-5000" and 5001 is "5000-25000". At the
    // top, 500000 stays in the last closed range and 500001 gives ">500000".
    const std::vector<std::pair<float, const char*>> gold = {
        {49, "< 50"}, {50, "50-5000"}, {5000, "50-5000"}, {5001, "5000-25000"}, {25000, "5000-25000"},
        {25001, "25000-50000"}, {50001, "50000-100000"}, {100001, "100000-250000"}, {250001, "250000-500000"},
        {500000, "250000-500000"}, {500001, ">500000"}};
    for (auto [v, text] : gold) EXPECT_EQ(EarnedGoldAnalyticEvent::GetRange(v), text) << v;
}

// The screens come in pairs that share a name: 0 and 1, 2 and 3, 4 and 5.
TEST_F(AnalyticsManagerTest, ScreenNamesOfThePurchaseEvent) {
    // Plain integers are used so that values outside the table can be tried too. Both 6 and -1
    // give "Unknown", so an unexpected screen still yields a text for the event.
    const std::vector<std::pair<int, const char*>> cases = {{0, "Main Screen"}, {1, "Main Screen"}, {2, "Invation"},
                                                            {3, "Invation"},    {4, "Rebellion"},   {5, "Rebellion"},
                                                            {6, "Unknown"},     {-1, "Unknown"}};
    for (auto [screen, name] : cases)
        EXPECT_EQ(PurchaseAnalyticEvent::GetScreenName(static_cast<WorldScreen>(screen)), name) << screen;
}

// Cannot use the fixture, whose SetUp already starts the manager. It resets the service statics
// itself, before the game is created and again at the end.
TEST(AnalyticsManagerBeforeLoading, EventsSentBeforeTheStartAreHeldInOrderUpToTheBound) {
    test::ResetServiceStatics();
    test::HeadlessGame game;
    auto* m = engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    content::InstallAnalyticsHooks();
    // Switched on early, so that the empty record further down shows the manager holding events
    // back and not the platform ignoring them.
    platform::Analytics::SetAnalyticsCollectionEnabled(true);
    // The consent events come before the manager starts.
    PrivacyHooks::Get().GdprRequest();
    // Goes through the privacy hooks, as the consent screen does, and so covers the path from hook
    // to held event.
    PrivacyHooks::Get().FirstLoading();
    WaveStartedAnalyticEvent::Instance()->Send(3);
    AdsInterstitialsRequestedAnalyticEvent::Instance()->Send(AdsInterstitialsRequestedAnalyticEvent::Sources::WAVES);
    // Starts from the number already held and fills the rest, so the test still fits if
    // kMaxHeldEvents changes.
    for (size_t i = m->HeldEventCount(); i < AnalyticsManager::kMaxHeldEvents; ++i)
        GdprAcceptedAnalyticEvent::Instance()->Send();
    engine::LogCapture log;
    WavesAnalyticEvent::Instance()->Send(5);   // one too many
    // The event over the bound is reported by one warning instead of disappearing silently.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(platform::Analytics::Events().empty());

    // Releases the held events within the call: they are read on the next line without a frame in
    // between.
    m->StartLoading(false);   // the dependencies flag is not used
    auto events = platform::Analytics::Events();
    ASSERT_EQ(events.size(), AnalyticsManager::kMaxHeldEvents);
    // The first ones sent are the first ones out, with their parameters intact: the wave event
    // still carries its 3.
    EXPECT_EQ(events[0].name, "gdprRequest");
    EXPECT_EQ(events[1].name, "firstLoadingComplete");
    EXPECT_EQ(events[2].name, "waveStarted");
    EXPECT_EQ(events[2].parameters, (Params{{"currentWave", "3"}}));
    EXPECT_EQ(events[3].name, "AdsInterstitialRequestSource");
    // The last record is a filler and not "waves5". At the bound the newest event is given up and
    // the earlier ones keep their places.
    EXPECT_EQ(events.back().name, "gdprAccepted");
    EXPECT_EQ(m->HeldEventCount(), 0u);

    // With the manager started, events go straight through and the count grows by exactly one.
    WaveStartedAnalyticEvent::Instance()->Send(1);
    EXPECT_EQ(platform::Analytics::Events().size(), AnalyticsManager::kMaxHeldEvents + 1);
    test::ResetServiceStatics();
}

// Reads back the file that the default platform writes in the game's data folder, and fixes its
// layout: a line for each record, with a type, a name, and either a value or a set of parameters.
TEST_F(AnalyticsManagerTest, TheLogFileHoldsOneJsonObjectALine) {
    // The quotation marks in the card name test the escaping. Written as they are, they would end
    // the JSON string too early.
    CardGainedAnalyticEvent::Instance()->Send(8, "Ice \"blue\"");
    std::ifstream in(std::filesystem::path(game->dataDir()) / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The fixture's start wrote the properties, so they come first and the event has index 4. The
    // check is fatal because both indices are read below.
    ASSERT_EQ(lines.size(), 5u);   // four start-up properties, then the event
    EXPECT_EQ(lines[0], R"({"type":"userProperty","name":"sign_up_method","value":"Game Services"})");
    // Parameter values are written as strings, numbers included: the wave 8 appears as "8". The
    // parameters keep the order in which the event gave them.
    EXPECT_EQ(lines[4], R"({"type":"event","name":"gainCard","params":{"currentWave":"8","cardName":"Ice \"blue\""}})");
}

// The state layer knows only its hook interfaces. This test sets values there, calls the hooks and
// checks that the matching events and properties come out at the other end.
TEST_F(AnalyticsManagerTest, TheLayersBelowReportThroughTheInstalledHooks) {
    PlayerSaveController::playerMoneyDirect(250.5f);
    PlayerSaveController::playerGemsDirect(12);
    PlayerSaveController::playerWave(31);
    PlayerSaveController::CitiesConquered[3] = true;
    PlayerSaveController::BankLvl = 2;
    // Checked first, because the report below depends on the reporter that the fixture's hook
    // installation puts here.
    ASSERT_TRUE(TarvelEventHandler::gameStartedReporter);
    TarvelEventHandler::FirstMainSceneAnalitic();
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "gameStarted");
    // The money keeps its fraction, "250.5". The city count is taken from the same function the
    // game uses, so the test does not assume that city 3 is the only one conquered.
    EXPECT_EQ(events[0].parameters, (Params{{"playerSoft", "250.5"}, {"playerHard", "12"}, {"currentWave", "31"},
                                            {"conqueredCities", engine::Numbers::Int(PlayerSaveController::GetCitiesConqueredCount())},
                                            {"bankLevel", "2"}}));

    ASSERT_TRUE(PlayerSaveAnalytics::Installed());
    // The general interface takes a wave and an amount, and the installed hook adds the source
    // text "Reset Habilities" that is checked below.
    PlayerSaveAnalytics::Get().SpentGemsResetAbilities(31, 60);
    PlayerSaveAnalytics::Get().Hero2("Arcani");
    // The fixture installs only the analytics hooks, so the remote config ones have to be added
    // before the experiment id can reach its property.
    content::InstallRemoteConfigHooks();
    RemoteConfigHooks::Get().SetExperimentId("exp_7");
    // back() is the newest event, after "gameStarted". Of its parameters only the first, the
    // source, is compared.
    EXPECT_EQ(Events().back().parameters[0], (AnalyticsParameter{"hardSpendSource", "Reset Habilities"}));
    EXPECT_EQ(platform::Analytics::UserProperty("Hero1"), "Arcani");
    EXPECT_EQ(platform::Analytics::UserProperty("Experiment_id"), "exp_7");
}

} // namespace
