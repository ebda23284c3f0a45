/*
 * Lays out the cards the player can put into a battle slot and stores the one that is tapped.
 * Start takes a UI layer, refreshes the card data, picks the card type from the current screen and
 * builds the widgets once. A tap then runs from OnPointerClick through SelectCard, which writes
 * the slot and refreshes the bonuses, to Close. The opener sets selectedSlot, which decides where
 * a card goes unless its effect is already slotted at another grade.
 */
#include "progression/UICardSelectionMenu.h"

#include "battle/MainController.h"
#include "battle/UpgradesController.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "progression/CardPanelsUI.h"
#include "progression/CardUI.h"
#include "progression/UpgradeWindowHooks.h"

// Fewer columns stand further apart: two are 230 apart and five are 150. A single column is a case
// of its own, as the formula would give it about 257.
float UICardSelectionMenu::ColumnSpacing(int n) {
    return n == 1 ? 150.0f : 150.0f + 80.0f * static_cast<float>(5 - n) / 3.0f;
}

// Centres the row on x = 0. For two columns the spacing is 230, so the first stands at 115 - 230 =
// -115 and the second at 115.
float UICardSelectionMenu::FirstColumnX(int n) {
    const float s = ColumnSpacing(n);
    return s / 2.0f - s * static_cast<float>(n) / 2.0f;
}

// Picking another grade of a slotted effect replaces it in place, so the effect does not fill two
// slots. If slot 0 holds the effect at another grade and the picker was opened for slot 2, the
// result is 0. An effect of None goes straight to the selected slot.
int UICardSelectionMenu::TargetSlot(CardEffect effect, CardGrade grade, int selectedSlot) {
    if (effect != CardEffect::None)
        for (int i = 0; i < 3; ++i) {
            const CardBase& slot = CardsController::Slot(i);
            if (slot.effect == effect && slot.grade != grade) return i;
        }
    return selectedSlot;
}

void UICardSelectionMenu::Start() {
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
    // The card data is brought up to date before it is filtered below.
    CardsController::UpdateCards();
    cardTypeFilter = MainController::worldScreen == WorldScreen::Attack ? CardType::Offensive : CardType::Defensive;
    filteredCardData = CardsController::GetFilteredCardData(cardTypeFilter, true);
    LayOut();
}

void UICardSelectionMenu::LayOut() {
    // Columns are counted first, because both the spacing and the start depend on how many effects
    // have cards.
    int n = 0;
    for (const CardCount& c : filteredCardData)
        if (c.totalAmmount > 0) ++n;
    if (n == 0) {
        const bool offensive = cardTypeFilter == CardType::Offensive;
        // A filled slot 0 is taken as the sign that the cards are all assigned; otherwise the text
        // says there are none.
        const bool slotZeroFilled = CardsController::Slot(0).effect != CardEffect::None;
        const char* key = offensive ? (slotZeroFilled ? "CARDS/all_asigned_offense" : "CARDS/no_cards_offense")
                                    : (slotZeroFilled ? "CARDS/all_asigned_defense" : "CARDS/no_cards_defense");
        if (engine::Text* t = textNoCards.get()) {
            t->gameObject()->SetActive(true);
            t->text = engine::Localization::Get(key);
        }
        return;
    }
    if (engine::Text* t = textNoCards.get()) t->gameObject()->SetActive(false);
    engine::Transform* parent = cardsContainer ? cardsContainer->transform() : transform();
    const float s = ColumnSpacing(n);
    float x = FirstColumnX(n);
    for (const CardCount& c : filteredCardData) {
        if (c.totalAmmount <= 0) continue;
        int grades = 0;
        for (int count : c.gradeAmmount)
            if (count >= 1) ++grades;
        // Columns grow upwards from a common bottom row at -150: one grade starts at -150, three
        // start at 150 and go down through 0.
        float y = -300.0f + 150.0f * static_cast<float>(grades);
        for (int g = 0; g < CardsController::CARD_GRADES; ++g) {
            const int count = c.gradeAmmount[static_cast<size_t>(g)];
            if (count <= 0) continue;
            engine::GameObject* widget = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, parent);
            // A widget that can't be made leaves no gap, since y moves on only after a card has
            // been placed.
            if (!widget) continue;
            widget->name = "Card_" + std::string(EnumName(c.effect)) + "_" + std::string(EnumName(static_cast<CardGrade>(g)));
            if (auto* ui = widget->GetComponent<CardUI>()) {
                ui->SetRaycasteable(true);
                ui->SetData(c.effect, static_cast<CardGrade>(g), cardTypeFilter, count, false, true);
            }
            widget->transform()->localScale = engine::Vec3{0.85f, 0.85f, 1.0f};
            engine::RectTransform::Of(widget)->SetAnchoredPosition({x, y});
            y -= 150.0f;
        }
        x += s;
    }
}

void UICardSelectionMenu::Update() {
    if (closed_) return;
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer)) Close();
}

void UICardSelectionMenu::OnPointerClick(engine::PointerEventData& e) {
    if (closed_) return;
    engine::GameObject* hit = e.pointerCurrentRaycast;
    // The tap may land on a child of the card, so the search goes up through the parents.
    CardUI* card = hit ? hit->GetComponentInParent<CardUI>() : nullptr;
    if (card && card->effect() != CardEffect::None) {
        const int slot = SelectCard(card->effect(), card->grade());
        if (auto* panel = TarvelInjector::the().InjectInstance<CardPanelsUI>()) {
            // The widget flies to its slot, so it leaves the picker before the picker goes.
            panel->AnimateSelectedCard(card, slot);
        }
        card->SelectCard(false);
    }
    // Runs for a tap on empty space too, and comes last because it destroys the picker's object.
    Close();
}

int UICardSelectionMenu::SelectCard(CardEffect effect, CardGrade grade) {
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickDefault);
    const int target = TargetSlot(effect, grade, selectedSlot);
    // selectedSlot starts at -1, so without an opener's choice nothing may be stored; the effects
    // are still refreshed and the caller gets the target back.
    if (target >= 0 && target <= 2) CardsController::SetSlot(target, CardBase(effect, grade));
    ApplyCardEffects();
    return target;
}

void UICardSelectionMenu::ApplyCardEffects() {
    // Must follow the change of slot, as the powers and then the bonus values are worked out anew
    // for it.
    CardsController::SetActivatedPowers();
    if (UpgradesController* up = UpgradeWindowHooks::Upgrades()) up->UpdateBonusValues();
}

void UICardSelectionMenu::Close() {
    if (closed_) return;
    // Set first, so that a further tap or back key can't close the layer a second time.
    closed_ = true;
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
