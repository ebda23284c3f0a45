#pragma once
// Tweens: values eased from a start to an end over a time, written through a
// setter each frame, with delays, loops and completion callbacks.
//
//   Tween::Move(transform, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f)
//       .SetLoops(-1, LoopType::Yoyo).SetUpdate(true /*real time*/).OnComplete(fn);
//
// Rules the game can rely on:
// - A tween made during a frame first advances in the next frame (like an
//   object's first Update); one made between frames advances in the next one.
// - The start value is read when the delay ends (SetFrom overrides it).
// - Game-time tweens follow Time::deltaTime (frozen at time scale 0); real-time
//   tweens follow the unscaled delta and keep running while the game is frozen.
// - SetLoops(n, type) counts runs: 1 plays once, -1 never ends. A Yoyo run goes
//   one way, so "there and back once" is SetLoops(2, LoopType::Yoyo).
// - A tween with a target dies with it: once the target is destroyed the tween
//   is killed without touching the target again and without its callbacks.
//   Kill/Pause/Resume by target also reach tweens whose target is a component
//   of the given object.
// - Killed tweens never call OnComplete (Kill(target, true) jumps to the end first).
// - A tween without a target outlives scene loads; give it one (or capture only
//   Refs) when its setter touches scene objects.
// - Callbacks and setters that throw are logged; the tween goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

enum class LoopType {
    Restart,  // each run starts again from the start value
    Yoyo,     // runs alternate forth and back
};

// The standard easing curves: 0 at t = 0, 1 at t = 1 (back and elastic overshoot between).
float Evaluate(Ease ease, float t);
// "InOutSine", "easeInOutSine", "in-out-sine", "EASE_OUT_BACK", "linear": case,
// the "ease" prefix and separators are ignored. Unknown names give nothing.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

// A cubic Bezier path: segments of four points (start, control, control, end);
// a path of several segments shares each segment's end with the next start
// (4, 7, 10 ... points), and each segment takes an equal share of the time.
struct BezierPath {
    std::vector<Vec3> points;
    BezierPath() = default;
    BezierPath(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p1) : points{p0, c1, c2, p1} {}
    explicit BezierPath(std::vector<Vec3> pts) : points(std::move(pts)) {}
    int SegmentCount() const { return points.size() < 4 ? 0 : static_cast<int>((points.size() - 1) / 3); }
    Vec3 Point(float t) const;    // t in [0, 1] over the whole path
    Vec3 Tangent(float t) const;  // derivative direction at t (not normalised)
};

namespace detail {
struct TweenCore;
}

// A handle on one tween. Cheap to copy; calls on a finished or killed tween do
// nothing, so a stored handle is always safe to use.
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(uint64_t id) : id_(id) {}

    uint64_t id() const { return id_; }
    bool IsValid() const { return id_ != 0; }
    bool IsActive() const;   // not finished and not killed
    bool IsPlaying() const;  // active and not paused

    Tweener& SetEase(Ease ease);
    Tweener& SetEase(std::string_view name);            // unknown names log a warning and keep the ease
    Tweener& SetEase(std::function<float(float)> curve); // a custom curve over [0, 1]
    Tweener& SetDelay(float seconds);
    Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tweener& SetUpdate(bool realtime);                  // true: real time, ignoring the time scale
    Tweener& SetIgnoreTimeScale(bool ignore) { return SetUpdate(ignore); }
    Tweener& SetFrom(float from);
    Tweener& SetFrom(Vec2 from);
    Tweener& SetFrom(Vec3 from);
    Tweener& SetFrom(Color from);
    Tweener& SetRelative(bool relative = true);         // the end value is an offset from the start
    Tweener& SetOrientToPath(bool orient = true);       // Bezier moves: turn about z along the path
    Tweener& SetTarget(Object* target);                 // ties the tween's life and Kill(target) to it
    Tweener& OnStart(std::function<void()> fn);
    Tweener& OnUpdate(std::function<void()> fn);
    Tweener& OnStepComplete(std::function<void()> fn);  // after each run
    Tweener& OnComplete(std::function<void()> fn);

    void Pause();
    void Resume();
    void Kill(bool complete = false);
    // Fraction of the current run in [0, 1] (before easing); 0 while delayed.
    float ElapsedPercentage() const;
    int CompletedLoops() const;

private:
    detail::TweenCore* Core() const;
    uint64_t id_ = 0;
};

// The engine-wide tween runner (one per engine, added on first use).
class TweenSystem : public System {
public:
    static constexpr int kDefaultCapacity = 500;

    TweenSystem();
    ~TweenSystem() override;

    // The system of the running engine, added on demand; null with no engine.
    static TweenSystem* Get();

    void Update() override;

    // How many tweens may run before the list grows (with one warning).
    void SetCapacity(int capacity);
    int Capacity() const { return capacity_; }
    int RunningCount() const;

