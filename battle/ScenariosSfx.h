#pragma once
// The battlefield scenery's looping ambient sounds, switched with the
// sound-effects setting; only the sources that need a change are touched.
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/SfxUIController.h"

class ScenariosSfx : public engine::Component, public IScenarioSfx {
public:
    std::vector<engine::Ref<engine::AudioSource>> audioSource;

    void TurnOffSfx();
    void TurnOnSfx();
    void SetSoundsEnabled(bool enabled) override { enabled ? TurnOnSfx() : TurnOffSfx(); }

    void Awake() override;
    void OnDestroy() override;
};

// A one-shot sound played when its object is made, if sound effects are on.
class ScenarioAnimationSfx : public engine::Component {
public:
    engine::Ref<engine::AudioSource> myAudio;
    void Start() override;
};
