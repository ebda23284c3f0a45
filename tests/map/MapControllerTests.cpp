/*
 * Checks the world map's rules against the shared fixture: which cities show, how icons look, what
 * a tap opens, how a won defence pays, and whether the authored layout can be conquered in cost
 * order. Tests write the save's static state first and then call OpenMap, because the map takes
 * its state from there as it loads. Results are read back from the icons, the windows and the
 * static fields that a tap fills for the coming battle.
 */
#include <algorithm>
#include <set>

#include "map/AnimationVictoryMap.h"

#include "map/MapLayout.h"
#include "state/CityData.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

// Builds the expected fog of war: the conquered cities plus their direct links, one step out and
// no further. The set absorbs a city that is both conquered and linked, or linked from two sides.
std::set<int> LinksOf(const MapLayout& layout, std::initializer_list<int> conquered) {
    std::set<int> out(conquered);
    for (int c : conquered)
        for (int l : layout.cities[static_cast<size_t>(c)].links) out.insert(l);
    return out;
}

class MapControllerTest : public MapTest {
protected:
    // Visibility is the active state of the icon's object, gathered over the whole map, so an
    // extra city fails a comparison as surely as a missing one.
    std::set<int> VisibleCities() const {
        std::set<int> out;
        for (int i = 0; i < MapLayout::kCities; ++i)
            if (Visible(i)) out.insert(i);
        return out;
    }
    MapLayout layout = *MapLayout::Load();
};

TEST_F(MapControllerTest, FogOfWarShowsConqueredCitiesAndTheirLinksAndDefenceModeOnlyColonies) {
    OpenMap();
    EXPECT_EQ(VisibleCities(), LinksOf(layout, {0}));

    // A conquest reveals the city's links on the next load; a city linked twice is simply shown.
    PSC::CitiesConquered[1] = true;
    OpenMap();
    EXPECT_EQ(VisibleCities(), LinksOf(layout, {0, 1}));

    // The mode changes on the open map without a reload. Only held cities 0 and 1 remain in
    // defence, and the second change must bring the linked enemy cities back.
    map->ChangeMapMode();
    EXPECT_EQ(MapController::mapMode, MapMode::DefendColony);
    EXPECT_EQ(VisibleCities(), (std::set<int>{0, 1}));
    map->ChangeMapMode();
    EXPECT_EQ(VisibleCities(), LinksOf(layout, {0, 1}));
}

TEST_F(MapControllerTest, TutorialStep19ShowsOnlyTheHomeCityAndCity1AndMovesOnTo20) {
    // Steps 0 to 18 are done and 19 is the first open one. This has to be set before the map
    // opens, since the step is acted on during the load.
    TutorialAt(19);
    OpenMap();
    EXPECT_EQ(VisibleCities(), (std::set<int>{0, 1}));
    EXPECT_EQ(map->tutorialController->lastActivatedStep, 20);
}

TEST_F(MapControllerTest, IconLooksFollowModeLevelAndStars) {
    // Three cities cover the looks: city 1 is a level 4 colony, city 2 a level 1 colony with two
    // stars, and city 4 stays an enemy.
    PSC::CitiesConquered[1] = true;
    PSC::CitiesLevel[1] = 4;
    PSC::CitiesConquered[2] = true;
    PSC::CitiesLevel[2] = 1;
    PSC::CitiesStars[2] = 2;
    OpenMap();
    CityIcon* enemy = City(4);
    EXPECT_EQ(enemy->LabelText(), std::to_string(enemy->cityStrength));
    EXPECT_FALSE(enemy->objectPlus->activeSelf());
    EXPECT_EQ(City(1)->renderer->sprite, City(1)->cityIcon[4]);
    EXPECT_FALSE(City(1)->objectPlus->activeSelf()) << "a level-4 colony has no upgrade mark";
    EXPECT_TRUE(City(2)->objectPlus->activeSelf());
    EXPECT_EQ(City(2)->LabelText(), "");
    EXPECT_FLOAT_EQ(City(2)->transform()->localScale.x, 0.5f);

    map->ChangeMapMode();
    EXPECT_EQ(City(2)->rendererStars->sprite, City(2)->cityIconStars[2]);
    EXPECT_EQ(City(2)->LabelText(), std::to_string(City(2)->cityStrength));
    EXPECT_FALSE(City(2)->objectPlus->activeSelf()) << "defence mode never shows the mark";
    EXPECT_FLOAT_EQ(City(2)->rendererStars->transform()->localPosition.y, -0.07f);
    // The defended colony's strength reads at an enemy city's label size, under its castle, not in its middle.
    game->Step();
    const engine::Transform* colonyLabel = City(2)->labelText->transform();
    const engine::Transform* enemyLabel = enemy->labelText->transform();
    // World scale is compared because the icons themselves may be scaled, as the 0.5 checked above
    // shows; equal local scales would not prove equal size on screen.
    EXPECT_NEAR(colonyLabel->lossyScale().x, enemyLabel->lossyScale().x, 1e-4f);
    EXPECT_LT(colonyLabel->position().y, City(2)->transform()->position().y - 0.5f) << "below the castle's foot";
    EXPECT_LT(City(2)->rendererStars->transform()->position().y, colonyLabel->position().y) << "the stars under the number";
}

