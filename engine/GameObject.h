#pragma once
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;

namespace detail {
template <class Sig>
using HookPtr = Sig Component::*;
// True unless T is known to inherit the hook unchanged from Component (a hook
// T declares out of reach counts as overridden).
#define ORVANTHE_OVERRIDES(T, hook, Sig)                                         \
    [] {                                                                         \
        if constexpr (requires { &T::hook; })                                    \
            return !std::is_same_v<decltype(&T::hook), HookPtr<Sig>>;             \
        else                                                                     \
            return true;                                                         \
    }()
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if (ORVANTHE_OVERRIDES(T, Update, void())) m |= kHookUpdate;
    if (ORVANTHE_OVERRIDES(T, LateUpdate, void())) m |= kHookLateUpdate;
    if (ORVANTHE_OVERRIDES(T, FixedUpdate, void())) m |= kHookFixedUpdate;
    if (ORVANTHE_OVERRIDES(T, OnTriggerEnter, void(Collider*))) m |= kHookTriggerEnter;
    if (ORVANTHE_OVERRIDES(T, OnTriggerStay, void(Collider*))) m |= kHookTriggerStay;
    if (ORVANTHE_OVERRIDES(T, OnTriggerExit, void(Collider*))) m |= kHookTriggerExit;
    if (ORVANTHE_OVERRIDES(T, OnCollisionEnter, void(const Collision&))) m |= kHookCollisionEnter;
    if (ORVANTHE_OVERRIDES(T, OnCollisionStay, void(const Collision&))) m |= kHookCollisionStay;
    if (ORVANTHE_OVERRIDES(T, OnCollisionExit, void(const Collision&))) m |= kHookCollisionExit;
    if (ORVANTHE_OVERRIDES(T, OnAnimationEvent, void(const std::string&))) m |= kHookAnimationEvent;
    return m;
}
#undef ORVANTHE_OVERRIDES
} // namespace detail

// Position, rotation and scale relative to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject* gameObject() const { return gameObject_; }

    Vec3 localPosition{};
    Quaternion localRotation{};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quaternion::Euler(e)); }
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = Quaternion::Euler(e); }
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 dir) const { return rotation() * dir; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 euler) { localRotation = localRotation * Quaternion::Euler(euler); }
    void LookAt(Vec3 target);

    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names "a/b/c" (inactive children included).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Grows whenever the locals are found changed by this look, or the parent
    // changed. The locals are written directly all over, so a change is seen by
    // comparing them with the last look's, not at the writes: a cache that
    // took the stamps of a whole parent chain knows it unchanged while none is
    // above them. Never 0.
    uint64_t ChangeStamp() const {
        if (std::memcmp(&seen_.position, &localPosition, sizeof(Vec3)) != 0 ||
            std::memcmp(&seen_.rotation, &localRotation, sizeof(Quaternion)) != 0 ||
            std::memcmp(&seen_.scale, &localScale, sizeof(Vec3)) != 0) {
            seen_ = {localPosition, localRotation, localScale};
            stamp_ = ++clock_;
        }
        return stamp_;
    }
    // Above every stamp given so far.
    static uint64_t StampClock() { return clock_; }

private:
    friend class GameObject;
    friend class Engine;
    // Next to the locals: a look at the stamp reads them together.
    Transform* parent_ = nullptr;
    mutable uint64_t stamp_ = 1;
    struct Seen {
        Vec3 position;
        Quaternion rotation;
        Vec3 scale;
    };
    mutable Seen seen_{{}, {}, {1, 1, 1}};
    GameObject* gameObject_;
    std::vector<Transform*> children_;
    static inline uint64_t clock_ = 1;
};

// A named object in a scene that owns its components and its transform.
class GameObject : public Object {
public:
    // Creates an object in the active scene (under `parent` if given). During a
    // scene or template build, Awake/OnEnable of its components wait for the build to end.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr, bool active = true);

    // Fields stand in the order the frame's passes read them, in whole cache
    // lines (pool blocks start on one): the first line holds the header and
    // all that a contact's delivery asks (hooks, activity, the components
    // and their version); the second the layer and the transform's locals,
    // parent and stamp, all that a collider's box needs.
private:
    uint32_t hookMask_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;   // cached: every frame pass asks it for every object
    bool freed_ = false;              // destroyed; its memory goes at the next compaction
    uint32_t nextSequence_ = 0;
    std::vector<std::unique_ptr<Component>> components_;

public:
    alignas(64) int layer = 0;

private:
    Transform transform_;

public:
    std::string tag = "Untagged";
    std::string name;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    int SceneHandle() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static constexpr uint32_t mask = detail::HookMaskOf<T>();
        Attach(std::move(owned), mask);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks any of its components override (HookBits).
    uint32_t hookMask() const { return hookMask_; }

    // The first active object of that name in any loaded scene, or a path "a/b".
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string n) : transform_(this), name(std::move(n)) {}
    void Attach(std::unique_ptr<Component> c, uint32_t hookMask);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }

    // Recomputes the cached hierarchy activity of this object and its children.
    void RefreshActiveInHierarchy();

    int scene_ = 0;
    long long order_ = 0;   // creation order
    size_t ownedSlot_ = 0;  // its place in the engine's list of owned objects
};

// Destroys an object or component at the end of the frame (or after `delay`
// seconds of game time). Children go with their parent.
void Destroy(Object* obj, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* obj);

// Instances in creation order among the loaded scenes.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return gameObject_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
