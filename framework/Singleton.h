#pragma once
// A component reached through Instance(): the one found in the loaded scenes,
// or else a new object "(singleton) <type name>" made on first access and kept
// across scene loads.
//
// The record is a weak handle: when the recorded object is destroyed, the next
// access finds or makes another one. Only quitting the application closes the
// door: from then on Instance() answers null with a warning, so hooks that run
// while the application shuts down do not make new objects.
//
// A subclass that overrides OnApplicationQuit calls this base version.
//
// The statics belong to the type argument: a class deriving from Singleton<X>
// shares X's record, lock and flag.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + FullName() +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // Recursive: a T made here may read Instance() in its own Awake.
        std::lock_guard<std::recursive_mutex> lock(_lock);
        if (_instance) return _instance.get();

        _instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        const size_t count = engine::FindObjectsOfType<T>().size();
        if (count > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning "
                "the scene might fix it.");
        } else if (!_instance) {
            if (!engine::Engine::Current()) return nullptr;
            engine::GameObject* holder = engine::GameObject::Create("(singleton) " + FullName());
            T* made = holder->AddComponent<T>();
            _instance = engine::Ref<T>(made);
            engine::DontDestroyOnLoad(holder);
            engine::Log::Info("[Singleton] An instance of " + FullName() + " is needed in the scene, so '" +
                              holder->name + "' was created to persist across scenes.");
        } else {
            engine::Log::Info("[Singleton] Using instance already created: " + _instance->gameObject()->name);
        }
        return _instance.get();
    }

    void OnApplicationQuit() override { applicationIsQuitting = true; }

    static void ResetForTests() {
        _instance.reset();
        applicationIsQuitting = false;
    }

protected:
    static std::string FullName() { return engine::DemangleTypeName(typeid(T).name()); }

    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};
