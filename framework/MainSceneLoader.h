#pragma once
// The loading screen of the loader scene: loads "MainScene" in the background
// with activation held, shows the loader's percentage as a bar and a label,
// and lets the main scene activate once every start-up manager has reported.
#include <memory>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class DependencyLoader;

class MainSceneLoader : public engine::Component {
public:
    static constexpr const char* kMainScene = "MainScene";

    engine::Ref<engine::Image> LoadingBar;   // optional
    engine::Ref<engine::Text> PercentLabel;  // optional
    std::shared_ptr<engine::AsyncOperation> operation;
    bool _isEverythingLoaded = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnEverythingLoaded();

    // "66.67%": two decimals, en-US.
    static std::string FormatPercent(float percentage);
    static constexpr const char* kLabelKey = "LOADING/percent";
    static std::string LabelText(float percentage);

private:
    engine::Ref<DependencyLoader> _dependencyLoader;
};
