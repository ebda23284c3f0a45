#pragma once
// The first scene: fades the logo and its text in, plays the logo sound, and
// loads "SplashScene" in the background with activation held; the loader
// scene activates once the text has faded in and the load has reached 90 %,
// `sceneChangeDelay` seconds later. The logo object survives the change and
// fades out over the loader scene. Timings are game time.
#include <memory>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

// The two values the logo's material exposes. "_Intensity" 1 hides the image
// and 0 shows it; "_Alpha" fades it out.
struct LogoMaterial {
    float _Intensity = 1.0f;
    float _Alpha = 1.0f;
};

class LogoSceneBehaviour : public engine::Component {
public:
    static constexpr const char* kLoaderScene = "SplashScene";

    engine::Ref<engine::Image> logoImage;
    engine::Ref<engine::Image> textImage;
    engine::Ease easingType = engine::Ease::InOutSine;
    float sceneChangeDelay = 0.0f;
    float fadeInDelay = 0.5f;
    float fadeOutDelay = 0.5f;
    float logoSoundDelay = 0.45f;
    float logoSoundVolume = 0.2f;
    engine::Ref<engine::AudioSource> logoSoundSource;
    bool canTransition = false;
    bool fadingOut = false;
    std::shared_ptr<engine::AsyncOperation> operation;

    LogoMaterial logoMaterial;
    LogoMaterial textMaterial;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Game time at which activation was allowed; negative until then.
    double activationAllowedAt = -1.0;

private:
    void StartLogoAnimation();
    void PlayLogoSound();
    static void Apply(engine::Image* image, const LogoMaterial& material);
    double readySince_ = -1.0;
};
