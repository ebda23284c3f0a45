/*
 * Advances a world of objects and components one frame at a time. Step moves the clocks, then runs
 * Start, fixed steps, Update, timed calls, routines, LateUpdate, rendering, destroys and at last
 * one scene load. Components sit in sorted hook lists with a state byte each, which activation,
 * enabling and starting must keep current because the passes trust it. Destroy requests are queued
 * and carried out after the passes, so the raw pointers a pass walks over stay valid. Static entry
 * points such as Time and SceneManager reach the engine through the shared pointer current.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"

namespace engine {

namespace {
// Set by the constructor and cleared by the destructor of the same engine. Code that can run
// without an engine must test it.
Engine* current = nullptr;

// For calls that make no sense without an engine. Plain queries such as those of Time test current
// themselves and fall back to a default.
Engine& Require() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

// Scene builders registered before any engine exists (content registration).
std::map<std::string, Engine::SceneRecord>& PendingSceneRegistry() {
    // A local static is built on first use, so registration from another file's static initializer
    // works whatever the initialization order.
    static std::map<std::string, Engine::SceneRecord> registry;
    return registry;
}
} // namespace

namespace {
// Runs one piece of work for the engine; whatever it throws (an exception of
// any type) is logged as `what()` failing, and the engine goes on with the rest.
template <class Fn, class What>
void Guarded(Fn&& fn, What&& what) {
    // what is a callable rather than a string, so the message is built only after a failure.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(what() + " failed: " + e.what());
    } catch (...) {
        Log::Error(what() + " failed");
    }
}
} // namespace

namespace detail {
double RoutineGameTime() { return current ? current->gameTime : 0.0; }
double RoutineRealTime() { return current ? current->realTime : 0.0; }
long long RoutineFrame() { return current ? current->frameCount : 0; }
} // namespace detail

// Rethrows the exception in flight to learn its type. Once this returns, the coroutine goes on to
// its final suspend point, so Drive sees a failed routine as done and its parent continues.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

// ---------------------------------------------------------------------------
// Engine lifetime

Engine::Engine(EngineSettings settings) : settings_(settings) {
    if (current) Log::Warning("a second engine replaces the running one");
    current = this;
    // A copy: the pending registry keeps its entries for an engine created later.
    sceneRegistry = PendingSceneRegistry();
}

Engine::~Engine() {
    // Tear down every object with its hooks, persistent ones included.
    std::vector<Ref<GameObject>> roots;
    // Roots are enough, since DestroyNow takes each tree whole. They are held as Refs because an
    // OnDestroy hook may destroy another root before its turn.
    for (GameObject* go : order_)
        if (!go->transform()->parent()) roots.emplace_back(go);
    for (auto& r : roots)
        if (r) DestroyNow(r.get());
    // The child handle is read before destroy frees the promise that holds it. Routines already
    // freed with their component have a null handle and are passed over.
    for (auto& r : routines_)
        for (Routine::Handle h = r.handle, child; h; h = child) child = h.promise().child, h.destroy();   // with the child chain
    routines_.clear();
    invocations_.clear();
    for (auto& list : hookLists_) list = {};
    startQueue_.clear();
    // Freed in creation order, as they were made.
    std::sort(owned_.begin(), owned_.end(), [](const auto& a, const auto& b) { return a->order_ < b->order_; });
    owned_.clear();
    order_.clear();
    systems_.clear();
    // An engine that was replaced must not clear the pointer to its successor.
    if (current == this) current = nullptr;
}

Engine* Engine::Current() { return current; }
Engine& Engine::Get() { return Require(); }

// ---------------------------------------------------------------------------
// Hooks

void Engine::RunHook(Component* c, const char* hook, void (Component::*fn)()) {
    // Hooks are called through here so that one that throws costs only its own call. Callers set
    // their flags beforehand, so a failed Awake or Start is not tried again.
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + hook + " failed: " + e.what());
    } catch (...) {
        Log::Error(c->TypeName() + "." + hook + " failed");
    }
}

// Runs Awake once in the component's life and OnEnable at each switch-on. A component on an
// inactive object gets neither until the object is activated.
void Engine::Activate(Component* c) {
    if (c->IsDestroying()) return;
    Ref<Component> ref(c);
    if (!c->awoken_) {
        // Set before the hook, so an Awake that switches its own object off and on does not run a
        // second time.
        c->awoken_ = true;
        RunHook(c, "Awake", &Component::Awake);
    }
    // Awake may have destroyed the component or switched its object off, so both are checked
    // again.
    if (!ref || c->IsDestroying() || !c->gameObject_->activeInHierarchy()) return;
    if (c->enabled_ && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        // Stamped before HookStateChanged, because StateOf asks EnabledThisFrame and would
        // otherwise answer from the previous switch-on.
        c->enabledFrame_ = static_cast<uint32_t>(frameCount);
        // A component that has not started yet goes through StartPass first; one that has only
        // needs its state byte renewed.
        if (!c->started_) QueueStart(c);
        else HookStateChanged(c);
        RunHook(c, "OnEnable", &Component::OnEnable);
    }
}

void Engine::Deactivate(Component* c) {
    if (c->onEnableCalled_) {
        // Cleared before the lists are told, since StateOf reads it to decide that the component
        // is idle.
        c->onEnableCalled_ = false;
        // An object switched off already told the hook lists of its components.
        if (c->started_ && c->gameObject_->activeInHierarchy_) HookStateChanged(c);
        RunHook(c, "OnDisable", &Component::OnDisable);
    }
}

void Engine::ActivateTree(GameObject* go) {
    // While a scene is being built nothing wakes up: the components are held and EndBuild
    // activates them together.
    if (buildDepth_ > 0) {
        for (auto& c : go->components_) heldActivations_.emplace_back(c.get());
    } else {
        // Hooks may attach or destroy components, which would upset a loop over the object's own
        // vector. The copy stays put, and its Refs tell which ones are gone.
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c || !go->activeInHierarchy()) continue;
            Activate(c.get());
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform_.children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && k->activeSelf_ && k->activeInHierarchy()) ActivateTree(k.get());
}

// Switches off the components of the object and of each child whose own switch is on; the other
// children were already off. Routines stop here for good, but timed calls stay, since
// RunInvocations does not ask whether their owner is active.
void Engine::DeactivateTree(GameObject* go) {
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        if (!c) continue;
        Deactivate(c.get());
        StopRoutines(c.get());
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform_.children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && k->activeSelf_) DeactivateTree(k.get());
}

namespace {
// Object creation order, then attachment order on the object.
template <class Key>
bool KeyBefore(const Key& x, const Key& y) {
    // Order 3 with sequence 9 comes before order 4 with sequence 0; sequence decides only within
    // one object.
    return x.order < y.order || (x.order == y.order && x.sequence < y.sequence);
}
} // namespace

// Idle unless the component has started, has had OnEnable and its object is active. Fresh marks
// one switched on in this very frame, such as a started component enabled again.
uint8_t Engine::StateOf(const Component* c) const {
    const GameObject* go = c->gameObject_;
    if (!c->started_ || !c->onEnableCalled_ || c->IsDestroying() || go->IsDestroying() || !go->activeInHierarchy_)
        return kHookIdle;
    return c->EnabledThisFrame(frameCount) ? kHookFresh : kHookReady;   // the first Update waits a frame
}

// Binary search by key, then a pointer comparison, because the slot may be a hole or belong to
// another component. Returns the list's size when the component is not there.
size_t Engine::FindSlot(const HookList& list, const Component* c) {
    const long long order = c->gameObject_->order_;
    const uint32_t sequence = c->sequence_;
    auto it = std::lower_bound(list.keys.begin(), list.keys.end(), HookKey{order, sequence}, KeyBefore<HookKey>);
    const size_t i = static_cast<size_t>(it - list.keys.begin());
    return i < list.components.size() && list.components[i] == c ? i : list.components.size();
}

// The order of these bits is the list index that UpdatePass uses: 0 for Update, 1 for LateUpdate,
// 2 for FixedUpdate.
void Engine::AddToHookLists(Component* c) {
    static constexpr uint32_t bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    const HookKey key{c->gameObject_->order_, c->sequence_};
    for (int i = 0; i < 3; ++i) {
        if (!(c->hookMask_ & bits[i])) continue;
        auto& list = hookLists_[i];
        size_t at = list.keys.size();
        // A component of the newest object belongs at the end, so the search is needed only when
        // one is added to an older object.
        if (!list.keys.empty() && !KeyBefore(list.keys.back(), key))
            at = static_cast<size_t>(std::upper_bound(list.keys.begin(), list.keys.end(), key, KeyBefore<HookKey>) -
                                     list.keys.begin());
        // Keys, components and states are parallel arrays: each insert or erase must hit the same
        // index in all three.
        list.keys.insert(list.keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        list.components.insert(list.components.begin() + static_cast<std::ptrdiff_t>(at), c);
        list.states.insert(list.states.begin() + static_cast<std::ptrdiff_t>(at), StateIn(i, c));
        // With the cursor at 5, an insert at 3 pushes the running component to 6. Without the
        // correction its hook would run twice in this pass.
        if (passList_ == i && at <= passCursor_) ++passCursor_;   // the pass keeps its place
    }
}

// Used when a single component is destroyed. It reads the component's order and sequence, so it
// must run before the memory is freed.
void Engine::RemoveFromHookLists(Component* c) {
    for (int i = 0; i < 3; ++i) {
        auto& list = hookLists_[i];
        const size_t at = FindSlot(list, c);
        if (at == list.components.size()) continue;
        list.keys.erase(list.keys.begin() + static_cast<std::ptrdiff_t>(at));
        list.components.erase(list.components.begin() + static_cast<std::ptrdiff_t>(at));
        list.states.erase(list.states.begin() + static_cast<std::ptrdiff_t>(at));
        if (passList_ == i && at <= passCursor_) --passCursor_;   // wraps at 0; the pass steps back on
    }
    auto before = KeyBefore<HookEntry>;
    // The start queue holds raw pointers too, and StartPass would read a freed component if the
    // entry stayed.
    HookEntry e{c->gameObject_->order_, c->sequence_, c};
    auto it = std::lower_bound(startQueue_.begin(), startQueue_.end(), e, before);
    if (it != startQueue_.end() && it->component == c) startQueue_.erase(it);
}

// Call this after changing anything StateOf looks at. The passes read only the stored byte, so a
// missed call leaves a hook running, or silent, by the old state.
void Engine::HookStateChanged(Component* c) {
    static constexpr uint32_t bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    for (int i = 0; i < 3; ++i) {
        if (!(c->hookMask_ & bits[i])) continue;
        auto& list = hookLists_[i];
        const size_t at = FindSlot(list, c);
        if (at != list.components.size()) list.states[at] = StateIn(i, c);
    }
}

// Keeps the queue sorted so that Start runs in creation order. The usual newcomer is appended
// without a search.
void Engine::QueueStart(Component* c) {
    HookEntry e{c->gameObject_->order_, c->sequence_, c};
    auto before = KeyBefore<HookEntry>;
    if (startQueue_.empty() || before(startQueue_.back(), e)) {
        startQueue_.push_back(e);
        return;
    }
    auto it = std::lower_bound(startQueue_.begin(), startQueue_.end(), e, before);
    // Switched off and on again before its Start, a component is still queued and must not be
    // entered twice.
    if (it != startQueue_.end() && it->component == c) return;
    startQueue_.insert(it, e);
}

// Takes its place in the lists even during a build, so only the activation is put off.
void Engine::ComponentAttached(Component* c) {
    AddToHookLists(c);
    if (buildDepth_ > 0) {
        heldActivations_.emplace_back(c);
        return;
    }
    if (c->gameObject_->activeInHierarchy()) Activate(c);
}

void Engine::ObjectActivationChanged(GameObject* go, bool nowActive) {
    if (nowActive) ActivateTree(go);
    else DeactivateTree(go);
}

void Engine::ComponentEnabledChanged(Component* c) {
    // A build needs nothing here, because the held Activate reads enabled_ when the build ends.
    if (buildDepth_ > 0 || !c->gameObject_->activeInHierarchy()) return;
    if (c->enabled_) Activate(c);
    else Deactivate(c);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    // Builds may nest: going from 2 to 1 returns, and only the outermost end activates what was
    // held.
    if (--buildDepth_ > 0) return;
    // Taken out first, since a hook run below may open a build of its own and hold further
    // components.
    auto held = std::move(heldActivations_);
    heldActivations_.clear();
    for (auto& c : held)
        if (c && c->gameObject_->activeInHierarchy()) Activate(c.get());
}

Engine::BuildScope::BuildScope() { Require().BeginBuild(); }
Engine::BuildScope::~BuildScope() {
    // Does not use Require, which would throw from a destructor if the engine has gone.
    if (current) current->EndBuild();
}

// ---------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent, bool active) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    raw->activeSelf_ = active;
    // Numbers only grow and objects are appended, so order_ is sorted by them. CompactObjects
    // relies on that for its binary searches.
    raw->order_ = nextOrder_++;
    raw->scene_ = activeScene_.handle;
    // The object's index in owned_, which lets it be removed later without a search.
    raw->ownedSlot_ = owned_.size();
    owned_.push_back(std::move(go));
    order_.push_back(raw);
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // A child joins its parent's scene, so what is created under a persistent object is
        // persistent as well.
        raw->scene_ = parent->gameObject()->scene_;
    }
    // Reads the parent's flag, so the link above must be in place first.
    raw->RefreshActiveInHierarchy();
    return raw;
}

void Engine::ForEachComponent(const std::function<void(Component*)>& fn, bool includeInactive) const {
    // Indexes instead of iterators, with the size read each round: fn may create objects or
    // components, which can move the vectors, and those are then visited too.
    for (size_t i = 0; i < order_.size(); ++i) {
        GameObject* go = order_[i];
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (!c->IsDestroying()) fn(c);
        }
    }
}

// Only queues the request, so the object keeps its hooks until FlushDestroys. With gameTime at 10
// a delay of 2 is due at 12 on the game clock, which stands still while the engine is suspended.
void Engine::MarkDestroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroying()) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(obj), gameTime + delay});
        return;
    }
    destroyQueue_.emplace_back(obj);
}

// Starts from the root whichever object is passed, since ActivateScene decides by the root's scene
// whether a tree stays.
void Engine::MakePersistent(GameObject* go) {
    GameObject* root = go->transform_.root()->gameObject();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = kPersistentScene;
        for (Transform* t : g->transform_.children()) mark(t->gameObject());
    };
    mark(root);
}

// Frees one component at once: OnDisable and OnDestroy run first, then its timed calls, routines
// and system records go, and the erase at the end deletes it.
void Engine::DestroyComponentNow(Component* c) {
    if (c->IsDestroying()) return;
    GameObject* go = c->gameObject_;
    if (go->activeInHierarchy()) Deactivate(c);
    c->destroying_ = true;
    c->activeAndEnabled_ = false;
    // OnDestroy pairs with Awake: a component that never woke up does not hear of its end.
    if (c->awoken_) RunHook(c, "OnDestroy", &Component::OnDestroy);
    // This and the routine cleanup find their records by comparing each Ref with the owner, so
    // they come before MarkDead.
    CancelInvocations(c, nullptr);
    DestroyRoutinesNow(c);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnDestroyed(c);
    c->MarkDead();
    RemoveFromHookLists(c);
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->components_.end()) go->components_.erase(it);
    // Rebuilt from what remains rather than by clearing bits, since another component may use the
    // same hook.
    go->hookMask_ = 0;
    for (auto& rest : go->components_) go->hookMask_ |= rest->hookMask_;
}

void Engine::DestroyNow(GameObject* go) {
    if (go->IsDestroying()) return;
    // Collect the tree, parent before children.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        for (Transform* t : g->transform_.children()) collect(t->gameObject());
    };
    collect(go);
    // Both sides of a contact hear its exit when an object goes, so switch off first.
    if (go->activeInHierarchy()) DeactivateTree(go);
    // The whole tree is marked before the first OnDestroy, so a hook sees all of it as going and a
    // nested destroy of any part returns early.
    for (GameObject* g : tree) {
        g->destroying_ = true;
        for (auto& c : g->components_) {
            c->destroying_ = true;
            c->activeAndEnabled_ = false;
        }
    }
    // A pass of its own: while these hooks run, nothing in the tree has been marked dead or freed
    // yet, so they can still reach one another.
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) RunHook(c, "OnDestroy", &Component::OnDestroy);
        }
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            CancelInvocations(c.get(), nullptr);
            DestroyRoutinesNow(c.get());
            for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnDestroyed(c.get());
            c->MarkDead();
        }
        for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnDestroyed(g);
        g->MarkDead();
    }
    // Only the top is unlinked from outside; links within the tree go with it.
    if (Transform* p = go->transform_.parent_) std::erase(p->children_, &go->transform_);
    go->transform_.parent_ = nullptr;
    // Freed in one sweep per frame rather than one per object.
    for (GameObject* g : tree) {
        // The memory stays until CompactObjects, which also clears the hook lists and the start
        // queue of pointers to these objects.
        g->freed_ = true;
        freedOrders_.push_back(g->order_);
    }
    needsCompaction_ = true;
}

void Engine::CompactObjects() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Found by their creation numbers, so the survivors' memory is not read.
    std::sort(freedOrders_.begin(), freedOrders_.end());
    auto freed = [this](long long order) { return std::binary_search(freedOrders_.begin(), freedOrders_.end(), order); };
    // A hook list keeps holes where the freed were, closed once they are many:
    // a few going each frame must not move the whole list each time.
    for (auto& list : hookLists_) {
        // One object's components are neighbours in a list, so the search finds the first and the
        // inner loop walks on while the order matches.
        for (long long order : freedOrders_) {
            auto it = std::lower_bound(list.keys.begin(), list.keys.end(), order,
                                       [](const HookKey& k, long long o) { return k.order < o; });
            for (size_t at = static_cast<size_t>(it - list.keys.begin()); at < list.keys.size() && list.keys[at].order == order; ++at)
                if (list.components[at]) {
                    // The key stays in the hole, so the list remains sorted and searchable; the
                    // idle state makes the passes step over it.
                    list.components[at] = nullptr;
                    list.states[at] = kHookIdle;
                    ++list.holes;
                }
        }
        // Closed once more than an eighth are holes: of 800 slots, 100 holes are left and 101
        // trigger it.
        if (list.holes * 8 > list.components.size()) {
            size_t w = 0;
            // Slides survivors down in place; w never passes r, so nothing is overwritten before
            // it is read.
            for (size_t r = 0; r < list.components.size(); ++r) {
                if (!list.components[r]) continue;
                list.keys[w] = list.keys[r];
                list.states[w] = list.states[r];
                list.components[w++] = list.components[r];
            }
            list.keys.resize(w);
            list.components.resize(w);
            list.states.resize(w);
            list.holes = 0;
        }
    }
    if (!startQueue_.empty()) std::erase_if(startQueue_, [&](const HookEntry& e) { return freed(e.order); });
    // order_ holds the objects in creation order: the survivors between two
    // freed ones move down as one block, and those before the first stay put.
    // owned_ is in no order: a freed object's place takes the last one.
    auto byOrder = [](const GameObject* g, long long o) { return g->order_ < o; };
    auto begin = order_.begin();
    auto kept = std::lower_bound(order_.begin(), order_.end(), freedOrders_.empty() ? 0 : freedOrders_.front(), byOrder);
    auto next = kept;
    for (long long order : freedOrders_) {
        auto at = std::lower_bound(next, order_.end(), order, byOrder);
        if (at == order_.end() || (*at)->order_ != order) continue;
        // With orders 1 to 6 and 2 and 5 freed, 3 and 4 move down one place here and 6 moves down
        // two after the loop, leaving 1, 3, 4, 6.
        kept = std::move(next, at, kept);
        next = at + 1;
        GameObject* g = *at;
        const size_t slot = g->ownedSlot_;
        // The last object takes the freed slot and its ownedSlot_ must follow, or its own removal
        // would later free the wrong object.
        if (slot + 1 != owned_.size()) {
            std::swap(owned_[slot], owned_.back());
            owned_[slot]->ownedSlot_ = slot;
        }
        owned_.pop_back();   // frees g
    }
    kept = std::move(next, order_.end(), kept);
    order_.resize(static_cast<size_t>(kept - begin));
    freedOrders_.clear();
}

void Engine::FlushDestroys() {
    // Delayed requests that are due join the queue; the emptied ones and those whose target has
    // died are dropped below.
    for (auto& d : delayedDestroys_) {
        if (d.target && gameTime >= d.due) {
            destroyQueue_.push_back(d.target);
            d.target.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    // OnDestroy hooks may queue more, so rounds go on until the queue is empty. After 64 the rest
    // waits for the next frame, which ends a chain that keeps feeding itself.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            Object* o = r.get();
            // Covers an object queued twice and a child whose parent went earlier in the same
            // round.
            if (!o || o->IsDestroying()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
    // After the rounds, because the queue may still refer to objects destroyed in them.
    CompactObjects();
}

// ---------------------------------------------------------------------------
// Invocations

void Engine::AddInvocation(Component* owner, const std::string& key, std::function<void()> fn, float delay,
                           float repeat, bool realtime) {
    // The real clock ignores timeScale and the delta cap, so a realtime call still comes due while
    // the game is paused by a zero scale.
    double now = realtime ? realTime : gameTime;
    // Remembered for good, so that components without timed calls skip the scans in
    // CancelInvocations and HasInvocation.
    if (owner) owner->hadInvocations_ = true;
    invocations_.push_back({Ref<Component>(owner), key, std::move(fn), now + std::max(0.0f, delay), repeat, realtime});
}

// A null key matches every key of the owner. Records are only marked, since this may be called
// from a timed call while RunInvocations walks the vector.
void Engine::CancelInvocations(const Component* owner, const std::string* key) {
    if (owner && !owner->hadInvocations_) return;   // most that go never had one
    for (auto& inv : invocations_)
        if (inv.owner.get() == owner && (!key || inv.key == *key)) inv.cancelled = true;
}

bool Engine::HasInvocation(const Component* owner, const std::string* key) const {
    if (owner && !owner->hadInvocations_) return false;
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.owner.get() == owner && (!key || inv.key == *key)) return true;
    return false;
}

void Engine::RunInvocations() {
    // Fixed beforehand, so calls added by a call wait for the next frame even with no delay.
    size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation& inv = invocations_[i];
        if (inv.cancelled) continue;
        if (!inv.owner) {
            inv.cancelled = true;
            continue;
        }
        double now = inv.realtime ? realTime : gameTime;
        if (now < inv.due) continue;
        // Copied, and inv is not touched after the call: fn may add invocations, which can move
        // the vector and leave the reference dangling.
        auto fn = inv.fn;
        // Counted from the due time, not from now, so lateness does not add up: due at 1.0 every
        // 0.5 and run at 1.2, it is next due at 1.5. Missed repeats are made up at one per frame.
        if (inv.repeat > 0.0f) inv.due += inv.repeat;
        else inv.cancelled = true;
        Component* owner = inv.owner.get();
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(owner->TypeName() + " invocation failed: " + e.what());
        } catch (...) {
            Log::Error(owner->TypeName() + " invocation failed");
        }
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------------------
// Routines

namespace {
// Frees the innermost routine first, before the one that waits on it.
void DestroyChain(Routine::Handle h) {
    if (!h) return;
    DestroyChain(h.promise().child);
    h.promise().child = {};
    h.destroy();
}

// Resumes until the routine waits on something other than a child that finishes at once.
bool Drive(Routine::Handle h) {
    for (;;) {
        h.resume();
        if (h.done()) return true;
        auto& p = h.promise();
        if (p.wait != WaitKind::Child) return false;
        // A child starts in the same call as its parent's wait. If it finishes without waiting, it
        // is freed and the parent resumes in this frame; otherwise the whole chain stays
        // suspended.
        if (!Drive(p.child)) return false;
        p.child.destroy();
        p.child = {};
        p.wait = WaitKind::None;
    }
}

// Waits other than EndOfFrame need a frame later than p.frame, so zero seconds still skips to the
// next frame. EndOfFrame has no such test and can end in the frame it began.
bool Ready(const Routine::promise_type& p, bool endOfFrame, const Engine& e) {
    switch (p.wait) {
    case WaitKind::None: return !endOfFrame;
    case WaitKind::NextFrame: return !endOfFrame && e.frameCount > p.frame;
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::GameSeconds: return !endOfFrame && e.frameCount > p.frame && e.gameTime >= p.until;
    case WaitKind::RealSeconds: return !endOfFrame && e.frameCount > p.frame && e.realTime >= p.until;
    // An empty condition is never met, so such a routine waits until it is stopped.
    case WaitKind::Until: return !endOfFrame && e.frameCount > p.frame && p.condition && p.condition();
    case WaitKind::Child: return false;
    }
    return false;
}

// Advances a waiting routine (and its child chain) by one check; true once it finished.
bool Advance(Routine::Handle h, bool endOfFrame, const Engine& e) {
    auto& p = h.promise();
    // Only the innermost routine has a wait to check. When it finishes, each parent in turn frees
    // its child and runs on.
    if (p.wait == WaitKind::Child) {
        if (!Advance(p.child, endOfFrame, e)) return false;
        p.child.destroy();
        p.child = {};
        p.wait = WaitKind::None;
        return Drive(h);
    }
    if (!Ready(p, endOfFrame, e)) return false;
    return Drive(h);
}
} // namespace

// Runs the routine up to its first wait before returning. An id of 0 means nothing was started; a
// routine that ended at once still gets its id, but does not count as running.
RoutineId Engine::AddRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner->gameObject()->activeInHierarchy() || owner->IsDestroying()) {
        Log::Warning(owner->TypeName() + ": a routine cannot start on an inactive object");
        return 0;
    }
    RoutineId id = nextRoutine_++;
    owner->hadRoutines_ = true;
    Routine::Handle h = routine.Release();
    // Recorded before it first runs, so the routine can be found by id, or stopped with its owner,
    // from within its own code.
    routines_.push_back({id, Ref<Component>(owner), h});
    bool done = false;
    try {
        done = Drive(h);
    } catch (...) {
        done = true;
    }
    if (done) {
        // Looked up by id, since the routine may have started others and moved the records.
        for (auto& r : routines_)
            if (r.id == id) r.stopped = true;
    }
    return id;
}

// Only marks the record, because the routine to stop may be the one running. ResumeRoutines frees
// the frame later.
void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
}

void Engine::StopRoutines(const Component* owner) {
    if (owner && !owner->hadRoutines_) return;
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.stopped = true;
}

// Frees the routines of a component about to be freed: their frames may hold
// references into it, so they must go first. Never called while a routine runs.
void Engine::DestroyRoutinesNow(const Component* owner) {
    if (owner && !owner->hadRoutines_) return;
    for (auto& r : routines_) {
        if (r.owner.get() != owner || !r.handle) continue;
        r.stopped = true;
        DestroyChain(r.handle);
        // The null handle keeps the frame from being freed twice and lets ResumeRoutines drop the
        // record.
        r.handle = {};
    }
}

bool Engine::RoutineRunning(RoutineId id) const {
    for (auto& r : routines_)
        if (r.id == id) return !r.stopped;
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass have already run to their first wait and are left for the
    // next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped) continue;
        if (!routines_[i].owner || !routines_[i].owner->gameObject()->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        // Handle and id are copied out because resuming may add records and move the vector.
        Routine::Handle h = routines_[i].handle;
        RoutineId id = routines_[i].id;
        bool done = Advance(h, endOfFrame, *this);
        if (done) StopRoutine(id);
    }
    // Free what ended; a routine never frees itself while it runs.
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            DestroyChain(r.handle);
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineRecord& r) { return !r.handle; });
}

// ---------------------------------------------------------------------------
// The frame

void Engine::StartPass() {
    // Only components switched on and not yet started wait here, in object
    // creation then attachment order. Ones the hooks switch on now queue anew
    // and, enabled this frame, wait for the next.
    if (startQueue_.empty()) return;
    auto& pending = startScratch_;
    pending.clear();
    // Leaves the queue empty, so components the hooks switch on collect there without disturbing
    // this loop. The scratch vector keeps its capacity between frames.
    pending.swap(startQueue_);
    for (const HookEntry& e : pending) {
        Component* c = e.component;
        GameObject* go = c->gameObject_;
        if (go->IsDestroying() || !go->activeInHierarchy()) continue;
        // One enabled earlier in this same frame, say by main-thread work, stays queued until the
        // next.
        if (c->started_ || !c->onEnableCalled_ || c->IsDestroying() || c->EnabledThisFrame(frameCount)) continue;
        // Set before the state byte is computed, which would otherwise come out idle and keep the
        // component's hooks silent.
        c->started_ = true;
        HookStateChanged(c);
        RunHook(c, "Start", &Component::Start);
    }
    // Keep what still waits (a switched-off one queues again when switched on).
    std::erase_if(pending, [](const HookEntry& e) {
        const Component* c = e.component;
        return c->started_ || !c->onEnableCalled_ || c->IsDestroying();
    });
    if (startQueue_.empty()) {
        startQueue_.swap(pending);
        return;
    }
    auto before = KeyBefore<HookEntry>;
    std::vector<HookEntry> merged;
    merged.reserve(pending.size() + startQueue_.size());
    // Both lists are sorted, so a component in both ends up next to itself and unique can drop the
    // second entry.
    std::merge(pending.begin(), pending.end(), startQueue_.begin(), startQueue_.end(), std::back_inserter(merged), before);
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const HookEntry& x, const HookEntry& y) { return x.component == y.component; }),
                 merged.end());
    startQueue_.swap(merged);
}

void Engine::UpdatePass(void (Component::*fn)()) {
    const int list = fn == &Component::Update ? 0 : fn == &Component::LateUpdate ? 1 : 2;
    const char* name = list == 0 ? "Update" : list == 1 ? "LateUpdate" : "FixedUpdate";
    // Only components whose class overrides the hook, in object creation then
    // attachment order; a state byte says whether its hook runs, so
    // the rest are never read. Hooks may add components (they insert behind
    // or ahead of the cursor, which follows), never free them.
    HookList& hooks = hookLists_[list];
    constexpr size_t kAhead = 4;
    // Tells AddToHookLists and RemoveFromHookLists which list is being walked; -1 means none, and
    // they leave the cursor alone.
    passList_ = list;
    for (passCursor_ = 0; passCursor_ < hooks.components.size(); ++passCursor_) {
        // Asks for a component four places ahead so that it is in cache when its turn comes; idle
        // ones are not worth the load.
        if (passCursor_ + kAhead < hooks.components.size() && hooks.states[passCursor_ + kAhead] != kHookIdle)
            __builtin_prefetch(hooks.components[passCursor_ + kAhead]);
        // Tested before the pointer is used, since a hole has a null component and the idle state.
        const uint8_t state = hooks.states[passCursor_];
        if (state == kHookIdle) continue;
        Component* c = hooks.components[passCursor_];
        // Switched on in frame 7, it is skipped in 7. A later pass finds the frame changed and
        // stores ready, which spares later passes the check.
        if (state == kHookFresh) {
            if (c->EnabledThisFrame(frameCount)) continue;
            hooks.states[passCursor_] = kHookReady;   // its frame has passed, and stays passed
        }
        RunHook(c, name, fn);
    }
    passList_ = -1;
}

void Engine::Step(float realDelta) {
    inFrame_ = true;
    ++frameCount;
    // Suspended frames still run hooks and count, but both clocks stand still.
    unscaledDeltaTime = suspended_ ? 0.0f : std::max(0.0f, realDelta);
    realTime += unscaledDeltaTime;
    // Capped first, then scaled: with a maximum of 0.25 and a scale of 2, a one-second hitch gives
    // 0.5. realTime keeps the full second.
    deltaTime = std::min(unscaledDeltaTime, settings_.maximumDeltaTime) * timeScale;
    gameTime += deltaTime;

    MainThreadQueue::Drain();
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->BeginFrame();
    // Before the first fixed step and Update, so a component that starts now can get both in this
    // frame.
    StartPass();

    fixedAccumulator_ += deltaTime;
    const double fixed = settings_.fixedDeltaTime;
    float frameDelta = deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small margin
    // lets a sum that rounding left just short still count.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= fixed && steps < 16; ++steps) {
        inFixedStep = true;
        // Code in a fixed step that reads deltaTime gets the step's length; the frame's own value
        // is put back after the loop.
        deltaTime = static_cast<float>(fixed);
        UpdatePass(&Component::FixedUpdate);
        for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->FixedStep(static_cast<float>(fixed));
        inFixedStep = false;
        fixedAccumulator_ -= fixed;
    }
    // A backlog of 0.5 at 0.02 uses 0.32 in 16 steps, and the 0.18 left is dropped. Carried on,
    // slow frames would pile up ever more steps.
    if (fixedAccumulator_ >= fixed) fixedAccumulator_ = 0;  // too far behind: drop the backlog
    deltaTime = frameDelta;

    UpdatePass(&Component::Update);
    RunInvocations();
    ResumeRoutines(false);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->Update();
    UpdatePass(&Component::LateUpdate);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->LateUpdate();
    if (onRender) onRender();

    ResumeRoutines(true);
    // Taken out first, so work that queues more end-of-frame work has it run in the next frame,
    // not in this loop.
    auto eof = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : eof) Guarded(fn, [] { return std::string("end-of-frame work"); });
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->EndOfFrame();
    // Destroys come after every pass and before the load, so a scene change happens while no hook
    // list is being walked.
    FlushDestroys();
    ProcessLoads();
    inFrame_ = false;
}

void Engine::StepFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames, float realDelta) {
    // Asks before each step and once more after the last, so with maxFrames at 0 it only asks.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(realDelta);
    }
    return done();
}

void Engine::SetFocus(bool hasFocus) {
    ForEachComponent([&](Component* c) {
        Guarded([&] { c->OnApplicationFocus(hasFocus); }, [&] { return c->TypeName() + ".OnApplicationFocus"; });
    });
}

void Engine::SetSuspended(bool suspended) {
    // A repeated value tells nobody, so components hear real changes only.
    if (suspended_ == suspended) return;
    suspended_ = suspended;
    ForEachComponent([&](Component* c) {
        Guarded([&] { c->OnApplicationPause(suspended); }, [&] { return c->TypeName() + ".OnApplicationPause"; });
    });
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set first, so a hook that calls Quit again returns at once.
    quitRequested_ = true;
    ForEachComponent([&](Component* c) {
        Guarded([&] { c->OnApplicationQuit(); }, [&] { return c->TypeName() + ".OnApplicationQuit"; });
    });
    quitting_.Invoke();
    // Saved last, to include what the quit hooks and handlers changed.
    PlayerPrefs::Save();
}

// ---------------------------------------------------------------------------
// Scenes

void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    // An unknown name is not queued, so the operation LoadSceneAsync returns for it makes no
    // progress.
    if (!sceneRegistry.count(name)) {
        Log::Error("scene '" + name + "' is not registered");
        return;
    }
    loads_.push_back({name, std::move(op)});
}

void Engine::ProcessLoads() {
    if (loads_.empty()) return;
    // One load is handled per frame, in the order asked. An async load held back by
    // allowSceneActivation keeps the later ones waiting.
    PendingLoad& load = loads_.front();
    if (!load.op) {
        // Copied because the erase destroys the record. The erase comes first so that loads
        // requested by the scene's builder join a queue without this one.
        std::string name = load.name;
        loads_.erase(loads_.begin());
        ActivateScene(name);
        return;
    }
    ++load.framesLoading;
    int frames = std::max(1, settings_.asyncLoadFrames);
    // Over 3 frames progress goes about 0.3, 0.6, 0.9 and stays there until activation is allowed;
    // 1 is set once the scene is up.
    load.op->progress = std::min(0.9f, 0.9f * static_cast<float>(load.framesLoading) / static_cast<float>(frames));
    if (load.op->progress >= 0.9f && load.op->allowSceneActivation) {
        auto op = load.op;
        std::string name = load.name;
        loads_.erase(loads_.begin());
        ActivateScene(name);
        op->progress = 1.0f;
        op->isDone = true;
        op->completed.Invoke(op.get());
    }
}

void Engine::ActivateScene(const std::string& name) {
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnSceneUnloading();
    Scene old = activeScene_;
    std::vector<Ref<GameObject>> roots;
    // Trees marked by MakePersistent stay; every other root goes, with its children.
    for (GameObject* go : order_)
        if (!go->transform()->parent() && go->scene_ != kPersistentScene) roots.emplace_back(go);
    for (auto& r : roots)
        if (r) DestroyNow(r.get());
    // The old scene's memory is released before the new one is built, not at the end of the next
    // frame.
    CompactObjects();
    if (old.IsValid()) sceneUnloadedEvent.Invoke(old);
    // Changed before the builder runs, because CreateObject stamps new objects with this handle.
    activeScene_ = Scene{name, nextSceneHandle_++};
    // A copy, so a builder that changes the registry does not destroy the function it is running
    // in.
    auto builder = sceneRegistry[name].builder;
    {
        // Holds every Awake until the whole scene exists, so components can find each other
        // whatever the build order.
        BuildScope scope;
        if (builder) Guarded(builder, [&] { return "building scene '" + name + "'"; });
    }
    // By now Awake and OnEnable have run for active objects, while Start still waits for a later
    // StartPass.
    sceneLoadedEvent.Invoke(activeScene_, LoadSceneMode::Single);
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    // Written to both registries, so the running engine can load the scene now and a later engine
    // inherits it.
    PendingSceneRegistry()[name] = {builder};
    if (current) current->sceneRegistry[name] = {std::move(builder)};
}

bool SceneManager::IsRegistered(const std::string& name) {
    return current ? current->sceneRegistry.count(name) > 0 : PendingSceneRegistry().count(name) > 0;
}

// Takes effect at the end of a frame, in ProcessLoads, so the caller's scene is still there when
// this returns. The null operation marks a load without progress frames.
void SceneManager::LoadScene(const std::string& name) { Require().RequestLoad(name, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    Require().RequestLoad(name, op);
    return op;
}

Scene SceneManager::GetActiveScene() { return current ? current->ActiveScene() : Scene{}; }
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Require().sceneLoadedEvent; }
Event<Scene>& SceneManager::sceneUnloaded() { return Require().sceneUnloadedEvent; }
void SceneManager::ClearRegistry() {
    PendingSceneRegistry().clear();
    if (current) current->sceneRegistry.clear();
}

// ---------------------------------------------------------------------------
// Time

float Time::deltaTime() { return current ? current->deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { return current ? current->unscaledDeltaTime : 0.0f; }
float Time::time() { return current ? static_cast<float>(current->gameTime) : 0.0f; }
// Keeps the precision that the float version loses: past 65536 seconds a float moves in steps of
// about 0.008.
double Time::timeAsDouble() { return current ? current->gameTime : 0.0; }
float Time::unscaledTime() { return current ? static_cast<float>(current->realTime) : 0.0f; }
float Time::realtimeSinceStartup() { return current ? static_cast<float>(current->realTime) : 0.0f; }
double Time::realtimeSinceStartupAsDouble() { return current ? current->realTime : 0.0; }
float Time::fixedDeltaTime() { return current ? current->Settings().fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero or less is ignored: Step subtracts this value per fixed step, so a zero would never use
    // up the accumulated time.
    if (current && dt > 0) const_cast<EngineSettings&>(current->Settings()).fixedDeltaTime = dt;
}
float Time::timeScale() { return current ? current->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
    // Zero pauses the game clock while the real one runs on; a negative scale counts as zero, so
    // time does not go backwards.
    if (current) current->timeScale = std::max(0.0f, scale);
}
long long Time::frameCount() { return current ? current->frameCount : 0; }

// ---------------------------------------------------------------------------
// GameObject and Component

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool active) {
    return Require().CreateObject(name, parent, active);
}

GameObject::~GameObject() = default;

// Works from the parent's stored flag, so parents must be refreshed before their children, as the
// recursion does. It only updates flags and hook states; hooks run later, from
// ObjectActivationChanged.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (was != activeInHierarchy_) {
        const bool hooked = current && (hookMask_ & (kHookUpdate | kHookLateUpdate | kHookFixedUpdate));
        for (auto& c : components_) {
            c->RefreshActiveAndEnabled();
            if (hooked && c->started_) current->HookStateChanged(c.get());
        }
    }
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    // The whole subtree has its new flags before the first hook runs, so no hook sees it half
    // switched.
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes, and no hook runs until the parent is
    // switched on.
    if (was != now && current && !IsDestroying()) current->ObjectActivationChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint32_t hookMask) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->hookMask_ = hookMask;
    raw->sequence_ = nextSequence_++;
    raw->RefreshActiveAndEnabled();
    hookMask_ |= hookMask;
    // Owned by the object before the engine hears of it, since ComponentAttached may run Awake at
    // once, and Awake may look up components here.
    components_.push_back(std::move(c));
    if (current) current->ComponentAttached(raw);
}

GameObject* GameObject::Find(const std::string& name) {
    if (!current) return nullptr;
    // "Root/Arm/Hand" looks for an active parentless "Root" and passes "Arm/Hand" to
    // Transform::Find. Without a slash the name matches at any depth. The first match in creation
    // order wins.
    size_t slash = name.find('/');
    std::string first = name.substr(0, slash);
    for (GameObject* go : current->Objects()) {
        if (go->IsDestroying() || !go->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (go->name == name) return go;
        } else if (go->name == first && !go->transform()->parent()) {
            Transform* t = go->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

// Returns the earliest created match; inactive objects are not found.
GameObject* GameObject::FindWithTag(const std::string& tag) {
    if (!current) return nullptr;
    for (GameObject* go : current->Objects())
        if (!go->IsDestroying() && go->tag == tag && go->activeInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    if (!current) return out;
    for (GameObject* go : current->Objects())
        if (!go->IsDestroying() && go->tag == tag && go->activeInHierarchy()) out.push_back(go);
    return out;
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Updated before the engine is told, so OnEnable and OnDisable already see the new value.
    RefreshActiveAndEnabled();
    if (current && !IsDestroying()) current->ComponentEnabledChanged(this);
}

void Component::SetFixedUpdateWanted(bool wanted) {
    // The flag is stored inverted, so being equal to wanted means a change: wanting false while
    // off is false goes on to switch it off.
    if (fixedUpdateOff_ != wanted) return;
    fixedUpdateOff_ = !wanted;
    if (current && started_ && !IsDestroying() && (hookMask_ & kHookFixedUpdate)) current->HookStateChanged(this);
}

void Component::SetUpdateWanted(bool wanted) {
    if (updateOff_ != wanted) return;
    updateOff_ = !wanted;
    // Before Start there is nothing to update, since StateOf counts an unstarted component as idle
    // and StartPass renews the byte.
    if (current && started_ && !IsDestroying() && (hookMask_ & kHookUpdate)) current->HookStateChanged(this);
}

// A stored answer made of three flags: whoever changes enabled_, destroying_ or the object's
// activity has to renew it.
void Component::RefreshActiveAndEnabled() {
    activeAndEnabled_ = enabled_ && gameObject_->activeInHierarchy_ && !destroying_;
}

void Component::Invoke(const std::string& key, std::function<void()> fn, float delay, bool realtime) {
    // A repeat of 0 makes RunInvocations cancel the record after its first run.
    Require().AddInvocation(this, key, std::move(fn), delay, 0.0f, realtime);
}
void Component::InvokeRepeating(const std::string& key, std::function<void()> fn, float delay, float repeatRate) {
    // Uses the game clock. A repeatRate of zero or less runs once.
    Require().AddInvocation(this, key, std::move(fn), delay, repeatRate, false);
}
void Component::CancelInvoke(const std::string& key) {
    // Quietly does nothing without an engine, unlike Invoke, so it can be called during teardown.
    if (current) current->CancelInvocations(this, &key);
}
void Component::CancelInvoke() {
    if (current) current->CancelInvocations(this, nullptr);
}
bool Component::IsInvoking(const std::string& key) const { return current && current->HasInvocation(this, &key); }
bool Component::IsInvoking() const { return current && current->HasInvocation(this, nullptr); }

RoutineId Component::StartCoroutine(Routine routine) { return Require().AddRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) {
    if (current) current->StopRoutine(id);
}
void Component::StopAllCoroutines() {
    if (current) current->StopRoutines(this);
}
bool Component::IsRoutineRunning(RoutineId id) const { return current && current->RoutineRunning(id); }

// The object stays usable for the rest of the frame even with no delay, because the request is
// only queued.
void Destroy(Object* obj, float delay) { Require().MarkDestroy(obj, delay); }
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) Require().MakePersistent(obj);
}

} // namespace engine
