// Arrows and javelins: the hit pairs by tag, a wall archer's arrow that lands
// beside its target still hurting it, gate hits, and no projectiles between waves.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowBehaviour.h"

namespace defences_test {
namespace {

// CountsHit is given nothing but the two tags, so no scene is needed. A side's projectile counts
// on the other side's receiver and not on its own, the gate javelin counts on the gate but not on
// a defender, and the floor counts although it is nobody's hit box.
TEST(ArrowBehaviourHits, PairsByTag) {
    struct Case { const char* projectile; const char* other; bool counts; };
    const Case cases[] = {
        {"JavalineAttack", "ArrowReceiverDefence", true},  {"JavalineAttack", "ArrowReceiverAttack", false},
        {"JavalineDefence", "ArrowReceiverAttack", true},  {"JavalineDefence", "ArrowReceiverDefence", false},
        {"ArrowDefence", "ArrowReceiverAttack", true},     {"ArrowDefence", "ArrowReceiverDefence", false},
        {"JavalineGate", "Gate", true},                    {"ArrowDefence", "Gate", false},
        {"JavalineGate", "ArrowReceiverDefence", false},   {"JavalineAttack", "Floor", true},
        {"ArrowDefence", "Floor", true},                   {"ArrowDefence", "WallBoundarie", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrowBehaviour::CountsHit(c.projectile, c.other), c.counts) << c.projectile << " on " << c.other;
}

class ArrowTest : public DefenceField {
protected:
    // Builds a projectile already in flight. The tag decides what it may hit, and assigned is the
    // soldier it was shot at, or null for none. The default attack of 7 is why a hit soldier with
    // 100 health is expected at 93 below.
    ArrowBehaviour* Arrow(const char* tag, CohortSoldier* assigned, float atk = 7) {
        auto* go = engine::Resources::Instantiate("Soldiers/Projectiles/WallArrow", {3, 3, 0}, engine::Quaternion::identity());
        go->tag = tag;
        auto* arrow = go->GetComponent<ArrowBehaviour>();
        arrow->SetTarget({5, 4, 0}, {8, 0, 0}, 5.0f, atk, assigned);
        return arrow;
    }
    engine::Collider* Floor() { return floor->GetComponent<engine::Collider>(); }
};

// The target stands at x = 20, far from both the arrow at x = 3 and its landing point at x = 8, so
// the loss of 7 can only come through the assigned soldier, not through nearness.
TEST_F(ArrowTest, WallArrowOnTheFloorStillHurtsItsTarget) {
    SetScreen(1);
    CohortSoldier* target = Attacker({20, 0, 0});
    ArrowBehaviour* arrow = Arrow("ArrowDefence", target);
    arrow->OnTriggerEnter(Floor());
    EXPECT_TRUE(arrow->isStucked);
    EXPECT_FLOAT_EQ(target->statsHP, 93);
}

// The defender stands exactly on the landing point and is still unhurt: with no assigned soldier,
// a floor hit sticks the javelin and deals no damage.
TEST_F(ArrowTest, JavelinOnTheFloorDoesNothing) {
    SetScreen(1);
    CohortSoldier* near = Defender({8, 0, 0});
    ArrowBehaviour* javelin = Arrow("JavalineAttack", nullptr);
    javelin->OnTriggerEnter(Floor());
    EXPECT_TRUE(javelin->isStucked);
    EXPECT_FLOAT_EQ(near->statsHP, 100);
}

// The order matters. The two refused contacts come first and must leave each projectile free,
// because the last contact needs an arrow that is not yet stuck to take 7 from the attacker.
TEST_F(ArrowTest, ProjectilesIgnoreEachOtherAndHitBoxesOfTheirOwnSide) {
    SetScreen(1);
    CohortSoldier* attacker = Attacker({8, 0, 0});
    ArrowBehaviour* arrow = Arrow("ArrowDefence", nullptr);
    ArrowBehaviour* other = Arrow("JavalineAttack", nullptr);
    arrow->OnTriggerEnter(other->GetComponent<engine::Collider>());
    EXPECT_FALSE(arrow->isStucked);
    other->OnTriggerEnter(attacker->arrowReceiverColider->gameObject()->GetComponent<engine::Collider>());
    EXPECT_FALSE(other->isStucked);
    arrow->OnTriggerEnter(attacker->arrowReceiverColider->gameObject()->GetComponent<engine::Collider>());
    EXPECT_TRUE(arrow->isStucked);
    EXPECT_FLOAT_EQ(attacker->statsHP, 93);
}

// The whole attack of 30 comes off the gate's life at the contact itself, while the object is gone
// only after the next step. The Ref is held because it tests false once its object is destroyed,
// where a plain pointer would dangle.
TEST_F(ArrowTest, GateJavelinHitsTheGateAndGoes) {
    SetScreen(1);
    engine::Ref<ArrowBehaviour> javelin = Arrow("JavalineGate", nullptr, 30);
    const float life = driver->gateLifeActual;
    javelin->OnTriggerEnter(gateGo->GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(driver->gateLifeActual, life - 30);
    game->Step();
    EXPECT_FALSE(javelin);
}

// Screens 0, 2 and 4 must remove the arrow within two steps. Screen 3 is the counter-check: the
// same arrow survives the same two steps there, so the removal depends on the screen and not on
// age.
TEST_F(ArrowTest, NoProjectileSurvivesBetweenBattles) {
    for (int screen : {0, 2, 4}) {
        SetScreen(screen);
        engine::Ref<ArrowBehaviour> arrow = Arrow("ArrowDefence", nullptr);
        game->Step(2);
        EXPECT_FALSE(arrow) << "screen " << screen;
    }
    SetScreen(3);
    engine::Ref<ArrowBehaviour> arrow = Arrow("ArrowDefence", nullptr);
    game->Step(2);
    EXPECT_TRUE(arrow);
}

} // namespace
} // namespace defences_test
