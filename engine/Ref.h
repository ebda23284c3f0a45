#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak handle to an engine object. Reads null once the target is destroyed,
// so "look it up and check for null" is always safe.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Identity, even after the target died (a dead Ref equals null too).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Object::LifeToken> life_;
};

// Safe dynamic cast through a Ref.
template <class T, class U>
T* RefCast(const Ref<U>& r) {
    return dynamic_cast<T*>(r.get());
}

} // namespace engine
