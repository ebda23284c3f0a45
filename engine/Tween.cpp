/*
 * Runs values from a start to an end over time. The Tween functions build a core with its getter,
 * setter and end value; the TweenSystem owns it, and the caller gets a Tweener that holds just an
 * id. Update advances the cores in creation order, then removes those marked killed. Handles look
 * their core up by id on each call, so using one after its tween has ended does nothing. A tween
 * does not advance in the frame that created it, which leaves time to chain settings onto the
 * handle.
 */
#include "engine/Tween.h"

#include <atomic>
#include <cctype>
#include <cmath>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------------------
// Easing curves

namespace {

constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas that meet at 1. Since 2.75 squared is 7.5625, the first reaches 1 at t = 1 /
// 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 in between.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float P(float v, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= v;
    return r;
}

float InPow(float t, int n) { return P(t, n); }
// InPow turned around: at t = 0.5 with n = 2 it gives 1 - 0.25 = 0.75.
float OutPow(float t, int n) { return 1.0f - P(1.0f - t, n); }
float InOutPow(float t, int n) {
    // 2^(n-1) t^n on the first half, mirrored on the second.
    if (t < 0.5f) return P(2.0f, n - 1) * P(t, n);
    // Meets the first half at 0.5: for n = 3, 4 * 0.125 on one side and 1 - 1 / 2 on the other.
    return 1.0f - P(-2.0f * t + 2.0f, n) / 2.0f;
}

struct EaseEntry {
    Ease ease;
    const char* name;
};
// Serves lookups both ways. An ease left out of this table could not be found by name, and
// EaseName would call it Linear.
const EaseEntry kEaseNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

