#pragma once
// The global registry through which services, controllers and windows find
// each other, by exact type or by string key, with one-shot and live callbacks
// that run when an object registers.
//
//   TarvelInjector::the().SetObject<UIController>(this);
//   auto* ui = TarvelInjector::the().InjectInstance<UIController>();   // check for null
//   auto* ui = TarvelInjector::the().TryGet<UIController>();           // null for another class too
//   TarvelInjector::the().TryOrDelegateInjection<UIController>(engine::Bind(this, &Foo::OnUI));
//
// What an entry holds (InjectedObject):
// - an engine Object (component, game object, engine data asset) is held as an
//   engine::Ref: registering never keeps it alive, and once it is destroyed the
//   entry stays present (HasInstance is true) but reads null;
// - a plain object handed over as std::shared_ptr is held weakly: it reads null
//   once its last owner lets go;
// - a plain object handed over as a raw pointer is held as it is: its owner
//   promises to remove it (RemoveObject) before deleting it.
// A plain object is found only as the class it was handed over as (that is its
// run-time class here); an engine Object as any class it really is.
// A null entry is an entry too: HasInstance answers true and lookups give null.
//
// Type entries are keyed by the exact type argument (std::type_index); an
// object is not visible under its base classes. Key entries are a separate name
// space. Callbacks are engine::Delegates, so "the same function on the same
// receiver" compares equal for removal; a delegate whose receiver was destroyed
// is skipped when its turn comes.
//
// A callback that throws stops the run: the exception leaves SetObject or
// RemoveObject, the callbacks after it are not called, and a one-shot queue that
// was being run stays whole (it runs again from its first callback at the next
// registration). Callbacks added to a queue while it runs wait for the next run;
// callbacks removed while it runs are not called.
//
// Main thread only. The registry lives for the whole process; tests clear it
// with ResetForTests().
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ref.h"

// A lookup whose entry holds an object of another class.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readable name of a type, used as its full type name in texts.
template <class T>
std::string TarvelTypeName() {
    return engine::DemangleTypeName(typeid(T).name());
}

// One registered object (see the header comment for the three ways it is held).
class InjectedObject {
public:
    InjectedObject() = default;
    InjectedObject(std::nullptr_t) {}

    template <class T>
    InjectedObject(T* instance) {
        static_assert(std::is_class_v<T>, "only class objects can be registered");
        if (!instance) return;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            kind_ = Kind::Engine;
            ref_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(instance));
            runtimeType_ = std::type_index(typeid(*instance));
        } else {
            kind_ = Kind::Raw;
            SetPlain(instance);
        }
    }

    template <class T>
    InjectedObject(std::shared_ptr<T> instance) {
        static_assert(std::is_class_v<T>, "only class objects can be registered");
        if (!instance) return;
        kind_ = Kind::Shared;
        weak_ = std::weak_ptr<void>(std::static_pointer_cast<void>(instance));
        SetPlain(instance.get());
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            object_ = instance.get();
            runtimeType_ = std::type_index(typeid(*instance));
        }
    }

    // The object as a T: null when the entry holds null or its object is gone;
    // InvalidCastError when the object is not a T.
    template <class T>
    T* As() const {
        if (T* t = TryAs<T>()) return t;
        if (!IsAlive()) return nullptr;
        const std::string held =
            kind_ == Kind::Engine ? ref_.get()->TypeName() : engine::DemangleTypeName(runtimeType_.name());
        throw InvalidCastError("cannot cast " + held + " to " + TarvelTypeName<T>());
    }

    // The object as a T, or null: the entry holds null, its object is gone, or it is not a T.
    template <class T>
    T* TryAs() const {
        static_assert(std::is_class_v<T>, "lookups are by class type");
        switch (kind_) {
        case Kind::Null:
            return nullptr;
        case Kind::Engine:
            return dynamic_cast<T*>(ref_.get());
        case Kind::Shared:
            if (weak_.expired()) return nullptr;
            break;
        case Kind::Raw:
            break;
        }
        if (storedType_ == std::type_index(typeid(T))) return static_cast<T*>(plain_);
        return object_ ? dynamic_cast<T*>(object_) : nullptr;
    }

    // The object still exists (a null entry does not).
    bool IsAlive() const {
        switch (kind_) {
        case Kind::Null: return false;
        case Kind::Engine: return ref_.get() != nullptr;
        case Kind::Shared: return !weak_.expired();
        case Kind::Raw: return true;
        }
        return false;
    }
    bool IsNull() const { return kind_ == Kind::Null; }

    // The run-time class of an engine Object, the class a plain object was
    // handed over as, std::nullptr_t for null; it stays known after the object is gone.
    std::type_index RuntimeType() const { return runtimeType_; }

