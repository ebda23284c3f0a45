// The display's buttons by meter, target and screen, the upgrade screen's rules
// and prices, and a headless game played from the display's own buttons.
#include <gtest/gtest.h>

#include "battle/CatapultController.h"
#include "battle/TavernBartenderController.h"
#include "battle/TowerController.h"
#include "battle/Touch_Battle.h"
#include "battle/WarfareZone.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "engine/Input.h"
#include "engine/Numbers.h"
#include "state/BalancePrefsController.h"
#include "tests/battle/BattleDisplayFixture.h"

namespace display_test {
namespace {

using P = PlayerSaveController;

TEST(UIControllerRules, SpawnLabelByMeter) {
    struct Case {
        float meter;
        const char* label;
    };
    // With 0.5 as the second argument the label changes at 0.5 and at 1.0. The values 0.49 and
    // 0.999 sit just below those limits, which pins both comparisons as inclusive.
    for (const Case& c : {Case{0.0f, "-"}, Case{0.49f, "-"}, Case{0.5f, "I"}, Case{0.999f, "I"}, Case{1.0f, "II"},
                          Case{1.6f, "II"}})
        EXPECT_EQ(UIController::SpawnLabel(c.meter, 0.5f), c.label) << c.meter;
    // A shorter unit never shows "-" for a full meter.
    EXPECT_EQ(UIController::SpawnLabel(1.0f, 0.25f), "II");
}

TEST(UIControllerRules, CardPictureIsTheFirstLineEntryNotBought) {
    // An entry of 3 counts as bought. In {3, 3, 1, 0} the first two are passed over and index 2 is
    // returned, and a line full of 3s gives the last index, 3, so the result still fits the array.
    EXPECT_EQ(UIController::CardIndex(std::array<int, 4>{3, 3, 1, 0}), 2);
    EXPECT_EQ(UIController::CardIndex(std::array<int, 4>{0, 0, 0, 0}), 0);
    EXPECT_EQ(UIController::CardIndex(std::array<int, 4>{3, 3, 3, 3}), 3);
}

TEST(UIControllerRules, TowerCanvasHeightByWallModel) {
    const float expected[6] = {1.5f, 1.7f, 2.0f, 2.5f, 0.0f, 0.0f};
    // Models 0 to 3 have a height. The values just outside, 4 and -1, must give 0.
    for (int w = 0; w < 4; ++w) EXPECT_EQ(UIController::WallHeightFor(w), expected[w]) << w;
    EXPECT_EQ(UIController::WallHeightFor(4), 0.0f);
    EXPECT_EQ(UIController::WallHeightFor(-1), 0.0f);
}

TEST(UIControllerRules, PausableTutorialSteps) {
    for (int step = -1; step <= 28; ++step) {
        // These five are the only steps in the range that may refuse a pause; locking or freeing
        // another one between -1 and 28 fails here.
        const bool locked = step == 7 || step == 8 || step == 12 || step == 13 || step == 16;
        EXPECT_EQ(UIController::TutorialStepPausable(step), !locked) << step;
    }
}

// --- battle buttons ----------------------------------------------------------------------

TEST_F(DisplayTest, SpawnButtonsFollowTheMeterOnTheBattleScreens) {
    Open();
    main->StartWave(WorldScreen::Upgrade);
    game->Step();
    engine::Button* melee = ButtonNamed("ButtonPressSpawnDefenceMeelee");
    ASSERT_NE(melee, nullptr);
    struct Case {
        float meter;
        bool ready;
        const char* label;
    };
    // Each limit is tried from just below and exactly on it. The closing 0.2 comes after a full
    // meter, so a button that became ready and then stuck would be caught.
    for (const Case& c : {Case{0.0f, false, "-"}, Case{0.49f, false, "-"}, Case{0.5f, true, "I"}, Case{0.999f, true, "I"},
                          Case{1.0f, true, "II"}, Case{0.2f, false, "-"}}) {
        up->timeSpawn = c.meter;
        ui->Update();   // the meters read this frame, without the driver refilling them
        EXPECT_EQ(Ready(melee), c.ready) << c.meter;
        EXPECT_EQ(Waiting(melee), !c.ready) << c.meter;
        EXPECT_EQ(finger->Text("playerSpawnText"), c.label) << c.meter;
    }
}

TEST_F(DisplayTest, ScreensShowTheirOwnCanvasesAndPanels) {
    Open();
    struct Case {
        WorldScreen screen;
        const char* base;
        bool battleOptions, upgradeOptions;
    };
    // Exactly one of the five canvases may be active on each screen, and the two option panels
    // swap with it. The order goes from battle to upgrade and back, so each change has to hide
    // what the previous screen showed.
    for (const Case& c : {Case{WorldScreen::UpgradeStarted, "canvasDefence", true, false},
                          Case{WorldScreen::Upgrade, "canvasUpgrade", false, true},
                          Case{WorldScreen::DefendStarted, "canvasDefence", true, false}}) {
        main->ChangeScreen(c.screen, false);
        const std::pair<const char*, engine::GameObject*> canvases[] = {
            {"canvasDefence", ui->canvasDefence.get()}, {"canvasUpgrade", ui->canvasUpgrade.get()},
            {"canvasAttack", ui->canvasAttack.get()}, {"canvasInvasion", ui->canvasInvasion.get()},
            {"canvasDefendColony", ui->canvasDefendColony.get()}};
        for (const auto& [name, canvas] : canvases) {
            ASSERT_NE(canvas, nullptr) << name;
            // The name is turned into a std::string because comparing two const char pointers
            // would compare addresses, not text.
            EXPECT_EQ(canvas->activeSelf(), std::string(name) == c.base) << name << " on " << static_cast<int>(c.screen);
        }
        EXPECT_EQ(ui->transformOptionsBattle->activeSelf(), c.battleOptions);
        EXPECT_EQ(ui->transformOptionsUpgrade->activeSelf(), c.upgradeOptions);
    }
}

TEST_F(DisplayTest, TowerButtonIsReadyOnlyWithAFullMeterAndATarget) {
    // Wall level 3 is the lowest at which the tower canvas shows, and the assertions below confirm
    // that a tower exists.
    Stored("wallLvl", 3);
    Open();
    main->StartWave(WorldScreen::Upgrade);
    game->Step();
    ASSERT_FALSE(up->towersController().empty());
    TowerController* tower = up->towersController().front().get();
    ASSERT_NE(tower, nullptr);
    engine::Button* button = ButtonNamed("ButtonPressShootTower");
    ASSERT_NE(button, nullptr);
    engine::GameObject* target = engine::GameObject::Create("Target");
    struct Case {
        float counter;
        bool target, ready;
    };
    // Neither condition is enough alone: an empty meter with a target waits, and so does a full
    // meter without one. The last case lowers the counter after two ready ones, so the button has
    // to go back to waiting.
    for (const Case& c : {Case{0.0f, true, false}, Case{5.0f, false, false}, Case{5.0f, true, true}, Case{50.0f, true, true},
                          Case{1.0f, true, false}}) {
        up->towerTimeReload = 5.0f;
        up->towerTimeReloadCounter = c.counter;
        tower->targetObject = c.target ? target : nullptr;
        ui->Update();
        EXPECT_EQ(Ready(button), c.ready) << c.counter << " " << c.target;
        EXPECT_EQ(Waiting(button), !c.ready) << c.counter << " " << c.target;
    }
    // A counter far over the reload still draws a full button.
    up->towerTimeReloadCounter = 50.0f;
    // 50 over a reload of 5 would be a fill of 10; the expected value of 1 shows that the fill is
    // capped.
    ui->Update();
    EXPECT_EQ(ui->buttonTowerImage->fillAmount, 1.0f);
}

TEST_F(DisplayTest, PowerButtonsFollowTheirCountersOnlyWhenOwned) {
    // Only the war cry is owned, so power 0 has a visible button while power 2 stays hidden.
    Stored("generalPowersWarCry", 1);
    Open();
    main->StartWave(WorldScreen::Upgrade);
    game->Step();
    engine::Button* warCry = ui->buttonDefencePowers[0].get();
    engine::Button* arrows = ui->buttonDefencePowers[2].get();
    ASSERT_TRUE(warCry && arrows);
    EXPECT_TRUE(warCry->gameObject()->activeSelf());
    EXPECT_FALSE(arrows->gameObject()->activeSelf()) << "an arrow rain not owned is not shown";
    // With a reload of 20 the counters give fills of 0, 0.995, 1 and 0.25. Only the full one is
    // ready, so 19.9 must not be rounded up.
    main->timeReloadPower[0] = 20.0f;
    for (float counter : {0.0f, 19.9f, 20.0f, 5.0f}) {
        main->timeReloadPowerCounter[0] = counter;
        ui->Update();
        EXPECT_EQ(Ready(warCry), counter >= 20.0f) << counter;
        EXPECT_NEAR(ui->buttonDefencePowersImage[0]->fillAmount, counter / 20.0f, 1e-6f);
    }
}

TEST_F(DisplayTest, TwoSpawnPressesWithinTheCooldownDeployOneCohort) {
    Open();
    main->StartWave(WorldScreen::Upgrade);
    int deployedSignals = 0;
    TarvelEventHandler::onBattallionDeployed.AddCallback([&] { ++deployedSignals; });
    const size_t before = up->cohortsFriendArray.size();
    // A full meter, labelled II in the rules above, is given so that the second press in the same
    // frame is turned down by the cooldown and not for lack of meter.
    up->timeSpawn = 1.0f;
    ui->ButtonPressSpawnDefenceMeelee();
    ui->ButtonPressSpawnDefenceMeelee();
    EXPECT_EQ(deployedSignals, 1);
    EXPECT_EQ(up->cohortsFriendArray.size(), before + 1);
    // The pause outlasts the cooldown, and the meter is filled again so that the third press
    // depends on the cooldown alone.
    game->StepSeconds(0.3f);
    up->timeSpawn = 1.0f;
    ui->ButtonPressSpawnDefenceMeelee();
    EXPECT_EQ(deployedSignals, 2);
}

TEST_F(DisplayTest, SpawnWithAnEmptyMeterDeploysNothing) {
    Open();
    main->StartWave(WorldScreen::Upgrade);
    int deployedSignals = 0;
    TarvelEventHandler::onBattallionDeployed.AddCallback([&] { ++deployedSignals; });
    up->timeSpawn = 0.2f;
    ui->ButtonPressSpawnDefenceSpear();
    EXPECT_EQ(deployedSignals, 0);
    // No frame runs between setting the meter and this check, so nothing can refill it; an exact
    // match shows that a refused press spends nothing.
    EXPECT_EQ(up->timeSpawn, 0.2f);
}

TEST_F(DisplayTest, NextWaveInTheFirstSecondOnlyFreesTheSpawnButtons) {
    test::MarkTutorialStepsDone();
    MainController::worldScreen = WorldScreen::Upgrade;
    // The scene is loaded by hand with just two frames stepped, so that the first press still
    // falls within the first second.
    game->LoadScene("MainScene");
    game->Step(2);
    ui = engine::FindObjectOfType<UIController>();
    ASSERT_NE(ui, nullptr);
    ui->canSpawnNatural = false;
    // This early press is used up: it sets canSpawnNatural but leaves the screen alone. After
    // another second the same call starts the wave.
    ui->ButtonPressNextWave();
    EXPECT_TRUE(ui->canSpawnNatural);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    game->StepSeconds(1.0f);
    ui->ButtonPressNextWave();
    EXPECT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted);
}

TEST_F(DisplayTest, ACancelledCatapultAimLeavesItLoadedAndReadyNextFrame) {
    Stored("wallLvl", 21);
    Open();
    main->StartWave(WorldScreen::Upgrade);
    game->Step();
    CatapultController* cat = up->catapultsController().empty() ? nullptr : up->catapultsController()[0].get();
    ASSERT_NE(cat, nullptr);
    // Sets the counter to the full reload time, so the catapult is loaded without waiting for it.
    // The Update that follows is needed because the button takes its state from there.
    cat->TimeReloadCounter(cat->TimeReload());
    ui->Update();
    engine::Button* button = ui->buttonDefenceCatapult[0].get();
    ASSERT_TRUE(Ready(button));
    ui->ButtonPressShootCatapult(0);
    EXPECT_TRUE(DefencesController::IsShootingCatapult);
    EXPECT_FALSE(ui->canvasDefence->activeSelf()) << "the battle buttons hide while aiming";
    // The first argument marks the aim as cancelled. The battle canvas must come back and the
    // reload must not be spent, which is why the catapult is still loaded afterwards.
    ui->FinishedCatapultShoot(true, {});
    EXPECT_FALSE(DefencesController::IsShootingCatapult);
    EXPECT_TRUE(ui->canvasDefence->activeSelf());
    EXPECT_TRUE(cat->IsReloaded());
    ui->Update();
    EXPECT_TRUE(Ready(button));
}

TEST_F(DisplayTest, ChangingScreenCancelsAnOpenAim) {
    Stored("wallLvl", 21);
    Open();
    main->StartWave(WorldScreen::Upgrade);
    game->Step();
    ui->ButtonPressShootCatapult(0);
    ASSERT_TRUE(DefencesController::IsShootingCatapult);
    // Leaving the battle with the aim open must clear the flag; otherwise the next screen would
    // still count as aiming. The power flag is checked too, since neither kind of aim may survive
    // the change.
    main->ChangeScreen(WorldScreen::Upgrade, false);
    EXPECT_FALSE(DefencesController::IsShootingCatapult);
    EXPECT_FALSE(DefencesController::IsShootingPower);
}

TEST_F(DisplayTest, BackKeyPausesOnlyOnTheBaseLayer) {
    Open();
    // Checked before the key press as well, so that a window already open could not be mistaken
    // for the result of the press.
    EXPECT_EQ(engine::GameObject::Find("CanvasPause"), nullptr);
    ui->forcedPause = true;
    finger->PressBack();
    EXPECT_EQ(engine::GameObject::Find("CanvasPause"), nullptr) << "a forced pause blocks the pause window";
}

// --- upgrade screen ----------------------------------------------------------------------

TEST_F(DisplayTest, UpgradeButtonWithExactGoldBuysDownToZero) {
    // Guards the index below: with an empty price list, reading entry 0 would be undefined
    // behaviour.
    ASSERT_FALSE(BalancePrefsController::price_Walls.empty());
    // Entry n is the price of going from level n to n + 1, so entry 0 buys the first level. Owning
    // exactly that amount tests that the comparison includes equality.
    const int price = BalancePrefsController::price_Walls[0];
    StoredGold(static_cast<float>(price));
    Open();
    engine::Button* wall = ButtonNamed("ButtonPressUpgrade_0");
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->interactable);
    EXPECT_EQ(finger->Text("upgradeTextPrice_0"), engine::Numbers::Grouped(price));
    int signals = 0;
    TarvelEventHandler::onUpgradeWall.AddCallback([&] { ++signals; });
    ASSERT_TRUE(finger->Tap("ButtonPressUpgrade_0"));
    EXPECT_EQ(P::playerMoney(), 0.0f);
    EXPECT_EQ(P::WallLvl, 1);
    EXPECT_EQ(signals, 1);
    // The default of -1 tells a key that was never written from a saved level.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("wallLvl", -1), 1) << "the purchase is saved";
    EXPECT_FALSE(wall->interactable) << "no gold left for the next level";
}

