// The store's screens as a seeded player meets them in the real executable:
// the gems promotion's button and pop-up on the home screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/GameRun.h"

namespace {

constexpr double kServerNow = 1700003600.0;

class StoreScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    }

    // A returning player at wave 30 with 100 gems; the shipped remote values
    // with a running gems promotion, served as the fetched configuration.
    void SeedWithPromotion() {
        run.ReturningPlayer(30).Seed([](engine::KeyValueStore& store) {
            store.SetInt("playerGems", 100);
            store.SetFloat("playerMoney", 5000.0f);
            store.SetString("lastSavedVersion", "1.0.0");
        });
        const std::string remote = test::ShippedRemoteWith(
            {{"gemsPromotion", R"({"id": "Default", "initialDate": 1700000000, "endDate": 1700300000,
                                   "gemsAmount": [80, 410, 840, 1720, 4400, 9000]})"}});
        run.WithServer(kServerNow, remote).Args({"--seed", "4"});
    }
    int Gems() { return run.Store().GetInt("playerGems", -1); }

    test::GameRun run{"orvanthe-store-screens"};
};

TEST_F(StoreScreens, WithAGemsPromotionTheHomeScreenStaysPlayable) {
    SeedWithPromotion();
    // The pop-up answers the back key; the day's gifts close with their own button;
    // the promotion's button leads to the promotion's gem packs; then the map.
    auto out = run.Play("wait 25\nkey back\nframes 5\ntap ButtonPressClose\nframes 5\n"
                        "tap PromoButtonOpenStore\nframes 5\ntap ButtonBuyIAP_0\nframes 5\ntap ButtonClose\nframes 5\n"
                        "tap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n");
    ASSERT_TRUE(out.Succeeded()) << out.log;
    EXPECT_EQ(Gems(), 100 + 80) << "the promotion's amount for the first pack";

    // The next start shows no pop-up again: past the day's gifts the home screen answers.
    out = run.Play("wait 25\ntap ButtonPressClose\nframes 5\ntap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n");
    ASSERT_TRUE(out.Succeeded()) << out.log;
}

TEST_F(StoreScreens, ThePromotionPopUpClosesWithItsCloseButton) {
    SeedWithPromotion();
    const auto out = run.Play("wait 25\ntap PromoPopUpClose\nframes 5\ntap ButtonPressClose\nframes 5\n"
                              "tap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n");
    ASSERT_TRUE(out.Succeeded()) << out.log;
}

} // namespace