private:
    enum class Kind { Null, Engine, Shared, Raw };

    template <class T>
    void SetPlain(T* p) {
        plain_ = const_cast<void*>(static_cast<const void*>(p));
        // A plain object is known by the class it was handed over as.
        storedType_ = std::type_index(typeid(T));
        runtimeType_ = storedType_;
    }

    Kind kind_ = Kind::Null;
    engine::Ref<engine::Object> ref_;
    std::weak_ptr<void> weak_;
    void* plain_ = nullptr;
    engine::Object* object_ = nullptr;  // shared engine objects, for casts to their bases
    std::type_index storedType_{typeid(std::nullptr_t)};
    std::type_index runtimeType_{typeid(std::nullptr_t)};
};

namespace tarvel_detail {

// A queued callback, comparable with another callback of the same kind.
class InjectionCallback {
public:
    virtual ~InjectionCallback() = default;
    virtual void Invoke(const InjectedObject& value) const = 0;
    virtual bool Equals(const InjectionCallback& other) const = 0;
};

template <class T>
class TypedInjectionCallback final : public InjectionCallback {
public:
    explicit TypedInjectionCallback(engine::Delegate<void(T*)> fn) : fn_(std::move(fn)) {}
    void Invoke(const InjectedObject& value) const override {
        T* typed = value.As<T>();
        fn_(typed);
    }
    bool Equals(const InjectionCallback& other) const override {
        auto* o = dynamic_cast<const TypedInjectionCallback*>(&other);
        return o && o->fn_ == fn_;
    }

private:
    engine::Delegate<void(T*)> fn_;
};

using CallbackPtr = std::shared_ptr<const InjectionCallback>;
using Queue = std::vector<CallbackPtr>;

template <class Key>
struct Tables {
    std::map<Key, InjectedObject> objects;
    std::map<Key, Queue> delegatedCalls;
    std::map<Key, Queue> liveDelegatedCalls;

    void Clear() {
        objects.clear();
        delegatedCalls.clear();
        liveDelegatedCalls.clear();
    }
};

} // namespace tarvel_detail

// The callback of a delegation: it receives the registered object as a T, or null.
template <class T>
using DelegatedInjection = engine::Delegate<void(T*)>;

class TarvelInjector {
public:
    using TypeKey = std::type_index;

    // The single registry, made on first use.
    static TarvelInjector& the();
    // Empties all six tables (tests; the game never resets the registry).
    static void ResetForTests();

    // --- registration ------------------------------------------------------
    // Stores the entry (replacing any earlier one), then runs the delegations.
    template <class T>
    void SetObject(T* instance) { SetObject(Type<T>(), InjectedObject(instance)); }
    template <class T>
    void SetObject(std::shared_ptr<T> instance) { SetObject(Type<T>(), InjectedObject(std::move(instance))); }
    template <class T>
    void SetObject(std::nullptr_t) { SetObject(Type<T>(), InjectedObject()); }
    void SetObject(TypeKey objectType, InjectedObject instance);
    void SetObject(const std::string& key, InjectedObject instance);

    // --- lookup ------------------------------------------------------------
    template <class T>
    T* InjectInstance() const { return Lookup<T>(byType_, Type<T>()); }
    template <class T>
    T* InjectInstance(const std::string& key) const { return Lookup<T>(byKey_, key); }

    // The registered T, or null where there is none, it is gone or it is of another class; never throws.
    template <class T>
    T* TryGet() const {
        auto it = byType_.objects.find(Type<T>());
        return it == byType_.objects.end() ? nullptr : it->second.template TryAs<T>();
    }

    template <class T>
    bool TryInjectInstance(T*& instance) const { return TryLookup<T>(byType_, Type<T>(), instance); }
    template <class T>
    bool TryInjectInstance(const std::string& key, T*& instance) const { return TryLookup<T>(byKey_, key, instance); }

    template <class T>
    bool HasInstance() const { return byType_.objects.count(Type<T>()) > 0; }
    bool HasInstance(const std::string& key) const { return byKey_.objects.count(key) > 0; }

    // --- removal -------------------------------------------------------------
    // Drops the entry. With clearLiveDelegations, then runs the delegations with
    // null and empties the live queues of every type (every key, for the key form).
    template <class T>
    void RemoveObject(bool clearLiveDelegations) { RemoveObject(Type<T>(), clearLiveDelegations); }
    void RemoveObject(TypeKey objectType, bool clearLiveDelegations);
    void RemoveObject(const std::string& key, bool clearLiveDelegations);

    // --- delegation ------------------------------------------------------------
    // Calls `function` at once when an entry exists (a null one too); otherwise
    // queues it to run once at the next registration.
    template <class T>
    void TryOrDelegateInjection(DelegatedInjection<T> function) {
        TryOrDelegate(byType_, Type<T>(), Wrap<T>(std::move(function)));
    }
    template <class T = engine::Object>
    void TryOrDelegateInjection(const std::string& key, DelegatedInjection<T> function) {
        TryOrDelegate(byKey_, key, Wrap<T>(std::move(function)));
    }

