#include "progression/OpenCardPack.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "progression/CardsController.h"
#include "progression/StoreServices.h"

namespace {
using engine::Ease;
using engine::Tween;

engine::RectTransform* RectOf(engine::GameObject* go) { return go ? engine::RectTransform::Of(go) : nullptr; }

void TweenY(engine::RectTransform* r, float y, float duration, Ease ease, float delay = 0) {
    if (!r) return;
    Tween::To(r, [r] { return r->anchoredPosition().y; },
              [r](float v) { r->SetAnchoredPosition({r->anchoredPosition().x, v}); }, y, duration)
        .SetEase(ease)
        .SetDelay(delay);
}
} // namespace

void OpenCardPack::Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn) {
    chestGrade = grade;
    drawn = cardsDrawn;
    if (auto* layers = store::Find<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    const bool gold = grade == ChestGrade::Gold;
    if (lit) lit->sprite = gold ? goldPackLit : woodPackLit;
    if (back) back->sprite = gold ? goldPackBack : woodPackBack;
    for (int i = 0; i < kCards; ++i)
        if (auto* t = cardTexts[static_cast<size_t>(i)].get())
            t->text = i < static_cast<int>(drawn.size())
                          ? CardsController::CardName(drawn[static_cast<size_t>(i)].grade, drawn[static_cast<size_t>(i)].effect)
                          : "";
    ResetPositions();
}

void OpenCardPack::ResetPositions() {
    if (auto* r = RectOf(box.get())) r->SetAnchoredPosition({0, boxInitY});
    for (int i = 0; i < kCards; ++i) {
        if (auto* c = cards[static_cast<size_t>(i)].get()) {
            c->SetActive(false);
            if (auto* r = RectOf(c)) r->SetAnchoredPosition({0, 0});
            c->transform()->localRotation = {};
            c->transform()->localScale = {1, 1, 1};
        }
        if (auto* p = particles[static_cast<size_t>(i)].get()) p->SetActive(false);
        turn[static_cast<size_t>(i)] = 0;
    }
    if (closeButton) closeButton->SetActive(false);
    stop = false;
    opened = false;
}

void OpenCardPack::AnimationInit() {
    engine::Time::SetTimeScale(1.0f);
    try {
        auto* r = RectOf(box.get());
        if (!r) return;
        Tween::To(r, [r] { return r->anchoredPosition().y; },
                  [r](float v) { r->SetAnchoredPosition({0, v}); }, 0.0f, 0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete(engine::Delegate<void()>::Owned(this, [this] { Idle(); }));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OpenCardPack: the box could not drop: ") + e.what());
    }
}

// A 0.2 s shake of 3 degrees every 0.7 s, until the box is tapped.
void OpenCardPack::Idle() {
    engine::GameObject* b = box.get();
    if (!b) return;
    Tween::DelayedCall(this, 0.5f, engine::Delegate<void()>::Owned(this, [this, b] {
        Tween::Value(b, 0.0f, 1.0f, 0.2f, [b](float t) {
            b->transform()->SetLocalEulerAngles({0, 0, 3.0f * std::sin(t * 12.566371f) * (1.0f - t)});
        }).OnComplete(engine::Delegate<void()>::Owned(this, [this] { stop ? Open() : Idle(); }));
    }));
}

void OpenCardPack::StopAnimationInit() { stop = true; }

void OpenCardPack::Open() {
    opened = true;
    TweenY(lit ? lit->rectTransform() : nullptr, boxInitY, 0.35f, Ease::InExpo);
    TweenY(back ? back->rectTransform() : nullptr, boxEndY, 0.25f, Ease::InCirc, 0.3f);
    Tween::DelayedCall(this, 0.3f, engine::Delegate<void()>::Owned(this, [this] { Flip(); }));
}

void OpenCardPack::Flip() {
    for (int i = 0; i < kCards; ++i) {
        engine::GameObject* card = cards[static_cast<size_t>(i)].get();
        if (!card) continue;
        card->SetActive(true);
        engine::Transform* t = card->transform();
        const bool gold = i < static_cast<int>(drawn.size()) && drawn[static_cast<size_t>(i)].grade == CardGrade::Gold;
        Tween::Scale(t, 2.0f, 0.21f).SetEase(Ease::InOutSine).OnComplete(engine::Delegate<void()>::Owned(this, [this, i, t, gold] {
            Tween::Scale(t, 1.0f, 0.37f).SetEase(Ease::InOutSine);
            if (i > 0) {
                auto* r = engine::RectTransform::Of(t->gameObject());
                const float x = i == 1 ? targetCard1X : targetCard2X;
                Tween::To(r, [r] { return r->anchoredPosition().x; },
                          [r](float v) { r->SetAnchoredPosition({v, r->anchoredPosition().y}); }, x, 0.37f)
                    .SetEase(Ease::InOutSine);
            }
            Tween::Value(t->gameObject(), 0.0f, -180.0f, 0.37f, [this, i, t](float a) {
                turn[static_cast<size_t>(i)] = a;
                t->SetLocalEulerAngles({0, a, 0});
            }).SetEase(Ease::InOutSine).OnComplete(engine::Delegate<void()>::Owned(this, [this, i, gold] {
                if (auto* p = particles[static_cast<size_t>(i)].get()) p->SetActive(gold);
                store::Sound(SfxUI::OpenChest);
                if (closeButton) closeButton->SetActive(true);
            }));
        }));
    }
}

// A card shows its front once it has turned past a quarter.
void OpenCardPack::Update() {
    for (int i = 0; i < kCards; ++i) {
        float a = std::fmod(turn[static_cast<size_t>(i)], 360.0f);
        if (a < 0) a += 360.0f;
        if (auto* t = cardTexts[static_cast<size_t>(i)].get()) t->gameObject()->SetActive(a > 90.0f);
    }
}

void OpenCardPack::Close() {
    if (auto* layers = store::Find<UILayersController>()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
