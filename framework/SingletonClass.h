#pragma once
// A plain object made with its parameterless constructor on first use and kept
// until the process ends. No lock: main thread only.
#include <memory>

template <class T>
class SingletonClass {
public:
    static T* Instance() {
        if (!_instance) _instance.reset(new T());
        return _instance.get();
    }

protected:
    SingletonClass() = default;

private:
    static inline std::unique_ptr<T> _instance;
};
