#pragma once
// A plain "LOADING..." screen for scenes that place it: it loads "MainScene" at
// once (after one frame) and cycles its text every 0.25 s.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class SplashScreen : public engine::Component {
public:
    engine::Ref<engine::Text> textLoading;
    engine::Ref<engine::Image> imageLoading;
    std::array<std::string, 4> stepText{"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    int step = 0;
    float timeStepFlag = 0.25f;
    float timeStep = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadMainScene();
    void Show();
};
