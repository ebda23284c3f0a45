/*
 * Drives RemoteConfigManager::StartLoading inside a headless game with a scripted platform
 * RemoteConfig, and checks the applied values, the state flags and the number of OnFinishedLoading
 * reports. Source, failure and hold settings must be scripted before StartLoading; Settle then
 * carries a fetch through the worker and the main thread. A good fetch ends on remote values and a
 * failed one on local defaults. A new version reports at once and again when its fetch has ended.
 * The services and settings are static, so SetUp resets them for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "state/ConfigPrefsController.h"
#include "state/RemoteConfigManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace {

using C = ConfigPrefsController;
using platform::RemoteConfig;
using Status = platform::RemoteConfigTaskStatus;

// Remote values: every key a Load reads, with remote prices.
std::string RemoteValues(const std::string& extra = "") {
    // Every value is a string, numbers included, so the loader has to convert each one that is not
    // text.
    std::string json = R"({"time_retriever_https":"https://clock.example.test/t","store_confirm_timeout":"7",)"
                       R"("unlock_hero":"40","store_herobarbarian_price":"1","store_herogladiator_price":"2",)"
                       R"("store_herodravikan_price":"3","store_herovesta_price":"999","store_herogladiatrix_price":"5",)"
                       R"("store_heroripper_price":"6",)";
    // The offsets make each slot recognisable: upgrade cost 9 becomes 9 + 20 = 29, and mercenary
    // prices run from 30 to 38.
    for (int i = 0; i < 10; ++i) json += "\"hero_upgradecost_" + std::to_string(i) + "\":\"" + std::to_string(i + 20) + "\",";
    for (int i = 0; i < 9; ++i) json += "\"store_merc" + std::to_string(i) + "_price\":\"" + std::to_string(i + 30) + "\",";
    json += R"("currency_not_float":"JPY","offerspacks_enabled":"true","offer_pack_popup_min_wave":"3",)"
            R"("offer_pack_popup_interval":"2","variable_offer_pack_time":"12","offer_packs_amount":"0",)"
            R"("ads_wave_flag":"5","ads_video_min_wave":"6","ads_video_money_per_wave":"1.5","ads_video_counter_flag":"2",)"
            R"("wave_show_ad_health_wall":"8","intervals_waves_lost_show_ad_health_wall":"1","chestRewardType":"1",)"
            R"("goldCardCost":"20","silverCardCost":"7","bronzeCardCost":"3","goldCoinCost":"4","expPotionCost":"0.5","gemsCost":"2",)";
    // Chests are given as strings that hold JSON text, not as nested objects, so they need a
    // second parse.
    for (const char* chest : {"masterChest", "goldChest", "silverChest", "bronzeChest", "italianChest", "gaulChest",
                              "iberianChest", "carthaginianChest", "egiptianChest"})
        json += "\"" + std::string(chest) + "\":\"{}\",";
    json += R"("cardpack_basic":"{}","cardpack_advanced":"{}","store_cardpack_basic_price":"13","store_cardpack_advanced_price":"16",)"
            R"("gemsPromotion":"{}","calendar":"{\"currentIndex\":0}","dailyMissions":"{}","store_potions":"{}",)"
            R"("potions_reward":"25","colliseum_events_max_tickets":"4","experiment_id":"exp-7")";
    // The last pair above has no trailing comma, so a non-empty extra must begin with one.
    return json + extra + "}";
}

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    // The version check and the experiment id as the test scripts them.
    struct ScriptedHooks : RemoteConfigHooks {
        explicit ScriptedHooks(RemoteConfigManagerTest& t) : test(t) {}
        bool IsANewVersion() override { return test.newVersion; }
        void SetExperimentId(const std::string& id) override { test.experiment = id; }
        // A reference to the fixture, so the hooks must be uninstalled before the fixture is
        // destroyed; TearDown does that.
        RemoteConfigManagerTest& test;
    };

    void SetUp() override {
        C::ResetToDefaults();
        RemoteConfig::Reset();
        platform::Settings::Reset();
        // Drops work queued by an earlier test, which would otherwise run in this test's first
        // frame.
        engine::MainThreadQueue::Clear();
        // The hooks read newVersion when they are called, so a test can still change it after
        // SetUp.
        RemoteConfigHooks::Install(std::make_shared<ScriptedHooks>(*this));
        RemoteConfigLoadData::receivers() = {};
        auto* go = engine::GameObject::Create("RemoteConfigManager");
        manager = go->AddComponent<RemoteConfigManager>();
        manager->OnFinishedLoading += [this](const std::string&) { ++reports; };
        game.Step();
    }
    void TearDown() override {
        RemoteConfigHooks::Reset();
        RemoteConfig::Reset();
    }

    // Lets the worker finish and the main thread act on it (fetch, then activation).
    void Settle() {
        // Fetch and activation each need the worker to finish first and a frame to follow. Four
        // rounds cover both stages with room to spare.
        for (int i = 0; i < 4; ++i) {
            RemoteConfig::WaitIdle();
            game.Step();
        }
    }

    test::HeadlessGame game;
    // Not owned here, and not to be used once its game object has been destroyed.
    RemoteConfigManager* manager = nullptr;
    bool newVersion = false;
    int reports = 0;
    std::string experiment;
};

TEST_F(RemoteConfigManagerTest, WithoutItsDependenciesItAppliesTheLocalDefaults) {
    // With false and no new version, everything happens inside this call: no fetch starts and no
    // Settle is needed.
    manager->StartLoading(false);
    EXPECT_EQ(RemoteConfig::FetchCount(), 0);
    EXPECT_TRUE(manager->IsLoaded);
    // Local values count as available here because no fetch was tried. After a failed fetch the
    // same values leave this flag false.
    EXPECT_TRUE(manager->IsAvailable);
    EXPECT_TRUE(manager->IsLocalData());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(C::store_herovesta_price, 250);   // from Data/RemoteConfigDefaults
    EXPECT_EQ(manager->GetInt("colliseum_unlock_wave"), 20);
    EXPECT_EQ(manager->GetString("selected_provider"), "default");
}

TEST_F(RemoteConfigManagerTest, AGoodFetchIsActivatedAndApplied) {
    RemoteConfig::SetSourceText(RemoteValues());
    manager->StartLoading(true);
    EXPECT_FALSE(manager->IsLoaded);   // waits for the fetch
    // Without a new version the normal cache expiry is passed on; a new version passes zero.
    EXPECT_EQ(RemoteConfig::LastCacheExpiry(), RemoteConfigManager::kCacheExpirySeconds);
    Settle();
    EXPECT_TRUE(manager->IsLoaded);
    EXPECT_TRUE(manager->IsAvailable);
    EXPECT_FALSE(manager->IsLocalData());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(C::store_herovesta_price, 999);
    EXPECT_EQ(C::storeHeroUpgradePrices[9], 29);
    // 1.5 is exact in binary, so no float cast is needed for the comparison.
    EXPECT_EQ(C::adsVideoMoneyPerWave, 1.5);
    EXPECT_EQ(C::serverTimeHttps, "https://clock.example.test/t");
    // Holds only while RemoteValues supplies a usable value for each key that Load treats as
    // required.
    EXPECT_TRUE(manager->LastLoad().ok());
    EXPECT_EQ(experiment, "exp-7");
}

TEST_F(RemoteConfigManagerTest, BrokenAndMissingRemoteValuesKeepTheirDefaults) {
    std::string values = RemoteValues();
    // The searched text must be present: find would otherwise return npos, and replace would throw
    // std::out_of_range.
    auto swap = [&](const std::string& from, const std::string& to) { values.replace(values.find(from), from.size(), to); };
    swap(R"("store_herovesta_price":"999")", R"("store_herovesta_price":"9 99")");
    // The comma is removed along with the pair, which keeps the text valid JSON.
    swap(R"("goldCardCost":"20",)", "");
    swap(R"("time_retriever_https":"https://clock.example.test/t")", R"("time_retriever_https":"http://evil.test/t")");
    RemoteConfig::SetSourceText(values);
    const std::string clock = C::serverTimeHttps;
    engine::LogCapture log;
    manager->StartLoading(true);
    Settle();
    // Single bad values do not make the fetch a failure, so the manager stays available on remote
    // data.
    EXPECT_TRUE(manager->IsAvailable);
    EXPECT_EQ(C::store_herovesta_price, -1);      // not 0
    EXPECT_EQ(C::goldCardCost, 18.0f);
    EXPECT_EQ(C::serverTimeHttps, clock);
    EXPECT_EQ(C::store_heroripper_price, 6);       // keys after the bad ones still land
    EXPECT_EQ(C::ColliseumEventsMaxTickets, 4);
    EXPECT_TRUE(log.Contains("RemoteData: 9 99 couldn't be casted to Integer!"));
    EXPECT_TRUE(log.Contains("RemoteData: goldCardCost couldn't be found!"));
    // The three are the unconvertible price, the missing card cost and the refused clock address;
    // a refused value counts as failed too.
    EXPECT_EQ(manager->LastLoad().failedKeys.size(), 3u);
}

TEST_F(RemoteConfigManagerTest, AFailedFetchFallsBackToTheLocalDefaults) {
    test::TempDir content;
    // Read before any redirect, because SetContentDir changes the directory the later copies would
    // start from.
    const std::string shipped = engine::DataFiles::ContentDir();
    const auto ServerSideFile = [&](const std::string& text) {
        std::filesystem::create_directories(content.Path() + "/Data");
        // The defaults have to move along with the content directory, since the fallback reads
        // them from there and 250 is expected from them. Overwriting is allowed because several
        // cases reuse the same temporary directory.
        std::filesystem::copy_file(shipped + "/Data/RemoteConfigDefaults.json",
                                   content.Path() + "/Data/RemoteConfigDefaults.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load reads it.
        std::ofstream(content.Path() + "/Data/ServerSideConfig.json") << text;
        engine::DataFiles::SetContentDir(content.Path());
    };
    struct Case {
        const char* what;
        std::function<void()> script;
    };
    const std::vector<Case> cases = {
        {"no source and the network offline", [] { platform::Settings::LoadFromText(R"({"network":{"offline":true}})"); }},
        // The shipped server-side file is taken as any fetched payload is.
        {"server-side file not JSON", [&] { ServerSideFile("{\"values\": {\"unlock_hero\":"); }},
        {"server-side file repeats a key", [&] { ServerSideFile(R"({"values": {"a": "1", "a": "2"}})"); }},
        {"server-side file holds no values", [&] { ServerSideFile(R"({"rotations": []})"); }},
        {"source not JSON", [] { RemoteConfig::SetSourceText("{\"unlock_hero\":"); }},
        {"source repeats a key", [] { RemoteConfig::SetSourceText(R"({"a":"1","a":"2"})"); }},
        {"cancelled", [] { RemoteConfig::FailNextFetch(Status::Cancelled); }},
        {"faulted", [] { RemoteConfig::FailNextFetch(Status::Faulted); }},
    };
    // One manager serves all cases, so each round first undoes the source, settings, content
    // directory and counter left by the round before.
    for (const auto& c : cases) {
        C::ResetToDefaults();
        RemoteConfig::Reset();
        platform::Settings::Reset();
        engine::DataFiles::ResetContentDir();
        reports = 0;
        c.script();
        manager->StartLoading(true);
        Settle();
        EXPECT_TRUE(manager->IsLoaded) << c.what;
        // A failed fetch still finishes the load and reports once; only this flag tells it from
        // the load without dependencies.
        EXPECT_FALSE(manager->IsAvailable) << c.what;
        EXPECT_TRUE(manager->IsLocalData()) << c.what;
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_EQ(C::store_herovesta_price, 250) << c.what;
    }
    // Points the content directory back at the shipped files, so later tests do not look in the
    // temporary one.
    engine::DataFiles::ResetContentDir();
}

TEST_F(RemoteConfigManagerTest, ANewVersionMovesOnAtOnceAndAppliesLater) {
    newVersion = true;
    // A stored calendar that StartLoading is expected to delete for a new version.
    engine::PlayerPrefs::SetString("PlayerCalendar", "{}");
    RemoteConfig::SetSourceText(RemoteValues());
    // Holding the fetch keeps the state between the early report and the applied values open for
    // checking.
    RemoteConfig::HoldFetches(true);
    // The argument is false, yet a fetch still starts: a new version takes precedence over the
    // missing dependencies.
    manager->StartLoading(false);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PlayerCalendar"));
    EXPECT_EQ(RemoteConfig::LastCacheExpiry(), 0.0);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(manager->IsAvailable);
    EXPECT_EQ(C::store_herovesta_price, -1);   // nothing applied yet
    // Frames alone change nothing while the fetch is held.
    game.Step(3);
    EXPECT_EQ(C::store_herovesta_price, -1);
    RemoteConfig::ReleaseFetches();
    Settle();
    // The second report comes with the applied values, so listeners must cope with being called
    // twice.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(C::store_herovesta_price, 999);
    EXPECT_FALSE(manager->IsLocalData());
}

TEST_F(RemoteConfigManagerTest, ANewVersionWhoseFetchFailsEndsUnavailableOnLocalValues) {
    newVersion = true;
    RemoteConfig::FailNextFetch(Status::Faulted);
    manager->StartLoading(true);
    // The early report leaves the manager available before the outcome is known; the failure then
    // withdraws that.
    EXPECT_TRUE(manager->IsAvailable);
    Settle();
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(manager->IsAvailable);
    EXPECT_EQ(C::store_herovesta_price, 250);
}

TEST_F(RemoteConfigManagerTest, AManagerDestroyedBeforeTheFetchEndsIsLeftAlone) {
    RemoteConfig::SetSourceText(RemoteValues());
    RemoteConfig::HoldFetches(true);
    manager->StartLoading(true);
    engine::Destroy(manager->gameObject());
    // The frame lets the destruction take effect before the fetch is released. From here on
    // manager must not be dereferenced, so only the counter and the static fields are checked.
    game.Step();
    RemoteConfig::ReleaseFetches();
    Settle();
    EXPECT_EQ(reports, 0);
    // Still the built-in -1, so neither the remote 999 nor the local 250 was applied.
    EXPECT_EQ(C::store_herovesta_price, -1);
}

} // namespace
