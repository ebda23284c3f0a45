// The cards and chests in the orvanthe executable: a returning player whose
// last run was killed with a chest claimed but not yet shown gets the chest's
// reward screen as the game starts (and only once), merges three cards in the
// inventory, and puts a card into a battle slot that the invasion spends.
#include <gtest/gtest.h>

#include <string>

#include "engine/PlayerPrefs.h"
#include "tests/support/GameRun.h"

namespace {

// What a run killed between a chest's roll and its screen leaves behind.
constexpr const char* kPendingClaim =
    R"({"claims":[{"id":4,"chestGrade":2,"gold":120,"gems":9,"potions":5,"cards":[{"effect":4,"grade":1}]}]})";

constexpr const char* kStart = R"(
wait 20
tap ButtonAccept
wait 30
)";

class CardsScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        run.Args({"--seed", "11"}).Settings(R"({"network": {"offline": true}})").Seed([](engine::KeyValueStore& seed) {
            test::MarkTutorialStepsDone(seed);
            seed.SetInt("playerGems", 50);
            seed.SetInt("cardWasDrawedKey", 1);
            // Three Bronze swordsmen cards and a Gold ballista card.
            const int effects[] = {2, 2, 2, 7};
            const int grades[] = {0, 0, 0, 2};
            seed.SetInt("playerCards", 4);
            for (int i = 0; i < 4; ++i) {
                seed.SetInt("playerCardsEffect_" + std::to_string(i), effects[i]);
                seed.SetInt("playerCardsGrade_" + std::to_string(i), grades[i]);
            }
            seed.SetString("pendingChestClaims", kPendingClaim);
            seed.SetInt("pendingChestClaimSerial", 4);
        });
    }

    int Run(const std::string& script) {
        last = run.Play(script);
        return last.exited ? last.exitCode : -1;
    }
    std::string Output() { return last.log; }
    int Stored(const std::string& key) { return run.Store().GetInt(key, -1); }
    bool Has(const std::string& key) { return run.Store().HasKey(key); }
    int CountOwned(int effect, int grade) {
        const engine::KeyValueStore store = run.Store();
        int n = 0;
        const int count = store.GetInt("playerCards", 0);
        for (int i = 0; i < count; ++i)
            if (store.GetInt("playerCardsEffect_" + std::to_string(i), -1) == effect &&
                store.GetInt("playerCardsGrade_" + std::to_string(i), -1) == grade)
                ++n;
        return n;
    }

    test::GameRun run{"orvanthe-cards"};
    test::GameRun::Outcome last;
};

TEST_F(CardsScript, APendingChestIsShownOnceAndTheInventoryMergesThreeCards) {
    const std::string script = std::string(kStart) +
                               "tap Close\n"                      // the chest left by the killed run
                               "tap ButtonClose\n"                // no network here: the connection notice
                               "tap ButtonPressInventory\n"
                               "frames 2\n"                       // the grid is laid out as the window starts
                               "tap InventoryCard_0\n"            // the swordsmen's Bronze cards
                               "tap ButtonUpgradeSelectedCard\n"
                               "tap ButtonConfirm\n"
                               "wait 6\n"
                               "tap ButtonClose\n"
                               "quit\n";
    ASSERT_EQ(Run(script), 0) << Output();
    EXPECT_EQ(Stored("playerGems"), 59);
    EXPECT_EQ(Stored("playerXpPotions"), 5);
    EXPECT_FALSE(Has("pendingChestClaims"));
    EXPECT_EQ(Stored("playerCards"), 3);
    EXPECT_EQ(CountOwned(2, 0), 0);
    EXPECT_EQ(CountOwned(2, 1), 1);   // the merge
    EXPECT_EQ(CountOwned(4, 1), 1);   // the chest's card
    EXPECT_EQ(CountOwned(7, 2), 1);
    EXPECT_NE(run.Read("data/analytics.jsonl").find("SilverMeleeDamage"), std::string::npos);

    // The next start shows no chest: the claim was granted once.
    ASSERT_NE(Run("wait 50\ntap Close\nquit\n"), 0) << "no reward screen the second time";
    EXPECT_NE(Output().find("no active object called 'Close'"), std::string::npos) << Output();
    EXPECT_EQ(Stored("playerGems"), 59);
}

// A card slotted during an invasion's preparation is spent when the invasion starts.
TEST_F(CardsScript, ACardSlottedForAnInvasionIsSpentWhenItStarts) {
    const std::string script = std::string(kStart) +
                               "tap Close\n"
                               "tap ButtonClose\n"
                               "tap ButtonPressMap\n"
                               "wait 3\n"
                               "tap City_1\n"
                               "tap UnitCard_Soldier_2\n"
                               "tap ButtonStartAttack\n"
                               "wait 10\n"
                               "tap ShowCardActivationPanel_0\n"
                               "frames 2\n"
                               "tap Card_SpearDamage_Silver\n"
                               "wait 1\n"
                               "tap ButtonPressStartInvasion\n"
                               "wait 2\n"
                               "tap __probe__\n";
    Run(script);
    ASSERT_NE(Output().find("line 19: tap __probe__"), std::string::npos) << Output();
    EXPECT_EQ(CountOwned(4, 1), 0) << "the slotted card is spent";
    EXPECT_EQ(Stored("playerCards"), 4);
    EXPECT_NE(run.Read("data/analytics.jsonl").find("SilverSpearDamage"), std::string::npos);
}

// The map opens the same inventory; its help is remembered as opened.
TEST_F(CardsScript, TheMapOpensTheInventoryAndItsHelp) {
    const std::string script = std::string(kStart) +
                               "tap Close\n"
                               "tap ButtonClose\n"
                               "tap ButtonPressMap\n"
                               "wait 3\n"
                               "tap ButtonPressInventory\n"
                               "frames 2\n"
                               "tap ToggleTypeFilter\n"
                               "tap InventoryCard_0\n"
                               "tap ButtonInfo\n"
                               "frames 2\n"
                               "tap ButtonCloseHelp\n"
                               "tap ButtonClose\n"
                               "quit\n";
    ASSERT_EQ(Run(script), 0) << Output();
    EXPECT_EQ(Stored("cardsHelpOpened"), 1);
    EXPECT_EQ(Stored("playerCards"), 5);   // the four seeded and the chest's card
}

} // namespace
