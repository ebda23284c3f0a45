/*
 * Plays the opening of a card pack as a chain in which each stage starts the next from a tween's
 * completion or a delay. Initialize fills the cards and resets the scene, AnimationInit drops the
 * box, Idle shakes it until a tap sets the stop flag, Open parts the box and Flip spreads and
 * turns the cards. Initialize has to run before AnimationInit, because the drop starts from the
 * height that the reset sets. While a card turns, the tween writes its angle into flipCard, which
 * decides from it which side is visible.
 */
#include "progression/OpenCardPack.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "framework/NumberPattern.h"
#include "progression/CardsController.h"
#include "progression/StoreServices.h"
#include "state/ConfigPrefsController.h"

namespace {
using engine::Ease;

// Ease-out-back with the box's own overshoot.
float BoxLanding(float t) {
    // u runs from -1 to 0, so the curve starts at 1 - 1.8 + 0.8 = 0 and ends at 1. In between it
    // peaks near 1.023 at about t = 0.7, so a box falling from 700 to 0 dips to about -16 before
    // it settles.
    const float s = OpenCardPack::kBoxOvershoot, u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}
using engine::Tween;

flipCard* FlipOf(engine::GameObject* card) { return card ? card->GetComponent<flipCard>() : nullptr; }

engine::RectTransform* RectOf(engine::GameObject* go) { return go ? engine::RectTransform::Of(go) : nullptr; }

void TweenY(engine::RectTransform* r, float y, float duration, Ease ease, float delay = 0) {
    if (!r) return;
    // The setter reads x afresh at each step, so only the height is changed.
    Tween::To(r, [r] { return r->anchoredPosition().y; },
              [r](float v) { r->SetAnchoredPosition({r->anchoredPosition().x, v}); }, y, duration)
        .SetEase(ease)
        .SetDelay(delay);
}
} // namespace

void OpenCardPack::Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn) {
    chestGrade = grade;
    drawn = cardsDrawn;
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    // Every grade other than Gold gets the wooden art.
    const bool gold = grade == ChestGrade::Gold;
    if (lit) lit->sprite = gold ? goldPackLit : woodPackLit;
    if (back) back->sprite = gold ? goldPackBack : woodPackBack;
    // The loop ends at the shorter of the card slots and the drawn list, so cards drawn beyond the
    // third are ignored.
    for (size_t i = 0; i < kCards && i < drawn.size(); ++i) {
        engine::GameObject* card = cards[i].get();
        if (!card) continue;
        const CardBase& c = drawn[i];
        if (auto* widget = card->GetComponentInChildren<CardUI>(true)) widget->SetData(c.effect, c.grade, c.type, 1, true, true);
        if (auto* flip = FlipOf(card)) {
            flip->gold = c.grade == CardGrade::Gold;
            if (flip->caption)
                flip->caption->text = engine::Localization::Get("CARDS/card_effect_" + std::to_string(EnumValue(c.effect) - 1)) +
                                      " +" + NumberPattern::Format(ConfigPrefsController::GetCardEffectAmount(c.effect, c.grade), "##0") + "%";
        }
    }
    ResetPositions();
}

void OpenCardPack::ResetPositions() {
    if (auto* r = RectOf(box.get())) r->SetAnchoredPosition({0, boxInitY});
    for (int i = 0; i < kCards; ++i) {
        if (auto* c = cards[static_cast<size_t>(i)].get()) {
            c->SetActive(false);
            // All cards start stacked in the middle; Flip spreads them from there.
            if (auto* r = RectOf(c)) r->SetAnchoredPosition({0, 0});
            c->transform()->localRotation = {};
            c->transform()->localScale = {1, 1, 1};
        }
        if (auto* flip = FlipOf(cards[static_cast<size_t>(i)].get())) {
            flip->turn = 0;
            if (flip->particles) flip->particles->SetActive(false);
            flip->Update();   // face down from the first frame it shows
        }
    }
    if (closeButton) closeButton->SetActive(false);
    stop = false;
    opened = false;
}

void OpenCardPack::AnimationInit() {
    // Normal speed is restored before the first tween, since a time scale of zero would hold up
    // everything here that runs on game time.
    engine::Time::SetTimeScale(1.0f);
    try {
        auto* r = RectOf(box.get());
        if (!r) return;
        Tween::To(r, [r] { return r->anchoredPosition().y; },
                  [r](float v) { r->SetAnchoredPosition({0, v}); }, 0.0f, 0.5f)
            .SetEase(BoxLanding)
            .OnComplete(engine::Delegate<void()>::Owned(this, [this] { Idle(); }));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OpenCardPack: the box could not drop: ") + e.what());
    }
}

