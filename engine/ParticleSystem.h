#pragma once
// A small particle emitter: bursts and a steady rate, each particle with its own
// lifetime, speed and size drawn from a range, its size and colour changing over
// its life, pulled by a constant acceleration. Headless it simulates on the
// game clock and keeps what it emitted, so tests and tools can ask what effect
// played where; the window draws the live particles as soft round dots.
//
// Every random draw goes through the effects' own cosmetic stream: an effect
// never shifts a battle, a sound or an animation.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ParticleSpace {
    Local,   // particles move with the object (a bleeding soldier's drops follow him)
    World,   // particles stay where they were emitted (a trail)
};

struct ParticleBurst {
    float time = 0;   // seconds into each cycle
    int count = 0;
};

struct Particle {
    Vec3 position{};   // world point, or the offset from the object in local space
    Vec3 velocity{};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;   // world units across at birth
};

// One emission, kept in the history.
struct ParticleEmission {
    std::string system;   // the object's name
    int count = 0;
    Vec3 position{};      // where the emitter was
    double time = 0;      // game time
    long long frame = 0;
};

class ParticleSystem : public Component {
public:
    // --- the look, set by the effect's template -----------------------------------
    float duration = 1.0f;   // one cycle; bursts repeat each cycle while looping
    bool loop = true;
    bool playOnAwake = true;        // plays each time the object is switched on
    bool destroyWhenDone = false;   // not looping: the object goes once the last particle dies
    Vec2 lifetime{1, 1};            // seconds, min and max
    Vec2 speed{1, 1};               // units a second, min and max
    Vec2 size{0.1f, 0.1f};          // units across, min and max
    float endSize = 1.0f;           // size over life: the birth size times this at death
    Color startColor = Color::white();
    // Colour over life: the start colour times a blend from `colorFrom` at birth to `colorTo` at death.
    Color colorFrom = Color::white();
    Color colorTo{1, 1, 1, 0};
    Vec3 gravity{};               // world units a second squared
    float drag = 0;               // share of the speed lost a second
    float rateOverTime = 0;       // particles a second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    // Where particles start: within `radius` of the object (a flat ring on the
    // ground when `flat`), at `offset` from it, in world axes.
    float radius = 0;
    bool flat = false;
    bool onRim = false;           // on the circle's edge rather than inside it
    Vec3 offset{};
    // Which way they fly: `direction` (world axes), spread by up to `spread` degrees.
    Vec3 direction{0, 1, 0};
    float spread = 30.0f;
    bool outward = false;         // away from the middle instead (rings, bursts)
    // On a UI element: offsets and sizes are the canvas's pixels from the
    // element's middle (y up), drawn over the UI. Simulated in local space.
    bool onCanvas = false;
    bool unscaledTime = false;    // runs while the game is frozen (a window over a paused battle)
    int maxParticles = 256;
    int sortingOrder = 0;
    float glow = 0;               // 0: a soft dot; towards 1 the dot's core is brighter

    // --- running ------------------------------------------------------------------
    void Play();
    // Stops emitting; the live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now (also while stopped).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }
    // A particle's world point, its size and colour now.
    Vec3 WorldPosition(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // Steps the simulation; the frame calls it through Update with the game's delta.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- what emitted -------------------------------------------------------------
    // Every emission since the last reset, oldest first (the oldest are dropped past 8192).
    static const std::vector<ParticleEmission>& Emitted();
    static bool WasEmitted(const std::string& system);
    static int EmitCount(const std::string& system);   // particles, summed over emissions
    static void ClearHistory();
    static void Reset();
    // The systems that draw, in the order they were switched on.
    static const std::vector<ParticleSystem*>& Drawn();

private:
    void Spawn(int count);
    void Unlist();

    std::vector<Particle> particles_;
    float time_ = 0;
    float pending_ = 0;   // the rate's part of a particle carried to the next frame
    bool playing_ = false;
    bool emitting_ = false;
    bool cycleStart_ = false;
};

} // namespace engine