struct TapCase {
    const char* name;
    MapMode mode;
    int city;
    bool conquered;
    int stars;
    int tutorialStep;   // 28: tutorial done
    const char* opens;  // "attack", "upgrade", "defend", "done" or "" for nothing
};

TEST_F(MapControllerTest, ATapRoutesByModeConquestStarsAndTutorialStep) {
    const TapCase cases[] = {
        {"enemy city, invasion", MapMode::Invasion, 4, false, 0, 28, "attack"},
        {"colony, invasion", MapMode::Invasion, 1, true, 0, 28, "upgrade"},
        {"home city, invasion", MapMode::Invasion, 0, true, 3, 28, ""},
        {"tutorial 25, other city", MapMode::Invasion, 2, true, 0, 25, ""},
        {"tutorial 25, city 1", MapMode::Invasion, 1, true, 0, 25, "upgrade"},
        {"colony with 1 star, defence", MapMode::DefendColony, 1, true, 1, 28, "defend"},
        {"colony with 3 stars, defence", MapMode::DefendColony, 1, true, 3, 28, "done"},
        {"tutorial 25 is not asked in defence", MapMode::DefendColony, 2, true, 0, 25, "defend"},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per table row, so each row rebuilds the
        // fixture by hand. Otherwise windows, stars and conquests from one row would reach the
        // next.
        TearDown();
        SetUp();
        PSC::CitiesConquered[static_cast<size_t>(c.city)] = c.conquered;
        PSC::CitiesStars[static_cast<size_t>(c.city)] = c.stars;
        // Rows on city 2 also hold city 1; the OR keeps the value the row itself set. The row for
        // city 4 leaves city 1 unconquered.
        PSC::CitiesConquered[1] = PSC::CitiesConquered[1] || c.city == 2;
        TutorialAt(c.tutorialStep);
        MapController::mapMode = c.mode;
        // -7 is no city's index, so finding it unchanged after a tap proves that the tap wrote
        // nothing.
        EnemyPrefsController::LevelIndex = -7;
        OpenMap();
        CityIcon* icon = City(c.city);
        // The icon is forced active because a row's city may be hidden by the fog, and OnTap is
        // called directly so that only the routing is tested.
        icon->gameObject()->SetActive(true);
        icon->OnTap();
        const std::string opens = c.opens;
        EXPECT_EQ(attack->windowOpen(), opens == "attack");
        EXPECT_EQ(upgrade->windowOpen(), opens == "upgrade");
        engine::GameObject* defend = Window(Window::DefendColony);
        engine::GameObject* done = Window(Window::DefendColonyDone);
        // Window gives null for a window that was not instantiated, so both that and an inactive
        // one count as closed.
        EXPECT_EQ(defend && defend->activeSelf(), opens == "defend");
        EXPECT_EQ(done && done->activeSelf(), opens == "done");
        if (opens == "attack") {
            EXPECT_EQ(EnemyPrefsController::LevelIndex, c.city);
            EXPECT_EQ(EnemyPrefsController::CityStrength, icon->cityStrength);
            // The cost table has no entry for the home city and starts with city 1, so city 4
            // reads entry 3.
            EXPECT_EQ(EnemyPrefsController::CityCostIndex, ConfigPrefsController::colonyCostIndex_hardcoded[c.city - 1]);
            EXPECT_EQ(EnemyPrefsController::FactionSelected, icon->cityFaction);
        }
        if (opens == "defend" || opens == "done") {
            auto record = icon->GetCityData();
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(EnemyPrefsController::LevelIndex, c.city);
            EXPECT_EQ(EnemyPrefsController::CityDifficultyIndex, c.stars);
            // The star count selects the defending army: one star takes the record's lists ending
            // in _1, while three stars leave the army empty with strength 0. A row with no stars
            // gets only the checks above.
            if (c.stars == 1) {
                EXPECT_EQ(EnemyPrefsController::ArmySoldiers, record->armySoldiers_1);
                EXPECT_EQ(EnemyPrefsController::AllSoldiersStrengthIndex, record->armySoldiersStrengthIndex_1);
            } else if (c.stars == 3) {
                EXPECT_TRUE(EnemyPrefsController::ArmySoldiers.empty());
                EXPECT_EQ(EnemyPrefsController::AllSoldiersStrengthIndex, 0);
            }
        }
        // The home city's row is the one that reaches this check; the blocked tap on city 2 is
        // left out of it.
        if (opens.empty() && c.city != 2) {
            EXPECT_EQ(EnemyPrefsController::LevelIndex, -7);
        }
        if (c.tutorialStep == 25 && c.city == 1) {
            EXPECT_EQ(map->tutorialController->lastActivatedStep, 26);
        }
    }
}

