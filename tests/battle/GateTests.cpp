/*
 * These tests run the gate on a small hand-built wall and check its life, its doors, its broken
 * state and its look. Hitted lowers driver->gateLifeActual, so the life sits on the driver, while
 * isDestroyed, the doors, the collider and the broken door are the gate's own state. Breaking is
 * left only through RestartGate, and canReceiveDamage can hold hits back for a while. Each test
 * gets a fresh wall from SetUp and steps frames where the behaviour depends on time.
 */
#include "battle/GateController.h"

#include <gtest/gtest.h>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/SpriteRenderer.h"
#include "state/EnemyPrefsController.h"
#include "tests/battle/RecoveryVideo.h"
#include "tests/battle/SoldierFixture.h"

namespace soldiers_test {
namespace {

// A wall with two doors, a drawn part and a broken-door template.
class Gate : public SoldierField {
protected:
    void SetUp() override {
        SoldierField::SetUp();
        // The path is the one BrokenDoorPath builds for gateLevel 0, so a gate broken at that
        // level can fill brokenDoor.
        engine::Resources::RegisterTemplate("Walls/BrokenDoorLvl0", [](engine::Transform* parent) {
            return engine::GameObject::Create("BrokenDoor", parent);
        });
        // The base fixture's gate is destroyed and a frame is run before the new wall appears, so
        // that the tests work against one gate only.
        engine::Destroy(gateGo);
        game->Step();
        wall = engine::GameObject::Create("Wall");
        wall->tag = "Gate";
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->size = {1, 4, 14};
        wall->AddComponent<engine::AudioSource>()->playOnAwake = false;
        {
            engine::Engine::BuildScope scope;
            left = engine::GameObject::Create("DoorLeft", wall->transform());
            right = engine::GameObject::Create("DoorRight", wall->transform());
            auto* mesh = engine::GameObject::Create("Stone", wall->transform())->AddComponent<engine::SpriteRenderer>();
            mesh->color = {0.9f, 0.8f, 0.7f, 1};
            gate = wall->AddComponent<GateController>();
            gate->gateLeftTransform = left;
            gate->gateRightTransform = right;
            gate->sfxOpenGate = engine::AudioClip::Register("Sounds/Battle/GateOpen", 0.5f);
            gate->sfxDestroyGate = engine::AudioClip::Register("Sounds/Battle/GateDestroy", 0.5f);
            for (int i = 0; i < 5; ++i) gate->upgradesArray.push_back(engine::GameObject::Create("Deco", wall->transform()));
        }
        game->Step();
        // With a life of 100, the hit sizes in the tests can be read as percentages of the gate.
        driver->gateLife = driver->gateLifeActual = 100.0f;
        // The tests count played clips, so sound effects have to be switched on.
        PlayerSaveController::isSfx = true;
    }

    engine::GameObject* wall = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
};

// A cohort spawned after the gate exists gets the gate as its controller and the wall's own
// transform as its target.
TEST_F(Gate, RegistersItselfForTheCohorts) {
    EXPECT_EQ(TarvelInjector::the().InjectInstance<GateController>(), gate);
    Cohort* c = Spawn(kMelee, CohortStance::Attacker, 1, {30, 0, 0});
    EXPECT_EQ(c->gateController.get(), gate);
    EXPECT_EQ(c->gateTransform(), wall->transform());
}

// Zero life counts as broken: 100 - 60 = 40 leaves the gate standing, and 40 - 40 = 0 breaks it.
// The later hit of 25 must not push the life below zero, make a second broken door or replay the
// sound.
TEST_F(Gate, AHitThatLeavesExactlyZeroBreaksTheDoorsOnce) {
    gate->Hitted(60);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 40);
    EXPECT_FALSE(gate->isDestroyed);
    gate->Hitted(40);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 0);
    EXPECT_TRUE(gate->isDestroyed);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(gate->boxCollider->enabled());
    ASSERT_TRUE(gate->brokenDoor);
    engine::GameObject* broken = gate->brokenDoor.get();
    EXPECT_EQ(engine::Mixer::PlayCount("Sounds/Battle/GateDestroy"), 1);
    gate->Hitted(25);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 0);
    EXPECT_EQ(gate->brokenDoor.get(), broken);
    EXPECT_EQ(engine::Mixer::PlayCount("Sounds/Battle/GateDestroy"), 1);
    gate->RestartGate();
    EXPECT_FALSE(gate->isDestroyed);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(gate->boxCollider->enabled());
}

