#pragma once
// A hero's own health bar that follows the hero over the field, and the fading
// status icon a bleeding soldier carries.
#include <array>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "state/GameEnums.h"

class CohortSoldier;

class HeroHealth : public engine::Component {
public:
    engine::Ref<engine::GameObject> healthBarBackgroundTransform;   // the bar itself
    engine::Ref<engine::GameObject> healthBarFrontTransform;
    engine::Ref<engine::SpriteRenderer> healthBarFrontRenderer;
    engine::Ref<engine::GameObject> heroTransform;
    engine::Ref<CohortSoldier> mySoldier;
    // Local positions of the bar: [0] home screens, [1] map battles.
    std::array<engine::Vec3, 2> transformHealthExample{engine::Vec3{0.0f, 2.2f, 0.0f}, engine::Vec3{0.0f, 2.2f, 0.0f}};
    float initialHP = 0.0f;
    engine::Vec3 initialPosition{};

    // Green for the player's side, red for the other.
    static engine::Color SideColor(CohortStance stance, int screen);
    // The front bar's scale for a health ratio.
    static engine::Vec3 BarScale(float health, float maxHealth);

    void Awake() override;
    void Start() override;
    void Update() override;
};

class StatusEffectIcon : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Color colorOff{1, 1, 1, 0};
    float fadeTime = 1.0f;

    void Start() override { FadeIn(); }
    void FadeIn();
    // Fades away and then removes the bleeding effect (the icon's parent).
    void FadeOut();
    void DestroyObject();
};