// Keeps letters and digits in lower case, so "In-Out_Sine" and "InOutSine" compare equal.
std::string Normalise(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The curves run from 0 at t = 0 to 1 at t = 1, but may leave that range between: InBack at 0.5 is
// about -0.088. Callers must therefore blend without clamping.
float Evaluate(Ease ease, float t) {
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    const float c4 = (2.0f * kPi) / 3.0f, c5 = (2.0f * kPi) / 4.5f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The power alone gives about 0.001 at t = 0, so the start is pinned to 0. OutExpo pins its
    // end for the same reason.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // The max keeps the root real if t strays slightly outside 0 to 1.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                        : (std::sqrt(std::max(0.0f, 1.0f - P(-2.0f * t + 2.0f, 2))) + 1.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * P(t - 1.0f, 3) + c1 * P(t - 1.0f, 2);
    case Ease::InOutBack:
        return t < 0.5f ? (P(2.0f * t, 2) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (P(2.0f * t - 2.0f, 2) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic:
        // The ends are pinned, because the decaying wave does not settle on exactly 0 or 1 by
        // itself.
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // Each half plays a whole bounce at double speed and half height: t = 0.25 gives (1 -
        // OutBounce(0.5)) / 2, about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    std::string n = Normalise(name);
    // Accepts names such as "easeInOutQuad". The length test keeps a bare "ease" from becoming an
    // empty name.
    if (n.size() > 4 && n.compare(0, 4, "ease") == 0) n = n.substr(4);
    for (const auto& e : kEaseNames)
        if (Normalise(e.name) == n) return e.ease;
    return std::nullopt;
}

const char* EaseName(Ease ease) {
    for (const auto& e : kEaseNames)
        if (e.ease == ease) return e.name;
    return "Linear";
}

// ---------------------------------------------------------------------------
// Bezier paths

namespace {
// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vec3 Cubic(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p1, float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p1 * (t * t * t);
}
// The derivative of Cubic by t. It is zero at an end whose control point lies on the end point.
Vec3 CubicTangent(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p1, float t) {
    float u = 1.0f - t;
    return (c1 - p0) * (3.0f * u * u) + (c2 - c1) * (6.0f * u * t) + (p1 - c2) * (3.0f * t * t);
}
} // namespace

// Neighbouring segments share an end point, so segment s starts at index 3s. With two segments, t
// = 0.75 gives f = 1.5: segment 1 at its middle. Each segment takes an equal share of t, however
// long it is.
Vec3 BezierPath::Point(float t) const {
    int segs = SegmentCount();
    if (segs == 0) return points.empty() ? Vec3{} : points.back();
    t = Mathf::Clamp01(t);
    float f = t * static_cast<float>(segs);
    // At t = 1 the floor is one past the last segment; the min holds it there, at local position
    // 1.
    int s = std::min(segs - 1, static_cast<int>(std::floor(f)));
    size_t i = static_cast<size_t>(s) * 3;
    return Cubic(points[i], points[i + 1], points[i + 2], points[i + 3], f - static_cast<float>(s));
}

Vec3 BezierPath::Tangent(float t) const {
    int segs = SegmentCount();
    // Without a segment there is no direction, so the result is zero.
    if (segs == 0) return {};
    t = Mathf::Clamp01(t);
    float f = t * static_cast<float>(segs);
    int s = std::min(segs - 1, static_cast<int>(std::floor(f)));
    size_t i = static_cast<size_t>(s) * 3;
    return CubicTangent(points[i], points[i + 1], points[i + 2], points[i + 3], f - static_cast<float>(s));
}

// ---------------------------------------------------------------------------
// Typed tweens

namespace detail {

float TweenCore::Eased(float p) const {
    // A custom curve takes precedence over the named ease.
    if (hasCurve) return curve(p);
    return Evaluate(ease, p);
}

namespace {

// Tags the value's type where SetFrom passes it as a void pointer.
enum ValueKind { kFloat = 1, kVec2, kVec3, kColor };

// Left unclamped so that overshooting eases show: from 0 to 10 at t = 1.1 gives 11.
float LerpU(float a, float b, float t) { return a + (b - a) * t; }
Vec2 LerpU(Vec2 a, Vec2 b, float t) { return {LerpU(a.x, b.x, t), LerpU(a.y, b.y, t)}; }
Vec3 LerpU(Vec3 a, Vec3 b, float t) { return Vec3::LerpUnclamped(a, b, t); }
engine::Color LerpU(engine::Color a, engine::Color b, float t) {
    return {LerpU(a.r, b.r, t), LerpU(a.g, b.g, t), LerpU(a.b, b.b, t), LerpU(a.a, b.a, t)};
}
float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
engine::Color Add(engine::Color a, engine::Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Defined for the four types below only; another value type needs its own kind, LerpU and Add.
template <class V> constexpr int KindOf();
template <> constexpr int KindOf<float>() { return kFloat; }
template <> constexpr int KindOf<Vec2>() { return kVec2; }
template <> constexpr int KindOf<Vec3>() { return kVec3; }
template <> constexpr int KindOf<engine::Color>() { return kColor; }

template <class V>
struct ValueTween : TweenCore {
    std::function<V()> get;
    std::function<void(V)> set;
    V from{}, to{};
    bool hasFrom = false, relative = false;

    // Runs once, when the delay is over, so the start is the value at that moment and not at
    // creation. A relative end is resolved in place: from 3 with to = 2 becomes 5, and a second
    // call would add again.
    void Begin() override {
        if (!hasFrom && get) from = get();
        if (relative) to = Add(from, to);
    }
    void Apply(float e) override {
        if (set) set(LerpU(from, to, e));
    }
    bool SetFrom(const void* value, int kind) override {
        // The cast below is valid only if the kinds agree.
        if (kind != KindOf<V>()) return false;
        from = *static_cast<const V*>(value);
        hasFrom = true;
        return true;
    }
    void SetRelative(bool r) override { relative = r; }
};

struct AlphaTween : TweenCore {
    std::function<engine::Color()> get;
    std::function<void(engine::Color)> set;
    float from = 0, to = 0;
    bool hasFrom = false, relative = false;
    void Begin() override {
        if (!hasFrom && get) from = get().a;
        if (relative) to += from;
    }
    void Apply(float e) override {
        if (!get || !set) return;
        // Reads the colour afresh and replaces just its alpha, so red, green and blue can be
        // changed by others meanwhile.
        engine::Color c = get();
        c.a = LerpU(from, to, e);
        set(c);
    }
    bool SetFrom(const void* value, int kind) override {
        if (kind != kFloat) return false;
        from = *static_cast<const float*>(value);
        hasFrom = true;
        return true;
    }
    void SetRelative(bool r) override { relative = r; }
};

struct RotateAroundTween : TweenCore {
    Transform* t = nullptr;
    Vec3 axis{0, 0, 1};
    float degrees = 360;
    Quaternion start{};
    void Begin() override { start = t->localRotation; }
    // Turns by an angle from the start instead of blending two rotations: a full 360 degrees ends
    // where it began, and a blend would not move. At e = 0.25 it stands at 90.
    void Apply(float e) override { t->localRotation = start * Quaternion::AngleAxis(degrees * e, axis); }
};

struct PathTween : TweenCore {
    Transform* t = nullptr;
    BezierPath path;
    bool orient = false;
    void Apply(float e) override {
        // World position, held at the path's ends when an ease overshoots, since Point clamps.
        t->SetPosition(path.Point(e));
        if (orient) {
            Vec3 d = path.Tangent(Mathf::Clamp01(e));
            // Points the local x axis along the path in the x-y plane: (1, 1) gives 45 degrees. A
            // zero tangent has no angle, so the last rotation stays.
            if (d.x != 0.0f || d.y != 0.0f) t->SetRotation(Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * kRad2Deg));
        }
    }
    void SetOrientToPath(bool o) override { orient = o; }
};

} // namespace
} // namespace detail

// ---------------------------------------------------------------------------
// The system

namespace {
// Starts at 1 because a handle with id 0 refers to no tween.
std::atomic<uint64_t> nextTweenId{1};
// Lets summed frame times that fall short of the end by rounding count as having reached it.
constexpr double kTimeEpsilon = 1e-6;

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("tween ") + what + " failed");
    }
}
} // namespace

