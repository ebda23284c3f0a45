#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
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

TEST_F(PhysicsTest, AColliderSwitchedOnBetweenSyncsIsSeenAndTheOthersStayAsSynced) {
    // Nothing there at the sync: the first collider to come is still hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    auto* a = Box("a", {5, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    // A move alone waits for a sync; a collider switched off goes at once and,
    // back on, is seen where it is by then.
    a->transform()->localPosition = {0, 5, 0};
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    a->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
    auto* b = Box("b", {7, 0, 0});
    a->SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider, b);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10.0f));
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

TEST_F(PhysicsTest, TurnedBoundsAreExactlyTheTurnedBoxesEnclosure) {
    // The enclosing box of the turned half sizes, worked out the long way.
    auto expected = [](const BoxCollider* box) {
        const Transform* t = box->transform();
        auto abs = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
        Vec3 he = Vec3::Scale(abs(t->lossyScale()), box->LocalHalfExtents());
        Quaternion r = t->rotation();
        Vec3 e = abs(r * Vec3{he.x, 0, 0}) + abs(r * Vec3{0, he.y, 0}) + abs(r * Vec3{0, 0, he.z});
        return Bounds(t->TransformPoint(box->center), e * 2.0f);
    };
    Random random(7);
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* box = child->AddComponent<BoxCollider>();
    for (int i = 0; i < 500; ++i) {
        parent->transform()->localPosition = {random.Range(-50.0f, 50.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
        parent->transform()->localRotation = Quaternion::Euler(0, i % 3 ? 180.0f : random.Range(0.0f, 360.0f), 0);
        parent->transform()->localScale = {random.Range(0.5f, 2.0f), 1, random.Range(-2.0f, 2.0f)};
        child->transform()->localPosition = {random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)};
        child->transform()->localRotation =
            Quaternion::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
        box->size = {random.Range(0.0f, 3.0f), random.Range(0.0f, 3.0f), i % 7 ? random.Range(0.0f, 3.0f) : 0.0f};
        box->center = {random.Range(-1.0f, 1.0f), random.Range(0.0f, 1.0f), 0};
        Bounds got = box->bounds(), want = expected(box);
        ASSERT_EQ(got.center, want.center) << i;
        ASSERT_EQ(got.extents, want.extents) << i;
    }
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

namespace {
// Every pair of `boxes` that touches, older first, in creation order.
std::vector<std::pair<BoxCollider*, BoxCollider*>> TouchingPairs(const std::vector<BoxCollider*>& boxes) {
    std::vector<std::pair<BoxCollider*, BoxCollider*>> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (!boxes[i]->enabled() || !boxes[j]->enabled()) continue;
            if (Physics::GetIgnoreLayerCollision(boxes[i]->layer(), boxes[j]->layer())) continue;
            if (boxes[i]->bounds().Intersects(boxes[j]->bounds())) out.emplace_back(boxes[i], boxes[j]);
        }
    return out;
}
std::string Line(const Collider* self, const char* hook, const Collider* other) {
    return self->gameObject()->name + "." + hook + ":" + other->gameObject()->name;
}
} // namespace

TEST_F(PhysicsTest, ACrowdReportsEveryTouchingPairOnceInCreationOrder) {
    // A crowd dense enough for the sweep to cut it into strips, on a grid of
    // quarters so that many boxes just touch across strip edges, with a few
    // deep and flat ones, and a second layer that meets the first only.
    Physics::IgnoreLayerCollision(9, 9);
    Random random(11);
    auto quarter = [&](float lo, float hi) { return static_cast<float>(random.Range(static_cast<int>(lo * 4), static_cast<int>(hi * 4) + 1)) / 4.0f; };
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 230; ++i) {
        const bool deep = i % 37 == 5, flat = i % 23 == 3;
        Vec3 size{quarter(0.25f, 1.0f), 1.0f, deep ? 8.0f : (flat ? 0.0f : quarter(0.25f, 1.0f))};
        auto* b = Box("b" + std::to_string(i), {quarter(0, 20), 0, quarter(-3, 3)}, size, true);
        b->gameObject()->layer = i < 160 ? 8 : 9;
        b->gameObject()->AddComponent<ContactLog>();
        boxes.push_back(b);
    }
    auto enters = [&](const std::vector<std::pair<BoxCollider*, BoxCollider*>>& pairs) {
        std::vector<std::string> out;
        for (auto& [a, b] : pairs) {
            out.push_back(Line(a, "TriggerEnter", b));
            out.push_back(Line(b, "TriggerEnter", a));
        }
        return out;
    };
    game.Step();
    auto before = TouchingPairs(boxes);
    ASSERT_GT(before.size(), 100u);
    EXPECT_EQ(log, enters(before));

    // Move everyone: pairs that end exit and new ones enter, merged in pair
    // order with the ones that stay.
    log.clear();
    for (auto* b : boxes) b->transform()->localPosition += Vec3{quarter(-1, 1), 0, quarter(-1, 1)};
    game.Step();
    auto after = TouchingPairs(boxes);
    std::vector<std::string> expected;
    size_t i = 0, j = 0;
    auto older = [](const std::pair<BoxCollider*, BoxCollider*>& x, const std::pair<BoxCollider*, BoxCollider*>& y) {
        auto key = [](const auto& p) { return std::make_pair(p.first->GetInstanceID(), p.second->GetInstanceID()); };
        return key(x) < key(y);
    };
    while (i < before.size() || j < after.size()) {
        const char* hook;
        std::pair<BoxCollider*, BoxCollider*> p;
        if (j == after.size() || (i < before.size() && older(before[i], after[j]))) {
            p = before[i++];
            hook = "TriggerExit";
        } else if (i == before.size() || older(after[j], before[i])) {
            p = after[j++];
            hook = "TriggerEnter";
        } else {
            p = after[j++];
            ++i;
            hook = "TriggerStay";
        }
        expected.push_back(Line(p.first, hook, p.second));
        expected.push_back(Line(p.second, hook, p.first));
    }
    EXPECT_EQ(log, expected);

    // Switched off, a box reports the end of exactly its own contacts, at once.
    log.clear();
    BoxCollider* off = after[after.size() / 2].first;
    off->SetEnabled(false);
    expected.clear();
    for (auto& [a, b] : after)
        if (a == off || b == off) {
            expected.push_back(Line(a, "TriggerExit", b));
            expected.push_back(Line(b, "TriggerExit", a));
        }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(PhysicsSystem::Get()->ContactCount(), static_cast<int>(after.size() - expected.size() / 2));
}

