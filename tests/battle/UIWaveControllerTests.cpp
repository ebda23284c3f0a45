// The wave bar: titles, icons, the army bar's slide along its mini-waves, and
// the legion banners of an invasion.
#include <gtest/gtest.h>

#include "battle/UIController.h"
#include "battle/UIWaveController.h"
#include "battle/WaveController.h"
#include "content/BattleDisplay.h"
#include "engine/Canvas.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/RectTransform.h"
#include "tests/battle/MainSceneFixture.h"

namespace {

using engine::GameObject;

// The names in the path are not the enum's own: Gallic becomes Gaul, Archer becomes Ranged and
// Sword becomes Melee. A change to either mapping has to keep matching the icon templates.
TEST(UIWaveControllerRules, IconPathsByFactionAndKind) {
    EXPECT_EQ(UIWaveController::IconPath(Faction::Italian, UnitType::Archer), "Canvas/WaveIcons/WaveIcon_Italian_Ranged");
    EXPECT_EQ(UIWaveController::IconPath(Faction::Gallic, UnitType::Spear), "Canvas/WaveIcons/WaveIcon_Gaul_Spear");
    EXPECT_EQ(UIWaveController::IconPath(Faction::Iberian, UnitType::Sword), "Canvas/WaveIcons/WaveIcon_Iberian_Melee");
    EXPECT_EQ(UIWaveController::IconPath(Faction::Carthaginian, UnitType::Siege), "Canvas/WaveIcons/WaveIcon_Carthaginian_Siege");
    // Factions outside 1..4 have no faction part.
    EXPECT_EQ(UIWaveController::IconPath(Faction::Dravikan, UnitType::Mounted), "Canvas/WaveIcons/WaveIcon_Mounted");
    EXPECT_EQ(UIWaveController::IconPath(Faction::Egyptian, UnitType::Mounted), "Canvas/WaveIcons/WaveIcon_Mounted");
}

// IconX takes an index and a count and centres the icons on zero: two stand 50 apart at -25 and
// 25, three reach from -40 to 40. HolderX gives the stop for each mini-wave, moving from right to
// left; the middle stop is 7.5, so the two slides differ in length.
TEST(UIWaveControllerRules, IconPlacesAndHolderStops) {
    EXPECT_EQ(UIWaveController::IconX(0, 2), -25.0f);
    EXPECT_EQ(UIWaveController::IconX(1, 2), 25.0f);
    EXPECT_EQ(UIWaveController::IconX(0, 3), -40.0f);
    EXPECT_EQ(UIWaveController::IconX(2, 3), 40.0f);
    EXPECT_EQ(UIWaveController::HolderX(0), 100.0f);
    EXPECT_EQ(UIWaveController::HolderX(1), 7.5f);
    EXPECT_EQ(UIWaveController::HolderX(2), -100.0f);
}

// Builds the bar by hand: both controllers sit on one driver object, and the parent, title,
// markers and banners are made on a canvas and assigned to the bar's fields. The tests then set
// the wave clock or the cohort queue on `waves`, call UpdateTopBar and step the game where the
// result needs time to pass.
class WaveBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The world screen and the saved wave are static and would otherwise carry over from one
        // test to the next.
        battle_test::ResetBattleStatics();
        game = std::make_unique<test::HeadlessGame>();
        content::RegisterBattleDisplay();
        MainController::worldScreen = WorldScreen::UpgradeStarted;
        GameObject* driver = GameObject::Create("Driver");
        waves = driver->AddComponent<WaveController>();
        bar = driver->AddComponent<UIWaveController>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(canvas);
        bar->transformParent = engine::RectTransform::Create("transformParent", canvas->transform(), {200, 50})->gameObject();
        bar->textBar = engine::RectTransform::Create("textBar", canvas->transform())->gameObject()->AddComponent<engine::Text>();
        // One marker and one banner for each index from 0 to 2, matching the three mini-waves and
        // the three legions the tests look at.
        for (int i = 0; i < 3; ++i) {
            bar->objectsSpawn.push_back(engine::RectTransform::Create("m" + std::to_string(i), canvas->transform())
                                            ->gameObject()->AddComponent<engine::Image>());
            bar->objectsBanner.push_back(engine::RectTransform::Create("b" + std::to_string(i), canvas->transform())
                                             ->gameObject()->AddComponent<engine::Image>());
        }
        // The first frame runs only after every field above is filled, so the controllers start
        // with a complete bar.
        game->Step();
    }
    // The game is destroyed first and the templates are cleared after it, so nothing in the scene
    // is alive when they go.
    void TearDown() override {
        game.reset();
        engine::Resources::ClearTemplates();
    }
    // Empty slots are skipped, so the size of the result is the number of icons on show. A name is
    // the last part of the icon's path, without "Canvas/WaveIcons/".
    std::vector<std::string> Icons() const {
        std::vector<std::string> out;
        for (auto& i : bar->iconsArray)
            if (i) out.push_back(i->name);
        return out;
    }
    bool MarkerShown(int i) const { return bar->objectsSpawn[static_cast<size_t>(i)]->gameObject()->activeSelf(); }

    std::unique_ptr<test::HeadlessGame> game;
    WaveController* waves = nullptr;
    UIWaveController* bar = nullptr;
};

