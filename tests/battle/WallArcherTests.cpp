// Wall and siege archers: range, statistics by screen and kind, the shot
// check that drops fleeing targets, and the shot's geometry and tag.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowBehaviour.h"
#include "battle/WallArcher.h"

namespace defences_test {
namespace {

class WallArcherTest : public DefenceField {
protected:
    // Builds an archer from a template and places it at the given point. Statistics that depend on
    // flags or on later changes need another UpdateStats call by the test.
    WallArcher* Archer(const char* path = "Soldiers/Units/Dravikan/WallArcher/WallArcher_0", engine::Vec3 at = {0, 0, 0}) {
        auto* go = engine::Resources::Instantiate(path, at, engine::Quaternion::identity());
        auto* a = go->GetComponent<WallArcher>();
        // Moved onto the given point so that an offset inside the template cannot shift the
        // distances; the range test depends on 14.0 and 14.01 being exact.
        a->rangedPositionTransform->transform()->SetPosition(at);
        return a;
    }
};

TEST_F(WallArcherTest, RangeIsInclusive) {
    SetScreen(1);
    WallArcher* archer = Archer();
    ASSERT_FLOAT_EQ(archer->maxRange, 14.0f);
    // Placed alone first, so an empty result can only come from the range. The second soldier then
    // stands exactly on the limit and must be taken.
    CohortSoldier* beyond = Attacker({14.01f, 0, 0});
    archer->SearchTarget();
    EXPECT_EQ(archer->targetScript.get(), nullptr);
    CohortSoldier* at = Attacker({14.0f, 0, 0});
    archer->SearchTarget();
    EXPECT_EQ(archer->targetScript.get(), at);
    (void)beyond;
}

TEST_F(WallArcherTest, RangeBonusAppliesToTheTemplateRangeOnce) {
    SetScreen(0);
    PlayerSaveController::GeneralTechBase_ArchersRange = 10;
    WallArcher* archer = Archer();
    // The bonus has to start from the template's 14 on each rebuild, giving 14 * 1.1 = 15.4.
    // Applied to its own result three times, it would reach about 18.6.
    for (int rebuild = 0; rebuild < 3; ++rebuild) archer->UpdateStats();
    EXPECT_FLOAT_EQ(archer->maxRange, 14.0f * (1.0f + 0.01f * 10));
}

TEST_F(WallArcherTest, StatisticsByScreenAndKind) {
    using C = ConfigPrefsController;
    // The player's level, the enemy's level and the wave are all different, so a value read from
    // the wrong source changes the expected attack.
    PlayerSaveController::ArchersLvl = 20;
    PlayerSaveController::GeneralTechBase_ArchersDamage = 10;
    EnemyPrefsController::ArchersLvl = 40;
    PlayerSaveController::playerWave(30);
    const float bonus = 1.0f + C::generalBaseArchersDamagePerLevel * 10;
    SetScreen(1);
    WallArcher* home = Archer();
    home->UpdateStats();
    EXPECT_FLOAT_EQ(home->archerATK, (C::unitStats_Dravikan_Archer_AttackBase + C::unitStats_Dravikan_Archer_AttackPerLevel * 20) * bonus);
    SetScreen(3);
    WallArcher* enemy = Archer("Soldiers/Units/Italian/WallArcher/WallArcher_0");
    enemy->UpdateStats();
    EXPECT_FLOAT_EQ(enemy->archerATK, C::unitStats_Dravikan_Archer_AttackBase + C::unitStats_Dravikan_Archer_AttackPerLevel * 40)
        << "the enemy city's archers: its level, no general bonus";
    // Screen 5 mixes both sides: the archers take the enemy's level of 40 but still get the
    // player's general bonus.
    SetScreen(5);
    WallArcher* colony = Archer();
    colony->UpdateStats();
    EXPECT_FLOAT_EQ(colony->archerATK, (C::unitStats_Dravikan_Archer_AttackBase + C::unitStats_Dravikan_Archer_AttackPerLevel * 40) * bonus);
    SetScreen(1);
    WallArcher* single = Archer("Soldiers/Units/Italian/WallArcher/WallArcher_0");
    // The flags must be set before UpdateStats, which reads them. A siege archer's attack comes
    // from wave 30 and not from either archers' level.
    single->isSiegeArcher = true;
    single->UpdateStats();
    WallArcher* trio = Archer("Soldiers/Units/Italian/WallArcher/WallArcher_0");
    trio->isSiegeArcher = true;
    trio->isElephantTrio = true;
    trio->UpdateStats();
    // The last argument is the only difference between the two: 1 for a single siege archer, 3 for
    // one of the elephant's trio.
    EXPECT_FLOAT_EQ(single->archerATK, C::GetUnitsBarbarianAttack(CohortType::Siege, CohortSubType::Javaline, 30, 1));
    EXPECT_FLOAT_EQ(trio->archerATK, C::GetUnitsBarbarianAttack(CohortType::Siege, CohortSubType::Javaline, 30, 3));
}

TEST_F(WallArcherTest, FleeingTargetIsDroppedForANewOneAtOnce) {
    SetScreen(1);
    WallArcher* archer = Archer();
    // Both stand within range, and the search settles on the one at 5.
    CohortSoldier* first = Attacker({5, 0, 0});
    CohortSoldier* second = Attacker({8, 0, 0});
    Hold(first, {5, 0, 0});
    Hold(second, {8, 0, 0});
    archer->SearchTarget();
    ASSERT_EQ(archer->targetScript.get(), first);
    first->state = CohortSoldierState::Flee;
    // A counter at zero makes a shot due in the next step. The check before the shot finds the
    // target fleeing, takes the second soldier and refills the counter, so the archer is idle
    // again in that same step.
    archer->rateOfFireCounter = 0.0f;
    game->Step();
    EXPECT_EQ(archer->targetScript.get(), second);
    EXPECT_EQ(archer->actualAction, WallArcher::Action::Idle);
    EXPECT_FLOAT_EQ(archer->rateOfFireCounter, archer->rateOfFire);
}

TEST_F(WallArcherTest, GoneTargetDuringTheAttackReturnsToIdle) {
    SetScreen(1);
    WallArcher* archer = Archer();
    CohortSoldier* s = Attacker({5, 0, 0});
    archer->SearchTarget();
    archer->SetAction(WallArcher::Action::Attack);
    // Destroying the target mid-attack leaves the archer with an empty reference, which must send
    // it back to Idle instead of holding it in Attack.
    engine::Destroy(s->gameObject());
    game->Step(2);
    EXPECT_EQ(archer->actualAction, WallArcher::Action::Idle);
}

TEST(WallArcherShot, LeadOvershootAndArc) {
    const engine::Vec3 o{0, 3, 0};
    // 1.5 beyond the aim point along the three-dimensional direction, on the target's height.
    const engine::Vec3 still = WallArcher::LandingPoint(o, {10, 0, 0}, false, 0, 0);
    // The direction (10, -3, 0) is about 10.44 long, so 1.5 along it adds about 1.44 and the arrow
    // lands near x = 11.44.
    EXPECT_NEAR(still.x, 10.0f + 1.5f * 10.0f / std::sqrt(109.0f), 1e-5f);
    EXPECT_FLOAT_EQ(still.y, 0.0f);
    EXPECT_FLOAT_EQ(still.z, 0.0f);
    const engine::Vec3 moving = WallArcher::LandingPoint(o, {10, 0, 0}, true, 0.5f, -0.25f);
    // With the moving flag set, the first lead value is taken from x and the second added to z: 10
    // - 0.5 = 9.5 and 0 + -0.25 = -0.25. The overshoot then follows the line to this led point.
    const engine::Vec3 a{9.5f, 0, -0.25f};
    const engine::Vec3 u = (a - o).Normalized();
    EXPECT_NEAR(moving.x, a.x + 1.5f * u.x, 1e-5f);
    EXPECT_NEAR(moving.z, a.z + 1.5f * u.z, 1e-5f);
    const engine::Vec3 m = WallArcher::MiddlePoint(o, still);
    EXPECT_FLOAT_EQ(m.x, still.x * 0.5f);
    // Halfway along x but higher than both ends, which lie at 3 and 0, so the flight path arches.
    EXPECT_FLOAT_EQ(m.y, 4.0f);
}

TEST_F(WallArcherTest, ShotIsTaggedByKindAndCarriesItsTarget) {
    SetScreen(1);
    WallArcher* wall = Archer();
    // Without the random error the flight time can be compared with an exact distance.
    wall->precisionRadiusError = 0;
    CohortSoldier* attacker = Attacker({10, 0, 0});
    Hold(attacker, {10, 0, 0});
    wall->SearchTarget();
    wall->SpawnArrow();
    auto arrows = engine::FindObjectsOfType<ArrowBehaviour>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->gameObject()->tag, "ArrowDefence");
    EXPECT_EQ(arrows[0]->wallArcherTarget.get(), attacker);
    EXPECT_FLOAT_EQ(arrows[0]->arrowATK, wall->archerATK);
    // Flight time is measured to the soldier, not to the landing point 1.5 beyond him.
    EXPECT_NEAR(arrows[0]->timeMove, engine::Vec3::Distance({0.07f, 0.02f, 0}, {10, 0, 0}) * wall->timeArrowPerMeter, 1e-5f);
    EXPECT_EQ(wall->actualAction, WallArcher::Action::Idle);
    // Removed so that the second search finds one arrow; the step before the siege shot lets the
    // removal take effect.
    engine::Destroy(arrows[0]->gameObject());

    WallArcher* siege = Archer("Soldiers/Units/Italian/WallArcher/WallArcher_0", {20, 2, 0});
    siege->isSiegeArcher = true;
    CohortSoldier* defender = Defender({12, 0, 0});
    Hold(defender, {12, 0, 0});
    siege->SearchTarget();
    ASSERT_EQ(siege->targetScript.get(), defender) << "siege archers shoot at defenders";
    game->Step();
    siege->SpawnArrow();
    arrows = engine::FindObjectsOfType<ArrowBehaviour>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->gameObject()->tag, "JavalineAttack");
}

TEST_F(WallArcherTest, ArcherShootsOnItsOwnAndHurtsTheAttacker) {
    SetScreen(1);
    Archer();
    // The high hit points keep the soldier alive for the eight seconds, because he is read again
    // afterwards. No test code searches or shoots here; the archer's own updates do it.
    CohortSoldier* s = Attacker({9, 0, 0}, 1000);
    Hold(s, {9, 0, 0});
    game->StepSeconds(8.0f);
    EXPECT_LT(s->statsHP, 1000);
}

} // namespace
} // namespace defences_test