    // Removes every queued one-shot callback equal to `function`.
    template <class T>
    void RemoveDelegatedInjection(const DelegatedInjection<T>& function) {
        RemoveEqual(byType_.delegatedCalls, Type<T>(), tarvel_detail::TypedInjectionCallback<T>(function));
    }
    template <class T = engine::Object>
    void RemoveDelegatedInjection(const std::string& key, const DelegatedInjection<T>& function) {
        RemoveEqual(byKey_.delegatedCalls, key, tarvel_detail::TypedInjectionCallback<T>(function));
    }

    // Drops the whole one-shot queue; the callback argument plays no part.
    template <class T>
    void RemoveAllDelegatedInjection(const DelegatedInjection<T>& function = {}) {
        byType_.delegatedCalls.erase(Type<T>());
    }
    template <class T = engine::Object>
    void RemoveAllDelegatedInjection(const std::string& key, const DelegatedInjection<T>& function = {}) {
        byKey_.delegatedCalls.erase(key);
    }

    // Queues `function` to run at every later registration (never at once) and
    // at a removal that clears live delegations.
    template <class T>
    void LiveReferenceDelegation(DelegatedInjection<T> function) {
        byType_.liveDelegatedCalls[Type<T>()].push_back(Wrap<T>(std::move(function)));
    }
    template <class T = engine::Object>
    void LiveReferenceDelegation(const std::string& key, DelegatedInjection<T> function) {
        byKey_.liveDelegatedCalls[key].push_back(Wrap<T>(std::move(function)));
    }

    template <class T>
    void RemoveLiveDelegation(const DelegatedInjection<T>& function) {
        RemoveEqual(byType_.liveDelegatedCalls, Type<T>(), tarvel_detail::TypedInjectionCallback<T>(function));
    }
    template <class T = engine::Object>
    void RemoveLiveDelegation(const std::string& key, const DelegatedInjection<T>& function) {
        RemoveEqual(byKey_.liveDelegatedCalls, key, tarvel_detail::TypedInjectionCallback<T>(function));
    }

    template <class T>
    void RemoveAllLiveDelegation() { byType_.liveDelegatedCalls.erase(Type<T>()); }
    void RemoveAllLiveDelegation(const std::string& key) { byKey_.liveDelegatedCalls.erase(key); }

    // Empties the four callback tables; entries stay.
    void ClearAllDelegations();

    // --- helpers -----------------------------------------------------------------
    // Takes the holder's component of type T, registers it under T and returns it.
    template <class T>
    static T* GetAndSetObjectComponent(engine::GameObject* holder) {
        T* c = holder ? holder->GetComponent<T>() : nullptr;
        the().SetObject<T>(c);
        return c;
    }
    template <class T>
    static T* GetAndSetObjectComponent(engine::GameObject* holder, const std::string& key) {
        T* c = holder ? holder->GetComponent<T>() : nullptr;
        the().SetObject(key, InjectedObject(c));
        return c;
    }

    template <class T>
    static TypeKey Type() { return TypeKey(typeid(T)); }

private:
    TarvelInjector() = default;

    template <class T>
    static tarvel_detail::CallbackPtr Wrap(DelegatedInjection<T> fn) {
        return std::make_shared<tarvel_detail::TypedInjectionCallback<T>>(std::move(fn));
    }

    template <class T, class Key>
    static T* Lookup(const tarvel_detail::Tables<Key>& tables, const Key& key) {
        auto it = tables.objects.find(key);
        return it == tables.objects.end() ? nullptr : it->second.template As<T>();
    }
    template <class T, class Key>
    static bool TryLookup(const tarvel_detail::Tables<Key>& tables, const Key& key, T*& out) {
        auto it = tables.objects.find(key);
        if (it == tables.objects.end()) {
            out = nullptr;
            return false;
        }
        out = it->second.template As<T>();
        return true;
    }

    template <class Key>
    static void Store(tarvel_detail::Tables<Key>& tables, const Key& key, InjectedObject instance);
    template <class Key>
    static void Remove(tarvel_detail::Tables<Key>& tables, const Key& key, bool clearLiveDelegations);
    template <class Key>
    static void TryOrDelegate(tarvel_detail::Tables<Key>& tables, const Key& key, tarvel_detail::CallbackPtr cb);
    template <class Key>
    static void RunDelegations(tarvel_detail::Tables<Key>& tables, const Key& key, const InjectedObject& value);
    template <class Key>
    static void RemoveEqual(std::map<Key, tarvel_detail::Queue>& table, const Key& key,
                            const tarvel_detail::InjectionCallback& like);

    static std::unique_ptr<TarvelInjector> _instance;

    tarvel_detail::Tables<TypeKey> byType_;
    tarvel_detail::Tables<std::string> byKey_;
};
