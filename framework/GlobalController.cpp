#include "framework/GlobalController.h"

#include <locale>
#include <vector>

#include "engine/GameObject.h"
#include "framework/DependencyLoader.h"
#include "framework/TarvelInjector.h"

void GlobalController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    TarvelInjector::the().SetObject<GlobalController>(this);
    // Number and date text is en-US through engine::Numbers; the C++ locale is
    // pinned too, so nothing picks up the player's locale by accident.
    std::locale::global(std::locale::classic());
    DependencyLoader::OnLoaderFinished.Add(engine::Bind(this, &GlobalController::ActivateMe));
}

void GlobalController::OnDestroy() {
    DependencyLoader::OnLoaderFinished.Remove(engine::Bind(this, &GlobalController::ActivateMe));
}

void GlobalController::ActivateMe() {
    DependencyLoader::OnLoaderFinished.Remove(engine::Bind(this, &GlobalController::ActivateMe));
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : transform()->children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (child) child->SetActive(true);
}
