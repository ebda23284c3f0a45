/*
 * Floats a health bar over a hero, coloured by side, and fades a status icon in and out. Awake
 * sets the bar's offset and yaw for the current screen, Start takes the full health and colour
 * from the soldier, and Update then moves and scales the bar from the soldier's current health.
 * The icon fades in when it starts, and its fade out ends by destroying the object that holds it.
 */
#include "battle/HeroHealth.h"

#include <algorithm>

#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/MainController.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"

using engine::Vec3;

namespace {
int Screen() { return static_cast<int>(MainController::worldScreen); }
} // namespace

engine::Color HeroHealth::SideColor(CohortStance stance, int screen) {
    // The player attacks on screens 2 and 3 and defends elsewhere, so an Attacker is green on
    // screen 3 but red on screen 1.
    const bool mine = screen == 2 || screen == 3 ? stance == CohortStance::Attacker : stance == CohortStance::Defender;
    return mine ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

Vec3 HeroHealth::BarScale(float health, float maxHealth) {
    // A maximum of 0 gives an empty bar instead of a division by zero. Health 30 of 120 gives
    // 0.25, an x scale of 0.235.
    const float ratio = maxHealth > 0.0f ? std::clamp(health / maxHealth, 0.0f, 1.0f) : 0.0f;
    return {0.94f * ratio, 0.6f, 1.0f};
}

void HeroHealth::Awake() {
    if (!healthBarBackgroundTransform) healthBarBackgroundTransform = gameObject();
    if (!healthBarFrontRenderer)
        if (engine::GameObject* front = healthBarFrontTransform.get())
            healthBarFrontRenderer = front->GetComponent<engine::SpriteRenderer>();
    if (const CohortSoldier* s = mySoldier.get()) initialHP = s->statsHP;
    const bool away = Screen() >= 2;
    const Cohort* cohort = mySoldier ? mySoldier->cohortParent.get() : nullptr;
    transform()->localPosition = transformHealthExample[away ? 1 : 0];
    const float yaw = away ? 20.0f : cohort && cohort->type == CohortType::Siege ? 180.0f : 340.0f;
    transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    initialPosition = transform()->localPosition;
}

void HeroHealth::Start() {
    const CohortSoldier* s = mySoldier.get();
    if (!s) return;
    if (const Cohort* c = s->cohortParent.get())
        if (engine::SpriteRenderer* r = healthBarFrontRenderer.get()) r->color = SideColor(c->stance, Screen());
    // The cohort has set the hero's health by now.
    initialHP = s->statsHP;
}

void HeroHealth::Update() {
    const CohortSoldier* s = mySoldier.get();
    engine::GameObject* bar = healthBarBackgroundTransform.get();
    if (!s || !bar) return;
    if (s->statsHP <= 0.0f) {
        bar->SetActive(false);
        return;
    }
    const Vec3 hero = heroTransform ? heroTransform->transform()->position() : s->transform()->position();
    const Vec3 i = initialPosition;
    // Away screens mirror the offset in x and z but keep the height: {1, 2.2, 0.5} becomes {-1,
    // 2.2, -0.5}.
    bar->transform()->SetPosition(Screen() >= 2 ? hero + Vec3{-i.x, i.y, -i.z} : hero + i);
    if (engine::GameObject* front = healthBarFrontTransform.get()) front->transform()->localScale = BarScale(s->statsHP, initialHP);
}

void StatusEffectIcon::FadeIn() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* r = spriteRenderer.get();
    if (!r) return;
    r->color = colorOff;
    engine::TweenUI::Color(r, engine::Color{1, 1, 1, 1}, fadeTime).SetUpdate(true);
}

void StatusEffectIcon::FadeOut() {
    engine::SpriteRenderer* r = spriteRenderer.get();
    if (!r) {
        DestroyObject();
        return;
    }
    // A fade in may still be running and would write the same colour.
    engine::Tween::Kill(r);
    // The icon can be gone before the fade ends, so the callback goes through a reference it can
    // test.
    engine::Ref<StatusEffectIcon> me(this);
    engine::TweenUI::Color(r, colorOff, fadeTime).SetUpdate(true).OnComplete([me] {
        if (StatusEffectIcon* icon = me.get()) icon->DestroyObject();
    });
}

void StatusEffectIcon::DestroyObject() {
    engine::Transform* parent = transform()->parent();
    engine::Destroy(parent ? parent->gameObject() : gameObject());
}