TEST_F(DisplayTest, AStaleUpgradeButtonNeverTakesGoldBelowZero) {
    const int price = BalancePrefsController::price_Walls[0];
    StoredGold(static_cast<float>(price));
    Open();
    engine::Button* wall = ButtonNamed("ButtonPressUpgrade_0");
    ASSERT_TRUE(wall->interactable);
    // Gold spent elsewhere without the screen being refreshed.
    P::playerMoney(static_cast<float>(price) - 1.0f);
    // The button was enabled at the full price and the gold is now one short, so its state is out
    // of date. Both routes to the purchase, by name and by index, must check the gold for
    // themselves and leave gold and level unchanged.
    ui->ButtonPressUpgradeWall();
    ui->ButtonPressUpgrade(0);
    EXPECT_EQ(P::playerMoney(), static_cast<float>(price) - 1.0f);
    EXPECT_EQ(P::WallLvl, 0);
    EXPECT_FALSE(wall->interactable) << "the press refreshes the stale button";
}

TEST_F(DisplayTest, LastLevelShowsMaxAndCannotBeBought) {
    // The number of prices is also the top level: with 3 prices, levels 0, 1 and 2 can buy and
    // level 3 has no entry left to read.
    const int top = static_cast<int>(BalancePrefsController::price_Walls.size());
    Stored("wallLvl", top);
    StoredGold(1e9f);
    Open();
    EXPECT_EQ(finger->Text("upgradeTextPrice_0"), "MAX");
    EXPECT_FALSE(ButtonNamed("ButtonPressUpgrade_0")->interactable);
    // The coin images are read only after a frame has run.
    game->Step();
    EXPECT_FALSE(game->Find("UpgradePriceCoin_0")->GetComponent<engine::Image>()->enabled()) << "no coin beside MAX";
    EXPECT_TRUE(game->Find("UpgradePriceCoin_1")->GetComponent<engine::Image>()->enabled()) << "a coin beside a price";
    // Calling the method directly goes around the disabled button, so the method itself has to
    // refuse at the top level. It must not take gold either.
    ui->ButtonPressUpgradeWall();
    EXPECT_EQ(P::WallLvl, top);
    EXPECT_EQ(P::playerMoney(), 1e9f);
}

