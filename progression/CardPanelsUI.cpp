/*
 * Keeps the widgets of the three battle card slots in step with the slot data held by
 * CardsController. The selectors slide in when a layer closes back to the base layer and a card
 * has been drawn before; AnimateCardResume later slides them out and brings in the summary strip.
 * Changes go to the slot data first and UpdateSelectedCards then redraws from it.
 * cardAnimationInited links the two animations, since the way out needs the height saved on the
 * way in.
 */
#include "progression/CardPanelsUI.h"

#include <algorithm>

#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UIAdapter.h"
#include "progression/CardUI.h"
#include "progression/CardsController.h"
#include "framework/NumberPattern.h"
#include "progression/UpgradeWindowHooks.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

// The empty string is static, so the returned reference stays valid after the call. An index
// outside the list gives that string.
const std::string& Entry(const std::vector<std::string>& list, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : none;
}

// The lambdas keep the raw pointer, so rect has to live as long as the tween runs.
void TweenAnchored(engine::RectTransform* rect, engine::Vec2 to, float seconds, float delay) {
    engine::Tween::To(
        rect->gameObject(), [rect] { return rect->anchoredPosition(); },
        [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); }, to, seconds)
        .SetEase(engine::Ease::OutSine)
        .SetDelay(delay)
        .SetTarget(rect->gameObject());
}

bool Filled(int i) { return CardsController::Slot(i).effect != CardEffect::None; }

} // namespace

void CardSelectedUI::SetCardInfo(const std::string& cardSprite, const std::string& gradeSprite, float cardEffectAmount,
                                 const std::string& backgroundSprite) {
    if (engine::Text* t = textEffectAmount.get()) t->text = NumberPattern::Format(cardEffectAmount, "###,##0") + "%";
    if (engine::Image* i = cardImage.get()) i->sprite = cardSprite;
    if (engine::Image* g = gradeBorder.get()) g->sprite = gradeSprite;
    // The slot badges pass an empty background name, which leaves their current background in
    // place.
    if (engine::Image* b = cardBackground.get(); b && !backgroundSprite.empty()) b->sprite = backgroundSprite;
}

float CardPanelsUI::ResumeGap(float containerHeight, float badgeHeight, int count) {
    // There is one gap more than there are badges, above, between and below them. A container of
    // 500 with two badges of 100 gives (500 - 200) / 3 = 100. With no cards the divisor is still
    // 1.
    return (containerHeight - badgeHeight * static_cast<float>(count)) / static_cast<float>(count + 1);
}

void CardPanelsUI::Awake() {
    TarvelInjector::the().SetObject<CardPanelsUI>(this);
    CardsController::EnsureSlots();
    for (size_t i = 0; i < 3; ++i) {
        if (engine::RectTransform* selector = transformCardSelector[i].get()) {
            // References that are already set win; only missing ones are looked up on the
            // selector's own object.
            if (!buttonCardSelector[i]) buttonCardSelector[i] = selector->gameObject()->GetComponent<engine::Button>();
            if (!selectorsEmptyImage[i]) selectorsEmptyImage[i] = selector->gameObject()->GetComponent<engine::Image>();
        }
        // Slots fill from the first on, so the others stay locked until UpdateSelectedCards finds
        // the slot before them filled.
        if (engine::Button* b = buttonCardSelector[i].get()) b->interactable = i == 0;
        if (engine::Button* r = removeButtons[i].get()) r->gameObject()->SetActive(false);
    }
}

void CardPanelsUI::Start() {
    layers_ = UpgradeWindowHooks::Layers();
    if (UILayersController* layers = layers_.get()) {
        layers->layerClosed.AddCallback(engine::Bind(this, &CardPanelsUI::OnLayerClosed));
        // Remembers that the callback is registered, because either AnimateCardResume or OnDestroy
        // may be the one to remove it.
        listening_ = true;
    }
    UpdateSelectedCards();
}

void CardPanelsUI::OnDestroy() {
    if (listening_)
        if (UILayersController* layers = layers_.get())
            layers->layerClosed.RemoveCallback(engine::Bind(this, &CardPanelsUI::OnLayerClosed));
    listening_ = false;
    // The entry goes only if it is still this panel, so a newer panel that registered itself stays
    // reachable.
    if (TarvelInjector::the().InjectInstance<CardPanelsUI>() == this)
        TarvelInjector::the().RemoveObject<CardPanelsUI>(false);
}