    Ease defaultEase = Ease::Linear;

    // Internals for Tween and Tweener.
    detail::TweenCore* Find(uint64_t id) const;
    Tweener Add(std::unique_ptr<detail::TweenCore> core);
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (auto& t : tweens_) fn(*t);
    }

private:
    void Advance(detail::TweenCore& t);
    std::vector<std::unique_ptr<detail::TweenCore>> tweens_;
    std::unordered_map<uint64_t, detail::TweenCore*> byId_;  // lookups only, never iterated
    int capacity_ = kDefaultCapacity;
    bool warnedCapacity_ = false;
    bool updating_ = false;
};

// Starting and controlling tweens.
class Tween {
public:
    // Transforms (the target is the transform's object).
    static Tweener Move(Transform* t, Vec3 to, float duration);         // world position
    static Tweener MoveLocal(Transform* t, Vec3 to, float duration);
    static Tweener MoveX(Transform* t, float to, float duration);       // one world axis alone
    static Tweener MoveY(Transform* t, float to, float duration);
    static Tweener MoveZ(Transform* t, float to, float duration);
    static Tweener MoveLocalX(Transform* t, float to, float duration);
    static Tweener MoveLocalY(Transform* t, float to, float duration);
    static Tweener MoveLocalZ(Transform* t, float to, float duration);
    static Tweener Scale(Transform* t, Vec3 to, float duration);        // local scale
    static Tweener Scale(Transform* t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    static Tweener Rotate(Transform* t, Vec3 toLocalEuler, float duration);  // local Euler angles, lerped
    // Turns by `degrees` about a local axis (360 gives a full turn; loops restart cleanly).
    static Tweener RotateAround(Transform* t, Vec3 localAxis, float degrees, float duration);
    // World position along a cubic Bezier path.
    static Tweener MoveBezier(Transform* t, const BezierPath& path, float duration);

    // Any value through a setter (colours of images and texts, fill amounts,
    // anchored positions, material values). The target, when given, ties the
    // tween's life to that object; the getter is read when the tween starts.
    static Tweener To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tweener To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
    static Tweener To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    static Tweener To(Object* target, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                      engine::Color to, float duration);
    static Tweener Color(Object* target, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                         engine::Color to, float duration) {
        return To(target, std::move(get), std::move(set), to, duration);
    }
    // Only the alpha of a colour changes; the rest is read fresh each frame.
    static Tweener Alpha(Object* target, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                         float to, float duration);
    // A plain value from `from` to `to` handed to the setter each frame.
    static Tweener Value(Object* target, float from, float to, float duration, std::function<void(float)> set);
    static Tweener Value(Object* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
    static Tweener Value(Object* target, engine::Color from, engine::Color to, float duration,
                         std::function<void(engine::Color)> set);

    // A call after `delay` seconds (game time, or real time). With a target it
    // is dropped when the target is destroyed and killed with Kill(target).
    static Tweener DelayedCall(float delay, std::function<void()> fn, bool realtime = false);
    static Tweener DelayedCall(Object* target, float delay, std::function<void()> fn, bool realtime = false);

    // Every tween of a target (an object also reaches its components' tweens).
    static int Kill(Object* target, bool complete = false);
    static int KillTarget(uint64_t instanceId, bool complete = false);
    static bool KillById(uint64_t tweenId, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(Object* target);
    static int Resume(Object* target);
    static bool IsTweening(Object* target);
    static int RunningCount();
};

namespace detail {

// One running tween. The typed kinds (values, paths) derive from it. Cores
// start on a cache line, and what every frame reads fills that first line.
struct alignas(64) TweenCore {
    virtual ~TweenCore() = default;
    // Reads the start value (called once, when the delay ends).
    virtual void Begin() {}
    // Writes the value at eased fraction `e` (may leave [0, 1] for back and elastic).
    virtual void Apply(float e) { (void)e; }
    virtual bool SetFrom(const void* value, int kind) { (void)value; (void)kind; return false; }
    virtual void SetRelative(bool) {}
    virtual void SetOrientToPath(bool) {}

    Ref<Object> target;
    double elapsed = 0;           // within the current run
    float duration = 0;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    bool hasTarget = false;
    bool realtime = false;
    bool paused = false;
    bool killed = false;
    bool begun = false;
    bool hasCurve = false;        // `curve` is set
    bool hasOnUpdate = false;     // `onUpdate` is set
    bool pastCreatedFrame = false;

    long long createdFrame = 0;
    double delayElapsed = 0;
    float delay = 0;
    int loops = 1;
    uint64_t id = 0;
    uint64_t targetId = 0;
    uint64_t ownerObjectId = 0;   // the target's game object when the target is a component
    std::function<float(float)> curve;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    float Eased(float p) const;
    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
};

} // namespace detail
} // namespace engine
