/*
 * Checks the engine's seeded generator and Perlin noise: that a seed repeats its sequence, that
 * integer and float ranges keep their bounds, that points spread evenly over a disc, and that the
 * two global streams stay apart. The tests of the generator itself use a local Random with a fixed
 * seed, so a failure repeats identically. The global-stream test works on shared static state and
 * therefore reseeds before each pass.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using engine::PerlinNoise;
using engine::Random;

TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
    Random a(42), b(42), c(43);
    std::vector<uint32_t> first;
    for (int i = 0; i < 100; ++i) {
        uint32_t v = a.NextUInt();
        first.push_back(v);
        EXPECT_EQ(v, b.NextUInt());
    }
    int same = 0;
    for (int i = 0; i < 100; ++i) same += c.NextUInt() == first[i];
    // Two different sequences may still agree at a position by chance, so up to two matches in 100
    // are accepted.
    EXPECT_LT(same, 3);
    // Pinned values: a change of generator shifts every seeded test and replay.
    Random pinned(42);
    EXPECT_EQ(pinned.NextUInt(), first[0]);
    Random golden(12345);
    // Unlike first[0], these literals do not come from the running generator, so they catch a
    // changed algorithm that still agrees with itself.
    const uint32_t expected[] = {2314518269u, 2498321016u, 2055377852u};
    for (uint32_t e : expected) EXPECT_EQ(golden.NextUInt(), e);
    a.Seed(42);
    EXPECT_EQ(a.NextUInt(), first[0]);
}

TEST(Random, IntegerRangeExcludesTheMaximum) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.Range(5, 5), 5);
    // A reversed integer range yields its first argument, whereas the float overload below accepts
    // its ends in either order.
    EXPECT_EQ(r.Range(5, 1), 5);
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too wide for an int: subtracting the ends in signed arithmetic
        // would overflow.
        int v = r.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        EXPECT_EQ(r.Range(0, 1), 0);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(9);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float f = r.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = r.Range(-3.5f, 2.25f);
        ASSERT_GE(g, -3.5f);
        ASSERT_LE(g, 2.25f);
        float h = r.Range(2.0f, -2.0f);
        ASSERT_GE(h, -2.0f);
        ASSERT_LE(h, 2.0f);
    }
    // About 200 of the 200000 draws should fall below 0.001, so missing both ends by bad luck is
    // not a concern.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsFallInsideTheUnitCircle) {
    Random r(3);
    int farOut = 0;
    for (int i = 0; i < 10000; ++i) {
        engine::Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // 0.81 is 0.9 squared. The ring outside radius 0.9 holds 19% of the disc, about 1900
        // points of 10000; drawing the radius uniformly would put only about 1000 there.
        farOut += p.SqrMagnitude() > 0.81f;
    }
    EXPECT_GT(farOut, 1000);   // uniform over the disc, not bunched at the centre
}

TEST(Random, GlobalStreamsAreSeededTogetherButIndependent) {
    Random::SeedAll(100);
    std::vector<int> gameplay;
    for (int i = 0; i < 20; ++i) gameplay.push_back(Random::Gameplay().Range(0, 1000));

    Random::SeedAll(100);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) {
        Random::Cosmetic().Range(0, 10);   // a new sound choice does not shift gameplay
        again.push_back(Random::Gameplay().Range(0, 1000));
    }
    EXPECT_EQ(again, gameplay);

    Random::SeedAll(100);
    std::vector<int> cosmetic;
    for (int i = 0; i < 20; ++i) cosmetic.push_back(Random::Cosmetic().Range(0, 1000));
    EXPECT_NE(cosmetic, gameplay);
}

TEST(PerlinNoise, SmoothDeterministicAndInRange) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = -200; i < 200; ++i) {
        for (int j = -20; j < 20; ++j) {
            // x runs from about -34.6 to 34.4, so cells on both sides of zero are covered, where
            // truncating instead of flooring would show as a jump.
            float x = static_cast<float>(i) * 0.173f, y = static_cast<float>(j) * 0.291f;
            float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            EXPECT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f);   // it actually varies
    EXPECT_GT(hi, 0.75f);
    EXPECT_EQ(PerlinNoise(3.0f, -7.0f), 0.5f);   // zero on the lattice
    EXPECT_EQ(PerlinNoise(1.25f, 2.5f), PerlinNoise(1.25f, 2.5f));
    EXPECT_EQ(PerlinNoise(0.37f, 12.81f), 0.655697703f);
    float odd = PerlinNoise(NAN, INFINITY);
    // Comparisons with NaN are false, so a NaN result fails here too.
    EXPECT_TRUE(odd >= 0.0f && odd <= 1.0f);
    float big = PerlinNoise(3.0e9f, -1.0e30f);
    EXPECT_TRUE(big >= 0.0f && big <= 1.0f);
}