TEST_F(DisplayTest, SubCanvasesShowFromTheirWallLevels) {
    struct Case {
        int wall;
        bool towers, catapults;
    };
    // 2 and 3 lie on either side of the tower limit, 20 and 21 on either side of the catapult
    // limit.
    for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{20, true, false}, Case{21, true, true}}) {
        P::WallLvl = c.wall;
        Open();
        // Assigned again because Open may have set the level itself; the refresh below must see
        // the value of this case.
        P::WallLvl = c.wall;
        ui->UpdateUIUpgrade();
        EXPECT_EQ(ui->subCanvasTowers->activeSelf(), c.towers) << c.wall;
        EXPECT_EQ(ui->subCanvasCatapults->activeSelf(), c.catapults) << c.wall;
    }
}

TEST_F(DisplayTest, BallistaAndCatapultUpgradesNeedTheirFirstSlotBuilt) {
    StoredGold(1e9f);
    Stored("wallLvl", 2);
    Open();
    EXPECT_TRUE(ui->UpgradeAllowed(0, 1e9f));
    EXPECT_FALSE(ui->UpgradeAllowed(2, 1e9f)) << "no tower yet at wall level 2";
    EXPECT_FALSE(ui->UpgradeAllowed(3, 1e9f)) << "no catapult yet";
    P::WallLvl = 21;
    // Changing the level alone builds nothing. The structures are set up again here so that the
    // first tower and catapult slots exist when the upgrades are asked about.
    up->SetInitialStructure(false);
    EXPECT_TRUE(ui->UpgradeAllowed(2, 1e9f));
    EXPECT_TRUE(ui->UpgradeAllowed(3, 1e9f));
    // The gold to judge by is the argument, not the player's purse: 1e9 was stored, yet 0 passed
    // in still refuses.
    EXPECT_FALSE(ui->UpgradeAllowed(2, 0.0f));
}

