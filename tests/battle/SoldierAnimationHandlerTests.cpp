/*
 * Puts soldiers into a state with UpdateSituation and checks what their figures then show: the
 * animator's state and speed, and the sprites' colour and visibility. The handler components
 * listen to the soldier's OnAnimate events and drive the animators, so the tests step two frames
 * before they read a state name. Where a soldier has to hold the state it was given, the screen is
 * switched to Defend after spawning, since the fixture starts on another one. One test counts the
 * listeners on those events to see that destroyed handlers have let go.
 */
#include <gtest/gtest.h>

#include "battle/BaseSoldierAnimationHandler.h"
#include "battle/MeleeSoldierAnimationHandler.h"
#include "battle/MountedHeroAnimationHandler.h"
#include "engine/Animator.h"
#include "engine/SpriteRenderer.h"
#include "tests/battle/SoldierFixture.h"

namespace soldiers_test {
namespace {

using State = CohortSoldierState;

class Figures : public SoldierField {};

// The animator sits on the soldier's model, not on the soldier. The result is used unchecked, so
// the model must have one.
engine::Animator* FigureOf(CohortSoldier* s) { return s->soldierModel->GetComponent<engine::Animator>(); }

TEST_F(Figures, StateEntriesBecomeAnimatorStates) {
    CohortSoldier* s = One(kMelee, CohortStance::Attacker, {30, 0, 0});
    MainController::worldScreen = WorldScreen::Defend;   // no decisions of their own
    engine::Animator* a = FigureOf(s);
    struct Step {
        State state;
        const char* expected;
    };
    // One soldier runs through all four, with Dead last. The names differ on the two sides:
    // Predating plays Run and Shooting plays Javaline.
    for (const Step st : {Step{State::Predating, "Run"}, Step{State::Idle, "Idle"}, Step{State::Shooting, "Javaline"},
                          Step{State::Dead, "Die"}}) {
        s->UpdateSituation(st.state);
        game->Step(2);
        EXPECT_EQ(a->CurrentStateName(), st.expected);
    }
}

TEST_F(Figures, WithoutTwoAttacksAMeleeSoldierAlwaysPlaysAttack) {
    CohortSoldier* spear = One(kSpear, CohortStance::Attacker, {30, 0, 0});   // spears have one attack
    CohortSoldier* sword = One(kMelee, CohortStance::Attacker, {30, 0, 4});
    MainController::worldScreen = WorldScreen::Defend;
    ASSERT_FALSE(spear->GetComponent<MeleeSoldierAnimationHandler>()->HasTwoAttacks);
    int swordB = 0;
    for (int i = 0; i < 12; ++i) {
        // Both return to Idle in each round, so that every AttackingGate is a fresh change of
        // state and a new attack is chosen.
        spear->UpdateSituation(State::Idle);
        sword->UpdateSituation(State::Idle);
        game->Step(2);
        spear->UpdateSituation(State::AttackingGate);
        sword->UpdateSituation(State::AttackingGate);
        game->Step(2);
        EXPECT_EQ(FigureOf(spear)->CurrentStateName(), "Attack");
        if (FigureOf(sword)->CurrentStateName() == "AttackB") ++swordB;
    }
    // The two bounds together ask for at least one of each attack in 12 rounds. The fixture fixes
    // the random seed, so the picks repeat from run to run.
    EXPECT_GT(swordB, 0) << "two attacks alternate at random";
    EXPECT_LT(swordB, 12);
}

TEST_F(Figures, AMountedHerosHorseStandsWhileItsRiderAttacks) {
    Cohort* c = Spawn("Soldiers/CohortData/Dravikan/Hero_BarbarianCommander", CohortStance::Defender, 1, {10, 0, 0});
    CohortSoldier* hero = c->soldiersArray[0].get();
    MainController::worldScreen = WorldScreen::Defend;
    auto* h = hero->GetComponent<MountedHeroAnimationHandler>();
    ASSERT_TRUE(h);
    hero->UpdateSituation(State::Predating);
    game->Step(2);
    EXPECT_EQ(h->HorseAnimator->CurrentStateName(), "Run");
    hero->UpdateSituation(State::AttackingGate);
    game->Step(2);
    // The rider's attack is picked at random, so either name passes. The horse has an animator of
    // its own and must have left Run by now.
    const std::string rider = h->SoldierAnimator->CurrentStateName();
    EXPECT_TRUE(rider == "Attack" || rider == "AttackB") << rider;
    EXPECT_EQ(h->HorseAnimator->CurrentStateName(), "Idle");
}

TEST_F(Figures, ADestroyedHandlerLeavesNothingSubscribed) {
    Cohort* c = Spawn("Soldiers/CohortData/Dravikan/Hero_BarbarianCommander", CohortStance::Defender, 1, {10, 0, 0});
    CohortSoldier* hero = c->soldiersArray[0].get();
    CohortSoldier* sword = One(kMelee, CohortStance::Defender, {10, 0, 4});
    // Counted while the handlers still exist, so that the low counts at the end show a real drop.
    EXPECT_EQ(hero->OnAnimateIdle.Count(), 1u);
    EXPECT_EQ(sword->OnResetAnimations.Count(), 2u);   // base and melee handlers
    engine::Destroy(hero->GetComponent<MountedHeroAnimationHandler>());
    // The melee soldier carries two separate handlers and both have to go; the frame below lets
    // the destruction take effect before the counting.
    engine::Destroy(sword->GetComponent<BaseSoldierAnimationHandler>());
    engine::Destroy(sword->GetComponent<MeleeSoldierAnimationHandler>());
    game->Step();
    for (CohortSoldier* s : {hero, sword}) {
        // Only the side tint, which waits for the fall, still listens.
        EXPECT_EQ(s->OnAnimateIdle.Count() + s->OnAnimateRun.Count() + s->OnAnimateHitted.Count() + s->OnAnimateDie.Count() +
                      s->OnAnimateAttack.Count() + s->OnAnimateShoot.Count() + s->OnResetAnimations.Count() +
                      s->OnAnimateSpeedChange.Count(),
                  1u);
        // With the sum above at 1, this places the one remaining listener on the die event.
        EXPECT_EQ(s->OnAnimateDie.Count(), 1u);
    }
}

TEST_F(Figures, AVestaSoldierAttacksFaster) {
    Cohort* c = Spawn("Soldiers/CohortData/Dravikan/Hero_Vesta", CohortStance::Defender, 1, {10, 0, 0});
    CohortSoldier* vesta = c->soldiersArray[0].get();
    // No frame is run before the checks: the speed changes within UpdateSituation itself, and
    // leaving the attack puts it back to 1.
    vesta->UpdateSituation(State::ShootingGate);
    EXPECT_FLOAT_EQ(FigureOf(vesta)->speed, ConfigPrefsController::heroeVestaAttackspeedMultiplier);
    vesta->UpdateSituation(State::Idle);
    EXPECT_FLOAT_EQ(FigureOf(vesta)->speed, 1.0f);
}

TEST_F(Figures, TheSidesRingIsPaintedOnceAndTheFigureGoesDarkWhenItFalls) {
    CohortSoldier* s = One(kMelee, CohortStance::Defender, {10, 0, 0});
    MainController::worldScreen = WorldScreen::Defend;   // no decisions of their own
    game->Step(2);
    engine::Transform* shadow = s->soldierModel->transform()->Find("Shadow");
    ASSERT_TRUE(shadow);
    auto* ring = shadow->gameObject()->GetComponent<engine::SpriteRenderer>();
    // Copied after two frames and compared again 30 frames later; an exact match shows that the
    // ring's colour has been left alone.
    const engine::Color painted = ring->color;
    EXPECT_FLOAT_EQ(painted.a, 0.8f);
    game->Step(30);
    EXPECT_EQ(ring->color, painted);
    // Collected while the soldier still stands, inactive objects included, so that a sprite is
    // checked even if the fall switches its object off.
    const auto figures = s->GetComponentsInChildren<engine::SpriteRenderer>(true);
    ASSERT_FALSE(figures.empty());
    s->UpdateSituation(State::Dead);
    game->Step();
    for (auto* r : figures) EXPECT_FALSE(r->enabled()) << r->gameObject()->name;
}

} // namespace
} // namespace soldiers_test