// The offer needs the wave, the finished tutorial and the three losses set up here, plus a hit at
// least as large as the remaining life. With 100 life, a hit of 100 qualifies and 99 does not.
TEST_F(Gate, TheRecoveryVideoIsOfferedOnceInsteadOfTheFatalHit) {
    PlayerSaveController::playerWave(ConfigPrefsController::waveShowAdHealthWall);
    PlayerSaveController::tutorialSteps.fill(true);
    PlayerSaveController::wavesLostConsecutive(3);
    ASSERT_TRUE(gate->IsWallRecoveryPossible(100));
    EXPECT_FALSE(gate->IsWallRecoveryPossible(99)) << "only a hit that would break the gate";

    auto video = battle_test::OfferRecoveryVideo();
    video->ready = false;
    // No video ready: the hit is applied and the gate falls.
    gate->Hitted(100);
    EXPECT_TRUE(gate->isDestroyed);

    gate->RestartGate();
    // The life is set by hand so that the next hit of 150 is again a fatal one.
    driver->gateLifeActual = 100;
    video->ready = true;
    gate->Hitted(150);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 100) << "the offered hit is dropped";
    EXPECT_FALSE(gate->canReceiveDamage);
    EXPECT_TRUE(gate->hasSeenRestoreWallPopupInThisWave);
    EXPECT_EQ(PlayerSaveController::wavesLostConsecutive(), 0);
    gate->Hitted(10);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 100) << "blocked while the offer is open";

    // Declined: hits apply again and the offer does not come back this wave.
    gate->StopImmunity();
    // The offer cleared the loss count, so it is put back to 3. That leaves the popup already seen
    // this wave as the reason no second offer comes.
    PlayerSaveController::wavesLostConsecutive(3);
    gate->Hitted(150);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 0);
    EXPECT_TRUE(gate->isDestroyed);
}

// The second OpenGate comes 1.5 s in and zeroes the counter. After another 1.8 s the doors are
// still open, though 3.3 s have passed since the first call, and at 2.2 s they are closed.
TEST_F(Gate, OpeningOpenDoorsReplaysNoSoundButRestartsTheCloseDelay) {
    gate->OpenGate();
    EXPECT_TRUE(gate->isOpen);
    game->StepSeconds(1.5f);
    EXPECT_GT(gate->timeToCheckCloseCounter, 1.0f);
    gate->OpenGate();
    EXPECT_FLOAT_EQ(gate->timeToCheckCloseCounter, 0.0f);
    EXPECT_EQ(engine::Mixer::PlayCount("Sounds/Battle/GateOpen"), 1);
    game->StepSeconds(1.8f);
    EXPECT_TRUE(gate->isOpen);
    game->StepSeconds(0.4f);
    EXPECT_FALSE(gate->isOpen) << "no defender inside: closes 2 s after the last movement";
}

TEST_F(Gate, ADefenderStandingAtTheGateKeepsTheDoorsOpen) {
    CohortSoldier* d = One(kRanged, CohortStance::Defender, {0, 0, 3});
    MainController::worldScreen = WorldScreen::Defend;   // no decisions after the first one
    game->Step();
    // The frame before this lets the soldier take its first decision. Its velocity and position
    // are then reset so that it stands still at the gate.
    d->rigidbody->velocity = {};
    d->transform()->SetPosition({0, 0, 3});
    gate->OpenGate();
    game->StepSeconds(3.0f);
    EXPECT_TRUE(gate->isOpen);
    // The 2 s delay has already run out during the 3 s wait, so once the defender is nudged by
    // 0.01 the doors close within two frames, without a new wait.
    d->transform()->SetPosition({0.01f, 0, 3});
    game->Step(2);
    EXPECT_FALSE(gate->isOpen);
}

