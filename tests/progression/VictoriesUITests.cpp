/*
 * Checks the track that counts victories and pays when it is full: gems at home, a bronze chest on
 * the map. A test stores a count, shows a track through the home hooks and steps the clock past
 * the slide and the marker's flight, since payment comes only at their end. The stored count
 * decides whether a payment is due, and paying sets it back to 0. IsRequiredIdleScreen is shared
 * by all tracks and stays raised while a payment is pending.
 */
#include "progression/VictoriesUI.h"

#include <gtest/gtest.h>

#include "engine/Text.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "content/CardTemplates.h"
#include "content/GameHooks.h"
#include "progression/ClaimChestBehaviour.h"
#include "tests/progression/RewardsFixture.h"

namespace {

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

class VictoriesTest : public test::RewardsTest {
protected:
    // Sets the track up through the installed hook. The canvas decides which slots and chest the
    // track has, while the loaded scene decides whether it counts as a map track.
    VictoriesUI* ShowTrack(bool addingVictory, const char* path = "Canvas/CanvasVictories") {
        engine::GameObject* canvas = engine::Resources::Instantiate(path);
        HomeRewardHooks::Get().ShowVictories(canvas, addingVictory);
        return canvas->GetComponent<VictoriesUI>();
    }
    // Recognises a lit slot by its sprite and skips empty references.
    static int SlotsOn(const VictoriesUI& track) {
        int on = 0;
        for (const auto& image : track.imageSlot)
            if (image && image->sprite == track.spriteSlotOn) ++on;
        return on;
    }
};

// The stored 10 already includes the win being added, so 9 slots are lit until the marker lands.
// The payment is 5 gems: 3 + 5 = 8.
TEST_F(VictoriesTest, TheTenthHomeWinFliesInPaysGemsAndEmptiesTheTrack) {
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 10);
    PSC::playerGems(3);
    VictoriesUI* track = ShowTrack(true);
    EXPECT_EQ(SlotsOn(*track), 9) << "the slot of the win being added starts empty";
    EXPECT_TRUE(VictoriesUI::IsRequiredIdleScreen);
    EXPECT_TRUE(HomeRewardHooks::Get().IsRequiredIdleScreen());

    game->StepSeconds(1.4f);   // slid in; the marker is on its way
    EXPECT_EQ(PSC::playerGems(), 3);
    game->StepSeconds(0.7f);   // arrived: paid
    EXPECT_EQ(PSC::playerGems(), 8);
    // The fallback of -1 tells a saved 0 from a key that was not saved at all.
    EXPECT_EQ(store().GetInt(VictoriesUI::kMainKey, -1), 0);
    EXPECT_EQ(store().GetInt("playerGems", -1), 8) << "the counter and the gems are saved together";
    EXPECT_FALSE(VictoriesUI::IsRequiredIdleScreen);
    EXPECT_NE(Find("CanvasCrystalReward"), nullptr);
    // Fatal on purpose, because the next line reads element 0.
    ASSERT_FALSE(EventsNamed("earnHard").empty());
    EXPECT_EQ(EventsNamed("earnHard")[0].Param("currentWave"), std::to_string(PSC::playerWave()));

    game->StepSeconds(3.5f);   // the slots empty one by one
    EXPECT_EQ(SlotsOn(*track), 0);
    EXPECT_FALSE(track->transformVictory->gameObject()->activeSelf());
}

// With no marker to wait for, the 5 gems arrive within 1.5 seconds, sooner than in the test above.
TEST_F(VictoriesTest, AFullTrackShownWithoutANewWinPaysOnceSlidIn) {
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 10);
    ShowTrack(false);
    EXPECT_TRUE(VictoriesUI::IsRequiredIdleScreen);
    game->StepSeconds(1.5f);
    EXPECT_EQ(PSC::playerGems(), 5);
    EXPECT_FALSE(VictoriesUI::IsRequiredIdleScreen);
}