TweenSystem::TweenSystem() { tweens_.reserve(static_cast<size_t>(capacity_)); }
TweenSystem::~TweenSystem() = default;

// Creates the system when needed. Killing, pausing and queries use GetSystem instead, as without a
// system there is nothing to act on.
TweenSystem* TweenSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetOrAddSystem<TweenSystem>() : nullptr;
}

void TweenSystem::SetCapacity(int capacity) {
    // At least 1, because Add grows the capacity by doubling and zero would stay zero.
    capacity_ = std::max(1, capacity);
    tweens_.reserve(static_cast<size_t>(capacity_));
}

// Paused and delayed tweens count too.
int TweenSystem::RunningCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed && t->TargetAlive()) ++n;
    return n;
}

detail::TweenCore* TweenSystem::Find(uint64_t id) const {
    auto it = byId_.find(id);
    // Killed tweens stay in the list until the next removal pass; treating them as absent makes
    // their handles inactive at once.
    if (it == byId_.end() || it->second->killed) return nullptr;
    return it->second;
}

Tweener TweenSystem::Add(std::unique_ptr<detail::TweenCore> core) {
    if (static_cast<int>(tweens_.size()) >= capacity_) {
        if (!warnedCapacity_) {
            Log::Warning("Tweens: more than " + std::to_string(capacity_) + " running at once; raising the capacity to " +
                         std::to_string(capacity_ * 2));
            warnedCapacity_ = true;
        }
        SetCapacity(capacity_ * 2);
    }
    core->id = nextTweenId++;
    // Overwrites the core's ease, so SetEase takes effect only after this.
    core->ease = defaultEase;
    Engine* e = Engine::Current();
    core->createdFrame = e ? e->frameCount : 0;
    if (core->hasTarget) {
        if (Object* t = core->target.get()) {
            // Ids are copied because they can still be matched after the target is gone. A
            // component's tween also records its game object, so killing by that object finds it.
            core->targetId = t->GetInstanceID();
            if (auto* c = dynamic_cast<Component*>(t); c && c->gameObject()) core->ownerObjectId = c->gameObject()->GetInstanceID();
        }
    }
    Tweener h(core->id);
    // The raw pointer stays good while the list grows or is compacted: the owning pointers move,
    // the core on the heap does not.
    byId_[core->id] = core.get();
    tweens_.push_back(std::move(core));
    return h;
}

