#pragma once
#include <array>
#include <cstddef>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

namespace detail {
inline uint64_t NextLambdaId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace detail

template <class Sig>
class Delegate;

// A callback that can be compared: "the same function on the same receiver".
// Member functions bound to a receiver and free functions compare equal to a
// fresh delegate of the same pair; lambdas only equal their own copies.
// A delegate whose receiver (an engine Object) was destroyed is not called.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        fn_ = fn;
        std::memcpy(key_.data(), &fn, sizeof(fn));
        kind_ = Kind::Free;
    }

    template <class C>
    Delegate(C* receiver, R (C::*method)(A...)) {
        static_assert(sizeof(method) <= sizeof(Key), "member pointer too large");
        receiver_ = receiver;
        std::memcpy(key_.data(), &method, sizeof(method));
        kind_ = Kind::Member;
        if constexpr (std::is_base_of_v<Object, C>) {
            if (receiver) life_ = static_cast<const Object*>(receiver)->Life();
        }
        thunk_ = [](const void* r, const Key& key, A... a) -> R {
            R (C::*m)(A...);
            std::memcpy(&m, key.data(), sizeof(m));
            return (static_cast<C*>(const_cast<void*>(r))->*m)(std::forward<A>(a)...);
        };
    }

    template <class C>
    Delegate(const C* receiver, R (C::*method)(A...) const) {
        static_assert(sizeof(method) <= sizeof(Key), "member pointer too large");
        receiver_ = receiver;
        std::memcpy(key_.data(), &method, sizeof(method));
        kind_ = Kind::Member;
        if constexpr (std::is_base_of_v<Object, C>) {
            if (receiver) life_ = static_cast<const Object*>(receiver)->Life();
        }
        thunk_ = [](const void* r, const Key& key, A... a) -> R {
            R (C::*m)(A...) const;
            std::memcpy(&m, key.data(), sizeof(m));
            return (static_cast<const C*>(r)->*m)(std::forward<A>(a)...);
        };
    }

    // Any other callable: equal only to its own copies.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, A...> &&
                                               !std::is_pointer_v<std::decay_t<F>> &&
                                               !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F f) : kind_(Kind::Lambda), fn_(std::move(f)), lambdaId_(detail::NextLambdaId()) {}

    // A lambda bound to a receiver's lifetime: not called once the receiver is destroyed.
    template <class F>
    static Delegate Owned(const Object* owner, F f) {
        Delegate d(std::move(f));
        if (owner) d.life_ = owner->Life();
        return d;
    }

    bool IsBound() const { return kind_ != Kind::None; }
    explicit operator bool() const { return IsBound(); }
    // False once a bound receiver has been destroyed.
    bool IsAlive() const { return kind_ != Kind::None && life_.Alive(); }
    const void* Target() const { return receiver_; }

    R operator()(A... a) const {
        if (!IsAlive()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        if (thunk_) return thunk_(receiver_, key_, std::forward<A>(a)...);
        return fn_(std::forward<A>(a)...);
    }

    bool operator==(const Delegate& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
        case Kind::None: return true;
        case Kind::Lambda: return lambdaId_ == o.lambdaId_;
        case Kind::Free: return key_ == o.key_;
        case Kind::Member: return receiver_ == o.receiver_ && key_ == o.key_;
        }
        return false;
    }

private:
    using Key = std::array<unsigned char, 16>;
    enum class Kind : uint8_t { None, Free, Member, Lambda };
    // What a raise reads comes first.
    Kind kind_ = Kind::None;
    Life life_;  // the empty life when bound to no object: always alive
    // A member function is called through a plain function that takes the
    // method from key_: held in a std::function, receiver and method would not
    // fit its inline space and would sit in a block of their own, one more
    // cache miss for every raise in a crowd.
    R (*thunk_)(const void*, const Key&, A...) = nullptr;
    const void* receiver_ = nullptr;
    Key key_{};
    std::function<R(A...)> fn_;
    uint64_t lambdaId_ = 0;
};

// Bind(this, &Class::Method) reads better at call sites than the constructor.
template <class C, class R, class... A>
Delegate<R(A...)> Bind(C* receiver, R (C::*method)(A...)) {
    return Delegate<R(A...)>(receiver, method);
}

// A list of delegates raised over a snapshot, in insertion order. The snapshot is
// the list itself, shared while a raise holds it: changes during the raise copy
// it first, so a raise costs no copy of the handlers.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;
    void Add(Handler h) { Own().push_back(std::move(h)); }
    // Removes the last matching handler, as multicast removal does.
    bool Remove(const Handler& h) {
        if (!handlers_) return false;
        for (size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == h) {
                Own().erase(i);
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }
    void Clear() { handlers_.reset(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    bool Contains(const Handler& h) const {
        if (handlers_)
            for (size_t i = 0; i < handlers_->size(); ++i) if ((*handlers_)[i] == h) return true;
        return false;
    }
    // Handlers added during the raise wait for the next one; a failing handler
    // is logged and the rest still run.
    void Invoke(A... a) const {
        if (!handlers_) return;
        // Held here too: a handler may change the list or destroy this event's owner.
        const std::shared_ptr<const List> snapshot = handlers_;
        const List& list = *snapshot;
        for (size_t i = 0; i < list.size(); ++i) {
            try {
                list[i](a...);
            } catch (const std::exception& e) {
                Log::Error(std::string("event handler failed: ") + e.what());
            } catch (...) {
                Log::Error("event handler failed");
            }
        }
    }

private:
    // The first handlers are held in the list itself, beside its counts: an
    // event mostly has one or two, and a raise then reads one block, not two.
    class List {
    public:
        size_t size() const { return count_; }
        const Handler& operator[](size_t i) const { return i < kInline ? local_[i] : rest_[i - kInline]; }
        Handler& operator[](size_t i) { return i < kInline ? local_[i] : rest_[i - kInline]; }
        void push_back(Handler h) {
            if (count_ < kInline) local_[count_] = std::move(h);
            else rest_.push_back(std::move(h));
            ++count_;
        }
        void erase(size_t i) {
            for (size_t k = i; k + 1 < count_; ++k) (*this)[k] = std::move((*this)[k + 1]);
            --count_;
            if (count_ >= kInline) rest_.pop_back();
            else local_[count_] = Handler{};
        }

    private:
        static constexpr size_t kInline = 2;
        std::array<Handler, kInline> local_;
        size_t count_ = 0;
        std::vector<Handler> rest_;
    };
    List& Own() {
        if (!handlers_) handlers_ = std::make_shared<List>();
        else if (handlers_.use_count() > 1) handlers_ = std::make_shared<List>(*handlers_);
        return *handlers_;
    }
    std::shared_ptr<List> handlers_;
};

} // namespace engine
