/*
 * Keeps a table of factories by manager name and turns a start-up order into managers attached to
 * a loader. Factories have to be registered before Build runs, because a name without one is
 * skipped. The order comes from LoadOrder, which reads it from a resource and uses DefaultOrder if
 * that fails. Build then creates the managers in list order, links their dependencies and passes
 * the timeout on to the loader.
 */
#include "framework/StartupManagerCatalog.h"

#include <map>
#include <set>

#include "engine/Resources.h"
#include "framework/DependencyLoader.h"
#include "framework/LogHelper.h"

namespace {

// A function-local static is constructed on first use, so Register also works from static
// initialisers in other source files.
std::map<std::string, StartupManagerCatalog::Factory>& Factories() {
    static std::map<std::string, StartupManagerCatalog::Factory> factories;
    return factories;
}

} // namespace

// Registering a name again replaces its earlier factory.
void StartupManagerCatalog::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

bool StartupManagerCatalog::Has(const std::string& name) { return Factories().count(name) > 0; }

void StartupManagerCatalog::Clear() { Factories().clear(); }

// Every dependency stands above the managers that name it, so this order gives no "starts after
// it" warning in Build. Keep that when adding or moving an entry.
StartupManagerOrder StartupManagerCatalog::DefaultOrder() {
    StartupManagerOrder order;
    order.managerTimeout = 15.0f;
    auto add = [&order](const char* name, std::vector<std::string> dependencies = {}, bool waitsForPlayer = false) {
        order.managers.push_back({name, std::move(dependencies), waitsForPlayer});
    };
    add("TranslationsManager");
    add("PrivacyManager", {}, true);
    add("ConectivityManager");
    add("PlatformServicesManager");
    add("RemoteConfigManager", {"ConectivityManager"});
    add("ServerTimeManager", {"ConectivityManager", "RemoteConfigManager"});
    add("CrashReporterManager", {"PrivacyManager"});
    add("AnalyticsManager", {"PrivacyManager", "RemoteConfigManager"});
    add("AttributionManager", {"PrivacyManager"});
    add("SecondaryAttributionManager", {"PrivacyManager"});
    add("LocalNotificationsManager");
    add("PushNotificationsManager", {"ConectivityManager"});
    add("LoginManager", {"PlatformServicesManager", "ConectivityManager"});
    add("InAppsManager", {"RemoteConfigManager"});
    add("AdsManager", {"PrivacyManager", "ConectivityManager", "RemoteConfigManager"});
    return order;
}

StartupManagerOrder StartupManagerCatalog::LoadOrder(const std::string& path) {
    // Without an order the loader would sit at 0% for good.
    auto fallBack = [&path](const std::string& why) {
        LogHelper::LogError("the start-up order \"" + path + "\" " + why + "; the built-in order is used");
        return DefaultOrder();
    };
    auto text = engine::Resources::LoadText(path);
    if (!text) return fallBack("is missing");
    // Filled separately and returned only when it reads without error and lists a manager, so a
    // half-read order is never used.
    StartupManagerOrder read;
    std::string error;
    if (!engine::Json::FromJson(*text, read, &error, path)) return fallBack("does not read (" + error + ")");
    if (read.managers.empty()) return fallBack("lists no manager");
    return read;
}

// Works in two passes, because a dependency may be listed below its user and can only be linked
// once all managers exist. Returns the names actually built, in start order.
std::vector<std::string> StartupManagerCatalog::Build(DependencyLoader& loader, const StartupManagerOrder& order) {
    std::vector<std::string> built;
    std::map<std::string, ILoadable*> byName;
    engine::Engine::BuildScope scope;
    for (const auto& entry : order.managers) {
        auto it = Factories().find(entry.name);
        if (it == Factories().end()) {
            LogHelper::Log(entry.name + " is not part of this build; the start goes on without it");
            continue;
        }
        if (byName.count(entry.name)) {
            LogHelper::LogWarning(entry.name + " is listed twice; the second entry is ignored");
            continue;
        }
        engine::GameObject* holder = engine::GameObject::Create(entry.name, loader.transform());
        ILoadable* manager = it->second(holder);
        // A factory may answer null; the entry then joins neither the loader's lists nor the
        // result.
        if (!manager) continue;
        byName[entry.name] = manager;
        loader._loadables.emplace_back(manager);
        if (entry.waitsForPlayer) loader._waitsForPlayer.emplace_back(manager);
        built.push_back(entry.name);
    }
    // Dependencies by name; one that starts later only makes its user's flag false.
    std::map<std::string, size_t> position;
    // Positions count built managers only: if the first of three entries is skipped, the other two
    // get 0 and 1.
    for (size_t i = 0; i < built.size(); ++i) position[built[i]] = i;
    std::set<std::string> wired;
    for (const auto& entry : order.managers) {
        auto self = byName.find(entry.name);
        // The insert fails for a repeated name, which keeps its dependencies from being added
        // twice.
        if (self == byName.end() || !wired.insert(entry.name).second) continue;
        for (const auto& dependency : entry.dependencies) {
            auto found = byName.find(dependency);
            if (found == byName.end()) continue;   // not in this build
            // With LoginManager at 0 and ConectivityManager at 1, 1 > 0 logs the warning, yet the
            // dependency is still linked below.
            if (position[dependency] > position[entry.name])
                LogHelper::LogWarning(entry.name + " depends on " + dependency + ", which starts after it");
            self->second->myDependencies.emplace_back(found->second);
        }
    }
    loader._managerTimeout = order.managerTimeout;
    return built;
}
