// Contact callbacks delivered to both sides' components.
#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/PhysicsInternal.h"
#include "engine/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------------------
// Callbacks

void PhysicsSystem::Deliver(const Contact& c, ContactEvent kind) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) return;
    DeliverTo(a, b, c, true, kind);
    // The first side's callbacks may have freed nothing (destroy waits for the
    // frame's end), but re-read the handles all the same.
    a = c.a.get();
    b = c.b.get();
    if (!a || !b) return;
    DeliverTo(b, a, c, false, kind);
}

void PhysicsSystem::DeliverTo(Collider* self, Collider* other, const Contact& c, bool selfIsA, ContactEvent kind) {
    GameObject* go = self->gameObject();
    // An object's destroy marks its colliders at once, and one added after
    // never pairs: only a collider marked itself can sit on a going object,
    // so the object's first line is read for those alone.
    if (!go || (self->IsDestroying() && go->IsDestroying()) || !go->activeInHierarchy()) return;
    static constexpr uint32_t triggerBits[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};
    static constexpr uint32_t collisionBits[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
    static constexpr uint32_t contactBits = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit |
                                            kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
    const uint32_t bit = (c.trigger ? triggerBits : collisionBits)[static_cast<int>(kind)];
    if (!(go->hookMask() & bit)) return;
    // The listeners as they are now, taken before any is called. Nothing is
    // freed before the frame's end, so the pointers hold while callbacks add
    // or destroy components. The collider keeps the object's listeners while
    // its components stay the same: reading every component each time is
    // most of the cost of a contact.
    const uint64_t version = Engine::ComponentsVersion(go);
    if (!self->listeners_) self->listeners_ = std::make_unique<Collider::Listeners>();
    Collider::Listeners& known = *self->listeners_;
    if (known.count < 0 || known.version != version) {
        known.version = version;
        int n = 0;
        for (auto& comp : go->components()) {
            const uint32_t hooks = comp->hookMask() & contactBits;
            if (!hooks) continue;
            if (n == Collider::kListeners) {
                n = -1;
                break;
            }
            known.list[n++] = {comp.get(), hooks};
        }
        known.count = n;
    }
    Component* inlineComps[Collider::kListeners];
    std::vector<Component*> manyComps;
    Component** comps = inlineComps;
    size_t count = 0;
    if (known.count >= 0) {
        for (int i = 0; i < known.count; ++i)
            if (known.list[i].hooks & bit) inlineComps[count++] = known.list[i].component;
    } else {
        for (auto& comp : go->components())
            if (comp->hookMask() & bit) manyComps.push_back(comp.get());
        comps = manyComps.data();
        count = manyComps.size();
    }
    const bool inStep = stepDelivering_;
    const Ref<Collider>& otherRef = selfIsA ? c.b : c.a;
    Collision col;
    if (!c.trigger) {
        col.collider = other;
        col.rigidbody = other->CachedBody(bodiesGeneration_);
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        Rigidbody* mine = self->CachedBody(bodiesGeneration_);
        Vec3 va = mine ? mine->velocity : Vec3{}, vb = col.rigidbody ? col.rigidbody->velocity : Vec3{};
        col.relativeVelocity = va - vb;
        col.normal = selfIsA ? c.normal : -c.normal;
        col.point = c.point;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* comp = comps[i];
        if (comp->IsDestroying() || (!inStep && !otherRef)) continue;
        try {
            if (c.trigger) {
                switch (kind) {
                case ContactEvent::Enter: comp->OnTriggerEnter(other); break;
                case ContactEvent::Stay: comp->OnTriggerStay(other); break;
                case ContactEvent::Exit: comp->OnTriggerExit(other); break;
                }
            } else {
                switch (kind) {
                case ContactEvent::Enter: comp->OnCollisionEnter(col); break;
                case ContactEvent::Stay: comp->OnCollisionStay(col); break;
                case ContactEvent::Exit: comp->OnCollisionExit(col); break;
                }
            }
        } catch (const std::exception& e) {
            Log::Error(comp->TypeName() + " contact callback failed: " + e.what());
        } catch (...) {
            Log::Error(comp->TypeName() + " contact callback failed");
        }
    }
}

} // namespace engine