TEST_F(DisplayTest, ArcherUpgradeIsLockedAtTutorialStepFifteenBelowWallFive) {
    StoredGold(1e9f);
    Open();
    // Marks steps 0 to 14 done, which leaves 15 as the current step; the assertion below makes
    // sure the rule is tested at that step.
    for (int i = 0; i < P::kTutorialSteps; ++i) P::tutorialSteps[static_cast<size_t>(i)] = i < 15;
    ASSERT_EQ(TutorialController::CurrentStep(), 15);
    P::WallLvl = 4;
    EXPECT_FALSE(ui->UpgradeAllowed(1, 1e9f));
    // The only change from the refused call is one wall level, so the limit is 5 itself and not
    // the level after it.
    P::WallLvl = 5;
    EXPECT_TRUE(ui->UpgradeAllowed(1, 1e9f));
}

TEST_F(DisplayTest, TheTavernIsBuiltOnceByTheWallPurchaseThatUnlocksIt) {
    const int unlock = ConfigPrefsController::tavernWallUnlockCondition[0];
    // Two below the unlock, so two purchases straddle the moment. With an unlock of 10 the wall
    // starts at 8, the purchase to 9 builds the tavern, and the one to 10 must not build a second.
    Stored("wallLvl", unlock - 2);
    StoredGold(1e12f);
    Open();
    auto taverns = [] {
        int n = 0;
        for (auto* go : engine::FindObjectsOfType<TavernBartenderController>()) n += go ? 1 : 0;
        return n;
    };
    EXPECT_EQ(taverns(), 0);
    ui->ButtonPressUpgradeWall();   // WallLvl + 1 == unlock
    game->Step();
    EXPECT_EQ(taverns(), 1);
    ui->ButtonPressUpgradeWall();
    game->Step();
    EXPECT_EQ(taverns(), 1);
}