TEST_F(WaveBarTest, HomeTitleIsTheWaveWithSeparators) {
    PlayerSaveController::playerWave(1250);
    bar->waveString = "Wave";
    // Called without arguments, UpdateTopBar shows the home title, made from waveString and the
    // saved wave.
    bar->UpdateTopBar();
    EXPECT_EQ(bar->textBar->text, "Wave 1,250");
}

TEST_F(WaveBarTest, AnArmyWaveSlidesAlongItsMiniWavesAndHidesAfterTheThird) {
    using U = UnitType;
    // The clock runs down from waveTime, so the time elapsed is the difference: 53 - 47.9 is 5.1
    // s, and the later values give 25.1 s and 45.1 s. These move miniWaveIndex to 1, 2 and 3 in
    // turn.
    waves->waveTime = waves->waveTimeActual = 53.0f;
    bar->UpdateTopBar(BarType::Army, Faction::Italian, {U::Sword, U::Archer}, {U::Spear}, {U::Siege, U::Sword, U::Mounted});
    EXPECT_EQ(bar->HolderPosition(), 100.0f);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"WaveIcon_Italian_Melee", "WaveIcon_Italian_Ranged"}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(MarkerShown(i));
    // Sprite 0 marks the mini-wave at hand and sprite 1 one still to come.
    EXPECT_EQ(bar->objectsSpawn[0]->sprite, bar->spriteSpawn[0]);
    EXPECT_EQ(bar->objectsSpawn[1]->sprite, bar->spriteSpawn[1]);

    // 5 s in: the second mini-wave; the holder glides to 7.5 in a second.
    waves->waveTimeActual = 47.9f;
    game->Step();
    EXPECT_EQ(bar->miniWaveIndex, 1);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"WaveIcon_Italian_Spear"}));
    EXPECT_FALSE(MarkerShown(0)) << "a past marker hides";
    // The index, icons and markers change within a single frame, but the holder needs its second
    // to glide; 1.1 s lets it arrive, and the comparison allows for rounding.
    game->StepSeconds(1.1f);
    EXPECT_NEAR(bar->HolderPosition(), 7.5f, 1e-3f);

    waves->waveTimeActual = 27.9f;
    game->Step();
    game->StepSeconds(1.1f);
    EXPECT_EQ(bar->miniWaveIndex, 2);
    EXPECT_NEAR(bar->HolderPosition(), -100.0f, 1e-3f);
    EXPECT_EQ(Icons().size(), 3u);

    waves->waveTimeActual = 7.9f;
    game->Step();
    // Index 3 is one past the last mini-wave: no marker and no icon belongs to it, so code that
    // indexes by it must check the range first.
    EXPECT_EQ(bar->miniWaveIndex, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(MarkerShown(i));
    EXPECT_TRUE(Icons().empty());
}