void TweenSystem::Advance(detail::TweenCore& t) {
    Engine* e = Engine::Current();
    if (!e || t.paused) return;
    if (!t.pastCreatedFrame) {
        // Waiting for a later frame gives chained calls such as SetDelay or SetFrom time to act
        // before Begin.
        if (t.createdFrame >= e->frameCount) return;
        t.pastCreatedFrame = true;   // frames only go forward
    }
    double dt = t.realtime ? e->unscaledDeltaTime : e->deltaTime;
    if (!t.begun) {
        t.delayElapsed += dt;
        if (t.delayElapsed + kTimeEpsilon < t.delay) return;
        // Time beyond the delay goes to the run: a delay of 0.5 with frames of 0.2 starts on the
        // third, with 0.1 already spent.
        dt = std::max(0.0, t.delayElapsed - static_cast<double>(t.delay));
        t.begun = true;
        Guarded("start", [&] { t.Begin(); });
        if (t.onStart) Guarded("OnStart", t.onStart);
        // Begin or OnStart may have killed the tween or destroyed its target.
        if (t.killed || !t.TargetAlive()) return;
    }
    t.elapsed += dt;
    // One long frame can finish several loops. With a duration of 0.1 and a step of 0.25, two runs
    // end here and a third stands at half. The guard bounds the work per frame; time left over
    // stays in elapsed.
    for (int guard = 0; guard < 1000; ++guard) {
        // Runs count from 0, so the odd ones go back. They follow the same ease read from its end:
        // p = 0.25 evaluates 0.75.
        bool backward = t.loopType == LoopType::Yoyo && (t.completedLoops % 2 == 1);
        if (t.duration > 0.0f && t.elapsed + kTimeEpsilon < t.duration) {
            float p = static_cast<float>(t.elapsed / t.duration);
            Guarded("update", [&] { t.Apply(t.Eased(backward ? 1.0f - p : p)); });
            if (t.hasOnUpdate && !t.killed && t.TargetAlive()) Guarded("OnUpdate", t.onUpdate);
            return;
        }
        // This run is over.
        Guarded("update", [&] { t.Apply(t.Eased(backward ? 0.0f : 1.0f)); });
        if (t.hasOnUpdate && !t.killed && t.TargetAlive()) Guarded("OnUpdate", t.onUpdate);
        // Counted before OnStepComplete, so the callback's CompletedLoops includes this run.
        ++t.completedLoops;
        if (t.onStepComplete && !t.killed && t.TargetAlive()) Guarded("OnStepComplete", t.onStepComplete);
        if (t.killed || !t.TargetAlive()) return;
        // A negative count never ends; 0 is treated as one run.
        if (t.loops >= 0 && t.completedLoops >= std::max(1, t.loops)) {
            // Marked before the callback, so a kill from inside OnComplete finds it finished and
            // cannot report completion twice.
            t.killed = true;
            if (t.onComplete) Guarded("OnComplete", t.onComplete);
            return;
        }
        if (t.duration <= 0.0f) {
            t.elapsed = 0;
            return;  // an endless zero-length tween runs one loop a frame
        }
        // Subtracted, not reset, so that the overshoot carries into the next loop and the timing
        // does not drift.
        t.elapsed -= t.duration;
    }
}