TEST_F(PhysicsTest, TwoLongLayersInLanesReportEveryTouchingPairOnce) {
    // Two layers long enough to be swept against each other in strips, in
    // lanes side by side (so the sweep runs across the lanes), on a grid of
    // quarters so that boxes just touch across strip edges, with deep and
    // flat ones in both.
    Physics::IgnoreLayerCollision(8, 8);
    Physics::IgnoreLayerCollision(9, 9);
    Random random(5);
    auto quarter = [&](float lo, float hi) { return static_cast<float>(random.Range(static_cast<int>(lo * 4), static_cast<int>(hi * 4) + 1)) / 4.0f; };
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 700; ++i) {
        const bool deep = i % 41 == 7, flat = i % 29 == 4;
        const float lane = static_cast<float>((i / 2) % 6) * 12.0f;
        Vec3 size{deep ? 9.0f : (flat ? 0.0f : quarter(0.25f, 1.0f)), 1.0f, quarter(0.25f, 1.0f)};
        auto* b = Box("b" + std::to_string(i), {quarter(0, 24), 0, lane + quarter(-2, 2)}, size, true);
        b->gameObject()->layer = i % 2 ? 8 : 9;
        b->gameObject()->AddComponent<ContactLog>();
        boxes.push_back(b);
    }
    game.Step();
    const auto pairs = TouchingPairs(boxes);
    ASSERT_GT(pairs.size(), 200u);
    std::vector<std::string> expected;
    for (auto& [a, b] : pairs) {
        expected.push_back(Line(a, "TriggerEnter", b));
        expected.push_back(Line(b, "TriggerEnter", a));
    }
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, QueriesFindEveryColliderThatCameSinceTheTreeWasMade) {
    // Many colliders switched on after a query made the tree: more than are
    // read one by one, fewer than make it anew. Rays, the nearest hit and box
    // overlaps must find them as they find the rest, before and after they move.
    Random::SeedAll(9);
    Random& rng = Random::Gameplay();
    std::vector<BoxCollider*> boxes;
    auto spawn = [&] {
        const Vec3 at{rng.Range(0.0f, 40.0f), rng.Range(-1.0f, 1.0f), rng.Range(0.0f, 40.0f)};
        boxes.push_back(Box("b" + std::to_string(boxes.size()), at, {rng.Range(0.3f, 2.0f), 1, rng.Range(0.3f, 2.0f)}));
    };
    for (int i = 0; i < 1200; ++i) spawn();
    Physics::SyncTransforms();
    Physics::RaycastAll({0, 0, 0}, {1, 0, 1}, 1.0f);   // makes the tree
    for (int i = 0; i < 45; ++i) spawn();
    auto check = [&](const char* when) {
        for (int q = 0; q < 60; ++q) {
            const Vec3 o{rng.Range(0.0f, 40.0f), 0, rng.Range(0.0f, 40.0f)};
            const Vec3 d = Vec3{rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f)}.Normalized();
            if (d.SqrMagnitude() == 0.0f) continue;
            std::vector<std::pair<float, uint64_t>> expected;
            std::vector<Collider*> inBox;
            const Bounds probe({o.x, 0, o.z}, {3, 3, 3});
            for (BoxCollider* x : boxes) {
                float t;
                if (x->bounds().IntersectRay(o, d, t) && t <= 10.0f) expected.emplace_back(t, x->GetInstanceID());
                if (x->bounds().Intersects(probe)) inBox.push_back(x);
            }
            std::sort(expected.begin(), expected.end());
            const auto hits = Physics::RaycastAll(o, d, 10.0f);
            ASSERT_EQ(hits.size(), expected.size()) << when << ", query " << q;
            for (size_t k = 0; k < hits.size(); ++k) EXPECT_EQ(hits[k].collider->GetInstanceID(), expected[k].second) << when;
            RaycastHit nearest;
            ASSERT_EQ(Physics::Raycast(o, d, nearest, 10.0f), !expected.empty()) << when;
            if (!expected.empty()) {
                EXPECT_EQ(nearest.collider->GetInstanceID(), expected[0].second) << when;
            }
            EXPECT_EQ(Physics::OverlapBox(probe.center, probe.extents), inBox) << when << ", query " << q;
        }
    };
    check("just came");
    for (size_t i = boxes.size() - 45; i < boxes.size(); ++i) boxes[i]->transform()->localPosition += Vec3{3, 0, -2};
    Physics::SyncTransforms();
    check("moved");
}