void CardPanelsUI::AnimateCardSelection() {
    if (!PSC::cardWasDrawed() || cardAnimationInited) return;
    // Read before the tweens move anything. AnimateCardResume sends all three selectors back to
    // this one height.
    if (engine::RectTransform* first = transformCardSelector[0].get()) cardSelectorOriginalY = first->anchoredPosition().y;
    for (size_t i = 0; i < 3; ++i)
        if (engine::RectTransform* selector = transformCardSelector[i].get())
            TweenAnchored(selector, {selector->anchoredPosition().x, 0.0f}, 0.6f, 0.1f * static_cast<float>(i));
    cardAnimationInited = true;
}

void CardPanelsUI::AnimateCardResume() {
    // This comes before the early return, so even if the selectors never came in, a layer closed
    // later can't start the selection animation.
    if (listening_)
        if (UILayersController* layers = layers_.get())
            layers->layerClosed.RemoveCallback(engine::Bind(this, &CardPanelsUI::OnLayerClosed));
    listening_ = false;
    if (!cardAnimationInited) return;
    const int count = PSC::GetActiveCardCount();
    const float h = transformCardResume[0] ? transformCardResume[0]->size().y : 0.0f;
    const float H = resumeContainer ? resumeContainer->size().y : 0.0f;
    const float gap = ResumeGap(H, h, count);
    // Distance from the top of the strip to the next badge. With gap and height both 100, the
    // first badge sits at 100 and the second at 100 + 100 + 100 = 300; the sign is flipped when
    // the position is set.
    float y = gap;
    for (size_t i = 0; i < 3; ++i) {
        const float delay = 0.1f * static_cast<float>(i);
        if (engine::Button* b = buttonCardSelector[i].get()) b->interactable = false;
        if (engine::GameObject* r = removeButtons[i] ? removeButtons[i]->gameObject() : nullptr) r->SetActive(false);
        if (engine::RectTransform* selector = transformCardSelector[i].get())
            TweenAnchored(selector, {selector->anchoredPosition().x, cardSelectorOriginalY}, 1.0f, delay);
        // An empty slot takes no room in the strip and sends no event, but its selector has
        // already been told to slide away.
        if (!Filled(static_cast<int>(i))) continue;
        if (engine::RectTransform* resume = transformCardResume[i].get()) {
            // The height is set at once, so the tween moves the badge sideways only.
            resume->SetAnchoredPosition({resume->anchoredPosition().x, -y});
            TweenAnchored(resume, {UIAdapter::IsIPhoneX() ? 30.0f : 10.0f, -y}, 1.0f, delay);
        }
        TarvelEventHandler::onCardsUsed.Dispatch(1);
        y += h + gap;
    }
}

void CardPanelsUI::ShowCardActivationPanel(int index) {
    if (UIController* ui = TarvelInjector::the().InjectInstance<UIController>())
        ui->ButtonPressCardsActivation(index);
}

void CardPanelsUI::RemoveCard(int index) {
    if (index < 0 || index > 2) return;
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickClose);
    // Clearing the effect is enough to empty a slot, as Filled looks at nothing else. The old
    // grade stays behind unread.
    CardsController::Slot(index).effect = CardEffect::None;
    // Closes the hole so that filled slots stay at the front, which the selector unlocking relies
    // on. Removing the first of A, B, C moves B to slot 0, then C to slot 1, and leaves slot 2
    // empty.
    for (int k = index; k < 2; ++k) {
        if (Filled(k) || !Filled(k + 1)) continue;
        const CardBase& above = CardsController::Slot(k + 1);
        // The copy has to be made before the upper slot is cleared, because `above` refers to that
        // same slot.
        CardsController::SetSlot(k, CardBase(above.effect, above.grade));
        CardsController::Slot(k + 1).effect = CardEffect::None;
    }
    UpdateSelectedCards();
    ApplyCardEffects();
}

void CardPanelsUI::ApplyCardEffects() {
    // The multipliers are rebuilt first, so the upgrades controller is told to update only when
    // they match the slots.
    CardsController::SetActivatedPowers();
    if (UpgradesController* up = UpgradeWindowHooks::Upgrades()) up->UpdateBonusValues();
}