void TweenSystem::Update() {
    updating_ = true;
    // Tweens added by callbacks land past `n` and wait for the next frame.
    size_t n = tweens_.size();
    // Walks by index because a callback that adds a tween may reallocate the list; the reference
    // to the core itself remains valid.
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore& t = *tweens_[i];
        if (t.killed) continue;
        // A tween whose target is gone ends silently, without OnComplete.
        if (!t.TargetAlive()) {
            t.killed = true;
            continue;
        }
        Advance(t);
    }
    updating_ = false;
    // Drop finished tweens, keeping the others in creation order.
    size_t w = 0;
    // Closes the gaps in place: of A, killed, C, C moves to slot 1 and the list is cut to two. It
    // covers the whole list, so tweens both added and killed by callbacks go too.
    for (size_t r = 0; r < tweens_.size(); ++r) {
        if (tweens_[r]->killed) {
            byId_.erase(tweens_[r]->id);
            continue;
        }
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        ++w;
    }
    tweens_.resize(w);
}

// ---------------------------------------------------------------------------
// Handles

detail::TweenCore* Tweener::Core() const {
    // Null when the handle is empty, the tween has ended, or no engine or tween system exists. The
    // methods below test for it, which makes them harmless then.
    if (!id_) return nullptr;
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    return s ? s->Find(id_) : nullptr;
}

bool Tweener::IsActive() const {
    auto* c = Core();
    return c && c->TargetAlive();
}
// True during the delay as well; only a pause, a kill or a lost target makes it false.
bool Tweener::IsPlaying() const {
    auto* c = Core();
    return c && c->TargetAlive() && !c->paused;
}

Tweener& Tweener::SetEase(Ease ease) {
    if (auto* c = Core()) {
        c->ease = ease;
        // The curve must go, or Eased would keep preferring it.
        c->curve = nullptr;
        c->hasCurve = false;
    }
    return *this;
}
Tweener& Tweener::SetEase(std::string_view name) {
    // An unknown name leaves the current ease in place.
    if (auto e = EaseFromName(name)) return SetEase(*e);
    Log::Warning("Tweens: unknown ease '" + std::string(name) + "'");
    return *this;
}
Tweener& Tweener::SetEase(std::function<float(float)> curve) {
    if (auto* c = Core()) {
        c->curve = std::move(curve);
        // An empty function returns the tween to its named ease.
        c->hasCurve = static_cast<bool>(c->curve);
    }
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    // Ignored once begun, because the delay is no longer looked at.
    if (auto* c = Core(); c && !c->begun) c->delay = std::max(0.0f, seconds);
    return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Any negative count becomes -1, and 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tweener& Tweener::SetUpdate(bool realtime) {
    if (auto* c = Core()) c->realtime = realtime;
    return *this;
}
namespace {
void SetFromValue(detail::TweenCore* c, const void* v, int kind) {
    // A dead handle is passed over in silence; only a live tween of another value type warns. The
    // alpha tween takes a float.
    if (c && !c->SetFrom(v, kind)) Log::Warning("Tweens: SetFrom with a value of another kind is ignored");
}
} // namespace
Tweener& Tweener::SetFrom(float from) {
    SetFromValue(Core(), &from, detail::kFloat);
    return *this;
}
Tweener& Tweener::SetFrom(Vec2 from) {
    SetFromValue(Core(), &from, detail::kVec2);
    return *this;
}
Tweener& Tweener::SetFrom(Vec3 from) {
    SetFromValue(Core(), &from, detail::kVec3);
    return *this;
}
Tweener& Tweener::SetFrom(Color from) {
    SetFromValue(Core(), &from, detail::kColor);
    return *this;
}
Tweener& Tweener::SetRelative(bool relative) {
    // Begin adds the start to the end value just once, so a later change would have no effect.
    if (auto* c = Core(); c && !c->begun) c->SetRelative(relative);
    return *this;
}
Tweener& Tweener::SetOrientToPath(bool orient) {
    if (auto* c = Core()) c->SetOrientToPath(orient);
    return *this;
}
Tweener& Tweener::SetTarget(Object* target) {
    if (auto* c = Core()) {
        c->target = Ref<Object>(target);
        // With a null target the tween is no longer tied to an object's life, and kills by target
        // do not find it.
        c->hasTarget = target != nullptr;
        c->targetId = target ? target->GetInstanceID() : 0;
        c->ownerObjectId = 0;
        if (auto* comp = dynamic_cast<Component*>(target); comp && comp->gameObject())
            c->ownerObjectId = comp->gameObject()->GetInstanceID();
    }
    return *this;
}
Tweener& Tweener::OnStart(std::function<void()> fn) {
    if (auto* c = Core()) c->onStart = std::move(fn);
    return *this;
}
Tweener& Tweener::OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) {
        c->onUpdate = std::move(fn);
        c->hasOnUpdate = static_cast<bool>(c->onUpdate);
    }
    return *this;
}
Tweener& Tweener::OnStepComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onStepComplete = std::move(fn);
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return *this;
}

