#pragma once
// Scene components that register editor-set data assets in the registry when
// they are created, and remove them when destroyed (unless removeOnDestroy is off).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "framework/TarvelInjector.h"

// Registers each asset under its run-time class, in list order.
class SetInjectedAssets : public engine::Component {
public:
    std::vector<InjectedObject> objectsToSet;
    bool removeOnDestroy = true;

    void Awake() override;
    void OnDestroy() override;
};

struct KeyedInjectedAsset {
    std::string key;
    InjectedObject asset;
};

// Registers each asset under its record's key, in list order.
class SetInjectedAssetsByKey : public engine::Component {
public:
    std::vector<KeyedInjectedAsset> objectsToSet;
    bool removeOnDestroy = true;

    void Awake() override;
    void OnDestroy() override;
};
