#pragma once
// One arrow of the arrow rain: flies along its up axis until it meets a hit
// box of the side under fire, or the floor, and sticks there.
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class PowerArrowBehaviour : public engine::Component {
public:
    float timeToDestroy = 2.0f;   // lifetime after sticking
    float arrowATK = 0.0f;
    float speedMove = 15.0f;
    bool _isStucked = false;
    std::vector<const engine::AudioClip*> sfxHitSomething;
    engine::Ref<engine::AudioSource> audioSource;

    bool isStucked() const { return _isStucked; }
    static float RainDamage();
    // Whether the rain's arrow sticks on a collider with this tag on this screen.
    static bool SticksOn(const std::string& tag, int screen);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};