void Tweener::Pause() {
    // Advance returns before it adds any time, so a pause also holds the delay.
    if (auto* c = Core()) c->paused = true;
}
void Tweener::Resume() {
    if (auto* c = Core()) c->paused = false;
}

namespace {
// Ends a tween; with `complete` it first jumps to its end value and reports completion.
void Finish(detail::TweenCore& t, bool complete) {
    if (t.killed) return;
    // Set first, so that a callback below which kills the same tween returns at once.
    t.killed = true;
    if (!complete || !t.TargetAlive()) return;
    // Killed during its delay, the tween has not yet read its start or resolved a relative end.
    // OnStart is not raised here.
    if (!t.begun) {
        t.begun = true;
        Guarded("start", [&] { t.Begin(); });
    }
    int runs = t.loops < 0 ? 1 : std::max(1, t.loops);
    // A Yoyo with an even number of runs ends where it started, so completing one of 2 loops
    // applies 0. An endless tween counts as a single run.
    bool endsBackward = t.loopType == LoopType::Yoyo && runs % 2 == 0;
    Guarded("update", [&] { t.Apply(t.Eased(endsBackward ? 0.0f : 1.0f)); });
    t.completedLoops = runs;
    if (t.onComplete) Guarded("OnComplete", t.onComplete);
}

bool Matches(const detail::TweenCore& t, uint64_t id) {
    // Id 0 stands for no object, and must not match tweens whose owner id is still 0.
    return t.hasTarget && id != 0 && (t.targetId == id || t.ownerObjectId == id);
}
} // namespace

void Tweener::Kill(bool complete) {
    if (auto* c = Core()) Finish(*c, complete);
}
// Covers the current loop only, and starts over with the next one.
float Tweener::ElapsedPercentage() const {
    auto* c = Core();
    if (!c || !c->begun) return 0.0f;
    if (c->duration <= 0.0f) return 1.0f;
    return Mathf::Clamp01(static_cast<float>(c->elapsed / c->duration));
}
int Tweener::CompletedLoops() const {
    auto* c = Core();
    return c ? c->completedLoops : 0;
}

// ---------------------------------------------------------------------------
// Starting tweens