// Two tracks see the same count of 10, yet the total is 5 gems and not 10. The second replaces the
// first, and one object is left in the scene.
TEST_F(VictoriesTest, TwoTracksFromOneFullCountPayOnce) {
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 10);
    VictoriesUI* first = ShowTrack(true);
    VictoriesUI* second = ShowTrack(true);   // the screen set up again before the first flew
    EXPECT_NE(first, second);
    EXPECT_EQ(VictoriesUI::Current(), second);
    game->StepSeconds(6.0f);
    EXPECT_EQ(PSC::playerGems(), 5);
    EXPECT_EQ(engine::FindObjectsOfType<VictoriesUI>().size(), 1u);

    // A replaced track never pays, and the stored count decides a second payment.
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 10);
    // Created without the hook, so that CheckReward can be called by hand with no animation in
    // between.
    auto* a = engine::Resources::Instantiate("Canvas/CanvasVictories")->GetComponent<VictoriesUI>();
    a->Initialize(false);
    auto* b = engine::Resources::Instantiate("Canvas/CanvasVictories")->GetComponent<VictoriesUI>();
    b->Initialize(false);
    EXPECT_FALSE(a->CheckReward());
    EXPECT_TRUE(b->CheckReward());
    // The stored count is 0 after b's payment, so the 10 held in memory is not enough. The gems
    // end at 5 + 5 = 10.
    b->actualVictories = 10;   // as a track whose own count went stale
    EXPECT_FALSE(b->CheckReward());
    EXPECT_EQ(PSC::playerGems(), 10);
}

// Six wins fill the map track, so 5 slots are lit while the sixth is on its way. The serial key
// counts claims, which shows that a later frame does not claim again.
TEST_F(VictoriesTest, TheMapTrackClaimsABronzeChestOnceOrKeepsTheWins) {
    content::RegisterCardTemplates();
    content::InstallCardsHooks();
    engine::SceneManager::Register("MapScene", [] {});
    game->LoadScene("MapScene");
    game->Step();
    PlayerPrefs::SetInt(VictoriesUI::kMapKey, 6);
    VictoriesUI* track = ShowTrack(true, "Canvas/CanvasVictoriesMap");
    EXPECT_TRUE(track->IsMapTrack());
    EXPECT_EQ(SlotsOn(*track), 5);
    game->StepSeconds(2.2f);   // the marker has landed: the chest is claimed
    EXPECT_EQ(store().GetInt(ClaimChestBehaviour::kSerialKey, 0), 1) << "one claim";
    EXPECT_EQ(store().GetInt(VictoriesUI::kMapKey, -1), 0);
    EXPECT_FALSE(VictoriesUI::IsRequiredIdleScreen);
    game->StepSeconds(3.0f);
    EXPECT_EQ(store().GetInt(ClaimChestBehaviour::kSerialKey, 0), 1) << "and no second one";

    // A track without its chest: the wins stay counted and the map is not held still.
    PlayerPrefs::SetInt(VictoriesUI::kMapKey, 6);
    engine::LogCapture log;
    // The home canvas in the map scene: still a map track, but with no chest to claim. The count
    // of 6 survives, so the wins are not lost.
    VictoriesUI* bare = ShowTrack(false, "Canvas/CanvasVictories");
    EXPECT_TRUE(bare->IsMapTrack());
    game->StepSeconds(2.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ClaimChestBehaviour in Null"));
    EXPECT_EQ(store().GetInt(VictoriesUI::kMapKey, -1), 6);
    EXPECT_FALSE(VictoriesUI::IsRequiredIdleScreen);
}

TEST_F(VictoriesTest, StartingAHomeWaveSlidesTheTrackOutAndDestroysIt) {
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 3);
    VictoriesUI* track = ShowTrack(false);
    // A raw pointer would dangle once the track is destroyed, whereas the Ref turns false.
    engine::Ref<VictoriesUI> ref(track);
    game->StepSeconds(1.5f);
    EXPECT_TRUE(track->isShowing);
    // Set before the hide, so that the hide finds a wave already started and removes the track for
    // good, unlike the hide in the next test.
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    HomeRewardHooks::Get().HideVictories();
    game->StepSeconds(1.2f);
    EXPECT_FALSE(ref);
}

TEST_F(VictoriesTest, AHiddenTrackHidesAtOnceAndShowsAgainFromItsButton) {
    PlayerPrefs::SetInt(VictoriesUI::kMainKey, 3);
    VictoriesUI* track = ShowTrack(false);
    // The time to slide in, the time on show and the time to slide out, each with some slack.
    game->StepSeconds(1.5f + VictoriesUI::showTimeLimit + 1.2f);   // shown, then hidden on its own
    EXPECT_FALSE(track->isShowing);
    EXPECT_TRUE(engine::Vec2::Distance(track->transformWindow->anchoredPosition(), track->positionHiddenSelected) < 1e-3f);
    track->Hide();
    EXPECT_FALSE(engine::Tween::IsTweening(track->transformWindow.get())) << "already hidden: nothing to tween";
    EXPECT_TRUE(ui->Tap("ButtonShowAgain"));
    game->StepSeconds(1.5f);
    EXPECT_TRUE(track->isShowing);
}

} // namespace
