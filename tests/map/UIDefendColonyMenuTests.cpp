/*
 * Checks the dialog that opens when a conquered colony is tapped in defend mode. TapColony
 * prepares colony 1 with a star count, opens the map and taps the city; the stars pick the
 * difficulty, the reward and which of two windows appears. From there the tests press Defend or
 * the back key and look at the world screen, the loading screen and the layer stack.
 */
#include "engine/Localization.h"
#include "map/LoadingAnimation.h"
#include "map/UIDefendColonyMenu.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

class UIDefendColonyMenuTest : public MapTest {
protected:
    UIDefendColonyMenu* TapColony(int stars) {
        PSC::CitiesConquered[1] = true;
        PSC::CitiesStars[1] = stars;
        MapController::mapMode = MapMode::DefendColony;
        // Conquest, stars and mode are set before the map opens, so that the map is built from
        // them.
        OpenMap();
        City(1)->OnTap();
        // Three stars lead to a separate window, but both carry the same UIDefendColonyMenu
        // component, so callers handle them alike. A missing window gives null, which the tests
        // assert on.
        engine::GameObject* w = Window(stars >= 3 ? Window::DefendColonyDone : Window::DefendColony);
        return w ? w->GetComponent<UIDefendColonyMenu>() : nullptr;
    }
};

TEST_F(UIDefendColonyMenuTest, TheDialogShowsDifficultyAndRewardByStars) {
    const char* keys[3] = {"DEFEND/level_easy", "DEFEND/level_medium", "DEFEND/level_hard"};
    for (int stars = 0; stars < 3; ++stars) {
        SCOPED_TRACE(stars);
        // Each star count gets a fresh fixture. Tearing down first keeps the calls paired, since
        // the framework has already run SetUp and will run TearDown after the last pass.
        TearDown();
        SetUp();
        UIDefendColonyMenu* menu = TapColony(stars);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->textDifficulty->text, engine::Localization::Get(keys[stars]));
        EXPECT_EQ(menu->textReward->text, std::to_string(stars + 1));
        EXPECT_EQ(menu->imageStars->sprite, menu->spriteStar[static_cast<size_t>(stars)]);
        // Faction values start at 1 for this array, so the value less one is the sprite index.
        EXPECT_EQ(menu->imageFaction->sprite,
                  menu->spriteFaction[static_cast<size_t>(static_cast<int>(City(1)->cityFaction) - 1)]);
    }
}

TEST_F(UIDefendColonyMenuTest, DefendStartsTheBattleBehindTheLoadingScreen) {
    UIDefendColonyMenu* menu = TapColony(2);
    ASSERT_NE(menu, nullptr);
    menu->ButtonDefend();
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Defend);
    EXPECT_NE(engine::FindObjectOfType<LoadingAnimation>(), nullptr);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(UIDefendColonyMenuTest, AFullyDefendedColonyOffersNoBattle) {
    UIDefendColonyMenu* menu = TapColony(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isConquered);
    menu->ButtonDefend();
    // The screen staying at Upgrade shows that the press was ignored, not merely that the loading
    // screen was absent.
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    EXPECT_EQ(engine::FindObjectOfType<LoadingAnimation>(), nullptr);
}

TEST_F(UIDefendColonyMenuTest, TheBackKeyClosesOnlyWhenTheDialogIsOnTop) {
    UIDefendColonyMenu* menu = TapColony(0);
    ASSERT_NE(menu, nullptr);
    game->Step(1);
    // The second layer covers the dialog, so the first back press must leave it open; once that
    // layer is closed, the next press reaches it.
    const UILayer above = layers->AddLayer(engine::GameObject::Create("Other"), false);
    ui->PressBack();
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    layers->CloseLayer(above, false);
    ui->PressBack();
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    // Closed and tapped again: the same values.
    City(1)->OnTap();
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(menu->textReward->text, "1");
}

} // namespace
} // namespace map_test
