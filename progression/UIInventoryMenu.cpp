/*
 * Shows the player's owned cards of one type as a grid and turns three equal cards into one of the
 * next grade. Start builds a fixed pool of card widgets, and UpdatePanel refills that pool from
 * CardsController whenever the filter or the owned cards may have changed. A tap sets the
 * selection, the upgrade button opens the confirm dialog for it, and confirming both starts the
 * animation and changes the saved cards. The animation finds the inventory through TarvelInjector
 * at its end and refreshes it. Each of the three windows holds its own UI layer and closes it just
 * before destroying itself.
 */
#include "progression/UIInventoryMenu.h"

#include <algorithm>

#include "battle/UIController.h"
#include "engine/Localization.h"
#include "framework/LogHelper.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/GameTimeFreeze.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"
#include "progression/CardUI.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

void Sound(SfxUI sound) {
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(sound);
}

void SetText(engine::Text* text, const char* key) {
    if (text) text->text = engine::Localization::Get(key);
}

// Checks for the template before loading it, so a missing one gives null instead of a window;
// callers test the result and skip the setup.
template <class T>
T* InstantiateWith(const std::string& path) {
    if (!engine::Resources::HasTemplate(path)) return nullptr;
    engine::GameObject* go = engine::Resources::Instantiate(path);
    return go ? go->GetComponent<T>() : nullptr;
}

} // namespace

// --- inventory ---------------------------------------------------------------------------

float UIInventoryMenu::ColumnSpacing(int n) { return n == 1 ? 130.0f : 130.0f + 80.0f * static_cast<float>(5 - n) / 3.0f; }

// Centres n columns around x = 0. With n = 5 the spacing is 130 and the first column sits at 65 -
// 325 = -260, the last at 260; with n = 2 the spacing widens to 210 and the columns stand at -105
// and 105; a single column lands on 0.
float UIInventoryMenu::FirstColumnX(int n) {
    const float s = ColumnSpacing(n);
    return s / 2.0f - s * static_cast<float>(n) / 2.0f;
}

// Registers the menu so that the merge animation can reach it in Finish without holding a
// reference to it.
void UIInventoryMenu::Awake() { TarvelInjector::the().SetObject<UIInventoryMenu>(this); }

void UIInventoryMenu::Start() {
    Sound(SfxUI::ClickDefault);
    // listening_ records that the callback was really added, so ButtonClose and OnDestroy between
    // them remove it once.
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) {
        layer = layers->AddLayer(gameObject(), false);
        layers->layerClosed.AddCallback(engine::Bind(this, &UIInventoryMenu::OnLayerClosed));
        listening_ = true;
    }
    engine::Transform* parent = cardContainerTransform ? cardContainerTransform->transform() : transform();
    // The widgets are made once and reused by each UpdatePanel. A failed instantiate leaves its
    // slot empty, which is why the later loops test every slot for null.
    for (size_t i = 0; i < cardsUIScript.size(); ++i) {
        engine::GameObject* widget = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, parent);
        if (!widget) continue;
        widget->name = "InventoryCard_" + std::to_string(i);
        // Full size: at the grid's scale a card and its words read at the window's size (126 x 84 at 1280 x 720).
        widget->transform()->localScale = engine::Vec3{1.0f, 1.0f, 1.0f};
        cardsUIScript[i] = widget->GetComponent<CardUI>();
        if (CardUI* ui = cardsUIScript[i].get()) ui->SetRaycasteable(true);
    }
    // The glow shows only until the help has been opened once. Its colour swings between its
    // starting value and alpha 0.25 without end, as a loop count of -1 means forever.
    if (engine::Image* glow = helpGlowImage.get()) {
        glow->gameObject()->SetActive(!CardsController::helpOpened());
        engine::Tween::To(
            glow, [glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
            engine::Color{1, 1, 1, 0.25f}, 0.4f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true)
            .SetTarget(glow->gameObject());
    }
    // The knob's resting x is taken as the Offensive side and its mirror image as the Defensive
    // side, so it has to be read before the first toggle moves the knob, and the filter set below
    // has to start as Offensive.
    if (engine::RectTransform* knob = toggleTransform.get()) togglePositionX = knob->anchoredPosition().x;
    ClearSelection();
    cardTypeFilter = CardType::Offensive;
    UpdatePanel();
}

