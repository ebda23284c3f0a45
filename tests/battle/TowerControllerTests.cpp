// Ballista towers: target choice, aim steps, bolt damage by screen and
// ammunition, the volley, and bolts that hit the attacker they were aimed at.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowVoltBehaviour.h"
#include "battle/TowerController.h"
#include "content/GameHooks.h"
#include "engine/Animator.h"
#include "progression/CardsController.h"
#include "progression/CardsService.h"

namespace defences_test {
namespace {

// Adds a ballista tower and a bolt count to the defence field. Tests either call the search and
// the shot directly or let time run until the tower has done its part.
class TowerTest : public DefenceField {
protected:
    // Fixes the range at 14, so the distances in the tests hold whatever the prefab says. The
    // check is an EXPECT because ASSERT needs a function that returns void.
    TowerController* MakeTower(engine::Vec3 at = {0, 3, 0}) {
        engine::GameObject* go = engine::Resources::Instantiate("Towers/Tower_0", at, engine::Quaternion::identity());
        EXPECT_NE(go, nullptr);
        auto* t = go->GetComponent<TowerController>();
        t->findTargetDistance = 14.0f;
        return t;
    }
    // Counts the bolts of the whole scene, not those of one tower.
    static int LiveBolts() { return static_cast<int>(engine::FindObjectsOfType<ArrowVoltBehaviour>().size()); }
};

TEST_F(TowerTest, SearchTakesTheNearestLivingAttackerWithinRange) {
    SetScreen(1);
    TowerController* tower = MakeTower({0, 0, 0});
    // Created before the soldier at 14.0, so it would be met first if the range were not checked.
    // It stays alive to the end and is the one attacker left when the last search finds nothing.
    CohortSoldier* far = Attacker({14.01f, 0, 0});
    CohortSoldier* edge = Attacker({14.0f, 0, 0});
    tower->SearchTarget();
    EXPECT_EQ(tower->TargetObject(), edge->gameObject()) << "the range is inclusive";

    CohortSoldier* nearA = Attacker({0, 0, 6});
    CohortSoldier* nearB = Attacker({6, 0, 0});   // same distance, found later
    // Closer than both attackers at distance 6, so it would win if the side were not looked at.
    CohortSoldier* defender = Defender({1, 0, 0});
    tower->SearchTarget();
    EXPECT_EQ(tower->TargetObject(), nearA->gameObject()) << "ties keep the first found";

    // Fleeing rules an attacker out just as death does. The choice falls to nearB, and once that
    // one and the edge soldier are dead the search has to clear the old target instead of keeping
    // it.
    nearA->state = CohortSoldierState::Flee;
    tower->SearchTarget();
    EXPECT_EQ(tower->TargetObject(), nearB->gameObject());
    nearB->state = CohortSoldierState::Dead;
    edge->state = CohortSoldierState::Dead;
    tower->SearchTarget();
    EXPECT_EQ(tower->TargetObject(), nullptr) << "defenders and out-of-range attackers are never targets";
    (void)far;
    (void)defender;
}

TEST_F(TowerTest, SearchRunsOncePerSecond) {
    SetScreen(1);
    TowerController* tower = MakeTower({0, 0, 0});
    Attacker({5, 0, 0});
    // The attacker stands in range from the first frame, so an empty target here means the tower
    // has not searched yet. The next 0.2 s take it past one full second.
    game->StepSeconds(0.9f);
    EXPECT_EQ(tower->TargetObject(), nullptr);
    game->StepSeconds(0.2f);
    EXPECT_NE(tower->TargetObject(), nullptr);
}

TEST(TowerAim, YawStepWrapsAndIsLimited) {
    // The step is current minus desired, taken the short way round and then limited, so a turn
    // toward a larger angle is negative. From 200 to 10 the difference is 200 - 370 = -170, cut to
    // -5. At exactly half a turn, 90 to 270, it goes toward the larger angle.
    struct Case { float current, desired, maxStep, step; };
    const Case cases[] = {
        {90, 100, 30, -10},   // plain turn toward a larger angle
        {10, 350, 30, 20},    // through 0: 350 is read as -10
        {350, 10, 30, -20},   // through 360: 10 is read as 370
        {90, 270, 1, -1},     // limited by the step
        {200, 10, 5, -5},     // 10 is read as 370
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TowerController::YawStep(c.current, c.desired, c.maxStep), c.step) << c.current << " -> " << c.desired;
}

TEST(TowerAim, AnimatorSpeedDoublesFromLevelOneHundred) {
    EXPECT_FLOAT_EQ(TowerController::AnimatorSpeed(0), 0.095f);
    EXPECT_FLOAT_EQ(TowerController::AnimatorSpeed(99), 0.095f);
    EXPECT_FLOAT_EQ(TowerController::AnimatorSpeed(100), 0.19f);
    // Level 199 keeps the speed of level 100: it is one doubling, not a rise with each level.
    EXPECT_FLOAT_EQ(TowerController::AnimatorSpeed(199), 0.19f);
}

TEST(TowerDecorations, ShowByLevel) {
    // Level 10 shows none of the seven decorations, level 26 the first three and level 76 all of
    // them. The levels between these are not pinned down here.
    const bool at26[7] = {true, true, true, false, false, false, false};
    const bool at76[7] = {true, true, true, true, true, true, true};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(TowerController::DecorationShown(i, 10));
        EXPECT_EQ(TowerController::DecorationShown(i, 26), at26[i]) << i;
        EXPECT_EQ(TowerController::DecorationShown(i, 76), at76[i]) << i;
    }
}

TEST_F(TowerTest, BoltDamageByScreenAndAmmunition) {
    PlayerSaveController::TowerAmmoBigLvl = 10;
    PlayerSaveController::TowerAmmoSmallLvl = 5;
    PlayerSaveController::GeneralTechBase_TowerDamage = 10;
    EnemyPrefsController::TowerAmmoBigLvl = 20;
    EnemyPrefsController::TowerAmmoSmallLvl = 30;
    // The card multiplier of 2 applies on both sides, hence the factor 2 in each expected value.
    CardsHooks::Install(std::make_shared<FixedCards>(2.0f));
    // One percent for each level that UpgradeTowerDamageLevel reports. It is read from there
    // instead of being written as a number, so the test follows that function's own rule.
    const float bonus = 1.0f + 0.01f * static_cast<float>(PlayerSaveController::UpgradeTowerDamageLevel());
    struct Case { int screen; TowerAmmoType ammo; float expected; };
    const Case cases[] = {
        {1, TowerAmmoType::Big, (4.0f + 0.4f * 10) * bonus * 2},
        {5, TowerAmmoType::Small, (2.0f + 0.2f * 5) * bonus * 2},
        {3, TowerAmmoType::Big, (4.0f + 0.4f * 20) * 2},     // the enemy city: its levels, no general bonus
        {2, TowerAmmoType::Small, (2.0f + 0.2f * 30) * 2},
    };
    // The player's and the enemy's levels all differ, so taking the wrong side's would show. Big
    // on screen 3 gives (4 + 0.4 * 20) * 2 = 24 and Small on screen 2 gives (2 + 0.2 * 30) * 2 =
    // 16, while Big on screen 1 gives 16 times the bonus.
    for (const auto& c : cases) {
        SetScreen(c.screen);
        EXPECT_NEAR(TowerController::VoltDamage(c.ammo), c.expected, 1e-4f) << "screen " << c.screen;
    }
}

TEST_F(TowerTest, SmallVolleyIsFiveSpreadBoltsAndSetsTheAnimation) {
    SetScreen(1);
    // Level 100 is where the animator speed doubles, so the 0.19 below shows that ShootVolt sets
    // the speed from the tower's level.
    PlayerSaveController::TowerLvl = 100;
    TowerController* tower = MakeTower();
    tower->ballistaSelected = TowerAmmoType::Small;
    tower->ShootVolt();
    const auto bolts = engine::FindObjectsOfType<ArrowVoltBehaviour>();
    ASSERT_EQ(bolts.size(), 5u);
    for (auto* b : bolts) {
        EXPECT_EQ(b->ammoType, TowerAmmoType::Small);
        EXPECT_FLOAT_EQ(b->ArrowATK(), TowerController::VoltDamage(TowerAmmoType::Small));
        EXPECT_EQ(b->transform()->parent(), nullptr) << "bolts leave the tower";
    }
    EXPECT_FLOAT_EQ(tower->animator->speed, 0.19f);
    tower->ballistaSelected = TowerAmmoType::Big;
    tower->ShootVolt();
    // No frame has run since the first volley, so its five small bolts still count and the big
    // shot adds a single one.
    EXPECT_EQ(LiveBolts(), 6);
}

// The cards subsystem as the game installs it: a Silver ballista card slotted
// before the battle makes every bolt deal 75 % more, and once the battle ends
// the bolts are back to their own damage.
TEST_F(TowerTest, ASlottedBallistaCardAddsItsShareToEveryBoltThatHits) {
    SetScreen(1);
    content::InstallCardsHooks();
    CardsController::ResetStaticState();
    // Measures the health one big shot takes from a fresh target. Six seconds cover the search and
    // the turn, and two more the flight. Both objects are destroyed and a frame is stepped before
    // returning, so the next call cannot aim at the old target.
    auto hitLoss = [this](engine::Vec3 at) {
        TowerController* tower = MakeTower({0, 3, 0});
        CohortSoldier* target = Attacker(at, 500);
        Hold(target, at);
        game->StepSeconds(6.0f);
        EXPECT_EQ(tower->TargetObject(), target->gameObject());
        tower->ballistaSelected = TowerAmmoType::Big;
        const float before = target->statsHP;
        tower->ShootVolt();
        game->StepSeconds(2.0f);
        const float loss = before - target->statsHP;
        engine::Destroy(tower->gameObject());
        engine::Destroy(target->gameObject());
        game->Step();
        return loss;
    };
    const float plain = hitLoss({10, 0, 1});
    // If the bolt had missed, the loss would be 0, and both comparisons below would hold without
    // testing anything.
    ASSERT_GT(plain, 1.0f);

    CardsController::AddOwnedCard(CardEffect::TowerDamage, CardGrade::Silver);
    CardsController::SetSlot(0, CardBase(CardEffect::TowerDamage, CardGrade::Silver));
    CardsHooks::Get().ShowCardResume(nullptr);   // the battle starts: the card is turned into its multiplier and spent
    EXPECT_TRUE(PlayerSaveController::cardEffectArray.empty());
    // Mirroring z keeps the distance to the tower the same, so the two losses can be compared. The
    // multiplier lives on although the slotted card has already been spent.
    EXPECT_NEAR(hitLoss({10, 0, -1}), plain * 1.75f, plain * 1e-4f);

    CardsHooks::Get().ClearSelectedCards();   // the battle ends
    EXPECT_NEAR(hitLoss({10, 0, 1}), plain, plain * 1e-4f);
}

TEST_F(TowerTest, AimedVolleyHitsTheTarget) {
    SetScreen(1);
    TowerController* tower = MakeTower({0, 3, 0});
    CohortSoldier* target = Attacker({10, 0, 1}, 500);
    Hold(target, {10, 0, 1});
    game->StepSeconds(6.0f);   // search and turn
    ASSERT_EQ(tower->TargetObject(), target->gameObject());
    tower->ShootVolt();
    // Read after the shot but before any frame runs, so the bolts have not moved yet and the value
    // is still the health before the hit.
    const float before = target->statsHP;
    game->StepSeconds(2.0f);
    EXPECT_LT(target->statsHP, before);
}

} // namespace
} // namespace defences_test
