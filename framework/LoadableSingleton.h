#pragma once
// A start-up manager reachable through Instance() once its object exists.
// The record is set when the object is created; a second object of the class
// replaces it. It reads null before the object exists and after it is
// destroyed, so callers test Instance() (and IsAvailable) before use.
#include <typeinfo>

#include "engine/Ref.h"
#include "framework/ILoadable.h"

namespace BriselSDK {

template <class T>
class LoadableSingleton : public ILoadable {
public:
    static T* Instance() { return s_Instance.get(); }

    void StartLoading(bool allDependenciesReady) override {}
    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        if (!self) throw std::bad_cast();
        s_Instance = engine::Ref<T>(self);
    }

    static void ResetForTests() { s_Instance.reset(); }

protected:
    static inline engine::Ref<T> s_Instance;
};

} // namespace BriselSDK

template <class T>
using LoadableSingleton = BriselSDK::LoadableSingleton<T>;