// The back key is asked for with the menu's own layer, and not at all once closing has begun.
void UIInventoryMenu::Update() {
    if (closed_) return;
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer)) ButtonClose();
}

// After ButtonClose the callback is already gone and listening_ is false; the removal here serves
// a menu destroyed in some other way, such as with its scene.
void UIInventoryMenu::OnDestroy() {
    if (listening_)
        if (UILayersController* layers = UpgradeWindowHooks::Layers())
            layers->layerClosed.RemoveCallback(engine::Bind(this, &UIInventoryMenu::OnLayerClosed));
    listening_ = false;
    // Drops the registration only while it still points to this menu, so a menu that registered
    // later keeps its entry.
    if (TarvelInjector::the().InjectInstance<UIInventoryMenu>() == this)
        TarvelInjector::the().RemoveObject<UIInventoryMenu>(false);
}

// Rebuilds the whole grid from the current counts. The selection goes first, because a widget may
// stand for a different card afterwards and a kept selection would then upgrade the wrong one.
void UIInventoryMenu::UpdatePanel() {
    ClearSelection();
    CardsController::UpdateCards();
    filteredCardData = CardsController::GetFilteredCardData(cardTypeFilter, false);
    // n counts the effects with at least one card, which is the number of columns; zero brings up
    // the "no cards" text instead.
    int n = 0;
    for (const CardCount& c : filteredCardData)
        if (c.totalAmmount > 0) ++n;
    if (engine::Text* t = textNoCards.get()) t->gameObject()->SetActive(n == 0);
    const bool offensive = cardTypeFilter == CardType::Offensive;
    SetText(titleText.get(), offensive ? "CARDS/offense_title" : "CARDS/defense_title");
    SetText(textNoCards.get(), offensive ? "CARDS/no_cards_offense" : "CARDS/no_cards_defense");
    const float s = ColumnSpacing(n);
    float x = FirstColumnX(n);
    // k runs through the widget pool across all effects, while x moves once per effect. Effects
    // without cards move neither, so the grid has no empty columns.
    size_t k = 0;
    for (const CardCount& c : filteredCardData) {
        if (c.totalAmmount <= 0) continue;
        // Each grade owned takes one widget that carries its count, in the row of that grade. An
        // effect with counts 2, 0 and 1 uses two widgets at the same x, at y = 85 and y = -85, and
        // leaves the middle row open.
        for (int g = 0; g < CardsController::CARD_GRADES && k < cardsUIScript.size(); ++g) {
            const int count = c.gradeAmmount[static_cast<size_t>(g)];
            if (count <= 0) continue;
            if (CardUI* ui = cardsUIScript[k].get()) {
                ui->gameObject()->SetActive(true);
                ui->SetData(c.effect, static_cast<CardGrade>(g), cardTypeFilter, count, true, true);
                engine::RectTransform::Of(ui->gameObject())->SetAnchoredPosition({x, RowY(static_cast<CardGrade>(g))});
            }
            ++k;
        }
        x += s;
    }
    // Widgets left over from a fuller grid would still show their old cards, so the rest of the
    // pool is switched off.
    for (; k < cardsUIScript.size(); ++k)
        if (CardUI* ui = cardsUIScript[k].get()) ui->gameObject()->SetActive(false);
}

void UIInventoryMenu::ToggleTypeFilter() {
    Sound(SfxUI::ClickDefault);
    if (engine::RectTransform* knob = toggleTransform.get()) {
        // A quick second tap would otherwise leave two tweens pulling the knob to opposite sides.
        engine::Tween::Kill(knob->gameObject());
        // This reads the filter before it is flipped below: leaving Offensive sends the knob to
        // the mirrored side, so with a resting x of 40 it goes to -40. Moving the flip above this
        // line would reverse the knob.
        const float to = cardTypeFilter == CardType::Offensive ? -togglePositionX : togglePositionX;
        engine::Tween::To(
            knob->gameObject(), [knob] { return knob->anchoredPosition(); },
            [knob](engine::Vec2 v) { knob->SetAnchoredPosition(v); }, engine::Vec2{to, knob->anchoredPosition().y}, 0.1f)
            .SetUpdate(true)
            .SetTarget(knob->gameObject());
    }
    ClearSelection();
    cardTypeFilter = cardTypeFilter == CardType::Offensive ? CardType::Defensive : CardType::Offensive;
    UpdatePanel();
}

