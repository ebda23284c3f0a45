// Home waves and an invasion on the full main scene with the defences in it:
// towers fired whenever ready, a catapult thrown at the nearest enemy, the war
// cry used, wall archers shooting on their own; and in an invasion the enemy
// city's towers, catapults, archers and defenders acting by themselves.
#include "tests/battle/MainSceneFixture.h"

#include "battle/ArrowBehaviour.h"
#include "battle/ArrowBoulderBehaviour.h"
#include "battle/ArrowVoltBehaviour.h"
#include "battle/CatapultController.h"
#include "battle/DefencesController.h"
#include "battle/TowerController.h"
#include "battle/WallArcher.h"
#include "content/DefenceTemplates.h"
#include "map/WaveDravikan.h"

#include <set>

namespace battle_test {
namespace {

// Plays whole waves on the main scene with a scripted player at the defence buttons, and records
// which projectiles appeared. The tests judge the outcome by those tallies and by the screen the
// game ends on, not by exact frames.
class DefencesScene : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // The templates are registered before any test opens the scene, and any aim left in the
        // controller's static state is dropped, since an open aim would block the next one.
        content::RegisterDefenceTemplates();
        DefencesController::ClearAim();
    }

    void Open(WorldScreen screen) {
        OpenMainScene(screen);
        controls = main->GetComponent<DefencesController>();
        // A controller is added only if the scene has none, because two on one object would both
        // run the defences.
        if (!controls) controls = main->gameObject()->AddComponent<DefencesController>();
        game->Step();
    }

    // What the projectiles on the field are this frame, counted once each.
    void CountProjectiles() {
        // A projectile stays on the field for many frames, so its instance id goes into a set,
        // where repeats change nothing. The size of the set is the number of different projectiles
        // seen.
        for (auto* v : engine::FindObjectsOfType<ArrowVoltBehaviour>()) bolts.insert(v->GetInstanceID());
        // The tag keeps arrows from other shooters out of the tally.
        for (auto* a : engine::FindObjectsOfType<ArrowBehaviour>())
            if (a->gameObject()->tag == "ArrowDefence") arrows.insert(a->GetInstanceID());
        // Boulders that have not been thrown yet do not count.
        for (auto* b : engine::FindObjectsOfType<ArrowBoulderBehaviour>())
            if (b->isShooted) boulders.insert(b->GetInstanceID());
    }

    // The player's hand on the defence buttons.
    void UseDefences() {
        // The buttons are used only while a home wave is being fought, so the script does nothing
        // between waves or during an invasion.
        if (MainController::worldScreen != WorldScreen::UpgradeStarted) return;
        if (controls->TowersReady()) controls->ButtonPressShootTower();
        const auto& cats = up->catapultsController();
        if (!cats.empty() && cats[0] && cats[0]->IsReloaded()) {
            // Nearest means the smallest x among living attackers that have come within x 30. With
            // attackers at 12, 25 and 40 the throw goes to 12; with only the one at 40 the
            // catapult keeps its load.
            CohortSoldier* nearest = nullptr;
            for (const auto& ref : CohortSoldier::SoldiersWithTag("CohortAttack"))
                if (CohortSoldier* s = ref.get(); s && !s->IsDeadOrFled() && s->transform()->position().x < 30.0f &&
                                                  (!nearest || s->transform()->position().x < nearest->transform()->position().x))
                    nearest = s;
            if (nearest) {
                // The aim is opened and closed within the same frame. Left open, it would block
                // the war cry below, as only one aim can be active at a time.
                controls->ButtonPressShootCatapult(0);
                controls->FinishedCatapultShoot(false, nearest->transform()->position());
            }
        }
        // A full meter is not enough: while a cry is still active a second one would be wasted.
        if (main->timeReloadPowerCounter[0] >= main->timeReloadPower[0] && !UpgradesController::isWarcryActive) {
            controls->ButtonPressPower(0);
            ++warCries;
        }
    }

    // Plays one wave to its end. The return to the Upgrade screen marks the finish, and the wave
    // number tells the result: one higher means won, anything else lost. If neither comes within
    // 7200 steps the wave is reported as stuck.
    Result PlayDefendedWave(int maxFrames = 30 * 240) {
        // Read before the wave starts, as the result is judged by comparison with it.
        const int waveBefore = PlayerSaveController::playerWave();
        main->StartWave(WorldScreen::Upgrade);
        for (int f = 0; f < maxFrames; ++f) {
            // The buttons are pressed before the step and the projectiles counted after it, so
            // whatever the step launches is seen in the same pass.
            PressSpawnWhenReady();
            UseDefences();
            game->Step();
            CountProjectiles();
            if (MainController::worldScreen == WorldScreen::Upgrade)
                return PlayerSaveController::playerWave() == waveBefore + 1 ? Result::Won : Result::Lost;
        }
        return Result::Stuck;
    }

    DefencesController* controls = nullptr;
    // The ids pile up over every wave a test plays; nothing clears them in between.
    std::set<uint64_t> bolts, arrows, boulders;
    int warCries = 0;
};

