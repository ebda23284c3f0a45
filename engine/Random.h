#pragma once
// Seedable random numbers that give the same sequence on every platform and
// standard library (own generator, no std distributions), and 2D Perlin noise.
//
//   engine::Random::SeedAll(seed);                          // at start and in tests
//   int lane = engine::Random::Gameplay().Range(0, 3);      // 0, 1 or 2
//   float pitch = engine::Random::Cosmetic().Range(0.9f, 1.1f);
//
// Gameplay draws go through Gameplay(); sound choice, animation offsets and other
// looks through Cosmetic(), so adding a sound does not shift a battle. Particles
// draw from Effects(), a cosmetic stream of their own: an animation's choice of
// blow can time a hit, so an effect must not shift the cosmetic draws either.
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    // The raw 32-bit output.
    uint32_t NextUInt();

    // An integer in [min, max): the maximum is excluded. max <= min gives min.
    int32_t Range(int32_t min, int32_t max);
    // A float in [min, max], both ends included (either order of the bounds).
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value01();
    // A float in [0, 1).
    float NextFloat();
    // A point uniformly inside the unit circle (its rim included).
    Vec2 InsideUnitCircle();

    // The two global streams; SeedAll seeds both (the cosmetic one from a value
    // derived from the seed, so the streams do not repeat each other).
    static Random& Gameplay();
    static Random& Cosmetic();
    static Random& Effects();
    static void SeedAll(uint64_t seed);

private:
    uint32_t Below(uint32_t bound);   // uniform in [0, bound), bound > 0
    uint32_t state_[4];
};

// Improved 2D gradient noise in [0, 1], 0.5 on the integer lattice, smooth in
// between; the same value for the same point on every platform.
float PerlinNoise(float x, float y);

} // namespace engine