void UIInventoryMenu::SetCardTypeFilter(CardType type) {
    ClearSelection();
    cardTypeFilter = type;
    UpdatePanel();
}

// The widgets stay pointer targets: the event system finds the card under the tap.
void UIInventoryMenu::OnPointerClick(engine::PointerEventData& e) {
    // The ray may hit a child graphic of a card, so the card is looked up through the parents. A
    // tap on nothing, or on something outside a card, passes null on.
    engine::GameObject* hit = e.pointerCurrentRaycast;
    TapCard(hit ? hit->GetComponentInParent<CardUI>() : nullptr);
}

// Tapping the selected card deselects it, and tapping another card with an effect moves the
// selection there. A tap that hits no card leaves the selection as it was.
void UIInventoryMenu::TapCard(CardUI* card) {
    if (card) Sound(SfxUI::ClickDefault);
    if (card && card == selectedCard.get()) {
        ClearSelection();
        card = nullptr;
    } else if (card && card->effect() != CardEffect::None) {
        ClearSelection();
        selectedCard = card;
        card->SelectCard(true);
    }
    // After a tap beside the cards, the button is worked out again from the card still selected.
    // After a deselect both are null, which turns the button off.
    if (!card && selectedCard) card = selectedCard.get();
    UpdateUpgradeButton(card);
}

// Also resets the upgrade button, so the button cannot stay enabled for a card that is no longer
// selected.
void UIInventoryMenu::ClearSelection() {
    if (CardUI* card = selectedCard.get()) card->DeselectCard();
    selectedCard = nullptr;
    UpdateUpgradeButton(nullptr);
}

// Only Gold gets the "max" caption, and the button is off for Gold and for no card. The number of
// copies is not looked at here: with one or two copies the dialog still opens and tells how many
// are needed.
void UIInventoryMenu::UpdateUpgradeButton(CardUI* card) {
    const bool gold = card && card->grade() == CardGrade::Gold;
    if (engine::Button* b = upgradeButton.get()) b->interactable = card && !gold;
    SetText(upgradeText.get(), gold ? "NORMAL/max_big" : "NORMAL/upgrade");
}

// Repeats the button's own conditions, so a direct call with no selection or with a Gold card does
// nothing.
void UIInventoryMenu::ButtonUpgradeSelectedCard() {
    CardUI* card = selectedCard.get();
    if (!card || card->grade() == CardGrade::Gold) return;
    UpgradeCard(card->effect(), card->grade(), card->type());
}

// Only opens the dialog and changes no cards; those change when the dialog is confirmed.
void UIInventoryMenu::UpgradeCard(CardEffect effect, CardGrade grade, CardType type) {
    Sound(SfxUI::ClickDefault);
    if (auto* dialog = InstantiateWith<CardMixConfirmDialog>(kMergeDialogPath)) dialog->SetData(effect, grade, type);
}

void UIInventoryMenu::ButtonChest() {
    Sound(SfxUI::ClickDefault);
    // On the map the store is opened by the map controller; where there is none, the battle
    // controller opens it, and with neither the tap only makes its sound.
    if (auto* map = TarvelInjector::the().InjectInstance<UIMapController>())
        map->ButtonPressStore(1);
    else if (auto* ui = TarvelInjector::the().InjectInstance<UIController>())
        ui->ButtonPressStore(1);
}

void UIInventoryMenu::ButtonInfo() {
    Sound(SfxUI::ClickDefault);
    // Remembers that the help was seen, so Start keeps the glow off the next time the inventory
    // opens.
    CardsController::helpOpened(true);
    if (engine::Image* glow = helpGlowImage.get()) glow->gameObject()->SetActive(false);
    if (engine::Resources::HasTemplate(kHelpPath)) engine::Resources::Instantiate(kHelpPath);
}

// closed_ lets the body run once, even if the close button and the back key arrive together.
void UIInventoryMenu::ButtonClose() {
    if (closed_) return;
    closed_ = true;
    // Unsubscribes before closing the layer, so that closing the menu's own layer cannot call back
    // into OnLayerClosed and refill a grid about to be destroyed.
    if (listening_)
        if (UILayersController* layers = UpgradeWindowHooks::Layers())
            layers->layerClosed.RemoveCallback(engine::Bind(this, &UIInventoryMenu::OnLayerClosed));
    listening_ = false;
    Sound(SfxUI::ClickClose);
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

// Whichever layer closed, the grid is refreshed only if the menu's layer is now the current one,
// as when a window above it has gone.
void UIInventoryMenu::OnLayerClosed(UILayer) {
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->IsCurrentLayer(layer)) UpdatePanel();
}

