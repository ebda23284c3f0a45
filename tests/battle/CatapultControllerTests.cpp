// Catapults: reload pace, the throw timeline, release geometry and damage by screen.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowBoulderBehaviour.h"
#include "battle/CatapultController.h"

namespace defences_test {
namespace {

class CatapultTest : public DefenceField {
protected:
    // The ammunition is set before SetInitialStatus, after which the tests find the arm loaded to
    // match, with five boulders for Small.
    CatapultController* MakeCatapult(CatapultAmmoType ammo) {
        auto* go = engine::Resources::Instantiate("Catapults/Catapult_0", {-3, 0, 0}, engine::Quaternion::identity());
        auto* cat = go->GetComponent<CatapultController>();
        cat->catapultSelected = ammo;
        cat->SetInitialStatus();
        return cat;
    }
    float ArmAngle(CatapultController* c) { return c->catapultArmTransform->transform()->localEulerAngles().x; }
};

TEST_F(CatapultTest, ReloadFollowsThePlayersLevelOnEveryScreen) {
    PlayerSaveController::CatapultLvl = 100;
    EnemyPrefsController::CatapultLvl = 0;
    for (int screen : {1, 3}) {
        SetScreen(screen);
        CatapultController* cat = MakeCatapult(CatapultAmmoType::Big);
        cat->TimeReloadCounter(0);
        game->StepSeconds(1.0f);
        // 0.25 + 0.25 x 0.01 x 100 = 0.5 per second, the enemy city's catapults too.
        EXPECT_NEAR(cat->TimeReloadCounter(), 0.5f, 0.02f) << "screen " << screen;
        // At 0.5 per second another 20 s would add 10 to the counter; it has to stop exactly at
        // TimeReload instead.
        game->StepSeconds(20.0f);
        EXPECT_FLOAT_EQ(cat->TimeReloadCounter(), cat->TimeReload()) << "clamped";
    }
}

// FireBoulder is called directly, which skips the arm's movement and the delay before release, so
// the boulders' paths can be read at once.
TEST_F(CatapultTest, SmallVolleyLandsFirstOnTheTargetOthersScattered) {
    SetScreen(1);
    CatapultController* cat = MakeCatapult(CatapultAmmoType::Small);
    ASSERT_EQ(cat->bouldersScriptArray.size(), 5u);
    // Keeps its own copy of the list, because firing empties the catapult's.
    std::vector<engine::Ref<ArrowBoulderBehaviour>> boulders = cat->bouldersScriptArray;
    const engine::Vec3 target{12, 0.05f, 2};
    cat->positionTarget = target;
    cat->FireBoulder();
    for (size_t i = 0; i < boulders.size(); ++i) {
        ArrowBoulderBehaviour* b = boulders[i].get();
        ASSERT_TRUE(b && b->isShooted);
        EXPECT_EQ(b->transform()->parent(), nullptr);
        EXPECT_FLOAT_EQ(b->middlePosition.y, 4.0f);
        if (i == 0) {
            EXPECT_EQ(b->finalPosition, target);
        } else {
            // The scatter is bounded on x and z separately, so a boulder may land anywhere in a
            // square around the target, corners included. The height is not scattered.
            EXPECT_LE(std::fabs(b->finalPosition.x - target.x), cat->errorRadius);
            EXPECT_LE(std::fabs(b->finalPosition.z - target.z), cat->errorRadius);
            EXPECT_FLOAT_EQ(b->finalPosition.y, target.y);
        }
    }
    EXPECT_TRUE(cat->bouldersScriptArray.empty()) << "the arm is empty until it is reloaded";
}

// The middle point lies halfway between start and target, here x = (0 + 10) / 2 = 5, and is raised
// to height 4 so that the path arches. A throw over 10 units takes 0.35 s.
TEST(CatapultGeometry, MiddlePointAndFlightTime) {
    const engine::Vec3 s{0, 1, 0}, t{10, 1, 0};
    EXPECT_EQ(CatapultController::MiddlePoint(s, t), (engine::Vec3{5, 4, 0}));
    EXPECT_FLOAT_EQ(CatapultController::FlightTime(s, t), 0.35f);
}

// Follows one throw by the clock. The boulder is still held at 0.1 s and free at 0.2 s, the arm
// stands at 75 degrees at 0.5 s, and by 2.1 s it is home and loaded again. The waits leave a
// margin around each event, so changing a delay in the catapult means moving these check times
// too.
TEST_F(CatapultTest, ThrowTimeline) {
    SetScreen(1);
    CatapultController* cat = MakeCatapult(CatapultAmmoType::Big);
    // Fills the counter first, so that its drop to 0 at the shot can be seen.
    cat->TimeReloadCounter(cat->TimeReload());
    // Taken before the shot, since the catapult forgets its boulders when it releases them.
    engine::Ref<ArrowBoulderBehaviour> boulder = cat->bouldersScriptArray.front();
    cat->ShootBoulder({10, 0.05f, 0});
    EXPECT_FLOAT_EQ(cat->TimeReloadCounter(), 0.0f);
    game->StepSeconds(0.1f);
    EXPECT_FALSE(boulder->isShooted);
    game->StepSeconds(0.1f);
    EXPECT_TRUE(boulder->isShooted) << "released after 0.14 s";
    game->StepSeconds(0.3f);
    EXPECT_NEAR(ArmAngle(cat), 75.0f, 0.5f);
    EXPECT_TRUE(cat->bouldersScriptArray.empty());
    game->StepSeconds(1.6f);   // 0.5 s wait and 1 s back
    // Brings the angle into -180 to 180 before comparing, because an arm just short of home may
    // read near 360: 359.8 + 180 = 539.8, which wraps to 179.8 and gives -0.2, within the
    // tolerance.
    EXPECT_NEAR(std::fmod(ArmAngle(cat) + 180.0f, 360.0f) - 180.0f, 0.0f, 0.5f);
    EXPECT_EQ(cat->bouldersScriptArray.size(), 1u) << "loaded again when the arm is home";
    EXPECT_LT(cat->TimeReloadCounter(), cat->TimeReload()) << "the counter runs on its own";
}

// Screen 5 takes the player's ammunition level: 3.6 + 0.405 x 10 = 7.65, times the catapult tech
// bonus and the card's 1.5. Screen 3 takes the enemy's level, 1.2 + 0.135 x 4 = 1.74, times 1.5 =
// 2.61; the card still counts there but the tech bonus does not.
TEST_F(CatapultTest, BoulderDamageByScreen) {
    PlayerSaveController::CatapultAmmoBigLvl = 10;
    PlayerSaveController::GeneralTechBase_CatapultDamage = 5;
    EnemyPrefsController::CatapultAmmoSmallLvl = 4;
    CardsHooks::Install(std::make_shared<FixedCards>(1.5f));
    const float bonus = 1.0f + 0.01f * static_cast<float>(PlayerSaveController::UpgradeCatapultDamageLevel());
    SetScreen(5);
    EXPECT_NEAR(CatapultController::BoulderDamage(CatapultAmmoType::Big), (3.6f + 0.405f * 10) * bonus * 1.5f, 1e-4f);
    SetScreen(3);
    EXPECT_NEAR(CatapultController::BoulderDamage(CatapultAmmoType::Small), (1.2f + 0.135f * 4) * 1.5f, 1e-4f);
}

class BoulderTest : public DefenceField {
protected:
    // Start and end are the same point, so the blast happens exactly where a test puts the
    // boulder. SetTarget also counts as the launch, without which a floor contact is ignored.
    ArrowBoulderBehaviour* Boulder(CatapultAmmoType ammo, engine::Vec3 at, float atk) {
        auto* go = engine::Resources::Instantiate(ammo == CatapultAmmoType::Big ? "Catapults/Boulders/BoulderBig"
                                                                                : "Catapults/Boulders/BoulderSmall",
                                                  at, engine::Quaternion::identity());
        auto* b = go->GetComponent<ArrowBoulderBehaviour>();
        b->SetTarget(ammo, at, at + engine::Vec3{0, 4, 0}, at, 10.0f, atk);
        return b;
    }
};

// The two soldiers stand half a unit apart, so one blast reaches both and the screen alone decides
// who is hurt: the attackers on 1 and 5, the defenders on 3, nobody on 0 and 2.
TEST_F(BoulderTest, BlastHitsTheSideUnderFireByScreen) {
    struct Case { int screen; bool enemiesHit, friendsHit; };
    const Case cases[] = {{1, true, false}, {5, true, false}, {3, false, true}, {0, false, false}, {2, false, false}};
    for (const auto& c : cases) {
        SetScreen(c.screen);
        CohortSoldier* enemy = Attacker({10, 0, 0});
        CohortSoldier* friendly = Defender({10, 0, 0.5f});
        ArrowBoulderBehaviour* b = Boulder(CatapultAmmoType::Big, {10, 0.05f, 0}, 10);
        b->Land(floor);
        EXPECT_EQ(enemy->statsHP < 100, c.enemiesHit) << "screen " << c.screen;
        EXPECT_EQ(friendly->statsHP < 100, c.friendsHit) << "screen " << c.screen;
        EXPECT_TRUE(b->tempExplosion) << "the explosion shows on every screen";
        // Empties both sides so that soldiers of an earlier row are not hit again by the next
        // blast.
        up->cohortsEnemyArray.clear();
        up->cohortsFriendArray.clear();
    }
}

// The match is crossed compared with the target: small boulders gain against spearmen and big ones
// against rams. Both gains use the same factor k.
TEST_F(BoulderTest, AmmunitionBonusAgainstSiegeOrSoldiers) {
    SetScreen(1);
    const float k = 1.0f + ConfigPrefsController::bonusBigAmmoVsSiege;
    struct Case { CatapultAmmoType ammo; const char* record; float damage; };
    const Case cases[] = {
        {CatapultAmmoType::Small, soldiers_test::kSpear, 10 * k},
        {CatapultAmmoType::Small, soldiers_test::kRam, 10},
        {CatapultAmmoType::Big, soldiers_test::kSpear, 10},
        {CatapultAmmoType::Big, soldiers_test::kRam, 10 * k},
    };
    for (const auto& c : cases) {
        CohortSoldier* s = Attacker({20, 0, 0}, 1000, c.record);
        Boulder(c.ammo, {20, 0.05f, 0}, 10)->Land(floor);
        EXPECT_FLOAT_EQ(s->statsHP, 1000 - c.damage) << c.record;
        up->cohortsEnemyArray.clear();
    }
}

// Attack is set by hand before the first contact, so a boulder that wrongly landed from the arm
// would show up as lost health. After SetTarget two floor contacts follow, and the loss must equal
// one blast: the first landing closes the boulder to further ones.
TEST_F(BoulderTest, BoulderOnTheArmIgnoresTheFloorAndALaunchedOneLandsOnce) {
    SetScreen(1);
    CohortSoldier* s = Attacker({10, 0, 0}, 1000);
    auto* go = engine::Resources::Instantiate("Catapults/Boulders/BoulderSmall", {10, 0.05f, 0}, engine::Quaternion::identity());
    auto* b = go->GetComponent<ArrowBoulderBehaviour>();
    b->arrowATK = 10;
    b->OnTriggerEnter(floor->GetComponent<engine::Collider>());
    EXPECT_FALSE(b->isStucked);
    b->SetTarget(CatapultAmmoType::Small, {10, 0.05f, 0}, {10, 4, 0}, {10, 0.05f, 0}, 1.0f, 10);
    b->OnTriggerEnter(floor->GetComponent<engine::Collider>());
    b->OnTriggerEnter(floor->GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(s->statsHP, 1000 - 10 * (1 + ConfigPrefsController::bonusBigAmmoVsSiege));
}

// No contact is made by hand here: the boulder leaves the arm, flies and meets the floor through
// the stepped game. One second covers the release at 0.14 s and the flight. The boulder must still
// exist at that point, as its lifetime is then read from it to time the second wait.
TEST_F(BoulderTest, ThrownBoulderLandsThroughPhysicsAndGoesAfterItsLifetime) {
    SetScreen(1);
    CohortSoldier* s = Attacker({8, 0, 0}, 1000);
    Hold(s, {8, 0, 0});
    auto* go = engine::Resources::Instantiate("Catapults/Catapult_0", {-3, 0, 0}, engine::Quaternion::identity());
    auto* cat = go->GetComponent<CatapultController>();
    cat->SetInitialStatus();
    engine::Ref<ArrowBoulderBehaviour> boulder = cat->bouldersScriptArray.front();
    cat->ShootBoulder({8, 0.05f, 0});
    game->StepSeconds(1.0f);
    ASSERT_TRUE(boulder);
    EXPECT_TRUE(boulder->isStucked);
    EXPECT_LT(s->statsHP, 1000);
    game->StepSeconds(boulder->timeToDestroy + 0.1f);
    EXPECT_FALSE(boulder);
}

} // namespace
} // namespace defences_test