TEST_F(DisplayTest, UnitsMarkLightsForAnAffordableLineAndNeverForAFullOne) {
    Open();
    // With every entry at 3 there is nothing to buy, so even a huge purse must leave the mark off.
    P::UnitsTechMelee.fill(3);
    P::UnitsTechSpear.fill(3);
    P::UnitsTechRanged.fill(3);
    P::UnitsTechMounted.fill(3);
    P::UnitsTechSiege.fill(3);
    P::playerMoney(1e12f);
    ui->UpdateExclamationUnits();
    EXPECT_FALSE(ui->upgradeUnitsExclamation->activeSelf());
    // Opens a single entry, the last siege one, so its price alone decides the mark. Exactly that
    // price lights it and one gold less puts it out.
    P::UnitsTechSiege[3] = 0;
    const int price = ConfigPrefsController::GetUpgradeUnitPrice(CohortType::Siege, CohortSubType::None, 3);
    P::playerMoney(static_cast<float>(price));
    ui->UpdateExclamationUnits();
    EXPECT_TRUE(ui->upgradeUnitsExclamation->activeSelf());
    P::playerMoney(static_cast<float>(price) - 1.0f);
    ui->UpdateExclamationUnits();
    EXPECT_FALSE(ui->upgradeUnitsExclamation->activeSelf());
}

