// The road of a conquest, as a headless player script would play it: from the
// main scene to the map, an invasion of the nearest enemy city with a bought
// army, the colony's gold, one defence of it and the way home, with the store
// holding each result.
#include <algorithm>

#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "battle/CohortSoldier.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "map/UIDefendColonyMenu.h"
#include "map/UIUnitCard.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

using engine::PlayerPrefs;

class MapSceneTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        CohortSoldier::ClearRegistry();
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
    }
    void TearDown() override {
        CohortSoldier::ClearRegistry();
        MapTest::TearDown();
    }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
    bool StepUntilScene(const std::string& name, int maxFrames) {
        return game->StepUntil([&] { return Scene() == name; }, maxFrames);
    }
    // Waits for the battle scene to settle, presses its start button and plays
    // the battle to its result and the map's return.
    bool PlayBattleBackToMap(WorldScreen start) {
        game->Step(2);
        auto* hud = engine::FindObjectOfType<UIController>();
        if (!hud) return false;
        if (start == WorldScreen::Attack)
            hud->ButtonPressStartInvasion();
        else
            hud->ButtonPressStartDefend();
        const bool back = StepUntilScene("MapScene", 30 * 400);
        game->Step(2);
        return back;
    }
};

TEST_F(MapSceneTest, AConquestFromTheMainSceneToAPayingDefendedColonyAndBack) {
    // A player with seven colonies far from home, every soldier line open and every hero owned.
    for (int c = 2; c <= 8; ++c) PSC::CitiesConquered[static_cast<size_t>(c)] = true;
    PSC::UnitsTechMelee[0] = PSC::UnitsTechSpear[1] = PSC::UnitsTechSpear[2] = PSC::UnitsTechRanged[1] = 3;
    for (auto& level : PSC::heroeLvl) level = 10;
    PSC::SaveMap();
    PSC::SaveUnitsTech();
    PSC::SaveCharacters();
    PSC::playerMoney(100.0f);
    PSC::playerGems(5);
    PSC::CheckpointSave();

    MainController::worldScreen = WorldScreen::Upgrade;
    game->LoadScene("MainScene");
    game->Step(2);
    auto* hud = engine::FindObjectOfType<UIController>();
    ASSERT_NE(hud, nullptr);
    hud->ButtonPressMap();
    ASSERT_TRUE(StepUntilScene("MapScene", 10));
    game->Step(2);
    OpenMap();   // the references; the scene is already up

    // The nearest enemy city, and an army bought card by card.
    ASSERT_TRUE(Visible(1));
    ASSERT_FALSE(City(1)->isConquered);
    ASSERT_TRUE(ui->Tap("City_1"));
    game->Step(1);
    ASSERT_TRUE(attack->windowOpen());
    for (int taps = 0; taps < 18 && !attack->Cards().empty(); ++taps) {
        ASSERT_TRUE(ui->Tap(attack->Cards().front()->gameObject()->name));
        game->Step(1);
    }
    EXPECT_GE(attack->totalUnitsCost, 0);
    const int placed = 18 - static_cast<int>(std::count(attack->unitTypeSelected.begin(), attack->unitTypeSelected.end(), ArmyType::None));
    EXPECT_EQ(placed, 12) << "five soldier lines and seven heroes";
    ASSERT_TRUE(ui->Tap("ButtonStartAttack"));
    ASSERT_TRUE(StepUntilScene("MainScene", 30 * 6));
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Attack);
    EXPECT_EQ(PlayerPrefs::GetInt("attackFormation_Type_0", 0), static_cast<int>(ArmyType::Soldier));

    ASSERT_TRUE(PlayBattleBackToMap(WorldScreen::Attack)) << "the invasion did not come back to the map";
    OpenMap();
    ASSERT_TRUE(PSC::CitiesConquered[1]) << "the invasion was lost";
    EXPECT_EQ(PlayerPrefs::GetInt("citiesConquered_1", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("playerVictoriesMap", 0), 1);
    EXPECT_FALSE(MapController::ComingFromInvasionVictory);
    EXPECT_TRUE(City(1)->isConquered);

    // The colony pays with the others within a minute.
    const float before = PSC::playerMoney();
    const int income = ConfigPrefsController::GetColoniesIncome();
    EXPECT_GE(income, 8);
    game->StepSeconds(60.5f);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), before + static_cast<float>(income));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("playerMoney", 0.0f), PSC::playerMoney());

    // One defence of it.
    ASSERT_TRUE(ui->Tap("ButtonDefendColonyMode"));
    game->StepSeconds(1.0f);
    ASSERT_EQ(MapController::mapMode, MapMode::DefendColony);
    ASSERT_TRUE(ui->Tap("City_1"));
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonDefend"));
    ASSERT_TRUE(StepUntilScene("MainScene", 30 * 6));
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Defend);
    const int gems = PSC::playerGems();
    ASSERT_TRUE(PlayBattleBackToMap(WorldScreen::Defend)) << "the defence did not come back to the map";
    OpenMap();
    ASSERT_EQ(PSC::CitiesStars[1], 1) << "the defence was lost";
    EXPECT_EQ(PlayerPrefs::GetInt("citiesStars_1", 0), 1);
    EXPECT_EQ(PSC::playerGems(), gems + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("playerGems", 0), gems + 1);

    // And home.
    ASSERT_TRUE(ui->Tap("ButtonMainMenu"));
    ASSERT_TRUE(StepUntilScene("MainScene", 10));
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    EXPECT_EQ(MapController::mapMode, MapMode::DefendColony) << "the map reopens in the mode it was left in";
}

} // namespace
} // namespace map_test
