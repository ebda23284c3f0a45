// Claiming a chest: the roll kept as a pending claim, the chest played with
// game time frozen, the reward screen granting the claim exactly once, and a
// claim kept before the saved state is loaded. (A claim whose game is killed
// before its screen: tests/app/DurabilityTests.cpp.)
#include "progression/ClaimChestBehaviour.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "progression/ChestRewardUI.h"
#include "tests/progression/CardsFixture.h"

namespace {

using test::CardsTest;
using P = PlayerSaveController;

// The parsed value goes to the decoder without a look at parse errors, so the JSON given here has
// to be well formed. Each call adds one chest to the table that the fixture has just cleared.
void DefineChest(const std::string& json) {
    ChestRewardsManager::DecodeChests(engine::Json::ParseObject(json).value);
}

int OwnedCards() { return static_cast<int>(P::cardEffectArray.size()); }

// Starts each test with one gold chest that rolls, one silver chest whose outcome is fixed, and
// 100 gems. Silver has no throws, so its claim is exactly its 7 extra gems, which lets the tests
// name exact balances.
class ChestClaimTest : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        DefineChest(R"({"chestGrade":"gold","throws":8,"pointsPerThrow":20,"extraGems":4})");
        DefineChest(R"({"chestGrade":"silver","throws":0,"pointsPerThrow":20,"extraGems":7})");
        // The balance is set before any claim starts, since the tests tell granted from pending by
        // comparing with 100, both in memory and in the store.
        P::playerGems(100);
        P::SaveCards();
    }
    // Looks the screen up afresh on every call, because it appears only after the chest has played
    // and is gone again after Close. Null means that no screen is up.
    ChestRewardUI* Screen() {
        engine::GameObject* go = Find("cnv_chestReward");
        return go ? go->GetComponent<ChestRewardUI>() : nullptr;
    }
};

// The gold roll is random, so the expected amounts come from the pending claim itself. What is
// pinned is that exactly the kept claim reaches the player, not what it contains.
TEST_F(ChestClaimTest, TheRewardScreenGrantsThePendingClaimOnceAfterTheFrozenChest) {
    engine::Time::SetTimeScale(1.0f);
    ClaimChestBehaviour::Claim(ChestGrade::Gold);
    const std::vector<ChestClaim> pending = ClaimChestBehaviour::PendingClaims();
    ASSERT_EQ(pending.size(), 1u);
    const ChestClaim claim = pending[0];
    EXPECT_GE(claim.gems, 4);   // the chest's extra gems at least
    // Kept on disk before anything is shown; nothing granted yet, the game stands still.
    EXPECT_FALSE(store().HasPendingChanges());
    EXPECT_EQ(P::playerGems(), 100);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // The time scale is 0 here, yet the chest must still finish, so its animation cannot wait on
    // scaled time. After one second it is still playing, after two the screen is up and the claim
    // is granted.
    game->StepSeconds(1.0f);
    EXPECT_EQ(Screen(), nullptr);
    game->StepSeconds(1.0f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(P::playerGems(), 100 + claim.gems);
    EXPECT_EQ(P::playerXpPotions(), claim.potions);
    EXPECT_EQ(P::playerMoney(), static_cast<float>(claim.gold));
    EXPECT_EQ(OwnedCards(), static_cast<int>(claim.cards.size()));
    EXPECT_EQ(store().GetInt("playerGems", 0), 100 + claim.gems);
    EXPECT_FALSE(store().HasPendingChanges());
    EXPECT_TRUE(ClaimChestBehaviour::PendingClaims().empty());
    EXPECT_EQ(static_cast<int>(Screen()->cardWidgets.size()), static_cast<int>(claim.cards.size()));

    // Granted once: neither the id nor a start-up sweep grants it again.
    EXPECT_FALSE(ClaimChestBehaviour::GrantClaim(claim.id));
    // The sweep returns how many claims it granted. Zero shows that the finished claim has left
    // the pending list.
    EXPECT_EQ(ClaimChestBehaviour::GrantPendingClaims(), 0);
    EXPECT_EQ(P::playerGems(), 100 + claim.gems);
    ui->Tap("Close");
    game->Step();
    EXPECT_EQ(Screen(), nullptr);
}

// With no throws every bucket stays at zero points, so only the 7 extra gems remain and 100
// becomes 107. Counters for zero amounts have to be hidden, not shown as "0".
TEST_F(ChestClaimTest, AGemsOnlyChestShowsOnlyTheGemCounter) {
    ClaimChestBehaviour::Claim(ChestGrade::Silver);
    game->StepSeconds(2.0f);
    ChestRewardUI* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->CardsGeneralParent->activeSelf());
    EXPECT_TRUE(screen->GemsCounter->activeSelf());
    EXPECT_FALSE(screen->GoldCounter->activeSelf());
    EXPECT_FALSE(screen->PotionsCounter->activeSelf());
    EXPECT_EQ(screen->GemsCounterLabel->text, "7");
    EXPECT_EQ(P::playerGems(), 107);
    EXPECT_EQ(OwnedCards(), 0);
    EXPECT_EQ(P::playerXpPotions(), 0);
}

