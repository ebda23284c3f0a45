#pragma once
// The card picker for one battle slot ("UI/CanvasCardsApply"): the owned cards
// of the battle's type in effect columns, without the effect-and-grade pairs
// already slotted. A tap on a card slots it; any tap closes the picker.
#include <array>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/UIEvents.h"
#include "framework/UILayersController.h"
#include "progression/CardsController.h"

class CardUI;

class UICardSelectionMenu : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::GameObject> cardsContainer;
    engine::Ref<engine::Text> textNoCards;
    CardType cardTypeFilter = CardType::Defensive;
    std::array<CardCount, CardsController::CARD_EFFECTS_PER_TYPE> filteredCardData{};
    int selectedSlot = -1;
    UILayer layer;

    // The column spacing for n effect columns, and the first column's x.
    static float ColumnSpacing(int n);
    static float FirstColumnX(int n);
    // The target slot of a picked card: the first slot holding the same effect
    // at a different grade, else the slot the picker was opened for.
    static int TargetSlot(CardEffect effect, CardGrade grade, int selectedSlot);

    void Start() override;
    void Update() override;
    void OnPointerClick(engine::PointerEventData& e) override;

    int SelectCard(CardEffect effect, CardGrade grade);
    void ApplyCardEffects();
    void Close();

private:
    void LayOut();
    bool closed_ = false;
};
