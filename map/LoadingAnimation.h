#pragma once
// The loading screen of a map battle: it covers the map, shows a random tip,
// loads "MainScene" with its activation held and lets it take over after at
// least 4 s of game time, or when it has loaded, whichever is later.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameTips.h"

class LoadingAnimation : public engine::Component {
public:
    static constexpr const char* kAttackBackground = "Sprites/Map/AttackScreen_wide";
    static constexpr const char* kDefenceBackground = "Sprites/Map/DefenceScreen_wide";
    static constexpr const char* kSceneToLoad = "MainScene";

    engine::Ref<engine::Image> imageBackground;
    engine::Ref<engine::RectTransform> transformTitle;
    engine::Ref<engine::RectTransform> transformTextLoading;
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::Text> tipTitle;
    std::vector<GameTips> tipObjects;
    engine::Color initialColorBackground{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color finalColorBackground{1.0f, 1.0f, 1.0f, 1.0f};
    float timeWait = 0.0f;
    float timeFlag = 4.0f;
    engine::Vec2 titleAnchor{};
    engine::Vec2 loadingAnchor{};
    engine::Ref<UILayersController> uiLayersController;
    std::shared_ptr<engine::AsyncOperation> loading;

    void SetRandomTip();
    void StartAnimation();
    void StartLoading();
    engine::Routine AsynchronousLoad();

    void Awake() override;
    void Start() override;

private:
    bool started_ = false;
};