TEST_F(ChestClaimTest, BeforeTheSavedStateIsLoadedAClaimWaits) {
    // BeginClaim keeps the claim without playing a chest, so the test can grant by id at the
    // moment it chooses.
    const ChestClaim claim = ClaimChestBehaviour::BeginClaim(ChestGrade::Silver);
    P::ResetStaticState();   // as in the loader scene: nothing loaded yet
    EXPECT_FALSE(ClaimChestBehaviour::GrantClaim(claim.id));
    // A grant made on unloaded defaults could overwrite the saved balance. The refusal therefore
    // has to leave the stored 100 alone and keep the claim, so that the same id succeeds after
    // loading and gives 107.
    EXPECT_EQ(store().GetInt("playerGems", 0), 100);
    P::LoadInitial(false);
    EXPECT_TRUE(ClaimChestBehaviour::GrantClaim(claim.id));
    EXPECT_EQ(store().GetInt("playerGems", 0), 107);
}

TEST(ChestRewardLanes, MoreThanTwoCardsSplitOverTwoLanes) {
    // Zero means that there is no split. Five cards go 3 and 2, but six go 4 and 2, so the first
    // lane is not simply half the count.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {5, 3}, {6, 4}};
    for (const auto& [count, first] : cases) EXPECT_EQ(ChestRewardUI::FirstLaneCount(count), first) << count;
}

// The second claim starts while the scale is already 0. If it remembered that value as the one to
// restore, the game would stay frozen; the 2.0 from before the first claim must come back. Both
// claims still pay: 100 + 7 + 7 = 114.
TEST_F(ChestClaimTest, OverlappingClaimsKeepTheScaleTheFirstOneStopped) {
    engine::Time::SetTimeScale(2.0f);
    ClaimChestBehaviour::Claim(ChestGrade::Silver);
    ClaimChestBehaviour::Claim(ChestGrade::Silver);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->StepSeconds(2.0f);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(P::playerGems(), 114);
}

TEST_F(ChestClaimTest, AChestGoneMidAnimationLeavesTheGameRunningAndTheClaimPending) {
    engine::Time::SetTimeScale(1.0f);
    ClaimChestBehaviour::Claim(ChestGrade::Silver);
    // Short enough that the chest is still playing, so the claim has not been granted when its
    // object goes.
    game->StepSeconds(0.3f);
    engine::Destroy(Find("SilverChest"));   // as a scene change does
    game->Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The claim is not lost with the animation: it stays in the list that GrantPendingClaims works
    // through.
    EXPECT_EQ(ClaimChestBehaviour::PendingClaims().size(), 1u);
    EXPECT_EQ(P::playerGems(), 100);
}

TEST_F(ChestClaimTest, WithoutItsChestTheClaimStillReachesTheScreen) {
    // Replaces the chest template with a bare object, so there is no animation to wait for.
    engine::Resources::RegisterTemplate(ClaimChestBehaviour::ChestPath(ChestGrade::Silver),
                                        [](engine::Transform* p) { return engine::GameObject::Create("NoChest", p); });
    ClaimChestBehaviour::Claim(ChestGrade::Silver);
    // No frame is stepped before this check: without a chest to play, Claim has to open the screen
    // and grant within the call itself.
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(P::playerGems(), 107);
}

} // namespace
