#pragma once
// The framework's events. An owner keeps a signal as a field and calls
// Dispatch; listeners add and remove their callbacks explicitly. Callbacks run
// in the order they were added and are permanent, single or counted.
//
//   onTimerFinished.AddCallback(engine::Bind(this, &Window::Close));
//   onTimerFinished.RemoveCallback(engine::Bind(this, &Window::Close), false);
//
// Dispatch walks the list remembering, before each call, the handle that
// follows the current one: a callback may remove itself (or others) while it
// runs, and a handle appended during the walk still runs in it unless it was
// appended while the last handle ran. A throwing callback stops the dispatch and
// the exception reaches the caller; that handle's count is not decreased.
//
// Main thread only; no locks.
#include <memory>
#include <utility>

#include "engine/Delegate.h"

namespace tarvel_detail {

// A list of handles that a dispatch can walk while callbacks change it. A
// removed handle keeps its forward link, so a walk that stands on it, or
// remembered it, goes on to the next handle that is still listed.
template <class Handle>
class HandleList {
public:
    using Callback = typename Handle::Callback;

    HandleList() = default;
    HandleList(const HandleList&) = delete;
    HandleList& operator=(const HandleList&) = delete;
    ~HandleList() { Clear(); }

    void Append(Callback cb, int count) {
        auto h = std::make_shared<Handle>();
        h->callback = std::move(cb);
        h->dispatchCount = count;
        h->listed = true;
        h->prev = tail_;
        if (tail_) tail_->next = h;
        else head_ = h;
        tail_ = h.get();
        ++count_;
    }

    bool Has(const Callback& cb) const {
        for (Handle* h = head_.get(); h; h = h->next.get())
            if (h->callback == cb) return true;
        return false;
    }

    void Remove(const Callback& cb, bool removeAll) {
        for (std::shared_ptr<Handle> h = head_; h;) {
            std::shared_ptr<Handle> next = h->next;
            if (h->callback == cb) {
                Unlink(h.get());
                if (!removeAll) return;
            }
            h = std::move(next);
        }
    }

    void Clear() {
        // Unlink front to back without recursion through the links.
        while (head_) Unlink(head_.get());
    }

    int Count() const { return count_; }

    template <class Call>
    void Dispatch(Call&& call) {
        std::shared_ptr<Handle> current = head_;
        while (current) {
            std::shared_ptr<Handle> remembered = current->next;
            call(current->callback);
            if (current->dispatchCount != -1) {
                --current->dispatchCount;
                if (current->dispatchCount <= 0 && current->listed) Unlink(current.get());
            }
            while (remembered && !remembered->listed) remembered = remembered->next;
            current = std::move(remembered);
        }
    }

private:
    void Unlink(Handle* h) {
        if (!h->listed) return;
        h->listed = false;
        --count_;
        // Keep the handle alive until it is off the list (head_ or a prev may own it).
        std::shared_ptr<Handle> self = h->prev ? h->prev->next : head_;
        if (h->prev) h->prev->next = h->next;
        else head_ = h->next;
        if (h->next) h->next->prev = h->prev;
        else tail_ = h->prev;
        h->prev = nullptr;
        // h->next stays: a walk standing on h continues from there.
    }

    std::shared_ptr<Handle> head_;
    Handle* tail_ = nullptr;
    int count_ = 0;
};

} // namespace tarvel_detail

// One entry of a plain signal; a distinct object per addition.
struct TarvelSignalHandle {
    using Callback = engine::Delegate<void()>;
    Callback callback;
    int dispatchCount = -1;   // -1 unlimited; otherwise dispatches still to come

    // List links (walk bookkeeping).
    bool listed = false;
    std::shared_ptr<TarvelSignalHandle> next;
    TarvelSignalHandle* prev = nullptr;
};

class TarvelSignal {
public:
    using SignalCallback = engine::Delegate<void()>;

    void AddCallback(SignalCallback callback) { callbackList.Append(std::move(callback), -1); }
    void AddSingleCallback(SignalCallback callback) { callbackList.Append(std::move(callback), 1); }
    void AddCountedCallback(SignalCallback callback, int count) {
        if (count > 0) callbackList.Append(std::move(callback), count);
    }
    bool HasCallback(const SignalCallback& callback) const { return callbackList.Has(callback); }
    void RemoveCallback(const SignalCallback& callback, bool removeAll = false) {
        callbackList.Remove(callback, removeAll);
    }
    void RemoveAllCallbacks() { callbackList.Clear(); }
    int CallbackCount() const { return callbackList.Count(); }

    void Dispatch() {
        callbackList.Dispatch([](const SignalCallback& cb) { cb(); });
    }

private:
    tarvel_detail::HandleList<TarvelSignalHandle> callbackList;
};

// One entry of a typed signal.
template <class T>
struct TarvelTypedSignalHandle {
    using Callback = engine::Delegate<void(T)>;
    Callback callback;
    int dispatchCount = -1;

    bool listed = false;
    std::shared_ptr<TarvelTypedSignalHandle> next;
    TarvelTypedSignalHandle* prev = nullptr;
};

// A signal that carries one value; Dispatch() without a value sends T's default.
template <class T>
class TarvelTypedSignal {
public:
    using SignalTypedCallback = engine::Delegate<void(T)>;

    void AddCallback(SignalTypedCallback callback) { callbackList.Append(std::move(callback), -1); }
    void AddSingleCallback(SignalTypedCallback callback) { callbackList.Append(std::move(callback), 1); }
    void AddCountedCallback(SignalTypedCallback callback, int count) {
        if (count > 0) callbackList.Append(std::move(callback), count);
    }
    bool HasCallback(const SignalTypedCallback& callback) const { return callbackList.Has(callback); }
    void RemoveCallback(const SignalTypedCallback& callback, bool removeAll = false) {
        callbackList.Remove(callback, removeAll);
    }
    void RemoveAllCallbacks() { callbackList.Clear(); }
    int CallbackCount() const { return callbackList.Count(); }

    void Dispatch() { Dispatch(T{}); }
    void Dispatch(T value) {
        callbackList.Dispatch([&value](const SignalTypedCallback& cb) { cb(value); });
    }

private:
    tarvel_detail::HandleList<TarvelTypedSignalHandle<T>> callbackList;
};