TEST_F(DisplayTest, GeneralMarkNeedsPointsAndSomethingLeftToBuy) {
    Open();
    P::playerExpPoints(0);
    ui->UpdateExclamationGeneral();
    EXPECT_FALSE(ui->upgradeHeroExclamation->activeSelf());
    P::playerExpPoints(2);
    // Points are available but everything is at its maximum, so the mark must stay off. Putting
    // one power back to 0 below gives the points something to buy.
    P::generalTechBaseArmyList.assign(4, ConfigPrefsController::generalArmyMaxUpgrade);
    P::generalTechPowersList.assign(3, ConfigPrefsController::generalPowerMaxUpgrade);
    ui->UpdateExclamationGeneral();
    EXPECT_FALSE(ui->upgradeHeroExclamation->activeSelf());
    P::generalTechPowersList[1] = 0;
    ui->UpdateExclamationGeneral();
    EXPECT_TRUE(ui->upgradeHeroExclamation->activeSelf());
}

TEST_F(DisplayTest, HeroSlotsAreSwappedOnTheColonyScreens) {
    Open();
    P::heroeLvl.fill(0);
    // Only the first slot holds a hero, so the home screen shows button 0 alone and the Defend
    // screen shows button 1 alone. With a hero in both slots, both buttons show.
    P::heroeLvl[0] = 1;
    ui->UpdateUIUpgrade();
    EXPECT_TRUE(ui->buttonUpgradeHeroe[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui->buttonUpgradeHeroe[1]->gameObject()->activeSelf());
    // Written directly instead of through ChangeScreen, so that the refresh by itself has to pick
    // the right slots.
    MainController::worldScreen = WorldScreen::Defend;
    ui->UpdateUIUpgrade();
    EXPECT_FALSE(ui->buttonUpgradeHeroe[0]->gameObject()->activeSelf());
    EXPECT_TRUE(ui->buttonUpgradeHeroe[1]->gameObject()->activeSelf());
    P::heroeLvl[1] = 1;
    ui->UpdateUIUpgrade();
    EXPECT_TRUE(ui->buttonUpgradeHeroe[0]->gameObject()->activeSelf());
    EXPECT_TRUE(ui->buttonUpgradeHeroe[1]->gameObject()->activeSelf());
}

TEST_F(DisplayTest, EachHeroButtonShowsThePortraitOfTheHeroInItsSlot) {
    Open();
    P::heroeLvl.fill(0);
    P::heroeLvl[0] = P::heroeLvl[1] = 1;
    // The two slots get different heroes, so portraits that were swapped or shared between the
    // buttons would be noticed.
    P::heroeSelected = {HeroeType::Gladiator, HeroeType::DravikanCommander};
    ui->UpdateUIUpgrade();
    EXPECT_EQ(ui->buttonUpgradeHeroePortrait[0]->sprite, "Heroes/Portrait_Gladiator");
    EXPECT_EQ(ui->buttonUpgradeHeroePortrait[1]->sprite, "Heroes/Portrait_DravikanCommander");
    // The slot keeps its level of 1, so the missing portrait comes from the hero type alone. The
    // image is switched off instead of keeping the last picture.
    P::heroeSelected[1] = HeroeType::None;
    ui->UpdateUIUpgrade();
    EXPECT_FALSE(ui->buttonUpgradeHeroePortrait[1]->enabled());
}

// --- a game from the display's buttons ---------------------------------------------------

TEST_F(DisplayTest, AHomeWavePlayedFromTheButtonsThenTheWallUpgraded) {
    // At this level both the tower and the catapult canvases show, and the war cry is owned too,
    // so each action of the loop below can come up in one wave.
    Stored("wallLvl", 21);
    Stored("generalPowersWarCry", 1);
    StoredGold(0.0f);
    Open();
    EXPECT_EQ(finger->Text("textBar"), "Wave 1");
    ASSERT_TRUE(finger->Tap("ButtonPressNextWave"));
    ASSERT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted);

    bool firedTower = false, aimedCatapult = false, criedWar = false;
    int deployed = 0;
    TarvelEventHandler::onBattallionDeployed.AddCallback([&] { ++deployed; });
    int powers = 0;
    TarvelEventHandler::onPowerHabilityUsed.AddCallback([&] { ++powers; });
    // Limited to 30 * 240 = 7200 passes, so a wave that never ends fails at the screen check after
    // the loop instead of hanging the run. Each pass makes one action or steps one frame. Spawning
    // comes first whenever it is ready; the other three actions are done once each and remembered
    // by their flags.
    for (int f = 0; f < 30 * 240 && MainController::worldScreen == WorldScreen::UpgradeStarted; ++f) {
        if (Ready(ButtonNamed("ButtonPressSpawnDefenceMeelee"))) {
            finger->Tap("ButtonPressSpawnDefenceMeelee");
            continue;
        }
        if (!firedTower && Ready(ButtonNamed("ButtonPressShootTower"))) {
            const float before = up->towerTimeReloadCounter;
            finger->Tap("ButtonPressShootTower");
            // Compared with the value before the shot and not with zero, so a reload that has
            // already begun again does not fail the check.
            EXPECT_LT(up->towerTimeReloadCounter, before);
            firedTower = true;
            continue;
        }
        // Also waits for an enemy cohort, so the aim is not opened on an empty field.
        if (!aimedCatapult && Ready(ButtonNamed("ButtonPressShootCatapult_0")) && !up->cohortsEnemyArray.empty()) {
            finger->Tap("ButtonPressShootCatapult_0");
            ASSERT_TRUE(DefencesController::IsShootingCatapult);
            // Press and release on the field, between the gate and the attackers.
            auto* cam = engine::Camera::main() ? engine::Camera::main() : engine::FindObjectOfType<engine::Camera>();
            ASSERT_NE(cam, nullptr);
            // Converts a fixed point on the ground into screen coordinates, because the tap is
            // given in those.
            const engine::Vec3 p = cam->WorldToScreenPoint({20.0f, 0.0f, 0.0f});
            finger->TapAt({p.x, p.y});
            // Gives the game a frame after the tap before the aim and the reload are checked.
            game->Step();
            aimedCatapult = true;
            EXPECT_FALSE(DefencesController::IsShootingCatapult);
            EXPECT_FALSE(up->catapultsController()[0]->IsReloaded()) << "the catapult threw";
            continue;
        }
        if (!criedWar && Ready(ButtonNamed("ButtonPressPower_0"))) {
            finger->Tap("ButtonPressPower_0");
            criedWar = true;
            EXPECT_TRUE(UpgradesController::isWarcryActive || up->timeWarcryActual > 0.0f);
            continue;
        }
        game->Step();
    }
    EXPECT_GT(deployed, 0);
    EXPECT_TRUE(firedTower);
    EXPECT_TRUE(aimedCatapult);
    EXPECT_TRUE(criedWar);
    EXPECT_GE(powers, 1);
    ASSERT_EQ(MainController::worldScreen, WorldScreen::Upgrade) << "the wave ended";
    EXPECT_EQ(P::playerWave(), 2) << "the wave was won";
    EXPECT_GE(ui->bannersShown, 1);

    // The gold of the wave buys the next wall level.
    const float gold = P::playerMoney();
    const int price = BalancePrefsController::price_Walls[static_cast<size_t>(P::WallLvl)];
    // Tops up the purse only if the wave paid too little, so the purchase does not depend on the
    // size of the reward.
    if (gold < static_cast<float>(price)) P::playerMoney(static_cast<float>(price));
    // The gold was changed directly, so the button needs this refresh before the tap; it could
    // otherwise still be disabled.
    ui->UpdateUIUpgrade();
    const int wallBefore = P::WallLvl;
    ASSERT_TRUE(finger->Tap("ButtonPressUpgrade_0"));
    EXPECT_EQ(P::WallLvl, wallBefore + 1);
}

} // namespace
} // namespace display_test

