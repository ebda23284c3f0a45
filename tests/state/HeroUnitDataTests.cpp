/*
 * Checks the hero records loaded from ConfigHeroesData and the values they derive from other
 * state. Levels come from the static heroeLvl array of PlayerSaveController, stats and prices from
 * ConfigPrefsController, and texts from Localization. Tests that need their own texts or hero list
 * redirect the content directory to a temporary one and restore it at the end.
 */
#include "state/HeroUnitData.h"

#include <gtest/gtest.h>

#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Localization.h"
#include "state/ConfigPrefsController.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/TempDir.h"

using P = PlayerSaveController;

namespace {

using HeroUnit = test::StateTest;

// Hero type 0 has no record, so the hero at position k has type k + 1 and index k. The index
// selects the hero's saved level, so reordering the list would attach levels to the wrong heroes.
TEST_F(HeroUnit, TheListHoldsEveryHeroInTypeOrder) {
    auto list = ConfigHeroesData::Load();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->heroes.size(), 7u);
    for (size_t k = 0; k < list->heroes.size(); ++k) {
        const HeroUnitData& hero = list->heroes[k];
        EXPECT_EQ(static_cast<size_t>(hero.heroType), k + 1);
        EXPECT_EQ(hero.heroIndex(), static_cast<int>(k));
        EXPECT_EQ(hero.faction, Faction::Dravikan);
        EXPECT_GT(hero.baseHealthPoints, 0);
        EXPECT_GT(hero.baseAttack + hero.baseRangedAttack, 0);
        EXPECT_FALSE(hero.keyHeroName.empty());
        EXPECT_FALSE(hero.nameHeroTemplate.empty());
        EXPECT_NE(hero.cohortType, UnitType::Siege);
    }
}

TEST_F(HeroUnit, LevelComesFromTheSaveModel) {
    auto list = ConfigHeroesData::Load();
    ASSERT_NE(list, nullptr);
    // A reference into the list, so the list must stay alive while it is used. The record holds no
    // level of its own: each write to heroeLvl[5] below shows at the next call.
    HeroUnitData& vesta = list->heroes[5];
    EXPECT_EQ(vesta.currentLevel(), 0);
    EXPECT_FALSE(vesta.heroUnlocked());
    EXPECT_FALSE(vesta.maxLevel());
    P::heroeLvl[5] = 149;
    EXPECT_TRUE(vesta.heroUnlocked());
    EXPECT_FALSE(vesta.maxLevel());
    P::heroeLvl[5] = 150;
    EXPECT_TRUE(vesta.maxLevel());
    // The maximum is tested as 150 or more, so a saved level beyond it still counts as the
    // maximum.
    P::heroeLvl[5] = 151;
    EXPECT_TRUE(vesta.maxLevel());

    P::heroeLvl[5] = 20;
    // An argument of -1 stands for the current level, here 20, while any other level asked for
    // below is used as given.
    EXPECT_EQ(vesta.GetHeroHealth(-1), vesta.GetHeroHealth(20));
    EXPECT_EQ(vesta.GetHeroAttack(-1),
              ConfigPrefsController::GetUnitsDravikanHeroAttack(vesta.baseAttack, 20));
    EXPECT_EQ(vesta.GetHeroRangedAttack(3),
              ConfigPrefsController::GetUnitsDravikanHeroRangedAttack(vesta.baseRangedAttack, 3));
    EXPECT_EQ(vesta.GetHeroDefence(-1), ConfigPrefsController::GetUnitsDravikanHeroDefence(vesta.baseDefence, 20));
    // The upgrade price follows the current level, not the argument.
    EXPECT_EQ(vesta.GetHeroUpgradePrice(5), vesta.GetHeroUpgradePrice(99));
    EXPECT_EQ(vesta.GetHeroUpgradePrice(5), ConfigPrefsController::GetHeroPrice(5));
}

// Placeholders are filled from keyHeroPowerValues by position, {0} with 25 and {1} with 4. With no
// values the text is returned as it stands, placeholders included. Name and description are also
// kept in _name and _description.
TEST_F(HeroUnit, PowerDescriptionFormatsOnlyWithValues) {
    test::TempDir dir;
    dir.Write("Localization/English.json",
              R"({"HEROES/name_x":"Xena","HEROES/power_x":"Deals {0}% more for {1} s"})");
    engine::DataFiles::SetContentDir(dir.Path());
    engine::Localization::Reset();

    HeroUnitData hero;
    hero.keyHeroName = "HEROES/name_x";
    hero.keyHeroPowerDescription = "HEROES/power_x";
    hero.keyHeroPowerValues = {"25", "4"};
    EXPECT_EQ(hero.unitName(), "Xena");
    EXPECT_EQ(hero._name, "Xena");
    EXPECT_EQ(hero.powerDescription(), "Deals 25% more for 4 s");
    hero.keyHeroPowerValues.clear();
    EXPECT_EQ(hero.powerDescription(), "Deals {0}% more for {1} s");
    EXPECT_EQ(hero._description, "Deals {0}% more for {1} s");

    engine::DataFiles::ResetContentDir();
    engine::Localization::Reset();
}

// The record stores a bare name, and the load puts Soldiers/Heroes/ in front of it. An
// unregistered path gives an empty string; a registered one is returned and kept in HeroTemplate.
TEST_F(HeroUnit, TemplateLoadsOnlyWhenRegistered) {
    HeroUnitData hero;
    hero.nameHeroTemplate = "Hero_Nobody";
    EXPECT_EQ(hero.LoadHeroTemplate(), "");
    engine::Resources::RegisterTemplate("Soldiers/Heroes/Hero_Nobody",
                                        [](engine::Transform*) { return engine::GameObject::Create("hero"); });
    EXPECT_EQ(hero.LoadHeroTemplate(), "Soldiers/Heroes/Hero_Nobody");
    EXPECT_EQ(hero.HeroTemplate, "Soldiers/Heroes/Hero_Nobody");
    // The template registry is shared, so the entry is removed before other tests run.
    engine::Resources::ClearTemplates();
}

// One unreadable hero type rejects the whole list instead of leaving a gap, which would shift the
// position of every later hero. The logged error quotes the name so the entry can be found.
TEST_F(HeroUnit, AnUnknownHeroNameMakesNoList) {
    test::TempDir dir;
    dir.Write("Heroes/ConfigHeroesData.json", R"({"heroes":[{"heroType":"Zeus"}]})");
    engine::DataFiles::SetContentDir(dir.Path());
    engine::LogCapture log;
    EXPECT_EQ(ConfigHeroesData::Load(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Zeus"));
    engine::DataFiles::ResetContentDir();
}

} // namespace
