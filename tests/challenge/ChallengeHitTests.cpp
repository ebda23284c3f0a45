// Arrows, hit zones, enemies and the barrier, in the scene on a wave.
#include "challenge/ChallengeArrowBehaviour.h"
#include "challenge/ChallengeArrowReciever.h"
#include "challenge/ChallengeBarrierReceiver.h"
#include "challenge/ChallengeSiegeCriticalSetup.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

// Places single enemies and arrows in the loaded scene by hand. A test either lets an arrow fly
// and steps the game, which covers collision as well, or calls ArrowHit on a zone, which covers
// only what follows a hit.
class ChallengeHits : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        Load(1);
        // The wave's own enemies stay out of the way.
        spawner()->started = false;
    }
    ChallengeEnemyBehaviour* Spawn(const std::string& path, ChallengeEnemyData data, float x = 8.0f, float difficulty = 1) {
        engine::GameObject* go = engine::Resources::Instantiate(path);
        go->transform()->SetPosition({x, 0, 0});
        auto* enemy = go->GetComponent<ChallengeEnemyBehaviour>();
        // The record and the difficulty must be in place before the step below, because the enemy
        // starts up from them.
        enemy->enemyData = data;
        enemy->dificulty = difficulty;
        game->Step(1);
        return enemy;
    }
    ChallengeEnemyBehaviour* Soldier(float health = 1, float shield = 0) {
        ChallengeEnemyData d;
        d.maxHealth = health;
        d.shieldMaxHealth = shield;
        d.shieldSize = {0.2f, 1.1f};
        // Standing still, the soldier stays at x = 8, where the test arrows are aimed.
        d.speed = 0;
        d.shieldSpeedModifier = 0.5f;
        return Spawn(challenge_paths::SOLDIER_BASE_PATH, d);
    }
    ChallengeArrowReciever* Zone(ChallengeEnemyBehaviour* e, const std::string& name) {
        // The name must be that of an existing child, since the result of Find is used at once.
        return e->transform()->Find(name)->gameObject()->GetComponent<ChallengeArrowReciever>();
    }
    // An arrow shot from the left straight along height y.
    ChallengeArrowBehaviour* Shoot(float y, float damage, float x = 4.0f) {
        engine::GameObject* go = engine::Resources::Instantiate("Challenge/ChallengeArrow");
        auto* arrow = go->GetComponent<ChallengeArrowBehaviour>();
        // The flight values are set before the next step moves the arrow. Without gravity it keeps
        // its height, and at 12 units a second it covers the 4 units to a soldier at x = 8 in a
        // third of a second.
        arrow->initialPosition = {x, y, 0.1f};
        arrow->velocity = {12, 0};
        arrow->gravity = 0;
        arrow->damage = damage;
        return arrow;
    }
};

// The health taken is the damage times the factor: 0.3 on a zone with factor 2 takes 0.6.
struct ZoneCase {
    const char* zone;
    float factor;
    float damage;
    float taken;
};

TEST_F(ChallengeHits, ZoneFactorsScaleTheArrowsDamage) {
    const ZoneCase cases[] = {{"Body", 1, 1, 1}, {"Body", 2, 1, 2}, {"Body", 1, 0.3f, 0.3f}, {"Legs", 2, 0.3f, 0.6f},
                              {"Head", 2, 1, 2}};
    for (const auto& c : cases) {
        // Ten health outlasts every case, so the difference shows the full damage and no death
        // cuts it short.
        ChallengeEnemyBehaviour* e = Soldier(10);
        ChallengeArrowReciever* zone = Zone(e, c.zone);
        // Overwrites the zone's own factor, so the table does not depend on the prefab's values.
        zone->hitDamageMultiplier = c.factor;
        zone->ArrowHit(c.damage);
        EXPECT_NEAR(e->maxHealth() - e->currentHealth, c.taken, 1e-5f) << c.zone << " x" << c.factor;
        engine::Destroy(e->gameObject());
        // Destruction is completed by the step, so the next soldier does not share the spot with
        // this one.
        game->Step(1);
    }
}

