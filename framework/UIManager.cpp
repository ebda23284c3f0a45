/*
 * Turns a Window value into a live window. Awake registers the manager with the injector and
 * records a path for each template that exists. OpenWindow looks first for a kept instance, then
 * for a recorded path to build one from, and stores the new instance for later calls. It returns
 * null when the name, the template or the instance cannot be had.
 */
#include "framework/UIManager.h"

#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"

namespace {
// Indexed by the Window value, so the order has to match the enum; a swapped pair would open the
// wrong template.
constexpr const char* kWindowNames[kWindowCount] = {
    "GeneralTree", "UnitsTree",    "Heroes",        "Bank",     "Ballista",
    "Catapult",    "Inventory",    "Store",         "DefendColony", "DefendColonyDone",
    "Load_Screen", "DailyRewards", "PendingReward", "CardsMixConfirmDialog", "Colliseum",
};
} // namespace

const char* WindowName(Window window) {
    const int i = static_cast<int>(window);
    return i >= 0 && i < kWindowCount ? kWindowNames[i] : "";
}

void UIManager::Awake() {
    TarvelInjector::the().SetObject<UIManager>(this);
    for (int i = 0; i < kWindowCount; ++i) LoadTemplate(static_cast<Window>(i));
}

bool UIManager::LoadTemplate(Window window) {
    const std::string name = WindowName(window);
    if (name.empty()) return false;
    const std::string path = std::string(windowsPath) + name;
    if (!engine::Resources::HasTemplate(path)) {
        LogHelper::LogError("no window template at " + path);
        return false;
    }
    windows[name] = path;
    return true;
}

engine::GameObject* UIManager::OpenWindow(Window window) {
    auto it = instantiatedWindows.find(window);
    if (it != instantiatedWindows.end() && it->second) {
        it->second->SetActive(true);
        return it->second.get();
    }
    const std::string name = WindowName(window);
    if (name.empty()) {
        LogHelper::LogError("no such window " + std::to_string(static_cast<int>(window)));
        return nullptr;
    }
    // A template not recorded by Awake gets a second check here, so windows[name] below finds a
    // real path instead of adding an empty one.
    if (!windows.count(name) && !LoadTemplate(window)) return nullptr;
    engine::GameObject* instance = engine::Resources::Instantiate(windows[name], transform());
    if (!instance) return nullptr;
    instance->SetActive(true);
    instantiatedWindows[window] = instance;
    // A window template may carry its own menu (the gem store's); otherwise one is added.
    UIMenu* menu = instance->GetComponent<UIMenu>();
    if (!menu) menu = instance->AddComponent<UIMenu>();
    menu->Initialize(window);
    return instance;
}
