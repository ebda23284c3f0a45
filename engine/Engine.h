#pragma once
// The engine: objects, the frame loop, the clock, scenes, systems.
// A test builds one, loads a scene and steps frames with a fixed clock; the
// window and the headless runner are front ends over the same Step.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

// Engine-wide services that run in fixed places of the frame (physics, tweens,
// animators, input and UI events, audio). Added by the engine's owner.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}              // after the main-thread queue, before Start
    virtual void FixedStep(float dt) {}       // after each FixedUpdate pass
    virtual void Update() {}                  // after the Update pass, invocations and routines
    virtual void LateUpdate() {}              // after the LateUpdate pass
    virtual void EndOfFrame() {}              // after end-of-frame routines, before destruction
    virtual void OnDestroyed(Object* obj) {}  // an object or component is about to be freed
    virtual void OnSceneUnloading() {}        // the single-scene load is about to clear the scene
};

enum class LoadSceneMode { Single, Additive };

struct Scene {
    std::string name;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

// A scene load in progress. Progress stops at 0.9 while activation is held
// and reads 1 once the scene is active.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
    Event<AsyncOperation*> completed;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    // Loads at the end of this frame. Unknown names are logged and ignored.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene GetActiveScene();
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static void ClearRegistry();   // tests
};

class Time {
public:
    static float deltaTime();           // game time of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();
    static float time();                // game time since start
    static float unscaledTime();
    static double timeAsDouble();
    static float realtimeSinceStartup(); // stops only while the application is suspended
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // game time a frame may hand the fixed steps
    int asyncLoadFrames = 9;               // frames an asynchronous load takes to reach 0.9
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();

    // One frame; `realDelta` is the real time since the previous frame.
    void Step(float realDelta);
    void StepFrames(int frames, float realDelta = 1.0f / 30.0f);
    // Steps frames until `done` answers true, at most `maxFrames`; true if it did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float realDelta = 1.0f / 30.0f);

    // Application events from the front end.
    void SetFocus(bool hasFocus);
    void SetSuspended(bool suspended);   // pause hooks; real time stops while suspended
    bool IsSuspended() const { return suspended_; }
    void Quit();                         // quit hooks; the front end ends the loop
    bool QuitRequested() const { return quitRequested_; }
    Event<>& quitting() { return quitting_; }

    // Systems, run in the order added.
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[std::type_index(typeid(T))] = raw;
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T* GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return s;
        return AddSystem<T>();
    }

    // Work run once at the end of this frame (after end-of-frame routines).
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }
    // A hook run once per frame after LateUpdate: front ends draw here.
    std::function<void()> onRender;

    // Objects in creation order (destroyed ones are removed at the end of the frame).
    const std::vector<GameObject*>& Objects() const { return order_; }
    void ForEachComponent(const std::function<void(Component*)>& fn, bool includeInactive = false) const;

    // Builds objects with their hooks held until the outermost scope ends, so
    // fields set after AddComponent are in place before Awake (templates, scenes).
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    const EngineSettings& Settings() const { return settings_; }
    int ActiveSceneHandle() const { return activeScene_.handle; }
    static constexpr int kPersistentScene = -1;

    // Internals used by GameObject, Component and the static helpers.
    // Changes whenever a component is added to or removed from `go` (with its
    // component count): lets a system keep what it found among the components.
    static uint64_t ComponentsVersion(const GameObject* go) {
        return (uint64_t{go->nextSequence_} << 32) | static_cast<uint32_t>(go->components_.size());
    }
    GameObject* CreateObject(const std::string& name, Transform* parent, bool active);
    void ComponentAttached(Component* c);
    void ObjectActivationChanged(GameObject* go, bool nowActive);
    void ComponentEnabledChanged(Component* c);
    // Something a pass asks of `c` changed (its object's activity, say): its hook lists follow.
    void HookStateChanged(Component* c);
    void MarkDestroy(Object* obj, float delay);
    void MakePersistent(GameObject* go);
    void AddInvocation(Component* owner, const std::string& key, std::function<void()> fn, float delay, float repeat,
                       bool realtime);
    void CancelInvocations(const Component* owner, const std::string* key);
    bool HasInvocation(const Component* owner, const std::string* key) const;
    RoutineId AddRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);
    void DestroyRoutinesNow(const Component* owner);
    bool RoutineRunning(RoutineId id) const;

    // Time (the static Time class reads these).
    double gameTime = 0, realTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;

    // Scene control (the static SceneManager forwards here).
    struct SceneRecord {
        SceneBuilder builder;
    };
    std::map<std::string, SceneRecord> sceneRegistry;
    void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
    Scene ActiveScene() const { return activeScene_; }
    Event<Scene, LoadSceneMode> sceneLoadedEvent;
    Event<Scene> sceneUnloadedEvent;