TEST_F(ChallengeHits, HitReactionsAndALethalHeadShotDies) {
    struct Case {
        const char* zone;
        const char* trigger;
        float stop;
    };
    const Case cases[] = {{"Body", "ChestHit", 0.4f}, {"Legs", "FeetHit", 0.9f}, {"Head", "HeadHit", 0.4f}};
    for (const auto& c : cases) {
        ChallengeEnemyBehaviour* e = Soldier(10);
        Zone(e, c.zone)->ArrowHit(1);
        EXPECT_EQ(e->lastTriggerName, c.trigger);
        // Checked before any further step, while none of the stop time has run down.
        EXPECT_FLOAT_EQ(e->stopTime, c.stop);
        EXPECT_FALSE(e->moving);
        engine::Destroy(e->gameObject());
        game->Step(1);
    }
    ChallengeEnemyBehaviour* e = Soldier(1);
    Zone(e, "Head")->ArrowHit(1);
    // A lethal hit ends on the death trigger; HeadHit is not the last one set.
    EXPECT_EQ(e->lastTriggerName, "Die");
    EXPECT_FALSE(e->alive());
    // The three soldiers above were destroyed without being killed, and they do not count as
    // expired.
    EXPECT_EQ(manager()->unitsExpired(), 1);
}

TEST_F(ChallengeHits, DifficultyScalesHealthAndOneEnemyExpiresOnce) {
    ChallengeEnemyData d;
    d.maxHealth = 2;
    ChallengeEnemyBehaviour* e = Spawn(challenge_paths::SOLDIER_BASE_PATH, d, 8, 1.5f);
    // A record of 2 at difficulty 1.5 gives 3. The hit of 2.9 below would kill at the unscaled 2
    // but here leaves 0.1.
    EXPECT_FLOAT_EQ(e->maxHealth(), 3.0f);
    Zone(e, "Body")->ArrowHit(2.9f);
    EXPECT_TRUE(e->alive());
    // Two lethal hits in the same step (the zones are not gone yet): one expiry.
    Zone(e, "Body")->ArrowHit(5);
    Zone(e, "Head")->ArrowHit(5);
    EXPECT_EQ(manager()->unitsExpired(), 1);
    // The health stops at zero, although 5 was taken from the last 0.1.
    EXPECT_EQ(e->currentHealth, 0.0f);
}

TEST_F(ChallengeHits, AShieldTakesTheShieldHitsBreaksAndSlowsUntilBroken) {
    ChallengeEnemyBehaviour* e = Soldier(1, 1);
    EXPECT_TRUE(e->hasShield());
    EXPECT_FLOAT_EQ(e->speed(), e->enemyData.speed * 0.5f);
    ChallengeArrowReciever* shield = e->shieldCollider->gameObject()->GetComponent<ChallengeArrowReciever>();
    // A shield hit is paid from the shield alone: 0.6 of 1 leaves 0.4, and the body's health is
    // untouched.
    shield->ArrowHit(0.6f);
    EXPECT_FLOAT_EQ(e->currentHealth, 1.0f);
    EXPECT_NEAR(e->shieldHealth, 0.4f, 1e-6f);
    // More than the 0.4 that is left, so the shield breaks. The enemy still counts as shielded
    // until the stop that follows has run out.
    shield->ArrowHit(1.0f);
    EXPECT_EQ(e->lastTriggerName, "ShieldBroken");
    EXPECT_TRUE(e->hasShield());   // until the shield-broken stop ends
    EXPECT_TRUE(e->animator->GetBool("HasShield"));
    game->StepSeconds(0.6f);
    EXPECT_FALSE(e->hasShield());
    EXPECT_FALSE(e->animator->GetBool("HasShield"));
    EXPECT_TRUE(e->moving);
}

TEST_F(ChallengeHits, NoShieldInTheRecordMeansNoShieldCollider) {
    // The record still carries a shield size; the shield health of 0 is what decides that there is
    // none.
    ChallengeEnemyBehaviour* e = Soldier(1, 0);
    game->Step(1);
    EXPECT_FALSE(e->shieldCollider);
    EXPECT_FALSE(e->hasShield());
}

// The share is rounded up to two decimals so that n hits always add up to the whole health. For
// three points, 0.34 x 3 = 1.02; rounded down, 0.33 x 3 = 0.99 would leave the enemy alive after
// the last point.
TEST(ChallengeSiegeCriticalSetup, FactorIsTheRoundedUpShare) {
    const std::pair<int, float> cases[] = {{1, 1.0f}, {2, 0.5f}, {3, 0.34f}, {4, 0.25f}, {6, 0.17f}};
    for (auto [n, f] : cases) EXPECT_FLOAT_EQ(ChallengeSiegeCriticalSetup::Factor(n), f) << n;
}