TEST_F(PhysicsTest, ListenersAddedOrRemovedBetweenContactsAreHeardRight) {
    // Adds a listener to its own object on the first contact it hears.
    class Adder : public Component {
    public:
        void OnTriggerStay(Collider*) override {
            if (!added) added = gameObject()->AddComponent<ContactLog>();
        }
        ContactLog* added = nullptr;
    };
    auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* adder = zone->gameObject()->AddComponent<Adder>();
    for (const char* n : {"a", "b"}) Box(n, {0, 0, 0})->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    game.Step(2);
    // The listener added while hearing a's contact hears b's in the same step.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerStay:b"}));
    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerStay:a", "zone.TriggerStay:b"}));

    // Gone at the frame's end, it hears nothing more; one added later does.
    Destroy(adder->added);
    game.Step();
    log.clear();
    game.Step();
    EXPECT_TRUE(log.empty());
    zone->gameObject()->AddComponent<ContactLog>();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerStay:a", "zone.TriggerStay:b"}));
}

TEST_F(PhysicsTest, AColliderFindsItsBodyAfterBodiesAndParentsChange) {
    auto* holder = GameObject::Create("holder");
    auto* other = GameObject::Create("other");
    auto* otherBody = other->AddComponent<Rigidbody>();
    auto* child = GameObject::Create("child", holder->transform());
    auto* box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* body = holder->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    child->transform()->SetParent(other->transform());
    EXPECT_EQ(box->attachedRigidbody(), otherBody);
    child->transform()->SetParent(holder->transform());
    EXPECT_EQ(box->attachedRigidbody(), body);
    Destroy(body);
    game.Step();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

// Colliders coming, going and moving between queries, a few or many at a
// time: every answer is the one a look at the boxes the queries should hold
// gives. A sync takes every box; between syncs a collider switched on joins at
// its box as of the next query, one switched off is gone at once, and a move
// alone is not seen.
TEST_F(PhysicsTest, QueriesAnswerRightWhileCollidersComeAndGo) {
    Random::SeedAll(3);
    Random& rng = Random::Gameplay();
    std::vector<BoxCollider*> boxes;
    std::map<const Collider*, Bounds> held;   // what the queries should see of each
    std::set<const Collider*> joining;         // switched on since the last query
    auto spawn = [&] {
        const Vec3 at{rng.Range(0.0f, 60.0f), rng.Range(-2.0f, 2.0f), rng.Range(0.0f, 20.0f)};
        boxes.push_back(Box("b" + std::to_string(boxes.size()), at, {rng.Range(0.3f, 2.0f), 1, 1}));
        joining.insert(boxes.back());
    };
    for (int i = 0; i < 300; ++i) spawn();
    for (int round = 0; round < 80; ++round) {
        // Each round starts from a sync; some end with another, mid-round.
        Physics::SyncTransforms();
        bool synced = false;
        // Rounds of a few changes keep the tree; every tenth changes too many for it.
        const int changes = round % 10 == 9 ? 120 : round % 3 + 1;
        for (int c = 0; c < changes; ++c) {
            BoxCollider* b = boxes[static_cast<size_t>(rng.Range(0, static_cast<int>(boxes.size())))];
            if (c % 3 == 0) {
                b->SetEnabled(!b->enabled());
                if (b->enabled()) joining.insert(b);
            } else if (c % 3 == 1) {
                spawn();
            } else {
                b->transform()->localPosition += Vec3{rng.Range(-1.0f, 1.0f), 0, 0};
            }
            if (c % 2 == 0) continue;
            if (c % 7 == 5) {
                Physics::SyncTransforms();
                synced = false;
            }
            const Vec3 o{rng.Range(0.0f, 60.0f), 0, rng.Range(0.0f, 20.0f)};
            const Vec3 d = Vec3{rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f)}.Normalized();
            if (d.SqrMagnitude() == 0.0f) continue;
            for (BoxCollider* x : boxes)
                if (!synced || joining.count(x)) held[x] = x->bounds();
            synced = true;
            joining.clear();
            std::vector<std::pair<float, uint64_t>> expected;
            std::vector<Collider*> inBox;
            const Bounds probe({o.x, 0, o.z}, {6, 6, 6});
            for (BoxCollider* x : boxes) {
                if (!x->enabled()) continue;
                float t;
                const Bounds& box = held.at(x);
                if (box.IntersectRay(o, d, t) && t <= 8.0f) expected.emplace_back(t, x->GetInstanceID());
                if (box.Intersects(probe)) inBox.push_back(x);
            }
            std::sort(expected.begin(), expected.end());
            const auto hits = Physics::RaycastAll(o, d, 8.0f);
            ASSERT_EQ(hits.size(), expected.size()) << "round " << round;
            for (size_t k = 0; k < hits.size(); ++k) EXPECT_EQ(hits[k].collider->GetInstanceID(), expected[k].second);
            RaycastHit nearest;
            EXPECT_EQ(Physics::Raycast(o, d, nearest, 8.0f), !expected.empty());
            if (!expected.empty()) {
                EXPECT_EQ(nearest.collider->GetInstanceID(), expected[0].second);
            }
            EXPECT_EQ(Physics::OverlapBox(probe.center, probe.extents), inBox) << "round " << round;
        }
        game.Step();
    }
}

