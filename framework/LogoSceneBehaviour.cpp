/*
 * Runs the logo screen as a chain of tweens next to a background scene load. Start sets both
 * going, the tweens write material values that LateUpdate turns into image alpha, and Update waits
 * for canTransition and the load before it allows activation. The same Update later starts the
 * fade-out that ends by destroying the object.
 */
#include "framework/LogoSceneBehaviour.h"

#include "engine/GameObject.h"

void LogoSceneBehaviour::Start() {
    Invoke("PlayLogoSound", [this] { PlayLogoSound(); }, logoSoundDelay);
    logoMaterial = LogoMaterial{};
    textMaterial = LogoMaterial{};
    StartLogoAnimation();
    operation = engine::SceneManager::LoadSceneAsync(kLoaderScene);
    operation->allowSceneActivation = false;
    engine::DontDestroyOnLoad(gameObject());
}

void LogoSceneBehaviour::StartLogoAnimation() {
    // With the default delay the logo is fully shown after 0.5 + 1.5 = 2 seconds; the text then
    // takes 1 more, so canTransition is set at about 3 seconds.
    engine::Tween::Value(this, 1.0f, 0.0f, 1.5f, [this](float v) { logoMaterial._Intensity = v; })
        .SetEase(easingType)
        .SetDelay(fadeInDelay)
        .OnComplete([this] {
            engine::Tween::Value(this, 1.0f, 0.0f, 1.0f, [this](float v) { textMaterial._Intensity = v; })
                .SetEase(easingType)
                .OnComplete([this] { canTransition = true; });
        });
}

void LogoSceneBehaviour::PlayLogoSound() {
    if (!logoSoundSource || !logoSoundSource->gameObject()->activeInHierarchy()) return;
    const float progress = operation ? operation->progress : 0.0f;
    // The further the load has got, the quieter the sound: at progress 0.5 the default volume 0.2
    // becomes 0.1.
    logoSoundSource->SetVolume(logoSoundVolume * (1.0f - progress));
    logoSoundSource->Play();
}

void LogoSceneBehaviour::Update() {
    if (!operation) return;
    if (canTransition && !operation->allowSceneActivation && operation->progress >= 0.9f) {
        // The wait is timed from the first frame in which both conditions hold; a negative value
        // means it has not begun.
        if (readySince_ < 0) readySince_ = engine::Time::timeAsDouble();
        if (engine::Time::timeAsDouble() - readySince_ >= sceneChangeDelay) {
            operation->allowSceneActivation = true;
            activationAllowedAt = engine::Time::timeAsDouble();
        }
    }
    if (operation->progress >= 1.0f && !fadingOut) {
        // Progress stays complete in later frames, so this flag keeps the fade-out from being
        // started again.
        fadingOut = true;
        engine::Tween::Value(this, 1.0f, 0.0f, 0.25f, [this](float v) {
            logoMaterial._Alpha = v;
            textMaterial._Alpha = v;
        })
            .SetEase(easingType)
            .SetDelay(fadeOutDelay)
            .OnComplete([this] { engine::Destroy(gameObject()); });
    }
}

void LogoSceneBehaviour::LateUpdate() {
    Apply(logoImage.get(), logoMaterial);
    Apply(textImage.get(), textMaterial);
}

void LogoSceneBehaviour::Apply(engine::Image* image, const LogoMaterial& material) {
    if (!image) return;
    image->color.a = (1.0f - material._Intensity) * material._Alpha;
}
