/*
 * Both components pass their list to the shared injector, one by run-time type and the other by
 * string key. Destruction walks the same list to find the same keys, so an entry taken out of it
 * in between would stay registered.
 */
#include "framework/SetInjectedAssets.h"

void SetInjectedAssets::Awake() {
    for (const InjectedObject& asset : objectsToSet) TarvelInjector::the().SetObject(asset.RuntimeType(), asset);
}

void SetInjectedAssets::OnDestroy() {
    if (!removeOnDestroy) return;
    // Live callbacks are cleared (after hearing null) only while the asset itself
    // still exists.
    for (const InjectedObject& asset : objectsToSet)
        TarvelInjector::the().RemoveObject(asset.RuntimeType(), asset.IsAlive());
}

void SetInjectedAssetsByKey::Awake() {
    for (const KeyedInjectedAsset& record : objectsToSet) TarvelInjector::the().SetObject(record.key, record.asset);
}

void SetInjectedAssetsByKey::OnDestroy() {
    if (!removeOnDestroy) return;
    for (const KeyedInjectedAsset& record : objectsToSet)
        TarvelInjector::the().RemoveObject(record.key, record.asset.IsAlive());
}
