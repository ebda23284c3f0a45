/*
 * Checks the map's own controls: the invade and defend mode switch, the completion text, the
 * region buttons and the back key. The display takes its state from static progress data when the
 * map opens, so tests change that data first and then call OpenMap, again if the data changes
 * later. Mode switching runs over time behind a fade, so those checks step seconds between
 * presses.
 */
#include "engine/Localization.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

class UIMapControllerTest : public MapTest {
protected:
    void Conquer(int from, int count) {
        for (int c = from; c < from + count; ++c) PSC::CitiesConquered[static_cast<size_t>(c)] = true;
    }
    // The reference is tested first, so a button that does not exist counts as hidden.
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
};

TEST_F(UIMapControllerTest, TheModeButtonsAppearWithEightColoniesAndHideInAnUnconqueredEgypt) {
    struct Case {
        int colonies;
        bool egypt;
        bool egyptianConquest;
        MapMode mode;
        bool defendButton, attackButton;
    };
    // Rows two and three differ only in mode: the button shown is the one that leads to the other
    // mode. In Egypt the eight colonies are not enough; the last row also conquers city 121, and
    // the button returns.
    const Case cases[] = {
        {7, false, false, MapMode::Invasion, false, false},
        {8, false, false, MapMode::Invasion, true, false},
        {8, false, false, MapMode::DefendColony, false, true},
        {8, true, false, MapMode::Invasion, false, false},
        {8, true, true, MapMode::Invasion, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colonies * 10 + c.egypt);
        // Conquests and static flags from the row before must not leak into this one, so the
        // fixture is rebuilt before they are set.
        TearDown();
        SetUp();
        Conquer(1, c.colonies);
        if (c.egyptianConquest) PSC::CitiesConquered[121] = true;
        UIMapController::isInEgypt = c.egypt;
        MapController::mapMode = c.mode;
        OpenMap();
        EXPECT_EQ(Shown(display->buttonDefendColony), c.defendButton);
        EXPECT_EQ(Shown(display->buttonAttackColony), c.attackButton);
    }
}

TEST_F(UIMapControllerTest, TheModeSwitchFadesOnceAndIgnoresASecondPress) {
    Conquer(1, 8);
    OpenMap();
    display->ButtonDefendColonyMode();
    display->ButtonDefendColonyMode();
    // The tutorial mark is written on the press itself, before the fade has run.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialDefendMode", 0), 1);
    // Half a second reaches the point where the mode has changed but the fade is not over, so the
    // next press falls inside the transition.
    game->StepSeconds(0.5f);
    EXPECT_EQ(MapController::mapMode, MapMode::DefendColony);
    display->ButtonDefendColonyMode();   // still fading back
    game->StepSeconds(1.0f);
    EXPECT_EQ(MapController::mapMode, MapMode::DefendColony);
    EXPECT_FALSE(display->makingTransition);
    EXPECT_TRUE(Shown(display->buttonAttackColony));
}

TEST_F(UIMapControllerTest, CompletionShowsUpToTwoDecimalsAndTheRegionButtonsOpenWithCity11) {
    OpenMap();
    // The home city alone: 4 x 100 / 624.
    EXPECT_EQ(display->textBarKovran->text, "0.64% " + engine::Localization::Get("MAP/kovran_complete"));
    EXPECT_FALSE(Shown(display->buttonGoToEgypt));
    PSC::CitiesConquered[11] = true;
    // The map is opened again because the new conquest shows up when the display is rebuilt.
    OpenMap();
    EXPECT_TRUE(Shown(display->buttonGoToEgypt));
    display->ButtonGoToOtherRegion();
    // The display and the camera keep separate region flags, and one press must change both.
    EXPECT_TRUE(UIMapController::isInEgypt);
    EXPECT_TRUE(Touch_Map::isInEgyptRegion);
    EXPECT_TRUE(Shown(display->buttonGoToDravik));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialGoToEgypt", 0), 1);
}

TEST_F(UIMapControllerTest, TheBackKeyReturnsHomeOnlyOnTheBaseLayerAfterTheTutorial) {
    // An empty builder is enough here: the scene needs to be loadable by name, not to have
    // content.
    engine::SceneManager::Register("MainScene", [] {});
    // At step 26 the tutorial still blocks leaving the map; at step 28 it no longer does.
    TutorialAt(26);
    OpenMap();
    ui->PressBack();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MapScene");
    TutorialAt(28);
    attack->OpenWindow();
    ui->PressBack();   // closes the army window only
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MapScene");
    // Another screen is set on purpose, so that the later check proves the way home resets it to
    // Upgrade.
    MainController::worldScreen = WorldScreen::Attack;
    ui->PressBack();
    // The scene is compared after a frame, giving the requested load time to happen.
    game->Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainScene");
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
}

} // namespace
} // namespace map_test
