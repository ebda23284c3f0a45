#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

// Notes every contact its object hears, as "<object>.<hook>:<other object>".
class ContactLog : public Component {
public:
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c.collider); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
    void Note(const char* hook, Collider* other) {
        if (journal) journal->push_back(gameObject()->name + "." + hook + ":" + other->gameObject()->name);
    }
};

EngineSettings OneStepPerFrame() {
    EngineSettings s;
    s.fixedDeltaTime = 1.0f / 30.0f;
    return s;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &log;
        LayerMask::ResetLayerNames();
    }
    void TearDown() override { journal = nullptr; }

    BoxCollider* Box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform()->localPosition = at;
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // Drops the journal's stay lines, which repeat each step.
    std::vector<std::string> WithoutStays() const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find("Stay") == std::string::npos) out.push_back(l);
        return out;
    }

    std::vector<std::string> log;
    test::HeadlessGame game{OneStepPerFrame()};
};

} // namespace

TEST_F(PhysicsTest, RaycastHitsComeNearestFirstAndHonourMasksAndTriggers) {
    LayerMask::SetLayerName(8, "Warfare");
    auto* far = Box("far", {8, 0, 0});
    auto* mid = Box("mid", {5, 0, 0});
    auto* near = Box("near", {2, 0, 0}, {1, 1, 1}, true);
    auto* hidden = Box("hidden", {3.5f, 0, 0});
    mid->gameObject()->layer = LayerMask::NameToLayer("Warfare");
    hidden->gameObject()->layer = 2;  // "Ignore Raycast"

    auto hits = Physics::RaycastAll({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    EXPECT_EQ(hits[1].point, (Vec3{4.5f, 0, 0}));
    EXPECT_EQ(hits[1].normal, (Vec3{-1, 0, 0}));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, mid);
    EXPECT_EQ(hit.transform(), mid->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, LayerMask::GetMask("Warfare")));
    EXPECT_EQ(hit.collider, mid);
    EXPECT_EQ(LayerMask::GetMask("Warfare", "UI", "NoSuchLayer"), (1 << 8) | (1 << 5));
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::kAllLayers).size(), 4u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.49f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.5f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, mid);

    RaycastHit buffer[2];
    Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, buffer, 2), 2);
    EXPECT_EQ(buffer[0].collider, near);
    EXPECT_EQ(buffer[1].collider, mid);
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderHitsItAtDistanceZero) {
    auto* outer = Box("outer", {0, 0, 0}, {4, 4, 4});
    auto* beyond = Box("beyond", {5, 0, 0});
    auto hits = Physics::RaycastAll({0.5f, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, outer);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(hits[0].normal, (Vec3{-1, 0, 0}));
    EXPECT_EQ(hits[1].collider, beyond);
}

TEST_F(PhysicsTest, QueriesSeeMovesAfterASync) {
    auto* a = Box("a", {5, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    a->transform()->localPosition = {0, 5, 0};
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    game.Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10.0f));
    Destroy(a->gameObject());
    game.Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10.0f));
}

TEST_F(PhysicsTest, OverlapQueriesAnswerInCreationOrder) {
    auto* b = Box("b", {1, 0, 0});
    auto* a = Box("a", {-1, 0, 0});
    Box("corner", {2.3f, 1.8f, 0});  // its box is within the sphere's box but not the sphere
    auto boxHits = Physics::OverlapBox({0, 0, 0}, {2, 0.5f, 0.5f});
    ASSERT_EQ(boxHits.size(), 2u);
    EXPECT_EQ(boxHits[0], b);
    EXPECT_EQ(boxHits[1], a);
    auto sphereHits = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    ASSERT_EQ(sphereHits.size(), 2u);
    EXPECT_EQ(sphereHits[0], b);
}

TEST_F(PhysicsTest, BoundsFollowTheTransformsScaleTurnAndParent) {
    auto* parent = GameObject::Create("p");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->localScale = {2, 2, 2};
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->localPosition = {1, 0, 0};
    child->transform()->localRotation = Quaternion::Euler(0, 0, 90);
    auto* box = child->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    box->center = {0.5f, 0, 0};
    Bounds b = box->bounds();
    // centre: 10 + 2 * (1 + turned (0.5, 0)) = (12, 1); the long side now runs along y.
    EXPECT_NEAR(b.center.x, 12.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
    auto* cap = GameObject::Create("cap")->AddComponent<CapsuleCollider>();
    cap->radius = 0.25f;
    cap->height = 1.5f;
    EXPECT_EQ(cap->bounds().size(), (Vec3{0.5f, 1.5f, 0.5f}));
}

TEST_F(PhysicsTest, TriggerContactsEnterStayAndExitOnBothObjects) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Box("mover", {5, 0, 0});
    mover->gameObject()->AddComponent<ContactLog>();
    auto* rb = mover->gameObject()->AddComponent<Rigidbody>();
    rb->isKinematic = true;

    game.Step();
    EXPECT_TRUE(log.empty());
    rb->MovePosition({0.5f, 0, 0});
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:mover", "mover.TriggerEnter:zone"}));
    log.clear();
    game.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerStay:mover", "mover.TriggerStay:zone", "zone.TriggerStay:mover",
                                             "mover.TriggerStay:zone"}));
    log.clear();
    rb->MovePosition({5, 0, 0});
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit:mover", "mover.TriggerExit:zone"}));
}