TEST_F(PhysicsTest, QueriesSeeEveryChangeABoxDependsOn) {
    // The world keeps a box while nothing it is made from has changed: each
    // change below, to any transform above it, its own box or its parent,
    // must reach the queries, also after runs of moves and of standing still.
    auto* top = GameObject::Create("top");
    auto* mid = GameObject::Create("mid", top->transform());
    auto* other = GameObject::Create("other");
    other->transform()->localPosition = {0, 3, 0};
    auto* go = GameObject::Create("c", mid->transform());
    auto* box = go->AddComponent<BoxCollider>();
    auto* cap = GameObject::Create("cap", go->transform())->AddComponent<CapsuleCollider>();
    cap->transform()->localPosition = {0, 0, 4};
    Random random(11);
    for (int i = 0; i < 400; ++i) {
        const float v = random.Range(-2.0f, 2.0f);
        // Long runs of one kind of change, and of none, between the others.
        const int kind = (i / 9) % 3 == 0 ? 0 : random.Range(0, 11);
        switch (kind) {
        case 0: break;
        case 1: top->transform()->localPosition.x = v; break;
        case 2: mid->transform()->localRotation = Quaternion::Euler(0, 0, v * 40.0f); break;
        case 3: mid->transform()->localScale.y = 1.0f + v * 0.25f; break;
        case 4: go->transform()->localPosition.y = v; break;
        case 5: box->size.x = 1.5f + v * 0.5f; break;
        case 6: box->center.y = v; break;
        case 7: cap->radius = 0.75f + v * 0.25f; break;
        case 8: go->transform()->SetParent(i % 2 ? other->transform() : mid->transform(), false); break;
        case 9: other->transform()->localPosition.y = 3.0f + v; break;
        default: cap->direction = (cap->direction + 1) % 3; break;
        }
        Physics::SyncTransforms();
        for (const Collider* c : {static_cast<const Collider*>(box), static_cast<const Collider*>(cap)}) {
            const Bounds want = c->bounds();
            RaycastHit hit;
            // From far off along x at the box's centre: it meets the near side.
            ASSERT_TRUE(Physics::Raycast({-100.0f, want.center.y, want.center.z}, {1, 0, 0}, hit, 200.0f)) << i;
            if (hit.collider != c) continue;   // the other one is in the way
            float expected = want.min().x - -100.0f;
            Vec3 normal;
            // A ray meets the capsule itself, inside the box.
            if (c == cap) {
                ASSERT_TRUE(cap->IntersectRay(want.center, {-100.0f, want.center.y, want.center.z}, {1, 0, 0}, 200.0f, expected, normal));
            }
            ASSERT_EQ(hit.distance, expected) << i << " kind " << kind;
        }
    }
}

