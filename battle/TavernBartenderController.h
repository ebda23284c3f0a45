#pragma once
// The tavern's bartender alternates a long default idle and a short variation,
// on real time. FlagRotation turns the flags toward the view of the screen.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class TavernBartenderController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    bool isDefault = true;
    float timer = 0.0f;
    float timeToChange = 20.0f;
    float timeToChangeDefault = 20.0f;
    float timeToChangeVariation = 3.0f;

    void Awake() override;
    void Update() override;
    void Tick(float realDt);
};

class FlagRotation : public engine::Component {
public:
    void Start() override;
};
