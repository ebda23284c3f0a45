// The bank and the victory track as a returning player meets them in the real
// executable: the server clock says an hour has passed since the bank was last
// stamped, and a tap on the home screen's bank button collects the gold; the
// home track, full from the last session, pays its gems as it slides in.
#include <gtest/gtest.h>

#include "engine/Numbers.h"
#include "tests/app/SeededPlayers.h"
#include "tests/support/GameRun.h"

namespace {

constexpr double kServerNow = 1700003600.0;

TEST(BankScript, AReturningPlayerCollectsAnHourOfBankGoldAndAFullTracksGems) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run("orvanthe-bank");
    ASSERT_TRUE(test::SeedReturningBankPlayer(run.DataDir(), kServerNow));
    // The shipped server-side configuration's live content stays out of the way.
    run.WithServer(kServerNow).Settings(R"({"remoteConfig": {"offline": true}})").Args({"--seed", "4"});
    const auto out = run.Play("frames 600\ntap ButtonPressUpgradeBank\nframes 30\nquit\n");
    ASSERT_TRUE(out.Succeeded()) << out.log;

    engine::KeyValueStore stored = run.Store();
    // 60 minutes (and the few seconds the start took) x 50 gold x 0.10 at level 0.
    const float money = stored.GetFloat("playerMoney", 0.0f);
    EXPECT_GE(money, 1300.0f) << out.log;
    EXPECT_LE(money, 1305.0f);
    EXPECT_EQ(stored.GetFloat("bankCheckPendingReward", -1.0f), 0.0f);
    EXPECT_GT(engine::Numbers::ParseDouble(stored.GetString("bankCheckTimeStamp", "")).value_or(0), kServerNow)
        << "the collect stamps the bank at the server's time";
    EXPECT_NE(run.Read("data/analytics.jsonl").find(R"("softEarnSource":"Bank")"), std::string::npos);
    // The home screen's victory track slid in full and paid its gems once.
    EXPECT_EQ(stored.GetInt("playerGems", 0), 7);
    EXPECT_EQ(stored.GetInt("playerVictories", -1), 0);
}

} // namespace
