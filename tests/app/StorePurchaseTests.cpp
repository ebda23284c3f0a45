// Real-money and gem purchases through the orvanthe executable: a gem pack and
// a card pack bought from the home screen's store, and a kill between the
// grant's save and the store's finish that still grants exactly once.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "engine/PlayerPrefs.h"
#include "state/ConfigPrefsController.h"
#include "tests/support/GameRun.h"

namespace {

// From the start to the home screen of a returning, offline player.
constexpr const char* kToHome = "frames 900\ntap ButtonClose\nframes 10\n";

class StorePurchase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
        run.Args({"--seed", "7"}).Settings(R"({"network": {"offline": true}})").Seed([](engine::KeyValueStore& seed) {
            test::MarkTutorialStepsDone(seed);
            seed.SetInt("tarvelEnginePrivacyAccept", 1);
            seed.SetInt("playerWave", 5);
        });
    }

    int Run(const std::string& script) {
        last = run.Play(script);
        return last.exited ? last.exitCode : -1;
    }
    int Gems() { return run.Store().GetInt("playerGems", -1); }
    std::string Transactions() { return run.Read("data/purchases/transactions.json"); }

    test::GameRun run{"orvanthe-store"};
    const test::TempDir& dir = run.Dir();
    test::GameRun::Outcome last;
};

TEST_F(StorePurchase, AGemPackAndACardPackBoughtFromTheHomeScreen) {
    const std::string script = std::string(kToHome) +
                               "tap ButtonPressStore_0\nframes 5\n"
                               "tap ButtonBuyIAP_0\nframes 5\n"   // 40 gems, through the stand-in
                               "tap ButtonPanel_1\nframes 5\n"
                               "tap ButtonOk_0\nframes 30\n"      // the basic card pack, 12 gems
                               "tap StopAnimationInit\nframes 75\n"
                               "tap Close\nframes 5\nquit\n";
    ASSERT_EQ(Run(script), 0) << last.log;
    const engine::KeyValueStore store = run.Store();
    EXPECT_EQ(store.GetInt("playerGems", -1), ConfigPrefsController::iapReward[0] - 12);
    EXPECT_EQ(store.GetInt("playerCards", -1), 3);
    EXPECT_EQ(store.GetInt("vipUser", -1), 1);
    EXPECT_NE(Transactions().find("\"finished\": true"), std::string::npos) << Transactions();
    const std::string analytics = dir.Read("data/analytics.jsonl");
    EXPECT_NE(analytics.find("\"iapID\":\"orvanthe.gems.pack0\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"hardSpendSource\""), std::string::npos) << "the card pack's gems went out as spent";
}

TEST_F(StorePurchase, KilledBetweenTheGrantsSaveAndTheFinishItGrantsOnceAfterTheRestart) {
    // The store's acknowledgement is held back, so the kill lands after the save and before the finish.
    run.Settings(R"({"network": {"offline": true}, "purchases": {"finishDelayFrames": 100000}})");
    const std::string script = std::string(kToHome) + "tap ButtonPressStore_0\nframes 5\ntap ButtonBuyIAP_3\nframes 10\n" +
                               run.HoldLine() + "\nquit\n";
    const test::GameRun::Outcome out = run.PlayAndKillAtHold(script, SIGKILL);
    ASSERT_TRUE(out.held && out.signal == SIGKILL) << out.log;

    const int granted = ConfigPrefsController::iapReward[3];
    EXPECT_EQ(Gems(), granted) << "the grant reached the disk";
    EXPECT_NE(Transactions().find("\"finished\": false"), std::string::npos) << "and the store never heard it finished";

    // The next start: the store hands the transaction back; it is finished, not granted again.
    run.Settings(R"({"network": {"offline": true}})");
    ASSERT_EQ(Run(std::string(kToHome) + "frames 30\nquit\n"), 0) << last.log;
    EXPECT_EQ(Gems(), granted);
    EXPECT_EQ(Transactions().find("\"finished\": false"), std::string::npos) << Transactions();
}

} // namespace
