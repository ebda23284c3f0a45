#include "content/ParticleLooks.h"

#include <functional>
#include <map>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace content {
namespace {

using engine::Color;
using engine::ParticleSpace;
using engine::ParticleSystem;

// A short burst that ends and takes its object with it.
void OneShot(ParticleSystem& p, float duration) {
    p.loop = false;
    p.duration = duration;
    p.destroyWhenDone = true;
}

// Motes circling up from a ring round the feet: the mark of a hero's escort.
void EscortMark(ParticleSystem& p, Color c) {
    p.startColor = c;
    p.radius = 0.35f;
    p.flat = true;
    p.onRim = true;
    p.rateOverTime = 7;
    p.lifetime = {0.8f, 1.2f};
    p.speed = {0.4f, 0.7f};
    p.spread = 10;
    p.size = {0.09f, 0.14f};
    p.endSize = 0.4f;
    p.colorTo = {1, 1, 1, 0};
    p.glow = 1;
    p.sortingOrder = 3;
}

using Look = std::function<void(ParticleSystem&)>;

constexpr float kFieldScale = 2.5f;

const std::map<std::string, Look>& Looks() {
    static const std::map<std::string, Look> looks = [] {
        std::map<std::string, Look> m;
        // The general's shout: a ring of fire thrown out, embers rising after it.
        m["ParticlesWarCry"] = [](ParticleSystem& p) {
            OneShot(p, 1.2f);
            p.startColor = {1.0f, 0.55f, 0.12f, 1};
            p.colorFrom = {1, 1, 0.6f, 1};
            p.colorTo = {0.9f, 0.2f, 0.05f, 0};
            p.bursts = {{0.0f, 48}, {0.25f, 24}};
            p.rateOverTime = 20;
            p.radius = 0.3f;
            p.outward = true;
            p.spread = 15;
            p.speed = {2.5f, 4.0f};
            p.drag = 1.6f;
            p.lifetime = {0.6f, 1.1f};
            p.size = {0.18f, 0.3f};
            p.endSize = 0.3f;
            p.gravity = {0, 1.2f, 0};
            p.glow = 1;
            p.sortingOrder = 6;
            p.simulationSpace = ParticleSpace::World;
        };
        // On each soldier while the cry lasts: embers rising from him.
        m["ParticlesWarCryEffect"] = [](ParticleSystem& p) {
            p.startColor = {1.0f, 0.5f, 0.1f, 1};
            p.colorFrom = {1, 1, 0.7f, 1};
            p.colorTo = {1, 0.3f, 0.1f, 0};
            p.rateOverTime = 9;
            p.radius = 0.25f;
            p.offset = {0, 0.5f, 0};
            p.spread = 12;
            p.speed = {0.8f, 1.4f};
            p.lifetime = {0.5f, 0.9f};
            p.size = {0.1f, 0.17f};
            p.endSize = 0.3f;
            p.glow = 1;
            p.sortingOrder = 5;
            p.simulationSpace = ParticleSpace::World;
        };
        // A soldier who gives up: pale puffs rising over him.
        m["ParticlesSurrender"] = [](ParticleSystem& p) {
            OneShot(p, 1.5f);
            p.startColor = {0.95f, 0.95f, 0.9f, 0.9f};
            p.bursts = {{0.0f, 10}};
            p.rateOverTime = 8;
            p.radius = 0.2f;
            p.spread = 20;
            p.speed = {0.5f, 0.9f};
            p.lifetime = {0.8f, 1.3f};
            p.size = {0.16f, 0.26f};
            p.endSize = 1.8f;
            p.sortingOrder = 5;
        };
        // Bleeding: dark red drops falling off him as he walks.
        m["ParticlesBleed"] = [](ParticleSystem& p) {
            p.startColor = {0.75f, 0.02f, 0.02f, 1};
            p.colorTo = {0.6f, 0.3f, 0.3f, 0.2f};
            p.rateOverTime = 10;
            p.radius = 0.15f;
            p.spread = 50;
            p.speed = {0.3f, 0.8f};
            p.gravity = {0, -4.0f, 0};
            p.lifetime = {0.4f, 0.6f};
            p.size = {0.1f, 0.15f};
            p.endSize = 0.6f;
            p.sortingOrder = 5;
            p.simulationSpace = ParticleSpace::World;
        };
        // A critical blow: a star of yellow sparks.
        m["ParticlesCriticalHit"] = [](ParticleSystem& p) {
            OneShot(p, 0.3f);
            p.startColor = {1.0f, 0.85f, 0.2f, 1};
            p.colorTo = {1, 0.4f, 0.1f, 0};
            p.bursts = {{0.0f, 22}};
            p.spread = 180;
            p.speed = {2.0f, 3.5f};
            p.drag = 3;
            p.lifetime = {0.3f, 0.5f};
            p.size = {0.12f, 0.2f};
            p.endSize = 0.3f;
            p.glow = 1;
            p.sortingOrder = 6;
        };
        // A blow or an arrow landing: a spurt of red and white off the one hit.
        m["ParticlesHit"] = [](ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
            p.startColor = {1.0f, 0.25f, 0.15f, 1};
            p.colorFrom = {1, 1, 1, 1};
            p.colorTo = {0.7f, 0.1f, 0.1f, 0};
            p.spread = 70;
            p.speed = {1.2f, 2.4f};
            p.gravity = {0, -6, 0};
            p.lifetime = {0.25f, 0.45f};
            p.size = {0.12f, 0.2f};
            p.endSize = 0.4f;
            p.glow = 1;
            p.sortingOrder = 7;
            p.simulationSpace = ParticleSpace::World;
        };
        // A gold card turned over: sparkles rising round it and a burst as it shows.
        m["CardGold"] = [](ParticleSystem& p) {
            p.onCanvas = true;
            p.unscaledTime = true;
            p.startColor = {1.0f, 0.84f, 0.25f, 1};
            p.colorFrom = {1, 1, 0.85f, 1};
            p.colorTo = {1, 0.6f, 0.1f, 0};
            p.bursts = {{0.0f, 40}};
            p.rateOverTime = 28;
            p.radius = 150;
            p.spread = 25;
            p.speed = {30, 90};
            p.drag = 0.5f;
            p.lifetime = {0.8f, 1.5f};
            p.size = {9, 18};
            p.endSize = 0.3f;
            p.glow = 1;
            p.maxParticles = 120;
        };
        // Three cards become one: a flash of white-gold stars thrown out from where they met.
        m["ParticlesMergeSparkle"] = [](ParticleSystem& p) {
            p.onCanvas = true;
            p.unscaledTime = true;
            p.loop = false;
            p.duration = 0.8f;
            p.startColor = {1.0f, 0.9f, 0.55f, 1};
            p.colorFrom = {1, 1, 1, 1};
            p.colorTo = {1, 0.65f, 0.15f, 0};
            p.bursts = {{0.0f, 70}, {0.35f, 30}};
            p.rateOverTime = 30;
            p.radius = 60;
            p.outward = true;
            p.spread = 20;
            p.speed = {260, 560};
            p.drag = 1.8f;
            p.lifetime = {0.6f, 1.1f};
            p.size = {10, 22};
            p.endSize = 0.25f;
            p.glow = 1;
            p.maxParticles = 200;
        };
        // A seal pressed down: a ring of red ink and gold flecks knocked out round its edge.
        m["ParticlesStamp_0"] = [](ParticleSystem& p) {
            p.onCanvas = true;
            p.unscaledTime = true;
            p.loop = false;
            p.duration = 0.3f;
            p.startColor = {0.95f, 0.3f, 0.15f, 1};
            p.colorFrom = {1, 1, 0.7f, 1};
            p.colorTo = {0.7f, 0.15f, 0.1f, 0};
            p.bursts = {{0.0f, 36}};
            p.rateOverTime = 20;
            p.radius = 50;
            p.onRim = true;
            p.outward = true;
            p.spread = 15;
            p.speed = {120, 260};
            p.drag = 3;
            p.lifetime = {0.35f, 0.7f};
            p.size = {8, 16};
            p.endSize = 0.3f;
            p.glow = 0.6f;
            p.maxParticles = 80;
        };
        // The seal settled: gold glints rising off it.
        m["ParticlesStamp_1"] = [](ParticleSystem& p) {
            p.onCanvas = true;
            p.unscaledTime = true;
            p.loop = false;
            p.duration = 0.6f;
            p.startColor = {1.0f, 0.85f, 0.3f, 1};
            p.colorFrom = {1, 1, 0.85f, 1};
            p.colorTo = {1, 0.7f, 0.2f, 0};
            p.bursts = {{0.0f, 18}};
            p.rateOverTime = 25;
            p.radius = 45;
            p.spread = 25;
            p.speed = {40, 110};
            p.lifetime = {0.5f, 0.9f};
            p.size = {7, 14};
            p.endSize = 0.3f;
            p.glow = 1;
            p.maxParticles = 60;
        };
        // The escorts of each hero, by the hero's kind (commander first); colours that read on grass and stone.
        const Color escort[] = {
            {0.95f, 0.2f, 0.2f, 1},  {1.0f, 0.6f, 0.1f, 1}, {1.0f, 0.9f, 0.25f, 1}, {0.3f, 0.9f, 1.0f, 1},
            {1.0f, 0.35f, 0.85f, 1}, {0.95f, 0.95f, 1, 1},  {0.65f, 0.35f, 1.0f, 1},
        };
        for (int i = 0; i < 7; ++i) {
            const Color c = escort[i];
            m["ParticlesHero_" + std::to_string(i)] = [c](ParticleSystem& p) { EscortMark(p, c); };
        }
        // The hero's own ring and aura; their colours come from the hero's record.
        m["HeroRing"] = [](ParticleSystem& p) {
            EscortMark(p, Color::white());
            p.radius = 0.55f;
            p.rateOverTime = 14;
        };
        m["HeroAura"] = [](ParticleSystem& p) {
            p.rateOverTime = 6;
            p.radius = 0.4f;
            p.offset = {0, 0.7f, 0};
            p.spread = 180;
            p.speed = {0.1f, 0.3f};
            p.lifetime = {1.0f, 1.6f};
            p.size = {0.3f, 0.45f};
            p.endSize = 1.4f;
            p.colorFrom = {1, 1, 1, 0.55f};
            p.colorTo = {1, 1, 1, 0};
            p.sortingOrder = 1;
        };
        // A flaming boulder's trail: fire turning to smoke where it passed.
        m["BoulderTrail"] = [](ParticleSystem& p) {
            p.startColor = {1.0f, 0.6f, 0.2f, 1};
            p.colorFrom = {1, 1, 0.7f, 1};
            p.colorTo = {0.35f, 0.3f, 0.3f, 0};
            p.rateOverTime = 40;
            p.radius = 0.15f;
            p.spread = 180;
            p.speed = {0.1f, 0.4f};
            p.lifetime = {0.4f, 0.7f};
            p.size = {0.2f, 0.3f};
            p.endSize = 1.6f;
            p.glow = 1;
            p.sortingOrder = 3;
            p.simulationSpace = ParticleSpace::World;
        };
        // Arena hits: a spray off the target in the colour its template tints it with.
        for (const char* name : {"HeadHitParticle", "ShieldHitParticle", "VDayCrownParticle", "VDayHeartParticle",
                                 "VDayRoseParticle"}) {
            m[name] = [](ParticleSystem& p) {
                OneShot(p, 0.2f);
                p.bursts = {{0.0f, 16}};
                p.spread = 180;
                p.speed = {1.5f, 3.0f};
                p.gravity = {0, -5, 0};
                p.lifetime = {0.3f, 0.5f};
                p.size = {0.1f, 0.18f};
                p.endSize = 0.4f;
                p.sortingOrder = 7;
                p.simulationSpace = ParticleSpace::World;
            };
        }
        return m;
    }();
    return looks;
}

} // namespace

bool HasParticleLook(const std::string& look) { return Looks().count(look) > 0; }

engine::ParticleSystem* AddParticleLook(engine::GameObject* go, const std::string& look) {
    auto it = Looks().find(look);
    if (!go || it == Looks().end()) return nullptr;
    auto* p = go->AddComponent<ParticleSystem>();
    it->second(*p);
    // The looks are drawn for a figure a unit and a half tall; the battle's
    // camera shows a soldier some twenty pixels high, so they are made bigger
    // to read there (speeds and pulls with them, so they keep their shape).
    if (p->onCanvas) return p;
    constexpr float k = kFieldScale;
    p->size = p->size * k;
    p->radius *= k;
    p->offset = p->offset * k;
    p->speed = p->speed * k;
    p->gravity = p->gravity * k;
    return p;
}

engine::GameObject* BuildParticleEffect(const std::string& name, engine::Transform* parent, Color tint) {
    auto* go = engine::GameObject::Create(name, parent);
    if (auto* p = AddParticleLook(go, name))
        p->startColor = {p->startColor.r * tint.r, p->startColor.g * tint.g, p->startColor.b * tint.b, p->startColor.a * tint.a};
    return go;
}

} // namespace content
