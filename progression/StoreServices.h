#pragma once
// What the store's windows share: a template list's entry or null, and the
// interface sound played when the sound controller is there.
#include <vector>

#include "engine/Ref.h"

#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

namespace store {

// The entry of a template's list, or null when the template has fewer.
template <class T>
T* At(std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

inline void Sound(SfxUI sfx) {
    if (auto* controller = TarvelInjector::the().TryGet<SfxUIController>()) controller->PlaySound(sfx);
}

} // namespace store