namespace {

// The common last step: clamps the duration and stores a weak ref to the target, from which Add
// fills in the ids. Without an engine it logs and returns an empty handle, so chained calls still
// work.
Tweener Start(std::unique_ptr<detail::TweenCore> core, Object* target, float duration) {
    TweenSystem* s = TweenSystem::Get();
    if (!s) {
        Log::Error("Tweens: no engine is running");
        return {};
    }
    core->duration = std::max(0.0f, duration);
    if (target) {
        core->target = Ref<Object>(target);
        core->hasTarget = true;
    }
    return s->Add(std::move(core));
}

// Without a fixed start, Begin reads it through the getter.
template <class V>
Tweener StartValue(Object* target, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
    auto core = std::make_unique<detail::ValueTween<V>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Start(std::move(core), target, duration);
}

// Needs no getter: hasFrom keeps Begin from replacing the given start.
template <class V>
Tweener StartFromTo(Object* target, V from, V to, float duration, std::function<void(V)> set) {
    auto core = std::make_unique<detail::ValueTween<V>>();
    core->set = std::move(set);
    core->from = from;
    core->hasFrom = true;
    core->to = to;
    return Start(std::move(core), target, duration);
}

// True when the transform is missing, so callers return an empty handle before they dereference
// it.
bool NoTransform(Transform* t) {
    if (t) return false;
    Log::Error("Tweens: a transform tween needs a transform");
    return true;
}

// One axis of a position; the others are left to whoever else moves the object.
Tweener MoveAxis(Transform* t, int axis, bool local, float to, float duration) {
    if (NoTransform(t)) return {};
    auto get = [t, axis, local] {
        Vec3 p = local ? t->localPosition : t->position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    // Reads the whole position again on each step, so MoveX and MoveY can run on one object
    // together.
    auto set = [t, axis, local](float v) {
        Vec3 p = local ? t->localPosition : t->position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (local) t->localPosition = p;
        else t->SetPosition(p);
    };
    return StartValue<float>(t->gameObject(), get, set, to, duration);
}

} // namespace

// The lambdas hold a raw transform pointer. Passing its game object as target is what stops the
// tween once that object is gone; this holds for the other transform tweens too.
Tweener Tween::Move(Transform* t, Vec3 to, float duration) {
    if (NoTransform(t)) return {};
    return StartValue<Vec3>(
        t->gameObject(), [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, duration);
}
Tweener Tween::MoveLocal(Transform* t, Vec3 to, float duration) {
    if (NoTransform(t)) return {};
    return StartValue<Vec3>(
        t->gameObject(), [t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; }, to, duration);
}
Tweener Tween::MoveX(Transform* t, float to, float duration) { return MoveAxis(t, 0, false, to, duration); }
Tweener Tween::MoveY(Transform* t, float to, float duration) { return MoveAxis(t, 1, false, to, duration); }
Tweener Tween::MoveZ(Transform* t, float to, float duration) { return MoveAxis(t, 2, false, to, duration); }
Tweener Tween::MoveLocalX(Transform* t, float to, float duration) { return MoveAxis(t, 0, true, to, duration); }
Tweener Tween::MoveLocalY(Transform* t, float to, float duration) { return MoveAxis(t, 1, true, to, duration); }
Tweener Tween::MoveLocalZ(Transform* t, float to, float duration) { return MoveAxis(t, 2, true, to, duration); }

Tweener Tween::Scale(Transform* t, Vec3 to, float duration) {
    if (NoTransform(t)) return {};
    return StartValue<Vec3>(
        t->gameObject(), [t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, to, duration);
}

// Blends the three angles as plain numbers, not by the shortest turn: a start read as 350 goes to
// 10 by turning back 340 degrees.
Tweener Tween::Rotate(Transform* t, Vec3 toLocalEuler, float duration) {
    if (NoTransform(t)) return {};
    return StartValue<Vec3>(
        t->gameObject(), [t] { return t->localEulerAngles(); }, [t](Vec3 v) { t->SetLocalEulerAngles(v); },
        toLocalEuler, duration);
}

Tweener Tween::RotateAround(Transform* t, Vec3 localAxis, float degrees, float duration) {
    if (NoTransform(t)) return {};
    auto core = std::make_unique<detail::RotateAroundTween>();
    core->t = t;
    core->axis = localAxis;
    core->degrees = degrees;
    return Start(std::move(core), t->gameObject(), duration);
}

// Follows the path in world space and starts at its first point, wherever the object was. The path
// is copied, so the caller's may change or go.
Tweener Tween::MoveBezier(Transform* t, const BezierPath& path, float duration) {
    if (NoTransform(t)) return {};
    if (path.SegmentCount() == 0) {
        Log::Error("Tweens: a Bezier path needs at least four points");
        return {};
    }
    auto core = std::make_unique<detail::PathTween>();
    core->t = t;
    core->path = path;
    return Start(std::move(core), t->gameObject(), duration);
}

// The target may be null; the tween then runs on regardless, and whatever the functions capture
// must outlive it.
Tweener Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return StartValue<float>(target, std::move(get), std::move(set), to, duration);
}
Tweener Tween::To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
    return StartValue<Vec2>(target, std::move(get), std::move(set), to, duration);
}
Tweener Tween::To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
    return StartValue<Vec3>(target, std::move(get), std::move(set), to, duration);
}
Tweener Tween::To(Object* target, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                  engine::Color to, float duration) {
    return StartValue<engine::Color>(target, std::move(get), std::move(set), to, duration);
}

