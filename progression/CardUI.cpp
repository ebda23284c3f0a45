/*
 * Draws one card widget from the values that SetData stores. Redraw picks one of three looks: a
 * full card, an empty place with grade stars, or no grade picture at all. The remaining methods
 * change the widget on screen without touching the stored values, and FadeAndDestroy ends its
 * life.
 */
#include "progression/CardUI.h"

#include "engine/Localization.h"
#include "engine/Tween.h"
#include "framework/NumberPattern.h"
#include "state/ConfigPrefsController.h"

namespace {

void Show(engine::Graphic* g, bool on) {
    if (g) g->gameObject()->SetActive(on);
}

// An entry of an art list; the image keeps its picture when the list is short.
void SetSprite(engine::Image* image, const std::vector<std::string>& sprites, int index) {
    if (image && index >= 0 && index < static_cast<int>(sprites.size())) image->sprite = sprites[static_cast<size_t>(index)];
}

} // namespace

void CardUI::Awake() {
    if (!cardContainerImage) cardContainerImage = GetComponent<engine::Image>();
    if (engine::GameObject* click = clickEffect.get()) click->SetActive(false);
}

void CardUI::SetData(CardEffect effect, CardGrade grade, CardType type, int amountCards, bool showUpgradeable,
                     bool showEmpty) {
    effect_ = effect;
    grade_ = grade;
    type_ = type;
    amount_ = amountCards;
    showUpgradeable_ = showUpgradeable;
    showEmpty_ = showEmpty;
    // Three copies are the minimum, and only Bronze and Silver qualify. The result is stored even
    // when the flag is not to be shown, so callers can still ask for it.
    canBeUpgraded_ = amountCards > 2 && (grade == CardGrade::Bronze || grade == CardGrade::Silver);
    if (engine::GameObject* flag = flagUpgrade.get()) flag->SetActive(showUpgradeable && canBeUpgraded_);
    Redraw();
}

void CardUI::Redraw() {
    const bool hasEffect = effect_ != CardEffect::None;
    // Switched on first because an earlier draw without effect or empty look may have hidden it.
    Show(imageGrade.get(), true);
    Show(imageEffect.get(), hasEffect);
    Show(imageType.get(), hasEffect);
    Show(textEffect.get(), hasEffect);
    Show(textEffectDescription.get(), hasEffect);
    if (engine::Text* counter = textCounter.get()) {
        counter->gameObject()->SetActive(amount_ > 0);
        // A bare number on a card reads as a level; the "x" says it counts copies.
        counter->text = "x" + NumberPattern::Format(static_cast<float>(amount_), "###,##0");
    }
    // The effect number is shifted by one for both picture and text: effect 3 uses entry 2 and the
    // key CARDS/card_effect_2.
    if (hasEffect) {
        const int e = EnumValue(effect_);
        SetSprite(imageEffect.get(), spriteCardEffect, e - 1);
        SetSprite(imageType.get(), spriteCardType, EnumValue(type_));
        SetSprite(imageGrade.get(), spriteCardGrade, EnumValue(grade_));
        if (engine::Text* d = textEffectDescription.get())
            d->text = engine::Localization::Get("CARDS/card_effect_" + std::to_string(e - 1));
        if (engine::Text* t = textEffect.get())
            t->text = "+" + NumberPattern::Format(ConfigPrefsController::GetCardEffectAmount(effect_, grade_), "##0") + "%";
        // Stars belong to empty places only, so a widget reused for a real card has to hide them.
        for (auto& star : gradeStars) Show(star.get(), false);
        return;
    }
    if (showEmpty_) {
        if (engine::Image* g = imageGrade.get()) g->sprite = emptyCardSprite;
        // A grade numbered 1 shows the stars at 0 and 1, one star more than its number.
        for (size_t i = 0; i < gradeStars.size(); ++i) Show(gradeStars[i].get(), static_cast<int>(i) <= EnumValue(grade_));
        return;
    }
    // Neither a card nor an empty place was asked for, so the grade picture goes too.
    Show(imageGrade.get(), false);
}

void CardUI::SelectCard(bool highlightOn) {
    if (engine::GameObject* h = selectedHighlight.get()) h->SetActive(highlightOn);
    engine::Transform* t = transform();
    const engine::Vec3 s = t->localScale;
    // The second loop runs backwards, so the card ends at the scale it had when the pulse began.
    engine::Tween::Scale(t, engine::Vec3{s.x + 0.1f, s.y + 0.1f, s.z}, 0.1f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(gameObject());
}

void CardUI::DeselectCard() {
    if (engine::GameObject* h = selectedHighlight.get()) h->SetActive(false);
}

void CardUI::SetRaycasteable(bool value) {
    if (engine::Image* image = cardContainerImage.get()) image->raycastTarget = value;
}

void CardUI::HideShadow() { Show(imageShadow.get(), false); }

void CardUI::FadeAndDestroy() {
    // The tween's callbacks run after this method has returned, so they go through a Ref and test
    // it instead of using `this`.
    engine::Ref<CardUI> self(this);
    engine::Tween::Value(gameObject(), engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0}, 0.2f,
                         [self](engine::Color c) {
                             CardUI* ui = self.get();
                             if (!ui) return;
                             // These parts share one colour, white with its alpha going from 1 to
                             // 0. The shadow isn't among them, which is why a card that is to fade
                             // needs HideShadow first.
                             for (engine::Graphic* g : {static_cast<engine::Graphic*>(ui->imageEffect.get()),
                                                        static_cast<engine::Graphic*>(ui->imageGrade.get()),
                                                        static_cast<engine::Graphic*>(ui->imageType.get()),
                                                        static_cast<engine::Graphic*>(ui->textEffect.get()),
                                                        static_cast<engine::Graphic*>(ui->textEffectDescription.get())})
                                 if (g) g->color = c;
                         })
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self] {
            if (CardUI* ui = self.get()) engine::Destroy(ui->gameObject());
        });
}
