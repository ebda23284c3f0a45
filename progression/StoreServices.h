#pragma once
// Look-ups the store's windows share: a registered service or null, and the
// interface sound played when the sound controller is there.
#include <exception>
#include <vector>

#include "engine/Ref.h"

#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

namespace store {

template <class T>
T* Find() {
    T* found = nullptr;
    try {
        TarvelInjector::the().TryInjectInstance<T>(found);
    } catch (const std::exception&) {
        found = nullptr;
    }
    return found;
}

// The entry of a template's list, or null when the template has fewer.
template <class T>
T* At(std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

inline void Sound(SfxUI sfx) {
    if (auto* controller = Find<SfxUIController>()) controller->PlaySound(sfx);
}

} // namespace store
