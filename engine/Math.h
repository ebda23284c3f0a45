/*
 * Small value types for vectors, rotations, colours and rectangles, plus scalar helpers, all
 * inline and without shared state. Rotations are built from angles in degrees by AngleAxis,
 * combined by the quaternion product and applied to a vector with operator*, while EulerAngles
 * goes back to degrees. The rotation formulas expect unit quaternions and nothing here
 * renormalizes one, so long chains of products can drift.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less gives the zero vector instead of dividing by almost nothing, so
    // callers can't assume the result has length 1.
    Vec2 Normalized() const { float m = Magnitude(); return m > 1e-5f ? *this / m : Vec2{}; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = std::clamp(t, 0.0f, 1.0f); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion: a Vec2 passes wherever a Vec3 is taken, with
    // z set to 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float m = Magnitude(); return m > 1e-5f ? *this / m : Vec3{}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = std::clamp(t, 0.0f, 1.0f); return LerpUnclamped(a, b, t); }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxDelta) {
        Vec3 d = b - a; float m = d.Magnitude();
        // Returning b itself makes the last step land exactly, without overshoot. The zero test
        // also keeps the division below from seeing m == 0 when maxDelta is negative. From (0,0,0)
        // to (10,0,0) with maxDelta 3 the result is (3,0,0).
        if (m <= maxDelta || m == 0.0f) return b;
        return a + d / m * maxDelta;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    // Uses the half angle, as unit quaternions do: 90 degrees about z gives z and w of about
    // 0.7071. An axis too short to normalize leaves x, y and z at 0, which turns no vector.
    static Quaternion AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (degrees).
    static Quaternion Euler(float ex, float ey, float ez) {
        // The rightmost factor acts first on a vector, so swapping the factors changes the
        // rotation, and EulerAngles would no longer match.
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quaternion Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Computes v + 2w(u x v) + 2u x (u x v), which equals q * v * inverse(q) for a unit quaternion
    // without building two products. A quaternion of another length would also distort the vector.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // This is the conjugate; it equals the true inverse only while the quaternion has unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares components exactly. q and -q describe the same rotation but compare unequal.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const {
        // fmod keeps the sign of its input, so negative remainders are moved up a turn: -90
        // becomes 270.
        auto wrap = [](float a) { a = std::fmod(a, 360.0f); if (a < 0) a += 360.0f; return a; };
        float sinx = 2.0f * (w * x - y * z);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        sinx = std::clamp(sinx, -1.0f, 1.0f);
        float ex = std::asin(sinx);
        float ey, ez;
        if (std::fabs(sinx) < 0.9999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            // Near x = 90 or -90 degrees the y and z turns share one axis and can't be told apart,
            // so the whole turn goes to y. Euler(90, 30, 10) reads back as about (90, 20, 0).
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0;
        }
        return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for falling ranges too: a = 10, b = 0, v = 4 gives 0.6. An empty range gives 0 rather than
// a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float a, float b, float d) { return std::fabs(b - a) <= d ? b : a + (b > a ? d : -d); }
// The tolerance grows with the larger operand (about 0.001 at 1000) and has a floor near 9.5e-7,
// without which values close to 0 would hardly ever match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// floor rather than truncation keeps negative input in range: Repeat(-1, 3) is 2. The clamp
// absorbs rounding at the ends.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a period of twice the length into a rise and a fall: with length 3, t = 4 gives 3 - |4 -
// 3| = 2.
inline float PingPong(float t, float length) { t = Repeat(t, length * 2); return length - std::fabs(t - length); }
} // namespace Mathf

} // namespace engine