TEST_F(Gate, ImmunityPulsesTheWallAndEndsWithHitsAllowedAgain) {
    auto* mesh = wall->transform()->Find("Stone")->gameObject()->GetComponent<engine::SpriteRenderer>();
    const engine::Color original = mesh->color;
    // Hits are blocked by hand first, as they are after a recovery offer, so that the end of the
    // immunity has something to undo.
    gate->canReceiveDamage = false;
    gate->GiveTemporalImmunity(5);
    int pulses = 0;
    bool wasGrey = false;
    // Five seconds at 30 frames each make 150 frames, and five more leave room for the last pulse
    // to finish.
    for (int frame = 0; frame < 30 * 5 + 5; ++frame) {
        game->Step();
        const bool grey = mesh->color.r < 0.6f;
        // Only the step from normal to grey is counted, so a pulse that stays grey for several
        // frames still counts once. The stone starts at a red value of 0.9, well above the 0.6
        // limit.
        if (grey && !wasGrey) ++pulses;
        wasGrey = grey;
        if (frame == 30) {
            gate->Hitted(50);
            EXPECT_FLOAT_EQ(driver->gateLifeActual, 100);
        }
    }
    EXPECT_EQ(pulses, 5);
    EXPECT_EQ(mesh->color, original);
    EXPECT_TRUE(gate->canReceiveDamage);
    gate->Hitted(50);
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 50);
}

// At home the decorations appear in array order as the levels rise, and even gate level 3 with
// wall level 200 leaves the fifth hidden. On the attack screen all five are shown, whatever the
// player's levels are.
TEST_F(Gate, DecorationsFollowTheWallLevel) {
    struct Case {
        int gateLevel;
        int wallLvl;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, 0, {false, false, false, false, false}},
        {0, 3, {true, true, false, false, false}},
        {1, 24, {true, true, true, false, false}},
        {3, 200, {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        gate->gateLevel = c.gateLevel;
        PlayerSaveController::WallLvl = c.wallLvl;
        gate->SetWallUpgrades();
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(gate->upgradesArray[i]->activeSelf(), c.shown[i]) << c.gateLevel << "/" << c.wallLvl << " #" << i;
    }
    MainController::worldScreen = WorldScreen::Attack;
    gate->SetWallUpgrades();
    for (auto& d : gate->upgradesArray) EXPECT_TRUE(d->activeSelf());
}

// At home the path carries the gate's own level. During an invasion the enemy's faction picks the
// folder and prefix, and the Egyptian path ends in level 0 although gateLevel is 2.
TEST_F(Gate, BrokenDoorTemplatesFollowTheScreenAndTheEnemy) {
    gate->gateLevel = 2;
    EXPECT_EQ(gate->BrokenDoorPath(), "Walls/BrokenDoorLvl2");
    MainController::worldScreen = WorldScreen::AttackStarted;
    EnemyPrefsController::FactionSelected = Faction::Gallic;
    EXPECT_EQ(gate->BrokenDoorPath(), "WallsEnemy/BrokenDoorGaLvl2");
    EnemyPrefsController::FactionSelected = Faction::Egyptian;
    EXPECT_EQ(gate->BrokenDoorPath(), "WallsEnemy/BrokenDoorEgLvl0");
    EnemyPrefsController::FactionSelected = Faction::Dravikan;
    EXPECT_EQ(gate->BrokenDoorPath(), "");
}

} // namespace
} // namespace soldiers_test