// --- merge dialog ---------------------------------------------------------------------------

void CardMixConfirmDialog::OnEnable() {
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
}

void CardMixConfirmDialog::Update() {
    if (closed_) return;
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer)) CloseOwn();
}

// Fills the three source slots and the preview of the result. It adds new widgets and removes
// none, so it is meant to be called once for each dialog.
void CardMixConfirmDialog::SetData(CardEffect effectToUpgrade, CardGrade gradeToUpgrade, CardType typeToUpgrade) {
    effect = effectToUpgrade;
    grade = gradeToUpgrade;
    type = typeToUpgrade;
    CardsController::UpdateCards();
    const int g = EnumValue(grade);
    // c is how many cards of this effect, type and grade are owned; a grade outside 0 to 2 counts
    // as none, which also protects the array index.
    const int c = g >= 0 && g < 3 ? CardsController::GetCardCount(effect, type).gradeAmmount[static_cast<size_t>(g)] : 0;
    // Slots below c show the card and the others an empty one: with two owned, slots 0 and 1 are
    // filled and slot 2 is blank. More than three owned still fills just three.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* parent = cardsToUpgradeTransform[static_cast<size_t>(i)].get();
        engine::GameObject* w = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, parent ? parent->transform() : transform());
        if (!w) continue;
        w->name = "MergeCard_" + std::to_string(i);
        w->transform()->localScale = engine::Vec3{0.7f, 0.7f, 1.0f};
        if (auto* ui = w->GetComponent<CardUI>())
            ui->SetData(i < c ? effect : CardEffect::None, grade, type, i < c ? 1 : 0, true, true);
    }
    // The text tells how many cards are missing, so it appears only for one or two owned: c = 2
    // gives "one card left" and c = 1 "two cards left".
    if (engine::Text* t = dialogText.get()) {
        t->gameObject()->SetActive(c == 1 || c == 2);
        if (c == 2) t->text = engine::Localization::Get("CARDS/one_card_left");
        if (c == 1) t->text = engine::Localization::Get("CARDS/two_cards_left");
    }
    if (engine::Button* b = buttonConfirm.get()) b->interactable = c > 2 && grade != CardGrade::Gold;
    engine::GameObject* previewParent = newCardTransform.get();
    if (engine::GameObject* w = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH,
                                                               previewParent ? previewParent->transform() : transform())) {
        w->name = "MergeResult";
        // The preview is one grade up, capped at 2: grade 0 previews 1, and grade 2 stays at 2.
        if (auto* ui = w->GetComponent<CardUI>())
            ui->SetData(effect, static_cast<CardGrade>(std::min(g + 1, 2)), type, 1, true, true);
    }
}

void CardMixConfirmDialog::ButtonConfirm() {
    // A second tap after the dialog has started closing must not merge another three cards.
    if (closed_) return;
    if (engine::Button* b = buttonConfirm.get(); b && !b->interactable) return;
    CloseOwn();
    Sound(SfxUI::ClickDefault);
    if (auto* animation = InstantiateWith<CardsMixAnimation>("Canvas/Cards/CardMixAnimation"))
        animation->Initialize(effect, grade, type);
    // The cards are changed and saved now, while the animation is only beginning. A missing
    // animation template or a scene change halfway through therefore does not lose the merge.
    ApplyCardUpgrade(effect, grade);
}

void CardMixConfirmDialog::ButtonCancel() {
    if (closed_) return;
    Sound(SfxUI::ClickClose);
    CloseOwn();
}