// --- the card buttons ----------------------------------------------------------------------

namespace display_test {
namespace {

// Records which calls arrive and does nothing else, so the test can tell a request that was passed
// on from one that was held back.
class RecordingCards : public CardsHooks {
public:
    std::vector<int> pickers;
    int inventories = 0, resumes = 0, selections = 0;
    void OpenCardPicker(int slot) override { pickers.push_back(slot); }
    void OpenInventory() override { ++inventories; }
    void ShowCardResume(engine::GameObject*) override { ++resumes; }
    void ShowCardSelection() override { ++selections; }
};

// Lets the test switch the idle screen on and off by hand, without a real victory track.
class IdleTrack : public HomeRewardHooks {
public:
    bool idle = false;
    bool IsRequiredIdleScreen() override { return idle; }
};

// The display hands its card buttons to the cards subsystem, except while a
// full victory track holds the screen, and spends the slotted cards when an
// invasion starts once the tutorial is over.
TEST_F(DisplayTest, TheCardButtonsAskTheCardsSubsystem) {
    // The test keeps its own shared pointers, so it can read the records and flip the flag after
    // both hooks are installed.
    auto cards = std::make_shared<RecordingCards>();
    auto track = std::make_shared<IdleTrack>();
    Open(WorldScreen::Attack);
    CardsHooks::Install(cards);
    HomeRewardHooks::Install(track);
    // The same two presses are made with the track idle and not idle. Slot 2 is asked for first
    // and slot 1 while blocked, so the list must hold just 2 and the inventory count must stay at
    // 1.
    ui->ButtonPressCardsActivation(2);
    ui->ButtonPressInventory();
    track->idle = true;
    ui->ButtonPressCardsActivation(1);
    ui->ButtonPressInventory();
    EXPECT_EQ(cards->pickers, std::vector<int>{2});
    EXPECT_EQ(cards->inventories, 1);

    track->idle = false;
    // The slotted cards are handed over only once the tutorial is over, so it is forced to count
    // as done before the level screen and the invasion start.
    TutorialController::forceTutorialDone = true;
    ui->ShowLevelUI();
    EXPECT_EQ(cards->selections, 1);
    ui->ButtonPressStartInvasion();
    EXPECT_EQ(cards->resumes, 1);
}

} // namespace
} // namespace display_test
