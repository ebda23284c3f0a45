#pragma once
// The start-up managers by name, and the order in which the loader starts them.
//
// The order and each manager's dependencies are data ("Data/StartupManagers"):
//
//   { "managerTimeout": 15,
//     "managers": [ { "name": "ConectivityManager" },
//                   { "name": "ServerTimeManager", "dependencies": ["ConectivityManager"] },
//                   { "name": "PrivacyManager", "waitsForPlayer": true }, ... ] }
//
// A manager class joins the start by registering under its name; a listed name
// with no registered class is skipped (logged), so the list can name managers
// that a build does not have yet.
//
//   StartupManagerCatalog::Register<AdsManager>("AdsManager");
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "framework/ILoadable.h"

class DependencyLoader;

struct StartupManagerEntry {
    std::string name;
    std::vector<std::string> dependencies;
    bool waitsForPlayer = false;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("name", &StartupManagerEntry::name),
                                    Field("dependencies", &StartupManagerEntry::dependencies),
                                    Field("waitsForPlayer", &StartupManagerEntry::waitsForPlayer));
    }
};

struct StartupManagerOrder {
    static constexpr const char* kPath = "Data/StartupManagers";
    float managerTimeout = 15.0f;
    std::vector<StartupManagerEntry> managers;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("managerTimeout", &StartupManagerOrder::managerTimeout),
                                    Field("managers", &StartupManagerOrder::managers));
    }
};

class StartupManagerCatalog {
public:
    // Adds the manager's component to `holder` (an object named after the manager).
    using Factory = std::function<ILoadable*(engine::GameObject* holder)>;

    static void Register(const std::string& name, Factory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [](engine::GameObject* holder) -> ILoadable* { return holder->AddComponent<T>(); });
    }
    static bool Has(const std::string& name);
    static void Clear();   // tests

    // The order asset. When it is missing, does not read or lists no manager
    // (the loader would wait forever), it is logged and DefaultOrder is used.
    static StartupManagerOrder LoadOrder(const std::string& path = StartupManagerOrder::kPath);
    // The order the game ships with, built in.
    static StartupManagerOrder DefaultOrder();

    // Makes one child of the loader's object per registered manager of the
    // order, wires their dependencies and fills the loader's lists. Returns the
    // names of the managers built, in order.
    static std::vector<std::string> Build(DependencyLoader& loader, const StartupManagerOrder& order);
};