TEST_F(DefencesScene, HomeWavesWithEveryDefenceFiring) {
    // The levels are stored before the scene opens, so that they are there when it builds the wall
    // and its archers.
    engine::PlayerPrefs::SetInt("wallLvl", 25);
    engine::PlayerPrefs::SetInt("archersLvl", 6);
    PlayerSaveController::GeneralTechPowers_WarCry = 1;
    Open(WorldScreen::Upgrade);
    // Set a second time so the level is certain to be 1 during the waves, even if opening the
    // scene loaded saved values over it.
    PlayerSaveController::GeneralTechPowers_WarCry = 1;
    ASSERT_FALSE(up->towersController().empty());
    // The first slot matters most: the tower meter does not fill while it is empty.
    ASSERT_NE(up->towersController().front().get(), nullptr) << "a tower in the first slot";
    ASSERT_NE(up->catapultsController().front().get(), nullptr);
    ASSERT_FALSE(engine::FindObjectsOfType<WallArcher>().empty());
    int won = 0;
    for (int i = 0; i < 10; ++i) {
        const Result r = PlayDefendedWave();
        // A stuck wave ends the test, since the next one would be started on top of a battle still
        // running.
        ASSERT_NE(r, Result::Stuck) << "wave " << PlayerSaveController::playerWave();
        won += r == Result::Won ? 1 : 0;
        EXPECT_FALSE(DefencesController::IsShootingCatapult);
    }
    // One loss in ten is accepted, because these are full battles and the test is about the
    // defences working, not about perfect play.
    EXPECT_GE(won, 9);
    // These are totals over all ten waves, so the limits ask for steady fire, for example more
    // than one bolt per wave on average.
    EXPECT_GT(bolts.size(), 10u) << "tower volleys";
    EXPECT_GT(arrows.size(), 20u) << "wall archers";
    EXPECT_GT(boulders.size(), 3u) << "catapult throws";
    EXPECT_GT(warCries, 0);
    EXPECT_GT(kills, 0);
}

TEST_F(DefencesScene, InvasionTheEnemyCityDefendsItself) {
    // The enemy city is described in full before Open, which builds the scene from it.
    EnemyPrefsController::FactionSelected = Faction::Italian;
    EnemyPrefsController::WallLvl = 1;
    EnemyPrefsController::TowerLvl = 20;
    EnemyPrefsController::TowerAmmo = {TowerAmmoType::Big, TowerAmmoType::Small};
    EnemyPrefsController::TowerAmmoBigLvl = 5;
    EnemyPrefsController::TowerAmmoSmallLvl = 5;
    EnemyPrefsController::CatapultAmmo = {CatapultAmmoType::Small};
    EnemyPrefsController::CatapultAmmoSmallLvl = 5;
    EnemyPrefsController::ArchersAmount = 4;
    EnemyPrefsController::ArchersLvl = 10;
    EnemyPrefsController::SoldiersPerCohort = 4;
    EnemyPrefsController::SoldiersSpawnTime = 2.0f;
    auto* army = engine::GameObject::Create("Army")->AddComponent<WaveDravikan>();
    // The army is created before the main scene opens and has to survive the loading.
    engine::DontDestroyOnLoad(army->gameObject());
    // All four lists have 18 entries and share one index per slot. Only slots 0, 1, 2, 6, 7 and 12
    // hold soldiers; the rest stay None.
    std::vector<ArmyType> kinds(18, ArmyType::None);
    for (int i : {0, 1, 2, 6, 7, 12}) kinds[static_cast<size_t>(i)] = ArmyType::Soldier;
    army->SetData(std::vector<Faction>(18, Faction::Dravikan), kinds, std::vector<int>(18, 2), std::vector<int>(18, 0));
    Open(WorldScreen::Attack);
    ASSERT_FALSE(up->towersController().empty());
    ASSERT_NE(up->towersController().front().get(), nullptr);
    ASSERT_NE(up->catapultsController().front().get(), nullptr);

    const size_t enemiesBefore = up->cohortsEnemyArray.size();
    main->StartWave(WorldScreen::Attack);
    ASSERT_EQ(MainController::worldScreen, WorldScreen::AttackStarted);
    int defendersSpawned = 0;
    // Starts far above any real health, so a lower value at the end shows that the player's
    // soldiers were seen on the field.
    float lowestPlayerHp = 1e9f;
    // Runs until the battle leaves the AttackStarted screen, or for 3600 steps at most.
    for (int f = 0; f < 30 * 120 && MainController::worldScreen == WorldScreen::AttackStarted; ++f) {
        const size_t n = up->cohortsEnemyArray.size();
        game->Step();
        // Only growth is counted: going from 5 to 7 adds two, while a shrinking list adds nothing.
        // The size is taken before each step for this purpose.
        if (up->cohortsEnemyArray.size() > n) defendersSpawned += static_cast<int>(up->cohortsEnemyArray.size() - n);
        CountProjectiles();
        // In an invasion the player is the attacker, so this tag now marks the player's own
        // soldiers.
        for (const auto& ref : CohortSoldier::SoldiersWithTag("CohortAttack"))
            if (CohortSoldier* s = ref.get()) lowestPlayerHp = std::min(lowestPlayerHp, s->statsHP);
    }
    EXPECT_GT(defendersSpawned, 0) << "the enemy city sends its defenders";
    for (size_t i = enemiesBefore; i < up->cohortsEnemyArray.size(); ++i) {
        // Cohorts already destroyed leave an empty reference in the list and are passed over.
        if (Cohort* c = up->cohortsEnemyArray[i].get()) {
            EXPECT_EQ(c->stance, CohortStance::Defender);
        }
    }
    // The loop never calls UseDefences, so every projectile counted here was launched without a
    // button press.
    EXPECT_GT(bolts.size(), 0u) << "the enemy towers fire by themselves";
    EXPECT_GT(boulders.size(), 0u) << "the enemy catapult throws by itself";
    EXPECT_GT(arrows.size(), 0u) << "the enemy city's wall archers shoot";
    EXPECT_LT(lowestPlayerHp, 1e9f);
}

} // namespace
} // namespace battle_test
