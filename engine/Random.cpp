/*
 * Expands a 64-bit seed into four 32-bit state words and steps them to give raw words, from which
 * the bounded integers, floats and points are derived. Drawing advances the stream, so the order
 * and number of calls decide what later calls return. Noise stands apart: it reads a fixed table,
 * built on first use, and leaves the streams alone.
 */
#include "engine/Random.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr uint64_t kCosmeticSalt = 0x5DEECE66D2B4F3A1ull;
constexpr uint64_t kEffectsSalt = 0x9E3779B97F4A7C15ull;
constexpr float kTwoPow24Inv = 1.0f / 16777216.0f;

} // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;   // the one stuck state
}

// xoshiro128**
uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

// Lemire's multiply-and-reject: unbiased and the same on every platform.
uint32_t Random::Below(uint32_t bound) {
    // The high word of the 64-bit product is the result and the low word decides rejection. For a
    // bound of 3 the threshold is 2^32 mod 3 = 1, so only a raw draw of 0 is thrown away, leaving
    // 4294967295 draws that split evenly in three.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // The threshold is always below bound, so the division is needed only when low is too.
        uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps the widest span, 4294967295, from overflowing int32_t.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(static_cast<int64_t>(min) + Below(span));
}

// Draws 0 to 16777216, integers a float holds exactly; the top one scales to exactly 1.
float Random::Value01() { return static_cast<float>(Below(16777217u)) * kTwoPow24Inv; }

float Random::NextFloat() { return static_cast<float>(NextUInt() >> 8) * kTwoPow24Inv; }

// Rounding can carry v slightly past a bound, hence the clamp, which needs its limits in order
// even when min exceeds max.
float Random::Range(float min, float max) {
    float t = Value01();
    float v = min + (max - min) * t;
    float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(v, lo, hi);
}

// Draws points in the enclosing square until one lands in the circle, so the number of draws
// consumed varies between calls.
Vec2 Random::InsideUnitCircle() {
    while (true) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Random& Random::Gameplay() {
    static Random stream(0);
    return stream;
}

Random& Random::Cosmetic() {
    static Random stream(0 ^ kCosmeticSalt);
    return stream;
}

Random& Random::Effects() {
    static Random stream(0 ^ kEffectsSalt);
    return stream;
}

void Random::SeedAll(uint64_t seed) {
    Gameplay().Seed(seed);
    Cosmetic().Seed(seed ^ kCosmeticSalt);
    Effects().Seed(seed ^ kEffectsSalt);
}

// --- Perlin noise ----------------------------------------------------------

namespace {

// A fixed shuffle of 0..255, doubled so lookups need no wrap. Built from our own
// generator with a constant seed, so it never changes between runs or platforms.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        uint64_t x = 0x0A5A5F00D5EEDull;
        for (int i = 255; i > 0; --i) {
            int j = static_cast<int>(SplitMix64(x) % static_cast<uint64_t>(i + 1));
            std::swap(p[i], p[j]);
        }
        // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last entry.
        std::array<uint8_t, 512> doubled{};
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join
// smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Eight gradient directions: the four axes and the four diagonals.
float Grad(uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y);
    int xi = FloatToInt(fx) & 255;
    int yi = FloatToInt(fy) & 255;
    float dx = x - fx, dy = y - fy;
    // Also catches a tiny negative such as -1e-10, whose distance from -1 rounds up to 1.
    if (!(dx >= 0.0f && dx < 1.0f)) dx = 0.0f;   // NaN, infinities, huge values
    if (!(dy >= 0.0f && dy < 1.0f)) dy = 0.0f;
    float u = Fade(dx), v = Fade(dy);

    uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];

    float n = Lerp(Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u),
                   Lerp(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u), v);
    // Diagonal gradients reach about +-1 at most in 2D.
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

} // namespace engine
