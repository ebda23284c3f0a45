// A brand-new game played headless from the logo through the whole first-run
// tutorial by a script of taps on what the tutorial points at, and nothing else:
// the first waves, the wall and the archers, unit technology, the skill tree,
// the ballista's ammunition, the map, the first invasion and the first colony.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/StartScene.h"
#include "content/Content.h"
#include "content/TutorialTemplates.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "platform/Reachability.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/TempDir.h"

namespace {

// The start: the logo, the consent window, the loader, the main scene.
constexpr const char* kStart = R"(
wait 20
tap ButtonAccept
wait 30
)";

// Step 0: the welcome message.
constexpr const char* kWelcome = R"(
tap ButtonPressCloseWindow
)";

// A home wave, held by sending swordsmen out whenever the meter has refilled
// (the first time on the tutorial's lit sword button); the last wait covers the
// rest of the wave, the result banner and its handler.
constexpr const char* kHomeWave = R"(
tap ButtonPressNextWave
tap ButtonPressSpawnDefenceMeelee
wait 10
tap ButtonPressSpawnDefenceMeelee
wait 10
tap ButtonPressSpawnDefenceMeelee
wait 10
tap ButtonPressSpawnDefenceMeelee
wait 120
)";

// Steps 1 to 19 at home.
const std::string kHome = std::string(R"(
# step 1: the first wave; step 2: the battle freezes on the sword button
)") + kHomeWave + R"(
# step 4: the first victory's message; step 5: the wall and the archers
tap ButtonPressCloseWindow
tap ButtonPressUpgrade_0
tap ButtonPressUpgrade_1
# step 6: the second wave
)" + kHomeWave + R"(
# step 7: unit technology; 8: the first melee level; 9: its close; 10: the message
tap ButtonPressUpgradeUnits
tap ButtonPressUpgrade_0
tap ButtonPressClose
tap ButtonPressCloseWindow
# step 11: the third wave
)" + kHomeWave + R"(
# step 12: the general's tree; 13: a skill; 14: its close
tap ButtonPressUpgradeGeneral
tap ButtonUpgrade
tap ButtonClose
# step 15: the wall to level 3
tap ButtonPressUpgrade_0
tap ButtonPressUpgrade_0
# step 16: the ballista's ammunition; 17: its close
tap ButtonPressUpgradeBallistaAmmo_0
tap ButtonClose
# step 18: the fourth wave
)" + kHomeWave + R"(
# step 19: the map
tap ButtonPressMap
wait 3
)";

// Steps 20 to 27 on the map: the first invasion and the first colony.
constexpr const char* kMap = R"(
# step 20: the city next to home; 21: a card into the army; 22: the attack
tap City_1
tap UnitCard_Soldier_2
tap ButtonStartAttack
wait 10
# step 23: the invasion, won by the army sent
tap ButtonPressStartInvasion
wait 120
# step 24: the conquest's message; 25: the new colony; 26: its window closed
tap ButtonPressCloseWindow
tap City_1
tap CloseWindow
# step 27: the last message
tap ButtonPressCloseWindow
quit
)";

class TutorialControllerScript : public ::testing::Test {
protected:
    void SetUp() override {
        // A brand-new game as a fresh process starts it: earlier in-process runs
        // may have left the tutorial forced done or the battle's statics set.
        battle_test::ResetBattleStatics();
        content::RegisterAll();
        content::RegisterTutorialTemplates();
        // A device on a network: no start-up warning about the connection.
        platform::Reachability::ScriptReply(20);
    }
    void TearDown() override {
        platform::Reachability::Reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
    }

    app::RunResult Run(const std::string& script) {
        app::Options o;
        o.dataDir = dir.File("data");
        o.seed = 5;
        o.headless = true;
        o.script = dir.Write("tutorial.txt", script);
        app::HeadlessFrontEnd fe(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        return app::RunGame(o, fe, app::StartScene());
    }

    int Stored(const std::string& key) {
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        return store.GetInt(key, -1);
    }

    test::TempDir dir;
};

TEST_F(TutorialControllerScript, TheWelcomeMessageGreetsABrandNewGameAndClosesOnItsButton) {
    const app::RunResult r = Run(std::string(kStart) + kWelcome + "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_NE(Stored("tutorialStep_0"), 1) << "closing the message only lights the next-wave button";
}

TEST_F(TutorialControllerScript, ABrandNewGamePlaysTheWholeTutorialWithTapsAlone) {
    const app::RunResult r = Run(kStart + std::string(kWelcome) + kHome + kMap);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    for (int i = 0; i < 28; ++i) EXPECT_EQ(Stored("tutorialStep_" + std::to_string(i)), 1) << i;
}

} // namespace