// closed_ is set first, so Update and both buttons ignore whatever input still arrives before the
// object is gone.
void CardMixConfirmDialog::CloseOwn() {
    closed_ = true;
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void CardMixConfirmDialog::ApplyCardUpgrade(CardEffect cardEffect, CardGrade cardGrade) {
    // Only a full set of three below Gold merges: a short set would make a card from nothing.
    if (cardGrade == CardGrade::Gold || cardEffect == CardEffect::None) return;
    // The two arrays run in parallel: index i in both describes one owned card. Counting comes
    // before any removal, so a set that is too small leaves the save unchanged.
    int owned = 0;
    for (size_t i = 0; i < PSC::cardEffectArray.size() && i < PSC::cardGradeArray.size(); ++i)
        if (PSC::cardEffectArray[i] == cardEffect && PSC::cardGradeArray[i] == cardGrade) ++owned;
    if (owned < CardsController::UPGRADE_CARDS_NEEDED) {
        LogHelper::LogError("a merge needs three cards of " + CardsController::CardName(cardGrade, cardEffect));
        return;
    }
    // Four cards of grade 0 and one of grade 1 become one of grade 0 and two of grade 1.
    for (int i = 0; i < CardsController::UPGRADE_CARDS_NEEDED; ++i) CardsController::RemoveOwnedCard(cardEffect, cardGrade);
    // Adding one stays within the grades only because Gold was turned away at the top.
    const auto next = static_cast<CardGrade>(EnumValue(cardGrade) + 1);
    CardUpgradedAnalyticEvent::Instance()->Send(PSC::playerWave(), CardsController::CardName(next, cardEffect));
    CardsController::AddOwnedCard(cardEffect, next);
    // Saves after the three removals and the new card are both in place.
    PSC::SaveCards();
}

// --- merge animation -------------------------------------------------------------------------

CardUI* CardsMixAnimation::Spawn(engine::GameObject* parent, CardGrade grade, float scale) {
    // Puts a card in the middle of the given slot, or under the animation itself if there is no
    // slot. It reads newEffect and newType, so Initialize has to set those before the first call.
    engine::GameObject* w =
        engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, parent ? parent->transform() : transform());
    if (!w) return nullptr;
    w->transform()->localScale = engine::Vec3{scale, scale, 1.0f};
    engine::RectTransform::Of(w)->SetAnchoredPosition({0.0f, 0.0f});
    auto* ui = w->GetComponent<CardUI>();
    if (ui) ui->SetData(newEffect, grade, newType, 1, true, true);
    return ui;
}

void CardsMixAnimation::Initialize(CardEffect effect, CardGrade grade, CardType type) {
    // frozen_ pairs this freeze with one unfreeze, made by Finish or, if the animation is cut
    // short, by OnDestroy.
    GameTimeFreeze::FreezeGame();
    frozen_ = true;
    // Keeps the background's own colour as the target for Show and starts it at alpha 0.
    if (engine::Image* bg = imageBackground.get()) {
        colorBackground = bg->color;
        bg->color = engine::Color{colorBackground.r, colorBackground.g, colorBackground.b, 0.0f};
    }
    if (engine::Image* glow = imageMixEffect.get()) {
        glow->color = engine::Color{1, 1, 1, 0};
        glow->gameObject()->SetActive(false);
    }
    newEffect = effect;
    newGrade = static_cast<CardGrade>(std::min(EnumValue(grade) + 1, 2));
    newType = type;
    // The three sources appear in their old grade, almost too small to see, and Show scales them
    // up to 1.
    for (size_t i = 0; i < 3; ++i) transformCardsMerge[i] = Spawn(transformCards[i].get(), grade, 0.001f);
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
    engine::Ref<CardsMixAnimation> self(this);
    // Each step schedules the next, and the delays add up to kSeconds: 0.5 + 0.7 + 0.8 + 0.8 + 0.8
    // + 1.0 = 4.6 seconds. Changing one here means changing that constant too. The Ref is tested
    // when the call comes due, so a step does nothing once the animation is gone.
    engine::Tween::DelayedCall(gameObject(), 0.5f, [self] { if (auto* a = self.get()) a->Show(); }, true);
}

void CardsMixAnimation::Show() {
    if (engine::Image* bg = imageBackground.get()) {
        engine::Tween::To(bg, [bg] { return bg->color; }, [bg](engine::Color c) { bg->color = c; }, colorBackground, 0.5f)
            .SetUpdate(true)
            .SetTarget(bg->gameObject());
    }
    for (auto& card : transformCardsMerge)
        if (CardUI* c = card.get())
            engine::Tween::Scale(c->transform(), 1.0f, 0.65f).SetEase(engine::Ease::OutElastic).SetUpdate(true).SetTarget(c->gameObject());
    engine::Ref<CardsMixAnimation> self(this);
    // The fade takes 0.5 seconds and the scaling 0.65, so both are over when Merge starts at 0.7.
    engine::Tween::DelayedCall(gameObject(), 0.7f, [self] { if (auto* a = self.get()) a->Merge(); }, true);
}