TEST_F(PhysicsTest, TheStepSeesBodiesSwitchedOffOrMadeKinematicBetweenSteps) {
    // The step takes each body's state as the move found it, and finds a
    // body's place among the bodies anew when one before it goes or comes back.
    Box("wall", {0, 0, 0}, {4, 4, 4});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        auto* box = Box("b" + std::to_string(i), {2.2f, 0, -1.5f + static_cast<float>(i)}, {0.9f, 0.9f, 0.9f});
        auto* rb = box->gameObject()->AddComponent<Rigidbody>();
        rb->useGravity = false;
        bodies.push_back(rb);
    }
    auto pushedOut = [&] {
        std::vector<bool> out;
        for (auto* rb : bodies) {
            out.push_back(rb->transform()->localPosition.x > 2.3f);
            rb->transform()->localPosition.x = 2.2f;
        }
        return out;
    };
    bodies[1]->isKinematic = true;
    game.Step();
    EXPECT_EQ(pushedOut(), (std::vector<bool>{true, false, true, true}));
    bodies[0]->SetEnabled(false);
    bodies[1]->isKinematic = false;
    bodies[2]->isKinematic = true;
    game.Step();
    EXPECT_EQ(pushedOut(), (std::vector<bool>{false, true, false, true}));
    bodies[0]->SetEnabled(true);
    game.Step();
    EXPECT_EQ(pushedOut(), (std::vector<bool>{true, true, false, true}));
}

// Rays meet a capsule itself: its rounded ends and sides, not the corners of
// its box; turned and scaled with its transform. Pairs still use the box.
TEST_F(PhysicsTest, RaysMeetACapsuleItselfNotItsBox) {
    auto* cap = GameObject::Create("cap")->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3.0f;   // along y: caps centred at y = -1 and 1
    struct Case {
        const char* name;
        Vec3 origin, direction;
        bool hit;
        float distance;
        Vec3 normal;
    };
    const float r = 0.5f / std::sqrt(2.0f);
    const Case cases[] = {
        {"the side, head on", {-3, 0, 0}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
        {"a box corner beside the top cap", {-3, 1.45f, 0.45f}, {1, 0, 0}, false, 0, {}},
        {"the top cap from above", {0, 4, 0}, {0, -1, 0}, true, 2.5f, {0, 1, 0}},
        {"the top cap off its centre", {-3, 1 + r, 0}, {1, 0, 0}, true, 3 - r, {-r * 2, r * 2, 0}},
        {"the side along the depth", {0.45f, 0, -3}, {0, 0, 1}, true, 3 - std::sqrt(0.25f - 0.45f * 0.45f), {}},
        {"beyond the distance", {-3, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"from inside", {0, 0.5f, 0}, {1, 0, 0}, true, 0, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const float reach = std::string(c.name) == "beyond the distance" ? 2.4f : 100.0f;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, reach), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider, cap);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (c.normal != Vec3{}) {
            EXPECT_NEAR((hit.normal - c.normal).Magnitude(), 0.0f, 1e-4f);
        }
        EXPECT_EQ(Physics::RaycastAll(c.origin, c.direction, reach).size(), 1u);
    }
    // Laid along the depth by a turn and doubled in size: a circle of radius 1 across x and y.
    cap->transform()->localRotation = Quaternion::Euler(90, 0, 0);
    cap->transform()->localScale = {2, 2, 2};
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 0.6f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3 - 0.8f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0.9f, 0.9f, -5}, {0, 0, 1}, hit));   // inside the box, outside the circle
    EXPECT_TRUE(Physics::Raycast({-3, 0.9f, 2.3f}, {1, 0, 0}, hit));    // the cap's rounding
    EXPECT_FALSE(Physics::Raycast({-3, 0.9f, 2.5f}, {1, 0, 0}, hit));   // past it, still in the box
}