void CardPanelsUI::UpdateSelectedCards() {
    for (size_t i = 0; i < 3; ++i) {
        const int slot = static_cast<int>(i);
        const bool filled = Filled(slot);
        if (engine::Button* r = removeButtons[i].get()) r->gameObject()->SetActive(filled);
        // The first selector is open at all times, each later one only while the slot before it
        // holds a card.
        if (engine::Button* b = buttonCardSelector[i].get()) b->interactable = i == 0 || Filled(slot - 1);
        if (filled) {
            const CardBase& card = CardsController::Slot(slot);
            const float p = ConfigPrefsController::GetCardEffectAmount(card.effect, card.grade);
            // Badges are created when a slot first fills and then kept; later changes show, hide
            // and refill them.
            if (!cardSelected[i] || !cardResume[i]) {
                engine::Transform* selectParent = transformCardSelectContainer[i] ? transformCardSelectContainer[i]->transform() : nullptr;
                engine::Transform* resumeParent = transformCardResume[i] ? transformCardResume[i]->transform() : nullptr;
                engine::GameObject* badge = engine::Resources::Instantiate(selectedTemplate, selectParent);
                engine::GameObject* summary = engine::Resources::Instantiate(resumeTemplate, resumeParent);
                cardSelected[i] = badge ? badge->GetComponent<CardSelectedUI>() : nullptr;
                cardResume[i] = summary ? summary->GetComponent<CardSelectedUI>() : nullptr;
            }
            if (CardSelectedUI* badge = cardSelected[i].get()) badge->gameObject()->SetActive(true);
            if (CardSelectedUI* summary = cardResume[i].get()) summary->gameObject()->SetActive(true);
            if (engine::Image* empty = selectorsEmptyImage[i].get()) empty->SetEnabled(false);
            // The art lists start at effect 1, so the number is shifted by one; grades index their
            // lists directly.
            const int e = EnumValue(card.effect) - 1;
            const int g = EnumValue(card.grade);
            if (CardSelectedUI* badge = cardSelected[i].get()) badge->SetCardInfo(Entry(cardSprite, e), Entry(gradeSprites, g), p, "");
            if (CardSelectedUI* summary = cardResume[i].get())
                summary->SetCardInfo(Entry(cardIcon, e), Entry(gradeSprites, g), p, Entry(backgroundGradeSprites, g));
        } else if (cardSelected[i] || cardResume[i]) {
            // The badges are hidden and not destroyed, ready for the next card in this slot.
            if (CardSelectedUI* badge = cardSelected[i].get()) badge->gameObject()->SetActive(false);
            if (CardSelectedUI* summary = cardResume[i].get()) summary->gameObject()->SetActive(false);
            if (engine::Image* empty = selectorsEmptyImage[i].get()) empty->SetEnabled(true);
        }
    }
}

void CardPanelsUI::AnimateSelectedCard(CardUI* cardUI, int cardIndex) {
    if (!cardUI || cardIndex < 0 || cardIndex > 2) {
        // Without a card to fly or a valid slot there is nothing to animate, so the slots are
        // redrawn at once.
        UpdateSelectedCards();
        return;
    }
    // An amount of 0 hides the copy counter, and the upgrade flag is switched off for the flight.
    cardUI->SetData(cardUI->effect(), cardUI->grade(), cardUI->type(), 0, false, true);
    engine::GameObject* go = cardUI->gameObject();
    // The new parent is set before the move starts, because the target {0, -10} is a position
    // inside the selector.
    if (engine::RectTransform* selector = transformCardSelector[static_cast<size_t>(cardIndex)].get())
        go->transform()->SetParent(selector->transform(), true);
    cardUI->HideShadow();
    const engine::Vec3 s = go->transform()->localScale;
    // Two loops of 0.1 s grow the card and shrink it back. That takes 0.2 s, exactly the delay of
    // the move below, so the card pulses first and flies afterwards.
    engine::Tween::Scale(go->transform(), engine::Vec3{s.x + 0.1f, s.y + 0.1f, s.z}, 0.1f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(go);
    auto* rect = engine::RectTransform::Of(go);
    engine::Ref<CardPanelsUI> self(this);
    engine::Ref<CardUI> card(cardUI);
    engine::Tween::To(
        go, [rect] { return rect->anchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); },
        engine::Vec2{0.0f, -10.0f}, 0.3f)
        .SetDelay(0.2f)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(go)
        .OnComplete([self, card] {
            // Panel and card are reached through Refs and tested, as either may be gone when the
            // move ends. The badge is refreshed only now, when the card has landed; the slot data
            // isn't changed here.
            if (CardUI* c = card.get()) c->FadeAndDestroy();
            if (CardPanelsUI* panel = self.get()) panel->UpdateSelectedCards();
        });
}

void CardPanelsUI::OnLayerClosed(UILayer) {
    UILayersController* layers = layers_.get();
    // A window closing above another window doesn't count: the selectors wait until only the base
    // layer is left.
    if (layers && layers->onBaseLayer() && !cardAnimationInited) AnimateCardSelection();
}
