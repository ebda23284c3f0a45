// A played game (tutorial done, wave 30, two heroes) run headless by a script
// from the home screen: the heroes window with a skin pick, then the arena
// window and an arena wave started for a ticket, played in the archery scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/PlayerPrefs.h"
#include "tests/app/SeededPlayers.h"
#include "tests/support/GameRun.h"

namespace {

constexpr double kServerNow = 1700003600.0;

// Ends on the archery scene's hint.
constexpr const char* kScript = R"(
wait 30
tap ButtonPressUpgradeHeroe_1
frames 3
tap HeroRow_Vesta
tap ButtonNextSkin
tap ButtonCloseHeroes
frames 3
tap ButtonPressColliseum
frames 3
tap ButtonPlayTicket_VestaTrial
tap ButtonStoryNext
tap ButtonStoryPlay
frames 5
expect Touch and hold to draw the bow; the height of your touch aims
quit
)";

TEST(ArenaScript, TheHeroesWindowAndTheArenaOpenFromHomeAndAWaveStarts) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run("orvanthe-arena");
    // Online with the game's own built-in values (sample arena events included), no server clock.
    run.Args({"--seed", "7"})
        .WithServer(kServerNow, test::ShippedRemoteWith({}))
        .Settings(R"({"serverTime": {"offline": true}})")
        .Seed([](engine::KeyValueStore& store) { test::SeedArenaPlayer(store); });
    const test::GameRun::Outcome out = run.Play(kScript);
    ASSERT_TRUE(out.Succeeded()) << out.log;
    EXPECT_EQ(out.log.find("names no wave"), std::string::npos) << "the archery scene was handed its wave:\n" << out.log;

    const engine::KeyValueStore store = run.Store();
    EXPECT_EQ(store.GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
    EXPECT_EQ(store.GetInt("colliseumTickets"), 1);
    EXPECT_EQ(store.GetInt("ColliseumUnlocked"), 1);
    EXPECT_LT(store.GetFloat("ColliseumTimer"), 3000.0f);
    EXPECT_NE(run.Read("data/analytics.jsonl").find("Coliseum_VestaTrial_Started"), std::string::npos);
}

} // namespace
