#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

using RoutineId = uint64_t;

// Which hooks a component class overrides, so the frame and the physics only
// call the ones that do something.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerExit = 1u << 5,
    kHookCollisionEnter = 1u << 6,
    kHookCollisionStay = 1u << 7,
    kHookCollisionExit = 1u << 8,
    kHookAnimationEvent = 1u << 9,
    kHookAll = 0x3ffu,
};

// Behaviour attached to a game object. Hooks run objects in creation order,
// components in the order they were added; a throwing hook is logged with its
// class and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Physics contacts (the physics system calls them).
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    // A timed event of the animator's current clip, by its function name.
    virtual void OnAnimationEvent(const std::string& function) {}

    // Timed invocations in game time (real time when `realtime`); they die with
    // the component. `key` names the invocation for CancelInvoke and IsInvoking.
    void Invoke(const std::string& key, std::function<void()> fn, float delay, bool realtime = false);
    void InvokeRepeating(const std::string& key, std::function<void()> fn, float delay, float repeatRate);
    void CancelInvoke(const std::string& key);
    void CancelInvoke();
    bool IsInvoking(const std::string& key) const;
    bool IsInvoking() const;

    // Routines run at once up to their first wait; they stop when this
    // component's object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    bool IsRoutineRunning(RoutineId id) const;

    uint32_t hookMask() const { return hookMask_; }

protected:
    // A class whose FixedUpdate has nothing to do for a while says so; the fixed
    // pass then skips it without touching it until it asks again.
    void SetFixedUpdateWanted(bool wanted);
    // The same for Update: one asked back by a hook earlier in the pass runs in that pass.
    void SetUpdateWanted(bool wanted);

private:
    friend class GameObject;
    friend class Engine;
    // Packed into the object header's last byte and the rest of the first
    // cache line, so a hooked class's own hot fields can share the line its
    // virtual call reads.
    // enabled, on an object active in the hierarchy, not being destroyed: kept
    // here so the many who ask need not read the object.
    bool activeAndEnabled_ = false;
    GameObject* gameObject_ = nullptr;
    // Low bits of the frame it last became active; first Update waits a frame.
    uint32_t enabledFrame_ = ~0u;
    uint32_t sequence_ = 0;          // order of attachment on its object
    uint16_t hookMask_ = kHookAll;
    bool enabled_ = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool onEnableCalled_ : 1 = false;   // OnEnable ran without a matching OnDisable
    // Ever started a routine or an invocation: the engine's look for them when
    // a component goes is spared for the many that never did.
    bool hadRoutines_ : 1 = false;
    bool hadInvocations_ : 1 = false;
    bool fixedUpdateOff_ : 1 = false;
    bool updateOff_ : 1 = false;
    void RefreshActiveAndEnabled();
    bool EnabledThisFrame(long long frame) const { return enabledFrame_ == static_cast<uint32_t>(frame); }
};

} // namespace engine
