/*
 * These tests check which instance a TarvelPool hands out, or whether it hands out none, when it
 * is full, inactive or has lost an object. MakePool builds the pool inside a headless game, and
 * the tests then take instances with GetInstance. Nothing is given back by a call: deactivating or
 * destroying an instance's game object is what makes room.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/TarvelPool.h"
#include "tests/support/HeadlessGame.h"

namespace {

class Pool : public ::testing::Test {
protected:
    TarvelPool* MakePool(int maxSize, bool fifo, bool templateActive = true) {
        auto* pool = engine::GameObject::Create("Pool")->AddComponent<TarvelPool>();
        pool->maxPoolSize = maxSize;
        pool->fifoWhenFull = fifo;
        // The copy function captures templateActive by value because the pool calls it after this
        // method has returned.
        pool->template_ = [templateActive](engine::Transform* parent) {
            return engine::GameObject::Create("Arrow", parent, templateActive);
        };
        return pool;
    }
    test::HeadlessGame game;
};

TEST_F(Pool, FullPoolHandsOutNothingUntilAnInstanceIsDeactivated) {
    TarvelPool* pool = MakePool(2, false);
    PoolInstance* a = pool->GetInstance(true);
    PoolInstance* b = pool->GetInstance(true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pool.get(), pool);
    EXPECT_EQ(pool->GetInstance(true), nullptr);

    b->gameObject()->SetActive(false);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(pool->GetInstance(true), b) << "first deactivated, first reused";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // Passing false leaves the instance inactive, yet it counts as taken: the next request still
    // finds the pool full.
    EXPECT_EQ(pool->GetInstance(false), a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetInstance(true), nullptr);
    EXPECT_EQ(pool->poolObjects().size(), 2u);
}

TEST_F(Pool, FifoWhenFullReusesTheInstanceHandedOutLongestAgo) {
    TarvelPool* pool = MakePool(2, true);
    PoolInstance* a = pool->GetInstance(true);
    // The step puts the two hand-outs in different frames, so a is clearly the older one.
    game.Step();
    PoolInstance* b = pool->GetInstance(true);
    game.Step();
    EXPECT_EQ(pool->GetInstance(true), a);
    game.Step();
    EXPECT_EQ(pool->GetInstance(true), b) << "a was handed out again since";
}

TEST_F(Pool, CopiesKeepTheTemplatesActiveState) {
    TarvelPool* pool = MakePool(-1, false, false);
    EXPECT_FALSE(pool->GetInstance(false)->gameObject()->activeSelf());
    EXPECT_TRUE(pool->GetInstance(true)->gameObject()->activeSelf());
    EXPECT_EQ(pool->poolObjects().size(), 2u);
}

TEST_F(Pool, ServesOnlyOnceActiveAndForgetsDestroyedInstances) {
    engine::GameObject* holder = engine::GameObject::Create("Hidden", nullptr, false);
    auto* idle = holder->AddComponent<TarvelPool>();
    idle->template_ = [](engine::Transform* parent) { return engine::GameObject::Create("Arrow", parent); };
    EXPECT_EQ(idle->GetInstance(true), nullptr);
    holder->SetActive(true);
    EXPECT_NE(idle->GetInstance(true), nullptr);

    TarvelPool* pool = MakePool(1, false);
    PoolInstance* a = pool->GetInstance(true);
    engine::Destroy(a->gameObject());
    // The step lets the destruction take effect. The dead entry must then neither fill the pool's
    // single place nor count as inactive.
    game.Step();
    PoolInstance* fresh = pool->GetInstance(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool->poolObjects().size(), 1u);
    EXPECT_EQ(pool->InactiveCount(), 0u);
}

} // namespace