Tweener Tween::Alpha(Object* target, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                     float to, float duration) {
    auto core = std::make_unique<detail::AlphaTween>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Start(std::move(core), target, duration);
}

Tweener Tween::Value(Object* target, float from, float to, float duration, std::function<void(float)> set) {
    return StartFromTo<float>(target, from, to, duration, std::move(set));
}
Tweener Tween::Value(Object* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set) {
    return StartFromTo<Vec3>(target, from, to, duration, std::move(set));
}
Tweener Tween::Value(Object* target, engine::Color from, engine::Color to, float duration,
                     std::function<void(engine::Color)> set) {
    return StartFromTo<engine::Color>(target, from, to, duration, std::move(set));
}

Tweener Tween::DelayedCall(float delay, std::function<void()> fn, bool realtime) {
    return DelayedCall(nullptr, delay, std::move(fn), realtime);
}
Tweener Tween::DelayedCall(Object* target, float delay, std::function<void()> fn, bool realtime) {
    auto core = std::make_unique<detail::TweenCore>();
    // The wait is the duration of a tween that has no value to write, and the function is its
    // OnComplete. Kill(true) therefore calls it at once, Kill(false) drops it, and SetDelay adds
    // to the wait.
    Tweener h = Start(std::move(core), target, std::max(0.0f, delay));
    h.SetUpdate(realtime).OnComplete(std::move(fn));
    return h;
}

int Tween::Kill(Object* target, bool complete) { return target ? KillTarget(target->GetInstanceID(), complete) : 0; }

int Tween::KillTarget(uint64_t instanceId, bool complete) {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    if (!s) return 0;
    // Collected first, because Finish may run callbacks that add tweens and change the list being
    // walked. The pointers hold, since a kill only sets a flag. A tween that an earlier callback
    // has already ended still counts in the result.
    std::vector<detail::TweenCore*> hit;
    s->ForEach([&](detail::TweenCore& t) {
        if (!t.killed && Matches(t, instanceId)) hit.push_back(&t);
    });
    for (auto* t : hit) Finish(*t, complete);
    return static_cast<int>(hit.size());
}

bool Tween::KillById(uint64_t tweenId, bool complete) {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    auto* t = s ? s->Find(tweenId) : nullptr;
    if (!t) return false;
    Finish(*t, complete);
    return true;
}

// Tweens started by the OnComplete callbacks are not in the collected list and survive.
int Tween::KillAll(bool complete) {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    if (!s) return 0;
    std::vector<detail::TweenCore*> hit;
    s->ForEach([&](detail::TweenCore& t) {
        if (!t.killed) hit.push_back(&t);
    });
    for (auto* t : hit) Finish(*t, complete);
    return static_cast<int>(hit.size());
}

namespace {
// Returns how many tweens matched, including those already in the wanted state.
int SetPaused(Object* target, bool paused) {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    if (!s || !target) return 0;
    uint64_t id = target->GetInstanceID();
    int n = 0;
    s->ForEach([&](detail::TweenCore& t) {
        if (!t.killed && Matches(t, id)) {
            t.paused = paused;
            ++n;
        }
    });
    return n;
}
} // namespace

int Tween::Pause(Object* target) { return SetPaused(target, true); }
int Tween::Resume(Object* target) { return SetPaused(target, false); }

// A paused or delayed tween still counts; one whose target is being lost does not.
bool Tween::IsTweening(Object* target) {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    if (!s || !target) return false;
    uint64_t id = target->GetInstanceID();
    bool any = false;
    s->ForEach([&](detail::TweenCore& t) {
        if (!t.killed && t.TargetAlive() && Matches(t, id)) any = true;
    });
    return any;
}

int Tween::RunningCount() {
    TweenSystem* s = Engine::Current() ? Engine::Current()->GetSystem<TweenSystem>() : nullptr;
    return s ? s->RunningCount() : 0;
}

} // namespace engine