TEST_F(MapControllerTest, ATapWhileAWindowIsOpenIsIgnored) {
    OpenMap();
    attack->OpenWindow();
    game->Step(1);
    EnemyPrefsController::LevelIndex = -7;
    City(2)->OnTap();
    EXPECT_EQ(EnemyPrefsController::LevelIndex, -7);
}

TEST_F(MapControllerTest, AFingerOnACityIconOpensTheArmyWindow) {
    OpenMap();
    ASSERT_TRUE(Visible(1));
    // Goes through the interface driver by object name, unlike the direct OnTap calls above, so
    // the path from finger to icon is covered too.
    ASSERT_TRUE(ui->Tap("City_1"));
    game->Step(1);
    EXPECT_TRUE(attack->windowOpen());
    EXPECT_EQ(EnemyPrefsController::LevelIndex, 1);
}

TEST_F(MapControllerTest, AWonDefencePaysByStarsMakesOneCrystalPerGemAndHoldsStarsAtThree) {
    struct Case {
        int starsAfterWin;
        int gems;
        int starsKept;
    };
    // The stars already include the win just made. One star pays 1 gem and three pay 3, while a
    // fourth still pays 3 and is cut back to three.
    for (const Case c : {Case{1, 1, 1}, Case{3, 3, 3}, Case{4, 3, 3}}) {
        SCOPED_TRACE(c.starsAfterWin);
        TearDown();
        SetUp();
        PSC::CitiesConquered[1] = true;
        PSC::CitiesStars[1] = c.starsAfterWin;
        // LevelIndex tells the map which city was defended. It and the victory flag must be in
        // place before the load, which pays the gems and clears the flag.
        EnemyPrefsController::LevelIndex = 1;
        MapController::ComingFromDefenceVictory = true;
        PSC::playerGems(10);
        OpenMap();
        EXPECT_FALSE(MapController::ComingFromDefenceVictory);
        EXPECT_EQ(PSC::playerGems(), 10 + c.gems);
        EXPECT_EQ(PSC::CitiesStars[1], c.starsKept);
        // Crystals are counted right after the load, while they are still in flight.
        EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<AnimationVictoryMap>().size()), c.gems);
        game->StepSeconds(2.0f);
        EXPECT_TRUE(engine::FindObjectsOfType<AnimationVictoryMap>().empty()) << "each crystal lands and goes";
        EXPECT_EQ(display->textGems->text, std::to_string(10 + c.gems));
    }
}

// The authored map: every strength has its record, the cost index table holds
// and conquering in cost order always finds the next city visible.
TEST_F(MapControllerTest, TheAuthoredMapOpensOutwardFromHomeInCostOrder) {
    // Home is city 0, followed by 155 cities to conquer; the record check starts at 1 and skips
    // home.
    ASSERT_EQ(layout.cities.size(), 156u);
    for (size_t c = 1; c < layout.cities.size(); ++c)
        EXPECT_NE(CityData::LoadForStrength(layout.cities[c].strength), nullptr) << "city " << c;
    const auto& ci = ConfigPrefsController::colonyCostIndex_hardcoded;
    EXPECT_EQ(ci[0], 0);      // city 1
    EXPECT_EQ(ci[55], 64);    // city 56
    EXPECT_EQ(ci[77], 92);    // city 78
    EXPECT_EQ(ci[99], 55);    // city 100
    EXPECT_EQ(ci[108], 86);   // city 109
    EXPECT_EQ(ci[114], 114);  // city 115
    EXPECT_EQ(ci[120], 12);   // city 121
    EXPECT_EQ(ci[154], 155);  // city 155

    // Cities 1 to 120 are ordered by cost, and 121 to 155 are sorted apart and appended. City 121
    // costs only index 12 but still comes after the first 120. The stable sort keeps equal costs
    // in city order.
    std::vector<int> order;
    for (int c = 1; c <= 120; ++c) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ci[a - 1] < ci[b - 1]; });
    std::vector<int> egypt;
    for (int c = 121; c <= 155; ++c) egypt.push_back(c);
    std::stable_sort(egypt.begin(), egypt.end(), [&](int a, int b) { return ci[a - 1] < ci[b - 1]; });
    order.insert(order.end(), egypt.begin(), egypt.end());
    std::set<int> held{0};
    // Replays the conquest from home alone. A city counts as seen only if a held city lists it in
    // its own links, the same direction the fog uses, and it is then held for the following turns.
    for (int c : order) {
        bool seen = false;
        for (int h : held)
            for (int l : layout.cities[static_cast<size_t>(h)].links) seen |= l == c;
        ASSERT_TRUE(seen) << "city " << c << " is hidden when its turn comes";
        held.insert(c);
    }
    // Squared distance is enough here, as the values are only compared with each other.
    auto dist = [&](int c) {
        const float dx = layout.cities[c].x - layout.cities[0].x, dy = layout.cities[c].y - layout.cities[0].y;
        return dx * dx + dy * dy;
    };
    EXPECT_LT(dist(1), dist(order[60])) << "early cities lie near home";
}

} // namespace
} // namespace map_test
