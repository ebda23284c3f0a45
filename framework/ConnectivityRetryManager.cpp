/*
 * Looks for an existing controller before making one from the template, and keeps the new one
 * across scene changes.
 */
#include "framework/ConnectivityRetryManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/ManagersRetryController.h"

void ConnectivityRetryManager::OnEnable() {
    if (done_) return;
    done_ = true;
    if (engine::FindObjectOfType<ManagersRetryController>(true)) return;
    engine::GameObject* made = engine::Resources::Instantiate(ManagerRetryController);
    if (!made) return;
    engine::DontDestroyOnLoad(made);
}