TEST_F(WaveBarTest, AnElephantWaveShowsOneIcon) {
    // The three unit lists are empty, so the icon comes from the bar type and the faction alone.
    bar->UpdateTopBar(BarType::Elephants, Faction::Carthaginian, {}, {}, {});
    EXPECT_EQ(Icons(), (std::vector<std::string>{"WaveIcon_Carthaginian_Elephant"}));
}

TEST_F(WaveBarTest, InvasionBannersFollowTheColonyQueue) {
    MainController::worldScreen = WorldScreen::Defend;
    bar->rebelReinforcementsString = "Rebels";
    // Seven queued cohorts bring a second and a third legion; three bring only a second. The same
    // bar is updated twice, so the shorter queue must also hide the banner that the longer one
    // showed.
    waves->waveCohortFaction.assign(7, Faction::Gallic);
    bar->UpdateTopBar(BarType::Invasion, Faction::Gallic, {}, {}, {});
    EXPECT_EQ(bar->textBar->text, "Rebels");
    EXPECT_TRUE(bar->isSecondLegionPresent);
    EXPECT_TRUE(bar->isThirdLegionPresent);
    EXPECT_EQ(bar->objectsBanner[2]->sprite, bar->spriteBanner[1]);
    waves->waveCohortFaction.assign(3, Faction::Gallic);
    bar->UpdateTopBar(BarType::Invasion, Faction::Gallic, {}, {}, {});
    EXPECT_TRUE(bar->objectsBanner[1]->gameObject()->activeSelf());
    EXPECT_FALSE(bar->objectsBanner[2]->gameObject()->activeSelf());
}

// On the display's own template the bar names the group its icons show, and the legion on the field.
TEST_F(WaveBarTest, TheDisplayNamesTheComingGroupAndTheLegion) {
    GameObject* display = engine::Resources::Instantiate(UIController::kDisplayTemplatePath);
    ASSERT_NE(display, nullptr);
    engine::Transform* found = nullptr;
    // The caption is looked up by object name on the new display, while the test goes on driving
    // the fixture's own bar. Renaming the object breaks this lookup.
    for (engine::Text* t : display->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name == "WaveGroup") found = t->transform();
    ASSERT_NE(found, nullptr);
    auto caption = [&] { return found->gameObject()->GetComponent<engine::Text>()->text; };
    // The expected text is built from the localization table, so rewording the entry does not
    // break the test. Both numbers are filled in as they are given, and the groups count from 1:
    // after 25.1 s the index is 2 and the caption says 3 of 3.
    auto words = [](const char* key, int n, int of) {
        return engine::Numbers::Format(engine::Localization::Get(key), {std::to_string(n), std::to_string(of)});
    };
    using U = UnitType;
    waves->waveTime = waves->waveTimeActual = 53.0f;
    bar->UpdateTopBar(BarType::Army, Faction::Italian, {U::Sword}, {U::Spear}, {U::Siege});
    game->Step();
    EXPECT_EQ(caption(), words("HUD/wave_group", 1, 3));
    waves->waveTimeActual = 27.9f;
    game->Step(2);
    EXPECT_EQ(caption(), words("HUD/wave_group", 3, 3));
    waves->waveTimeActual = 7.9f;
    game->Step(2);
    EXPECT_EQ(caption(), "") << "every group is out";

    MainController::worldScreen = WorldScreen::Defend;
    waves->waveCohortFaction.assign(3, Faction::Gallic);
    bar->UpdateTopBar(BarType::Invasion, Faction::Gallic, {}, {}, {});
    game->Step();
    // Three cohorts make two legions, and the first of them is on the field.
    EXPECT_EQ(caption(), words("HUD/wave_legion", 1, 2));
    bar->UpdateTopBar();
    game->Step();
    EXPECT_EQ(caption(), "") << "a home wave between battles has no groups";
}

} // namespace