private:
    struct Invocation {
        Ref<Component> owner;
        std::string key;
        std::function<void()> fn;
        double due;
        float repeat;
        bool realtime;
        bool cancelled = false;
    };
    struct RoutineRecord {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesLoading = 0;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    void RunHook(Component* c, const char* hook, void (Component::*fn)());
    void Activate(Component* c);
    void Deactivate(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void StartPass();
    void UpdatePass(void (Component::*fn)());
    void RunInvocations();
    void ResumeRoutines(bool endOfFrame);
    bool StepRoutine(RoutineRecord& r, bool endOfFrame);
    void FlushDestroys();
    void CompactObjects();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessLoads();
    void ActivateScene(const std::string& name);
    void BeginBuild();
    void EndBuild();

    EngineSettings settings_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;
    long long nextOrder_ = 0;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> systemIndex_;
    std::vector<Invocation> invocations_;
    std::vector<RoutineRecord> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<PendingLoad> loads_;
    Scene activeScene_{};
    int nextSceneHandle_ = 1;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> heldActivations_;
    double fixedAccumulator_ = 0;
    bool suspended_ = false;
    bool quitRequested_ = false;
    Event<> quitting_;
    bool inFrame_ = false;
    bool needsCompaction_ = false;
    std::vector<long long> freedOrders_;   // creation numbers of the objects freed since the last compaction

    struct HookEntry {
        long long order;      // the object's creation order
        uint32_t sequence;    // the component's attachment order on it
        Component* component;
    };
    struct HookKey {
        long long order;
        uint32_t sequence;
    };
    // Whether a pass calls a hook: idle (not started, switched off, going),
    // ready, or switched on this frame (ready once its frame has passed).
    enum HookState : uint8_t { kHookIdle, kHookReady, kHookFresh };
    // Side by side, in object creation then attachment order. A pass reads the
    // states and the components it calls, never a component or its object just
    // to find it has nothing to run.
    struct HookList {
        std::vector<HookKey> keys;
        std::vector<Component*> components;   // null: a freed one's hole
        std::vector<uint8_t> states;          // HookState
        size_t holes = 0;
    };
    uint8_t StateOf(const Component* c) const;
    uint8_t StateIn(int list, const Component* c) const {
        const bool off = list == 2 ? c->fixedUpdateOff_ : list == 0 && c->updateOff_;
        return off ? uint8_t{kHookIdle} : StateOf(c);
    }
    static size_t FindSlot(const HookList& list, const Component* c);   // its index, or the list's size
    void AddToHookLists(Component* c);
    void RemoveFromHookLists(Component* c);   // the start queue too
    void QueueStart(Component* c);
    HookList hookLists_[3];   // Update, LateUpdate, FixedUpdate
    int passList_ = -1;       // the list a pass walks now, and where it is
    size_t passCursor_ = 0;
    std::vector<HookEntry> startQueue_;     // switched on, not yet started
    std::vector<HookEntry> startScratch_;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* go : e->Objects()) {
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (GameObject* go : e->Objects()) {
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    return out;
}

} // namespace engine
