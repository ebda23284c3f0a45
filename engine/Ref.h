#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak handle to an engine object. Reads null once the target is destroyed,
// so "look it up and check for null" is always safe. Plain data: copying one
// touches neither the target nor a shared count.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            life_ = static_cast<const Object*>(target)->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (U* p = other.get()) {
            ptr_ = static_cast<T*>(p);
            life_ = other.life_;
        }
    }

    T* get() const { return life_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Identity, even after the target died (a dead Ref equals null too).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    Life life_;
};

static_assert(std::is_trivially_copyable_v<Ref<Object>>);

// Safe dynamic cast through a Ref.
template <class T, class U>
T* RefCast(const Ref<U>& r) {
    return dynamic_cast<T*>(r.get());
}

} // namespace engine
