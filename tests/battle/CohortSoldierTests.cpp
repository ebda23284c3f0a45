/*
 * Places single soldiers on a field and checks what they choose, how they move, what they suffer
 * and what they pay. A test usually sets soldiers down with One, then either forces a moment by
 * calling SearchEnemies, DecideNow or Hitted, or steps the game until a state appears. The gate
 * lies at the low end of x and attackers enter from the high end, so attackers advance with
 * negative x speed and flee with positive. Tests that loop over cases destroy the cohorts and step
 * the game before the next row, because a soldier left over would be a target for the next one.
 */
#include "battle/CohortSoldier.h"

#include <gtest/gtest.h>

#include "battle/ArrowBehaviour.h"
#include "engine/Animator.h"
#include "engine/Rigidbody.h"
#include "tests/battle/SoldierFixture.h"

namespace soldiers_test {
namespace {

using State = CohortSoldierState;
using engine::Vec3;

class Soldier : public SoldierField {};

// --- target choice -----------------------------------------------------------------

TEST_F(Soldier, PicksTheNearestEnemyAndKeepsTheFirstOfATie) {
    // The far enemy is 4 away and the two near ones are both about 2.24 away, at z = 1 and z = -1.
    // The far one is spawned first, so order alone cannot give the right answer, and among equals
    // the earlier one stays.
    CohortSoldier* me = One(kMelee, CohortStance::Defender, {10, 0, 0});
    CohortSoldier* far = One(kSpear, CohortStance::Attacker, {14, 0, 0});
    CohortSoldier* nearA = One(kSpear, CohortStance::Attacker, {12, 0, 1});
    CohortSoldier* nearB = One(kSpear, CohortStance::Attacker, {12, 0, -1});
    me->SearchEnemies();
    EXPECT_EQ(me->targetScript.get(), nearA);
    EXPECT_EQ(me->targetObject.get(), nearA->gameObject());
    (void)far;
    (void)nearB;
}

// Each row has one reason to refuse a target. In the first three the enemy is at most 6 away, so
// only the positions can rule it out; in the last both stand in the open but are 14.5 apart.
TEST_F(Soldier, PicksNoTargetInTheseSituations) {
    struct Case {
        const char* what;
        const char* record;
        CohortStance stance;
        Vec3 me;
        Vec3 enemy;
    };
    const Case cases[] = {
        {"a sword defender still behind the gate", kMelee, CohortStance::Defender, {-0.5f, 0, 0}, {3, 0, 0}},
        {"an enemy beyond the entry line", kMelee, CohortStance::Defender, {40, 0, 0}, {46, 0, 0}},
        {"an attacker beyond the entry line", kSpear, CohortStance::Attacker, {46, 0, 0}, {44, 0, 0}},
        {"an enemy farther than findTargetDistance", kMelee, CohortStance::Defender, {5, 0, 0}, {19.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        CohortSoldier* me = One(c.record, c.stance, c.me);
        CohortSoldier* enemy = One(kMelee, c.stance == CohortStance::Defender ? CohortStance::Attacker : CohortStance::Defender,
                                   c.enemy);
        me->targetScript = enemy;   // a stale target is cleared too
        me->SearchEnemies();
        EXPECT_FALSE(me->targetScript) << c.what;
        engine::Destroy(me->cohortParent->gameObject());
        engine::Destroy(enemy->cohortParent->gameObject());
        // Destroyed cohorts leave the field during a step, so the next row starts with only its
        // own two soldiers.
        game->Step();
    }
}

// The dead enemy at distance 1 and the fleeing one at 1.5 are both nearer than the living one at
// 3, so choosing by distance alone would fail here.
TEST_F(Soldier, DeadAndFleeingEnemiesAreNeverPicked) {
    CohortSoldier* me = One(kMelee, CohortStance::Defender, {10, 0, 0});
    CohortSoldier* dead = One(kSpear, CohortStance::Attacker, {11, 0, 0});
    CohortSoldier* fled = One(kSpear, CohortStance::Attacker, {11.5f, 0, 0});
    CohortSoldier* alive = One(kSpear, CohortStance::Attacker, {13, 0, 0});
    dead->Hitted(1000, false, nullptr);
    fled->TryFlee(1.0f);
    me->SearchEnemies();
    EXPECT_EQ(me->targetScript.get(), alive);
}

// --- decisions ------------------------------------------------------------------------

TEST_F(Soldier, RangedSoldiersBackOffExceptNearTheGateOrTheEntryLine) {
    // safeDistance 4, javalineRange 9 (the cohort template's values).
    struct Case {
        const char* what;
        CohortStance stance;
        float x;
        float enemyX;
        State expected;
    };
    // Under 4 units a ranged soldier wants to back off, from 4 to 9 it throws, beyond 9 it chases.
    // The third row is 6 apart and the fourth 11. The others are all 2 apart, so they differ only
    // in the room behind: a soldier near the gate, the entry line or the defenders' limit (20 + 7
    // = 27) stands and throws.
    const Case cases[] = {
        {"defender with room behind it", CohortStance::Defender, 15, 17, State::Retreating},
        {"defender at gate x + 7", CohortStance::Defender, 7, 9, State::Shooting},
        {"defender within range, not too close", CohortStance::Defender, 10, 16, State::Shooting},
        {"defender out of range chases", CohortStance::Defender, 10, 21, State::Predating},
        {"attacker within 10 of the entry line", CohortStance::Attacker, 36, 34, State::Shooting},
        {"attacker far from the entry line", CohortStance::Attacker, 25, 23, State::Retreating},
        {"attacker at the defenders' limit + 7", CohortStance::Attacker, 27, 25, State::Shooting},
    };
    for (const Case& c : cases) {
        CohortSoldier* me = One(kRanged, c.stance, {c.x, 0, 0});
        CohortSoldier* enemy = One(kMelee, c.stance == CohortStance::Defender ? CohortStance::Attacker : CohortStance::Defender,
                                   {c.enemyX, 0, 0});
        DecideNow(me);
        EXPECT_EQ(me->state, c.expected) << c.what;
        engine::Destroy(me->cohortParent->gameObject());
        engine::Destroy(enemy->cohortParent->gameObject());
        game->Step();
    }
}

// The enemy is 6 away at every decision, so the switch from throwing to chasing comes from the
// javelin count alone.
TEST_F(Soldier, AMixedSoldierThrowsWhileItHasJavelinsAndThenChases) {
    CohortSoldier* me = One(kSpear, CohortStance::Attacker, {30, 0, 0});
    CohortSoldier* enemy = One(kMelee, CohortStance::Defender, {24, 0, 0});
    ASSERT_EQ(me->javalinesAmount, 2);
    DecideNow(me);
    EXPECT_EQ(me->state, State::Shooting);
    me->javalinesAmount = 0;
    DecideNow(me);   // Shooting keeps its target; back to Idle first
    me->UpdateSituation(State::Idle);
    DecideNow(me);
    EXPECT_EQ(me->state, State::Predating);
    EXPECT_LT(me->rigidbody->velocity.x, 0.0f);   // towards the enemy at lower x
    (void)enemy;
}

TEST_F(Soldier, WithNoTargetDefendersHoldTheirLineAndAttackersAdvance) {
    struct Case {
        const char* record;
        CohortStance stance;
        float x;
        State expected;
    };
    // The defenders' line is BattlefieldEnd (20) - 8 .. - 1.
    const Case cases[] = {
        {kMelee, CohortStance::Defender, 5, State::Advancing},
        {kMelee, CohortStance::Defender, 15, State::Idle},
        {kMelee, CohortStance::Defender, 19.5f, State::Retreating},
        {kSpear, CohortStance::Attacker, 40, State::Advancing},
        {kRanged, CohortStance::Attacker, 30, State::Advancing},
        {kRanged, CohortStance::Attacker, 8, State::ShootingGate},
    };
    for (const Case& c : cases) {
        CohortSoldier* me = One(c.record, c.stance, {c.x, 0, 0});
        DecideNow(me);
        EXPECT_EQ(me->state, c.expected) << c.x;
        engine::Destroy(me->cohortParent->gameObject());
        game->Step();
    }
}

// --- damage ------------------------------------------------------------------------------

TEST_F(Soldier, EveryAcceptedHitCostsAtLeastOne) {
    // A hit costs its damage or 1, whichever is more: 50 - 1 = 49, then 48 even for a blow of 0,
    // then 48 - 7.5 = 40.5. Weak soldiers therefore still wear down strong ones.
    CohortSoldier* s = One(kMelee, CohortStance::Attacker, {30, 0, 0}, 50);
    s->Hitted(0.3f, false, nullptr);
    EXPECT_FLOAT_EQ(s->statsHP, 49.0f);
    s->Hitted(0.0f, true, nullptr);
    EXPECT_FLOAT_EQ(s->statsHP, 48.0f);
    s->Hitted(7.5f, false, nullptr);
    EXPECT_FLOAT_EQ(s->statsHP, 40.5f);
    s->Hitted(100.0f, false, nullptr);
    EXPECT_EQ(s->state, State::Dead);
    // Stored rather than taken as 0, since the test only claims that health stays as the killing
    // blow left it.
    const float after = s->statsHP;
    s->Hitted(5.0f, false, nullptr);
    EXPECT_FLOAT_EQ(s->statsHP, after);   // the dead take no more hits
}

TEST_F(Soldier, MeleeDamageLandsOnlyAtTheAttackClipsHitFrame) {
    // Sword attack clip: 1.0 s, the blow lands 0.5 s into each loop.
    CohortSoldier* defender = One(kMelee, CohortStance::Defender, {20, 0, 0}, 10000, 10);
    CohortSoldier* attacker = One(kMelee, CohortStance::Attacker, {25, 0, 0}, 10000, 0);
    // A cohort bonus of 1 leaves the attack of 10 unchanged, so each blow costs exactly 10.
    defender->cohortParent->statsATKBonus = 1.0f;
    // Bring them into contact.
    attacker->transform()->SetPosition({20.4f, 0, 0});
    ASSERT_TRUE(game->StepUntil([&] { return defender->state == State::Fighting; }, 10));
    // The clock starts when the fight does. At 0.4 s nothing has landed, at 0.7 s the blow at 0.5
    // s has, and at 1.7 s so has the one at 1.5 s. The large health keeps either side from dying
    // before then.
    const float hp0 = attacker->statsHP;
    game->StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(attacker->statsHP, hp0) << "no damage before the hit frame";
    game->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(attacker->statsHP, hp0 - 10.0f) << "one blow at the hit frame";
    game->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(attacker->statsHP, hp0 - 20.0f) << "one blow per loop of the clip";
}

// The blow is struck by hand once SetMeeleeAttack has set the opponent, so the attack clip plays
// no part: 10 + 50 % = 15.
TEST_F(Soldier, TypeAdvantagesAddToTheBlow) {
    CohortSoldier* spear = One(kSpear, CohortStance::Defender, {10, 0, 0}, 100, 10);
    CohortSoldier* rider = One(kMounted, CohortStance::Attacker, {11, 0, 0}, 1000, 10);
    spear->SetMeeleeAttack(rider->gameObject());
    spear->HitEnemyMeelee();
    EXPECT_FLOAT_EQ(rider->statsHP, 1000.0f - 15.0f);   // + 50 % spear against mounted
}

// --- the gate ------------------------------------------------------------------------------

TEST_F(Soldier, AttackersStrikeTheGateAndGoIdleWhenItFalls) {
    // An attack of 30 against a gate with 50 left takes two blows: 50 to 20, then to 0 and not to
    // -10. While striking, the soldier's body is kinematic, so physics does not push it about.
    CohortSoldier* a = One(kMelee, CohortStance::Attacker, {3, 0, 0}, 100, 30);
    driver->gateLifeActual = 50.0f;
    ASSERT_TRUE(game->StepUntil([&] { return a->state == State::AttackingGate; }, 90));
    EXPECT_TRUE(a->rigidbody->isKinematic);
    EXPECT_EQ(a->gateScript.get(), gate);
    ASSERT_TRUE(game->StepUntil([&] { return driver->gateLifeActual < 50.0f; }, 60));
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 20.0f);
    ASSERT_TRUE(game->StepUntil([&] { return gate->isDestroyed; }, 60));
    EXPECT_FLOAT_EQ(driver->gateLifeActual, 0.0f);
    // The soldier learns of the fallen gate when it checks its situation. That must also give it
    // back a movable body, or the advance decided next would have no effect.
    a->CheckSituation();
    EXPECT_EQ(a->state, State::Idle);
    EXPECT_FALSE(a->rigidbody->isKinematic);
    DecideNow(a);
    EXPECT_EQ(a->state, State::Advancing);
    EXPECT_LT(a->rigidbody->velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(a->rigidbody->velocity.z, 0.0f);
}

// The second argument of Hitted marks a melee blow and the third is who struck it. The same enemy
// hits twice, so the flag alone makes the soldier leave the gate, and the attacker becomes its
// target.
TEST_F(Soldier, AGateStrikerHitInMeleeTurnsOnItsAttacker) {
    CohortSoldier* a = One(kMelee, CohortStance::Attacker, {3, 0, 0});
    CohortSoldier* d = One(kMelee, CohortStance::Defender, {10, 0, 0});
    a->SetGateAttack(gateGo);
    ASSERT_EQ(a->state, State::AttackingGate);
    a->Hitted(5, false, d);
    EXPECT_EQ(a->state, State::AttackingGate) << "not a melee hit";
    a->Hitted(5, true, d);
    EXPECT_EQ(a->state, State::Fighting);
    EXPECT_EQ(a->targetScript.get(), d);
}

// A siege engine rolls without going through the Advancing state, so its movement has to be read
// from its position. It starts at z = 2 to make the drift towards the middle visible.
TEST_F(Soldier, SiegeEnginesRollToTheGateAndStrikeIt) {
    CohortSoldier* ram = One(kRam, CohortStance::Attacker, {6, 0, 2}, 1000, 40);
    const float z0 = ram->transform()->position().z;
    game->StepSeconds(1.0f);
    EXPECT_LT(ram->transform()->position().x, 6.0f);
    EXPECT_LT(ram->transform()->position().z, z0) << "drifts towards the middle line";
    EXPECT_NE(ram->state, State::Advancing) << "never decides";
    ASSERT_TRUE(game->StepUntil([&] { return ram->state == State::AttackingGate; }, 30 * 10));
    // Read once the ram is at the gate and compared after its first blow: it must stand still
    // while striking.
    const float x = ram->transform()->position().x;
    ASSERT_TRUE(game->StepUntil([&] { return driver->gateLifeActual < 1000.0f; }, 90));
    EXPECT_FLOAT_EQ(ram->transform()->position().x, x);
}

// The limit itself is free: with 4 units to the one ahead the elephant waits, with exactly 5 it
// rolls. The flag siegeAlreadyAdvancing has to agree with what its position shows.
TEST_F(Soldier, AnElephantWaitsForOneLessThanFiveUnitsAhead) {
    struct Case {
        float gap;
        bool rolls;
    };
    for (const Case c : {Case{4.0f, false}, Case{5.0f, true}}) {
        const char* elephant = "Soldiers/CohortData/Carthaginian/0";
        Cohort* first = Spawn(elephant, CohortStance::Attacker, 1, {40, 0, 0}, 1000, 10, 0, 0, "Soldiers/Cohorts/Siege/WarElephant_0");
        Cohort* second = Spawn(elephant, CohortStance::Attacker, 1, {40, 0, 0}, 1000, 10, 0, 0, "Soldiers/Cohorts/Siege/WarElephant_0");
        ASSERT_TRUE(first->isElephant());
        CohortSoldier* lead = first->soldiersArray[0].get();
        CohortSoldier* back = second->soldiersArray[0].get();
        // Both cohorts are spawned on the same spot, so the gap under test is set here on the
        // soldiers themselves.
        lead->transform()->SetPosition({40 - c.gap, 0, 0});
        back->transform()->SetPosition({40, 0, 0});
        game->StepSeconds(0.5f);
        EXPECT_EQ(back->transform()->position().x < 40.0f, c.rolls) << c.gap;
        EXPECT_EQ(back->siegeAlreadyAdvancing, c.rolls) << c.gap;
        engine::Destroy(first->gameObject());
        engine::Destroy(second->gameObject());
        game->Step();
    }
}

// --- flight and rewards ---------------------------------------------------------------------

TEST_F(Soldier, AFleeingSoldierPaysOnceEvenIfItLaterBleedsToDeath) {
    // The bleeding starts first, so that it goes on during the flight. The kill and its gold are
    // given when the soldier turns to flee; its later death must add neither.
    CohortSoldier* s = One(kMelee, CohortStance::Attacker, {5, 0, 0}, 10);
    const float gold0 = PlayerSaveController::playerMoney();
    s->TryBleed(1.0f);
    ASSERT_TRUE(s->IsBleeding());
    s->TryFlee(1.0f);
    ASSERT_EQ(s->state, State::Flee);
    EXPECT_EQ(kills, 1) << "pays when it starts to flee";
    const float gold1 = PlayerSaveController::playerMoney();
    EXPECT_GT(gold1, gold0);
    // With 10 health, 5 % is 0.5 a second, so it takes 20 s to run out; the extra half second is
    // margin. The state stays Flee even at zero health, so the reward for a death is not reached.
    game->StepSeconds(20.5f);   // 5 % of its health a second
    EXPECT_LE(s->statsHP, 0.0f);
    EXPECT_EQ(s->state, State::Flee);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(PlayerSaveController::playerMoney(), gold1);
}

// A soldier in flight still counts as alive for its cohort until it passes x = 60, so a cohort is
// not finished while its last soldier is running. It starts at 50 to have a stretch to run, and a
// hit of 1000 on the way changes nothing.
TEST_F(Soldier, AFleeingSoldierRunsOffTheFieldAndCountsAsGoneAtSixty) {
    CohortSoldier* s = One(kMelee, CohortStance::Attacker, {50, 0, 0});
    s->TryFlee(1.0f);
    EXPECT_TRUE(s->cohortParent->IsAnySoldierAlive());
    s->Hitted(1000, false, nullptr);
    EXPECT_EQ(s->state, State::Flee) << "takes no more hits";
    game->StepSeconds(2.0f);
    EXPECT_GT(s->transform()->position().x, 50.0f);
    EXPECT_FALSE(s->cohortParent->deadSoldier[0]);
    ASSERT_TRUE(game->StepUntil([&] { return s->cohortParent->deadSoldier[0]; }, 30 * 10));
    EXPECT_GE(s->transform()->position().x, 60.0f);
}

// The own soldier dies first and must leave the count at 0; a single count at the end then belongs
// to the enemy alone.
TEST_F(Soldier, KillsPayOnlyForTheSideThatWasTheEnemy) {
    CohortSoldier* enemy = One(kMelee, CohortStance::Attacker, {30, 0, 0});
    CohortSoldier* own = One(kMelee, CohortStance::Defender, {10, 0, 0});
    own->Hitted(1000, false, nullptr);
    EXPECT_EQ(kills, 0);
    enemy->Hitted(1000, false, nullptr);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(enemy->rewardGiven());
    // The components are gone only after a step, so code that runs in the same step as a death can
    // still find them.
    game->Step();
    EXPECT_FALSE(enemy->rigidbody) << "the dead lose their body and colliders";
    EXPECT_FALSE(enemy->arrowReceiverColider);
}

TEST_F(Soldier, AJavelinLandsFiveUnitsBeyondAStandingTarget) {
    CohortSoldier* thrower = One(kRanged, CohortStance::Defender, {10, 0, 0});
    CohortSoldier* target = One(kMelee, CohortStance::Attacker, {17, 0, 0}, 1000);
    // Both the cohort's and the soldier's own aiming errors are set to zero, since either would
    // scatter the landing point compared below.
    thrower->cohortParent->precisionRadiusError = 0.0f;
    thrower->precisionRadiusError = 0.0f;
    // The target has to be chosen before the throw. ShootJavaline then leaves the soldier Idle
    // with its reload running, so it cannot throw again at once.
    thrower->SearchEnemies();
    thrower->UpdateSituation(State::Shooting);
    thrower->ShootJavaline();
    EXPECT_EQ(thrower->state, State::Idle);
    EXPECT_GT(thrower->javalineReloadCounter, 0.0f);
    auto shots = engine::FindObjectsOfType<ArrowBehaviour>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->gameObject()->tag, "JavalineDefence");
    const Vec3 l = shots[0]->finalPosition;
    const Vec3 r = thrower->rangedPositionTransform->transform()->position();
    const Vec3 a = target->transform()->position();
    // The direction runs from the throwing hand to the target, and the landing point lies 5
    // further along it on the ground. Aimed straight along x at a target at 17, that is x = 22.
    // The overshoot carries the javelin through the target's body instead of dropping it at its
    // feet.
    const Vec3 u = (a - r).Normalized();
    EXPECT_NEAR(l.x, a.x + 5 * u.x, 1e-4);
    EXPECT_NEAR(l.z, a.z + 5 * u.z, 1e-4);
    EXPECT_FLOAT_EQ(l.y, 0.0f);
    const float hp = target->statsHP;
    game->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(target->statsHP, hp - 5.0f) << "the javelin hits the target's hit box on its way";
}

// --- steering -------------------------------------------------------------------------------

TEST_F(Soldier, SteersAroundItsOwnSideButNotAroundEnemies) {
    // CheckObstacles has to run before TryToMove, which steers by what it found. With a friend 1
    // unit ahead the soldier turns 70 degrees aside at full speed: about 0.34 of it still goes
    // forward and 0.94 sideways. Either side will do, hence the absolute value.
    CohortSoldier* me = One(kMelee, CohortStance::Defender, {5, 0, 0});
    CohortSoldier* friendAhead = One(kMelee, CohortStance::Defender, {6, 0, 0});
    me->CheckObstacles({1, 0, 0});
    EXPECT_TRUE(me->obstacleFront);
    me->TryToMove({1, 0, 0});
    const Vec3 v = me->rigidbody->velocity;
    EXPECT_NEAR(v.Magnitude(), me->moveSpeed, 1e-4);
    EXPECT_NEAR(std::atan2(std::fabs(v.z), v.x) * engine::kRad2Deg, 70.0f, 0.01f);
    engine::Destroy(friendAhead->cohortParent->gameObject());
    game->Step();
    // The enemy is put where the friend stood, so only its side differs. It must not count as an
    // obstacle, or soldiers would walk around the very enemies they are sent to fight.
    One(kMelee, CohortStance::Attacker, {6, 0, 0});
    me->CheckObstacles({1, 0, 0});
    EXPECT_FALSE(me->obstacleFront);
}

} // namespace
} // namespace soldiers_test