// A 0.2 s shake of 3 degrees every 0.7 s, until the box is tapped.
void OpenCardPack::Idle() {
    engine::GameObject* b = box.get();
    if (!b) return;
    // The 0.5 s wait and the 0.2 s shake make up the 0.7 s cycle. The stop flag is read only when
    // a shake ends, so a tap never cuts one short and the box may take up to a full cycle to open.
    Tween::DelayedCall(this, 0.5f, engine::Delegate<void()>::Owned(this, [this, b] {
        Tween::Value(b, 0.0f, 1.0f, 0.2f, [b](float t) {
            // The sine makes two full swings while (1 - t) damps them: at t = 0.125 the tilt is 3
            // * 0.875, about 2.6 degrees, and at t = 1 it is zero, which leaves the box upright.
            b->transform()->SetLocalEulerAngles({0, 0, 3.0f * std::sin(t * 12.566371f) * (1.0f - t)});
        }).OnComplete(engine::Delegate<void()>::Owned(this, [this] { stop ? Open() : Idle(); }));
    }));
}

// Only the flag is set. A tap while the box is still falling is therefore remembered, and the box
// lands and shakes once before it opens.
void OpenCardPack::StopAnimationInit() { stop = true; }

void OpenCardPack::Open() {
    opened = true;
    TweenY(lit ? lit->rectTransform() : nullptr, boxInitY, 0.35f, Ease::InExpo);
    TweenY(back ? back->rectTransform() : nullptr, boxEndY, 0.25f, Ease::InCirc, 0.3f);
    // The cards start at 0.3 s, when the lit part is close to the end of its 0.35 s rise and the
    // back part is just beginning to drop.
    Tween::DelayedCall(this, 0.3f, engine::Delegate<void()>::Owned(this, [this] { Flip(); }));
}

void OpenCardPack::Flip() {
    for (int i = 0; i < kCards; ++i) {
        engine::GameObject* card = cards[static_cast<size_t>(i)].get();
        if (!card) continue;
        card->SetActive(true);
        engine::Transform* t = card->transform();
        flipCard* flip = FlipOf(card);
        // Each card grows to double size in 0.21 s; then shrinking, sliding aside and turning all
        // share the next 0.37 s, so the cards finish together after about 0.58 s.
        Tween::Scale(t, 2.0f, 0.21f).SetEase(Ease::InOutSine).OnComplete(engine::Delegate<void()>::Owned(this, [this, i, t, flip] {
            Tween::Scale(t, 1.0f, 0.37f).SetEase(Ease::InOutSine);
            // Card 0 stays in the middle, card 1 goes to targetCard1X and card 2 to targetCard2X.
            if (i > 0) {
                auto* r = engine::RectTransform::Of(t->gameObject());
                const float x = i == 1 ? targetCard1X : targetCard2X;
                Tween::To(r, [r] { return r->anchoredPosition().x; },
                          [r](float v) { r->SetAnchoredPosition({v, r->anchoredPosition().y}); }, x, 0.37f)
                    .SetEase(Ease::InOutSine);
            }
            engine::Ref<flipCard> turning(flip);
            Tween::Value(t->gameObject(), 0.0f, -180.0f, 0.37f, [t, turning](float a) {
                // The same angle goes to the component and to the transform: the first picks the
                // visible side, the second does the turning.
                if (turning) turning->turn = a;
                t->SetLocalEulerAngles({0, a, 0});
            }).SetEase(Ease::InOutSine).OnComplete(engine::Delegate<void()>::Owned(this, [this, turning] {
                if (turning && turning->particles) turning->particles->SetActive(turning->gold);
                store::Sound(SfxUI::OpenChest);
                if (closeButton) closeButton->SetActive(true);
            }));
        }));
    }
}

// A card shows its front once it has turned past a quarter, its back before.
void flipCard::Update() {
    // The sign is dropped and full turns are folded away, so the tween's -180 counts as 180. At
    // -90 the back still shows; at -91 the front does.
    const float a = std::fmod(std::fabs(turn), 360.0f);
    const bool frontShown = a > 90.0f && a < 270.0f;
    if (front && front->activeSelf() != frontShown) front->SetActive(frontShown);
    // SetActive is called only when the state really changes, as this runs every frame.
    if (back && back->activeSelf() == frontShown) back->SetActive(!frontShown);
}

void OpenCardPack::Close() {
    // The layer is the one stored by Initialize, so a window lying above this one is left alone.
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