TEST_F(ChallengeHits, ThreeCriticalHitsKillASiegeEngineAndEachPointTakesOneHit) {
    ChallengeEnemyData d;
    d.maxHealth = 5;
    d.speed = 0;
    ChallengeEnemyBehaviour* e = Spawn(challenge_paths::SIEGE_PREFIX_PATH + std::string("1"), d);
    std::vector<ChallengeArrowReciever*> active;
    for (auto* zone : e->gameObject()->GetComponentsInChildren<ChallengeArrowReciever>())
        if (zone->bodyPart == ChallengeEnemyPart::CriticalHitpoint) active.push_back(zone);
    ASSERT_EQ(active.size(), 3u);   // the Italian basic record asks for three
    // The arrow's own damage of 0.3 plays no part: a critical hit takes 0.34 of the maximum
    // health, here 1.7 of 5.
    active[0]->ArrowHit(0.3f);
    EXPECT_NEAR(e->currentHealth, 5 - 0.34f * 5, 1e-4f);
    game->Step(1);
    // The point loses its collider after the hit, so a second arrow finds nothing to strike there.
    EXPECT_EQ(active[0]->gameObject()->GetComponent<engine::CapsuleCollider>(), nullptr);
    active[1]->ArrowHit(1);
    // The third hit brings the total to 3 x 1.7 = 5.1, just over the 5 the engine has.
    active[2]->ArrowHit(1);
    EXPECT_FALSE(e->alive());
}

TEST_F(ChallengeHits, ACriticalPointIsTheCapsuleAndNotItsBox) {
    ChallengeEnemyData d;
    d.maxHealth = 5;
    d.speed = 0;
    ChallengeEnemyBehaviour* e = Spawn(challenge_paths::SIEGE_PREFIX_PATH + std::string("1"), d);
    // One of the two points on the top edge (three of the four are on).
    engine::GameObject* point = nullptr;
    // With only one of the four points off, at least one of these two must be on.
    for (const char* name : {"CriticalPoint_2", "CriticalPoint_3"})
        if (!point && e->transform()->Find(name)->gameObject()->activeSelf()) point = e->transform()->Find(name)->gameObject();
    ASSERT_NE(point, nullptr);
    const engine::Vec3 c = point->transform()->position();
    // Falling at 45 degrees across its box's upper right corner: 0.38 from its middle, outside its 0.3 radius.
    auto across = [&](float offset) {
        ChallengeArrowBehaviour* arrow = Shoot(0, 1, 0);
        // The start lies 0.6 left of and 0.6 above the aimed spot, so at 3 units a second on both
        // axes the arrow crosses it after 0.2 s. Its path is at right angles to the line from the
        // middle, which makes that spot its closest approach.
        arrow->initialPosition = {c.x + offset - 0.6f, c.y + offset + 0.6f, 0.1f};
        arrow->velocity = {3, -3};
        return arrow;
    };
    // An offset of 0.27 on both axes is 0.27 x 1.41 = 0.38 from the middle.
    across(0.27f);
    game->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(e->currentHealth, e->maxHealth()) << "the box's corner took the arrow";
    EXPECT_NE(point->GetComponent<engine::CapsuleCollider>(), nullptr);
    // Here the distance is 0.1 x 1.41 = 0.14, so the point must take the hit.
    across(0.1f);   // well inside the circle
    game->StepSeconds(0.5f);
    EXPECT_NEAR(e->currentHealth, 5 - 0.34f * 5, 1e-4f);
}

TEST_F(ChallengeHits, MoreCriticalPointsThanListedActivatesThemAll) {
    engine::GameObject* go = engine::GameObject::Create("siege");
    std::vector<engine::GameObject*> points;
    {
        // The count and the points are filled in within the scope, so the setup finds them
        // complete when it starts.
        engine::Engine::BuildScope scope;
        auto* setup = go->AddComponent<ChallengeSiegeCriticalSetup>();
        setup->enemyData.criticalPoints = 9;
        for (int i = 0; i < 3; ++i) {
            points.push_back(engine::GameObject::Create("p", go->transform()));
            points.back()->AddComponent<ChallengeArrowReciever>();
            setup->criticalPoints.push_back(points.back());
        }
    }
    for (auto* p : points) {
        EXPECT_TRUE(p->activeSelf());
        // The factor follows the three points that exist, not the nine asked for; a ninth rounded
        // up would be 0.12 and three hits would not kill.
        EXPECT_FLOAT_EQ(p->GetComponent<ChallengeArrowReciever>()->hitDamageMultiplier, 0.34f);
    }
}

TEST_F(ChallengeHits, AnArrowSticksInABodyAndVanishesOnAHead) {
    ChallengeEnemyBehaviour* e = Soldier(10);
    // At this soldier's size a height of 1.0 meets the body and 1.7 the head.
    ChallengeArrowBehaviour* body = Shoot(1.0f, 1);
    ChallengeArrowBehaviour* head = Shoot(1.7f, 1);
    // The arrow is destroyed on the head, and a Ref turns false then, while the raw pointer would
    // dangle.
    engine::Ref<ChallengeArrowBehaviour> headRef = head;
    game->StepSeconds(0.5f);
    EXPECT_TRUE(body->isStucked());
    EXPECT_EQ(body->transform()->parent(), e->transform()->Find("Body"));
    EXPECT_FALSE(headRef);
    EXPECT_NEAR(e->maxHealth() - e->currentHealth, 1 + 2, 1e-4f);   // body x1, head x2
    // Stuck arrows ride along with their enemy.
    const float before = body->transform()->position().x;
    // Only the enemy is moved; the arrow follows because it was made a child of the body zone.
    e->transform()->Translate({-1, 0, 0});
    EXPECT_NEAR(body->transform()->position().x, before - 1, 1e-4f);
}