void CardsMixAnimation::Merge() {
    engine::GameObject* centre = transformCards[0].get();
    for (auto& card : transformCardsMerge) {
        CardUI* c = card.get();
        if (!c) continue;
        // Moving the card under the centre slot while keeping its place on screen turns its
        // position into an offset from that slot, so a tween to (0, 0) brings it to the centre.
        if (centre) c->transform()->SetParent(centre->transform(), true);
        auto* rect = engine::RectTransform::Of(c->gameObject());
        engine::Tween::To(
            c->gameObject(), [rect] { return rect->anchoredPosition(); },
            [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); }, engine::Vec2{0, 0}, 1.0f)
            .SetEase(engine::Ease::InElastic)
            .SetUpdate(true)
            .SetTarget(c->gameObject());
    }
    engine::Ref<CardsMixAnimation> self(this);
    // Glow begins at 0.8 seconds, while the cards still have 0.2 seconds of their one-second move
    // left.
    engine::Tween::DelayedCall(gameObject(), 0.8f, [self] { if (auto* a = self.get()) a->Glow(); }, true);
}

void CardsMixAnimation::Glow() {
    engine::Image* glow = imageMixEffect.get();
    engine::Ref<CardsMixAnimation> self(this);
    if (PlayerSaveController::isSfx)
        if (engine::AudioSource* source = audioSource.get()) source->Play();
    // Without a glow image there is no tween whose end could call NewCard, so it is called
    // directly; otherwise the sequence would stop here with the game still frozen.
    if (!glow) {
        NewCard();
        return;
    }
    glow->gameObject()->SetActive(true);
    if (engine::GameObject* sparkle = particlesMergeSparkle.get()) sparkle->SetActive(true);
    // The burst turns slowly while it shows, so its rays read as light, not as a picture.
    engine::Tween::RotateAround(glow->transform(), {0, 0, -1}, 45.0f, 0.8f + 0.8f).SetUpdate(true);
    // The swap to the new card hangs on the end of this fade, so it happens when the glow has
    // reached full alpha.
    engine::Tween::To(glow, [glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
                      engine::Color{1, 1, 1, 1}, 0.8f)
        .SetUpdate(true)
        .SetTarget(gameObject())
        .OnComplete([self] { if (auto* a = self.get()) a->NewCard(); });
}

void CardsMixAnimation::NewCard() {
    for (auto& card : transformCardsMerge)
        if (CardUI* c = card.get()) engine::Destroy(c->gameObject());
    transformCardResultMerge = Spawn(transformCards[0].get(), newGrade, 1.0f);
    engine::Ref<CardsMixAnimation> self(this);
    // The last step, shared by both ways out of this method: at once without a glow image, or
    // after the glow has faded. The result grows to 1.3 in 0.35 seconds and stays that size until
    // Finish comes at 1.0.
    auto highlight = [self] {
        CardsMixAnimation* a = self.get();
        if (!a) return;
        if (CardUI* result = a->transformCardResultMerge.get())
            engine::Tween::Scale(result->transform(), 1.3f, 0.35f).SetEase(engine::Ease::InOutSine).SetUpdate(true).SetTarget(result->gameObject());
        engine::Tween::DelayedCall(a->gameObject(), 1.0f, [self] { if (auto* b = self.get()) b->Finish(); }, true);
    };
    engine::Image* glow = imageMixEffect.get();
    if (!glow) {
        highlight();
        return;
    }
    engine::Tween::To(glow, [glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
                      engine::Color{1, 1, 1, 0}, 0.8f)
        .SetUpdate(true)
        .SetTarget(gameObject())
        .OnComplete(highlight);
}

void CardsMixAnimation::Finish() {
    if (finished_) return;
    finished_ = true;
    // Clearing frozen_ keeps OnDestroy, which follows from the Destroy below, from unfreezing a
    // second time.
    if (frozen_) GameTimeFreeze::UnfreezeGame();
    frozen_ = false;
    // The inventory may have been closed meanwhile; if it is there, it now shows the cards saved
    // at the confirm.
    if (auto* inventory = TarvelInjector::the().InjectInstance<UIInventoryMenu>()) inventory->UpdatePanel();
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void CardsMixAnimation::OnDestroy() {
    if (frozen_) GameTimeFreeze::UnfreezeGame();
    frozen_ = false;
}
