#pragma once
// A component that records itself when its object is created and is never made
// on demand: callers check Instance() for null. The record reads null once the
// object is destroyed.
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace BriselSDK {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return s_Instance.get(); }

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