TEST_F(ChallengeHits, AnEnemyMarchingOntoASlowArrowIsStillHit) {
    ChallengeEnemyData d;
    d.maxHealth = 10;
    d.speed = 3;
    ChallengeEnemyBehaviour* e = Spawn(challenge_paths::SOLDIER_BASE_PATH, d, 7.0f);
    ChallengeArrowBehaviour* arrow = Shoot(1.0f, 1, 4.0f);
    // The gap of 3 closes at 3.5 units a second, so they meet after about 0.86 s. The arrow alone
    // would have covered only 0.75 in the whole 1.5 s, so the hit depends on the enemy's own
    // movement.
    arrow->velocity = {0.5f, 0};
    game->StepSeconds(1.5f);
    EXPECT_NEAR(e->maxHealth() - e->currentHealth, 1.0f, 1e-4f);
    EXPECT_TRUE(arrow->isStucked());
}

TEST_F(ChallengeHits, TheFloorCatchesAnArrowAndAnUntaggedColliderIsPassed) {
    engine::GameObject* post = engine::GameObject::Create("post");
    post->transform()->SetPosition({6, 1, 0});
    // The post is on the layer that arrows are tested against, so it is the missing tag that lets
    // them pass.
    post->layer = content::challenge_layout::kTargetLayer;
    post->AddComponent<engine::BoxCollider>()->size = {0.2f, 4, 2};
    ChallengeArrowBehaviour* arrow = Shoot(1.0f, 1, 4.0f);
    arrow->velocity = {6, 0};
    // From a height of 1 the fall takes about 0.45 s, which at 6 units a second carries the arrow
    // to about x = 6.7, beyond the post at 6.
    arrow->gravity = 9.81f;
    game->StepSeconds(1.0f);
    ASSERT_TRUE(arrow->isStucked());
    EXPECT_EQ(arrow->transform()->parent()->gameObject()->tag, "Floor");
    EXPECT_GT(arrow->transform()->position().x, 6.0f);   // flew on past the post
    EXPECT_NEAR(arrow->transform()->position().y, 0.0f, 1e-3f);
}

TEST_F(ChallengeHits, TheTrailKeepsTheLastSamplesNewestFirst) {
    // Starting far to the left keeps the arrow clear of anything it could hit while the trail
    // fills.
    ChallengeArrowBehaviour* arrow = Shoot(3.0f, 1, -20.0f);
    arrow->velocity = {3, 0};
    game->StepSeconds(0.5f);
    const auto& line = *arrow->trail;
    ASSERT_EQ(line.positionCount(), 4);
    for (int k = 1; k < 4; ++k) EXPECT_LT(line.GetPosition(k).x, line.GetPosition(k - 1).x) << k;
    // Four points sampled every 0.05 s reach back about 0.15 s of flight.
    EXPECT_NEAR(line.GetPosition(0).x - line.GetPosition(3).x, 3 * 0.15f, 0.15f);
}

TEST_F(ChallengeHits, TheBarrierTakesALifeThenCountsTheEnemyOnce) {
    std::vector<std::pair<int, int>> seen;   // lives, expired at each expiry
    // The callback records both counts at the moment of the expiry. Reading them after the steps
    // could not show that the life was taken first.
    manager()->onUnitExpired.AddCallback(engine::Delegate<void()>([&] {
        seen.push_back({manager()->playerLives(), manager()->unitsExpired()});
    }));
    ChallengeEnemyData d;
    d.speed = 3;
    ChallengeEnemyBehaviour* e = Spawn(challenge_paths::SOLDIER_BASE_PATH, d, 4.0f);
    // At 3 units a second the enemy covers 2.7 in this time, enough to reach the barrier from x =
    // 4.
    game->StepSeconds(0.9f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(2, 1));
    EXPECT_TRUE(e->expired());
    // A kill after the arrival counts nothing more.
    if (engine::Ref<ChallengeEnemyBehaviour> still = e) still->Hit(10, ChallengeEnemyPart::Body);
    EXPECT_EQ(manager()->unitsExpired(), 1);
}

} // namespace
