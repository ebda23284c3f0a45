/*
 * Opens the store window on a given panel through its UIStoreMenu, inactive children included; a
 * null store or missing menu only logs a warning.
 */
#include "progression/GemStoreHooks.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/UIStoreMenu.h"

void GemStoreHooks::InitializeStore(engine::GameObject* store, int panel) {
    auto* menu = store ? store->GetComponentInChildren<UIStoreMenu>(true) : nullptr;
    if (!menu) {
        engine::Log::Warning("the store window has no UIStoreMenu");
        return;
    }
    menu->Initialize(panel);
}
