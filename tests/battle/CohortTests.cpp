/*
 * Spawns cohorts on the soldiers' flat field and checks three things: what each soldier receives
 * at spawn, how area damage picks and scales its victims, and when a cohort's objects disappear.
 * The tests change soldiers directly through Hitted, TryFlee or CheckRadiusCollision, then step
 * the game so that the cohort can react to what happened. Removal is watched through engine::Ref
 * handles, which turn false once the object is gone, where a raw pointer would dangle. The timing
 * tests step to just before and just after a deadline, so both an early and a late removal fail.
 */
#include "battle/Cohort.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/CohortSoldierArrowReceiver.h"
#include "tests/battle/SoldierFixture.h"

namespace soldiers_test {
namespace {

using engine::Vec3;

class CohortField : public SoldierField {};

TEST_F(CohortField, SpawnedSoldiersCarryTheirSidesTagsAndTheSquadsStatistics) {
    Cohort* c = Spawn(kSpear, CohortStance::Attacker, 5, {40, 0, 0}, 80, 12, 6, 0);
    ASSERT_EQ(c->soldiersArray.size(), 5u);
    EXPECT_EQ(c->type, CohortType::Mixed);
    EXPECT_EQ(c->subType, CohortSubType::Spear);
    for (auto& ref : c->soldiersArray) {
        CohortSoldier* s = ref.get();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->gameObject()->tag, "CohortAttack");
        EXPECT_EQ(s->arrowReceiverColider->gameObject()->tag, "ArrowReceiverAttack");
        EXPECT_EQ(s->cohortParent.get(), c);
        EXPECT_FLOAT_EQ(s->statsHP, 80);
        EXPECT_FLOAT_EQ(s->statsATK, 12);
        EXPECT_FLOAT_EQ(s->moveSpeed, c->moveSpeed);
        EXPECT_EQ(s->javalinesAmount, 2);
    }
    // The index a soldier holds must equal its place in soldiersArray.
    EXPECT_EQ(c->soldiersArray[3]->unitIndex, 3);
    EXPECT_EQ(Cohort::SoldierTag(static_cast<CohortStance>(7)), "");
}

// From a base of 100, the same perk gives a hero cohort 120 and its escort 150. Current health has
// to follow the raised maximum: an escort left at 100 of 150 would start with a health percentage
// of about 0.67 instead of 1.
TEST_F(CohortField, TheCommandersEscortStartsAtTheRaisedMaximum) {
    auto data = CohortData::Load(kMelee);
    for (bool isHero : {false, true}) {
        // The cohort is assembled step by step here so that the base stats, perk and isHeroe are
        // all in place before InitializeCohort, the last call, works out the maximum.
        auto* go = engine::Resources::Instantiate("Soldiers/Cohorts/EmptyCohort", {10, 0, 0}, engine::Quaternion::identity());
        Cohort* c = go->GetComponent<Cohort>();
        c->stance = CohortStance::Defender;
        c->SpawnUnits(*data, 8);
        c->SetUnitsTagsAndParent();
        go->GetComponent<CohortConfigurator>()->Configure(*data);
        c->SetCohortStats(100, 10, 5, 20, 1);
        c->perk = HeroeType::DravikanCommander;
        c->isHeroe = isHero;
        c->InitializeCohort();
        const float expected = isHero ? 120.0f : 150.0f;
        EXPECT_FLOAT_EQ(c->statsMaxHP(), expected) << isHero;
        for (auto& s : c->soldiersArray) {
            EXPECT_FLOAT_EQ(s->statsHP, expected);
            EXPECT_FLOAT_EQ(s->healthPercentage(), 1.0f);
        }
        // Escorts show the hero's effect; the hero itself does not.
        EXPECT_EQ(c->soldiersArray[0]->transform()->Find("ParticlesHero_0") != nullptr, !isHero);
    }
}

TEST_F(CohortField, AreaDamageMatchesTheAmmunitionToTheTarget) {
    struct Case {
        const char* record;
        bool isBonusSiege;
        float expected;
    };
    // bonusBigAmmoVsSiege 5: a matched hit does x 6, small ammunition against soldiers included.
    const Case cases[] = {
        {kMelee, false, 60.0f},
        {kMelee, true, 10.0f},
        {kRam, true, 60.0f},
        {kRam, false, 10.0f},
    };
    for (const Case& k : cases) {
        Cohort* c = Spawn(k.record, CohortStance::Attacker, 1, {30, 0, 0}, 1000);
        CohortSoldier* s = c->soldiersArray[0].get();
        engine::Bounds b = s->colliderCapsule->bounds();
        // The unit box sits on the capsule's own centre, so the hit is certain and only the
        // multiplier is under test: 10 becomes 60 when matched and stays 10 when not. With 1000
        // health the soldier survives both, and the loss can be read off exactly.
        c->CheckRadiusCollision(engine::Bounds(b.center, {1, 1, 1}), 10.0f, k.isBonusSiege);
        EXPECT_FLOAT_EQ(1000.0f - s->statsHP, k.expected) << k.record << " " << k.isBonusSiege;
        // Each case spawns at the same point, so the old cohort is destroyed and a step run before
        // the next one arrives.
        engine::Destroy(c->gameObject());
        game->Step();
    }
}

TEST_F(CohortField, AreaDamageCountsABoxTouchingTheCapsuleEdge) {
    Cohort* c = Spawn(kMelee, CohortStance::Attacker, 1, {30, 0, 0}, 1000);
    CohortSoldier* s = c->soldiersArray[0].get();
    const engine::Bounds cap = s->colliderCapsule->bounds();
    const float minX = cap.min().x;
    const Vec3 mid = cap.center;
    // A box whose max x is exactly the capsule's min x.
    c->CheckRadiusCollision(engine::Bounds::FromMinMax({minX - 2, mid.y - 0.1f, mid.z - 0.1f}, {minX, mid.y, mid.z}), 10.0f, true);
    EXPECT_FLOAT_EQ(s->statsHP, 990.0f);
    // This box stops 0.001 short of the capsule, so health must stay at the 990 left by the first
    // call.
    c->CheckRadiusCollision(engine::Bounds::FromMinMax({minX - 2, mid.y - 0.1f, mid.z - 0.1f}, {minX - 0.001f, mid.y, mid.z}),
                            10.0f, true);
    EXPECT_FLOAT_EQ(s->statsHP, 990.0f);
}

TEST_F(CohortField, DeadAndFleeingSoldiersTakeNoAreaDamage) {
    Cohort* c = Spawn(kMelee, CohortStance::Attacker, 3, {30, 0, 0}, 100);
    c->soldiersArray[0]->TryFlee(1.0f);
    // 500 damage against 100 health kills outright. Both health values are read after this,
    // because the test compares against what fleeing and dying left behind, not against the spawn
    // value.
    c->soldiersArray[1]->Hitted(500, false, nullptr);
    const float fledHp = c->soldiersArray[0]->statsHP;
    const float deadHp = c->soldiersArray[1]->statsHP;
    c->CheckRadiusCollision(engine::Bounds({30, 0, 0}, {20, 20, 20}), 10.0f, false);
    EXPECT_FLOAT_EQ(c->soldiersArray[0]->statsHP, fledHp);
    EXPECT_FLOAT_EQ(c->soldiersArray[1]->statsHP, deadHp);
    // The third soldier is the control: a matched hit takes 10 x 6 = 60 from 100. Its loss shows
    // that the blast reached the cohort, so the unchanged health of the other two comes from their
    // state and not from a miss.
    EXPECT_FLOAT_EQ(c->soldiersArray[2]->statsHP, 40.0f);
}

TEST_F(CohortField, ACohortGoesDestroyTimeAfterItsLastSoldier) {
    Cohort* c = Spawn(kMelee, CohortStance::Attacker, 2, {30, 0, 0});
    engine::Ref<Cohort> ref(c);
    const float destroyTime = c->destroyTime;
    c->soldiersArray[0]->Hitted(1000, false, nullptr);
    game->Step();
    // One survivor is enough to keep the cohort going, even after a step.
    EXPECT_FALSE(c->allUnitsDead);
    EXPECT_TRUE(c->IsAnySoldierAlive());
    c->soldiersArray[1]->Hitted(1000, false, nullptr);
    // IsAnySoldierAlive answers straight after the hit, while allUnitsDead is checked only once a
    // step has run. Code that needs the state within the same frame should ask the method.
    EXPECT_FALSE(c->IsAnySoldierAlive());
    game->Step();
    EXPECT_TRUE(c->allUnitsDead);
    // The countdown is bracketed: still present 0.2 s before destroyTime, gone 0.1 s after it.
    game->StepSeconds(destroyTime - 0.2f);
    EXPECT_TRUE(ref);
    game->StepSeconds(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(CohortField, AnElephantLosesItsRidersOneSecondAfterItFalls) {
    Cohort* c = Spawn("Soldiers/CohortData/Carthaginian/0", CohortStance::Attacker, 1, {40, 0, 0}, 100, 10, 0, 0,
                      "Soldiers/Cohorts/Siege/WarElephant_0");
    engine::Ref<Cohort> ref(c);
    const float destroyTime = c->destroyTime;
    ASSERT_EQ(c->elephantArchers.size(), 2u);
    engine::Ref<engine::GameObject> rider = c->elephantArchers[0];
    int elephantKills = 0;
    TarvelEventHandler::onElephantKill.AddCallback([&] { ++elephantKills; });
    c->soldiersArray[0]->Hitted(1000, false, nullptr);
    // The kill event is raised inside Hitted, before the game steps.
    EXPECT_EQ(elephantKills, 1);
    game->Step();
    ASSERT_TRUE(c->allUnitsDead);
    // Riders have their own deadline of one second: present at 0.9 s, gone at 1.1 s, while the
    // cohort itself is still there.
    game->StepSeconds(0.9f);
    EXPECT_TRUE(rider);
    game->StepSeconds(0.2f);
    EXPECT_FALSE(rider);
    EXPECT_TRUE(ref);
    // 1.1 s have already passed, so this brings the total to destroyTime + 0.1 s.
    game->StepSeconds(destroyTime - 1.0f);
    EXPECT_FALSE(ref);
}

TEST_F(CohortField, AnElephantsRidersGoWhereItGoes) {
    Cohort* c = Spawn("Soldiers/CohortData/Carthaginian/0", CohortStance::Attacker, 1, {40, 0, 0}, 100, 10, 0, 0,
                      "Soldiers/Cohorts/Siege/WarElephant_0");
    ASSERT_EQ(c->elephantArchers.size(), 2u);
    CohortSoldier* elephant = c->soldiersArray[0].get();
    ASSERT_NE(elephant, nullptr);
    const float startX = elephant->transform()->position().x;
    game->StepSeconds(3.0f);
    // The elephant must have walked further than the 1 unit of tolerance used below, otherwise
    // riders that stayed behind could pass as riders that followed.
    ASSERT_GT(std::fabs(elephant->transform()->position().x - startX), 1.0f) << "the elephant walks";
    for (auto& rider : c->elephantArchers) {
        const engine::Vec3 at = rider->transform()->position(), under = elephant->transform()->position();
        EXPECT_NEAR(at.x, under.x, 1.0f);
        EXPECT_GT(at.y, under.y) << "a rider stands over its elephant";
    }
}

TEST_F(CohortField, ACohortWhoseSoldiersAllFledOffTheFieldIsRemoved) {
    Cohort* c = Spawn(kMelee, CohortStance::Attacker, 2, {52, 0, 0});
    engine::Ref<Cohort> ref(c);
    for (auto& s : c->soldiersArray) s->TryFlee(1.0f);
    // Fleeing soldiers still count as alive for the cohort, yet both have already been counted as
    // kills. The cohort's end therefore comes later than the kills, once the runners are off the
    // field.
    EXPECT_TRUE(c->IsAnySoldierAlive());
    EXPECT_EQ(kills, 2);
    const float destroyTime = c->destroyTime;
    // The wait gives up after 300 steps, so a cohort that never finishes fails here instead of
    // hanging.
    ASSERT_TRUE(game->StepUntil([&] { return c->allUnitsDead; }, 30 * 10));
    game->StepSeconds(destroyTime + 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(CohortField, AnEmptyEscortEndsAtOnce) {
    // With no soldiers, no hit or flight can ever start the removal, so emptiness alone has to do
    // it.
    Cohort* c = Spawn(kMelee, CohortStance::Defender, 0, {10, 0, 0});
    engine::Ref<Cohort> ref(c);
    EXPECT_FALSE(c->IsAnySoldierAlive());
    game->StepSeconds(c->destroyTime + 0.2f);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace soldiers_test