TEST_F(PhysicsTest, AColliderSwitchedOffAndOnReportsEnterAgain) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<ContactLog>();
    auto* body = Box("body", {0.5f, 0, 0});
    body->gameObject()->AddComponent<ContactLog>();
    body->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    game.Step();
    log.clear();

    zone->SetEnabled(false);  // exit at once, to both sides
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit:body", "body.TriggerExit:zone"}));
    log.clear();
    game.Step();
    EXPECT_TRUE(log.empty());
    zone->SetEnabled(true);
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:body", "body.TriggerEnter:zone"}));

    // Off and on inside one frame, as a soldier does to pick a new partner.
    log.clear();
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    game.Step();
    EXPECT_EQ(WithoutStays(), (std::vector<std::string>{"zone.TriggerExit:body", "body.TriggerExit:zone",
                                                        "zone.TriggerEnter:body", "body.TriggerEnter:zone"}));

    // A deactivated object hears nothing, but the other side hears the exit.
    log.clear();
    body->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit:body"}));
}

TEST_F(PhysicsTest, PairsReportInCreationOrder) {
    auto* zone = Box("zone", {0, 0, 0}, {10, 2, 2}, true);
    zone->gameObject()->AddComponent<ContactLog>();
    // Created right to left, so the sweep along x meets them in the other order.
    const std::pair<const char*, float> bodies[] = {{"c", 3.0f}, {"b", 0.0f}, {"a", -3.0f}};
    for (auto& [n, x] : bodies) Box(n, {x, 0, 0})->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:c", "zone.TriggerEnter:b", "zone.TriggerEnter:a"}));
}

TEST_F(PhysicsTest, StaticCollidersAloneNeverReport) {
    Box("wall", {0, 0, 0})->gameObject()->AddComponent<ContactLog>();
    Box("floor", {0.5f, 0, 0})->gameObject()->AddComponent<ContactLog>();
    game.Step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, AddForceChangesVelocityByForceTimesStepOverMass) {
    auto* go = GameObject::Create("body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.0f;
    rb->AddForce({10, 0, 0});
    game.Step();
    const float step = Time::fixedDeltaTime();
    EXPECT_FLOAT_EQ(rb->velocity.x, 10.0f * step / 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, rb->velocity.x * step);
    game.Step();  // the force lasted one step only
    EXPECT_FLOAT_EQ(rb->velocity.x, 10.0f * step / 2.0f);
    rb->AddForce({0, 4, 0}, ForceMode::Impulse);
    rb->isKinematic = true;  // switched before the step: forces are dropped
    game.Step();
    EXPECT_EQ(rb->velocity.y, 0.0f);
    rb->isKinematic = false;
    rb->AddForce({0, 4, 0}, ForceMode::Impulse);
    game.Step();
    EXPECT_FLOAT_EQ(rb->velocity.y, 2.0f);
}

TEST_F(PhysicsTest, ADynamicBodyFallsAndRestsOnTheFloor) {
    auto* floor = Box("floor", {0, -1, 0}, {10, 1, 1});
    floor->gameObject()->AddComponent<ContactLog>();
    auto* ball = Box("ball", {0, 2, 0});
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    game.Step(90);
    EXPECT_NEAR(ball->transform()->position().y, 0.0f, 1e-4f);  // floor top -0.5 plus half the ball
    EXPECT_LE(std::fabs(rb->velocity.y), 9.81f / 30.0f + 1e-4f);
    auto seen = WithoutStays();
    EXPECT_EQ(seen, (std::vector<std::string>{"floor.CollisionEnter:ball"}));
}

TEST_F(PhysicsTest, CollidersDestroyedInsideCallbacksAreSafe) {
    // Kills whatever touches it, and itself on the second contact.
    class Killer : public Component {
    public:
        int kills = 0;
        void OnTriggerEnter(Collider* other) override {
            Destroy(other->gameObject());
            if (++kills == 2) Destroy(gameObject());
        }
    };
    auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* killer = zone->gameObject()->AddComponent<Killer>();
    zone->gameObject()->AddComponent<ContactLog>();
    for (auto [n, x] : {std::pair<const char*, float>{"a", -1.0f}, {"b", 1.0f}}) {
        auto* v = Box(n, {x, 0, 0});
        v->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
        v->gameObject()->AddComponent<ContactLog>();
    }
    Ref<Component> killerRef(killer);
    game.Step();
    EXPECT_FALSE(killerRef);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    // Every enter is matched by one exit when the objects go at the frame's end.
    int enters = 0, exits = 0;
    for (auto& l : log) {
        enters += l.find("Enter") != std::string::npos;
        exits += l.find("Exit") != std::string::npos;
    }
    EXPECT_EQ(enters, 4);
    EXPECT_EQ(exits, 4);
    game.Step(3);
    EXPECT_EQ(PhysicsSystem::Get()->ContactCount(), 0);
    EXPECT_EQ(PhysicsSystem::Get()->ColliderCount(), 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverMeet) {
    Physics::IgnoreLayerCollision(8, 9);
    auto* a = Box("a", {0, 0, 0}, {1, 1, 1}, true);
    a->gameObject()->layer = 8;
    a->gameObject()->AddComponent<ContactLog>();
    auto* b = Box("b", {0, 0, 0});
    b->gameObject()->layer = 9;
    b->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    game.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Physics::IgnoreLayerCollision(8, 9, false);
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.TriggerEnter:b"}));
}
