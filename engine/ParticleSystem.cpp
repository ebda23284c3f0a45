#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

namespace engine {
namespace {

constexpr size_t kHistoryLimit = 8192;

std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

std::vector<ParticleEmission>& History() {
    static std::vector<ParticleEmission> history;
    return history;
}

// A unit vector within `spread` degrees of `axis` (uniform over the cap).
Vec3 WithinCone(Vec3 axis, float spread, Random& rng) {
    axis = axis.Normalized();
    if (axis.Magnitude() < 0.5f) axis = {0, 1, 0};
    const float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    const float cosT = 1.0f - rng.Value01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = rng.Value01() * 2.0f * kPi;
    // Any two axes across `axis`.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = Vec3::Cross(axis, helper).Normalized();
    const Vec3 v = Vec3::Cross(axis, u);
    return axis * cosT + u * (sinT * std::cos(phi)) + v * (sinT * std::sin(phi));
}

} // namespace

void ParticleSystem::Awake() {}

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        pending_ = 0;
    }
    playing_ = true;
    emitting_ = true;
    // Bursts at time 0 go out with the next step: a template sets its bursts
    // after the component woke and played.
    cycleStart_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    cycleStart_ = false;
    pending_ = 0;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    Random& rng = Random::Effects();
    const Vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 at = offset;
        Vec3 fromMiddle{};
        if (radius > 0) {
            Vec2 c = rng.InsideUnitCircle();
            if (onRim) c = c.Magnitude() > 1e-4f ? c.Normalized() : Vec2{1, 0};
            // Flat: a ring on the ground (x, z); else a disc facing the camera (x, y).
            fromMiddle = flat ? Vec3{c.x, 0, c.y} : Vec3{c.x, c.y, 0};
            at = at + fromMiddle * radius;
        }
        Vec3 dir = outward && fromMiddle.Magnitude() > 1e-4f ? WithinCone(fromMiddle, spread, rng)
                                                             : WithinCone(direction, spread, rng);
        p.velocity = dir * rng.Range(speed.x, speed.y);
        p.lifetime = std::max(0.01f, rng.Range(lifetime.x, lifetime.y));
        p.size = std::max(0.0f, rng.Range(size.x, size.y));
        p.position = simulationSpace == ParticleSpace::World && !onCanvas ? origin + at : at;
        particles_.push_back(p);
    }
    auto& history = History();
    if (history.size() >= kHistoryLimit) history.erase(history.begin(), history.begin() + kHistoryLimit / 2);
    history.push_back({gameObject()->name, count, origin, Time::timeAsDouble(), Time::frameCount()});
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive first, so a particle born this frame starts where it was put.
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_ && cycleStart_) {
        cycleStart_ = false;
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0) Spawn(b.count);
    }
    if (emitting_ && dt > 0) {
        const float cycle = std::max(duration, 0.001f);
        float from = time_, to = time_ + dt;
        // Bursts whose time falls in (from, to], cycle by cycle.
        while (emitting_) {
            const float end = std::min(to, cycle);
            for (const ParticleBurst& b : bursts)
                if (b.time > from && b.time <= end) Spawn(b.count);
            if (to < cycle) break;
            if (!loop) {
                emitting_ = false;
                playing_ = false;
                break;
            }
            // A new cycle: its bursts at time 0 go out too.
            to -= cycle;
            from = 0;
            for (const ParticleBurst& b : bursts)
                if (b.time <= 0) Spawn(b.count);
        }
        const float emittingFor = emitting_ ? dt : std::max(0.0f, cycle - time_);
        pending_ += rateOverTime * emittingFor;
        const int n = static_cast<int>(pending_);
        if (n > 0) {
            pending_ -= static_cast<float>(n);
            Spawn(n);
        }
        time_ = emitting_ ? to : cycle;
    }
    if (destroyWhenDone && !emitting_ && particles_.empty() && !gameObject()->IsDestroying()) Destroy(gameObject());
}

void ParticleSystem::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World && !onCanvas ? p.position : transform()->position() + p.position;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (endSize - 1.0f) * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color k = Color::Lerp(colorFrom, colorTo, t);
    return {startColor.r * k.r, startColor.g * k.g, startColor.b * k.b, startColor.a * k.a};
}

void ParticleSystem::OnEnable() {
    auto& systems = Systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
    // An effect that plays on its own starts over each time its object is
    // switched on: a burst object shown again bursts again.
    if (playOnAwake) Play();
}

void ParticleSystem::Unlist() {
    auto& systems = Systems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

// Switched off, an effect stops and its particles go with it.
void ParticleSystem::OnDisable() {
    Unlist();
    Stop(true);
}
void ParticleSystem::OnDestroy() { Unlist(); }

const std::vector<ParticleSystem*>& ParticleSystem::Drawn() { return Systems(); }
const std::vector<ParticleEmission>& ParticleSystem::Emitted() { return History(); }

bool ParticleSystem::WasEmitted(const std::string& system) { return EmitCount(system) > 0; }

int ParticleSystem::EmitCount(const std::string& system) {
    int n = 0;
    for (const ParticleEmission& e : History())
        if (e.system == system) n += e.count;
    return n;
}

void ParticleSystem::ClearHistory() { History().clear(); }

void ParticleSystem::Reset() {
    History().clear();
    Systems().clear();
}

} // namespace engine
